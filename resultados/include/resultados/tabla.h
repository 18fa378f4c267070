// A results table: CSV, one row per territorial unit and party, read row by
// row. Texts come out as UTF-8 whatever the file's encoding. Every refusal is
// a talvero::Rechazo naming the file, the line and the column.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "resultados/csv.h"

namespace talvero {

// One aggregation level below the whole table: its name (at most 8
// characters, a file base name of the suite), its code column and optionally
// its name column.
struct ColumnasNivel {
  std::string nivel, codigo, nombre;
};

// A further column of whole numbers that holds one value for each unit of
// the level read, repeated on every row of the unit (its valid votes, its
// seats); `opcion` names it in messages.
struct ColumnaDeUnidad {
  std::string columna, opcion;
};

// The options that say how to read a table; the same for every subcommand.
struct OpcionesTabla {
  std::string partido = "party", votos = "votes", escanos = "seats";
  std::vector<ColumnasNivel> niveles = {{"Region", "region_code", "region_name"},
                                        {"Prov", "district_code", "district_name"}};
  char sep = 0;           // 0: detected from the header line
  bool latin1 = false;    // --codificacion latin1
  bool clea = false;      // --formato clea
  bool omitir_faltantes = false;  // missing-value codes skip the row instead of refusing it
  std::string ctr, ano;   // CLEA: one country (ctr_n) and one year (yr)
  std::vector<ColumnaDeUnidad> de_unidad;
  bool avisar = true;     // a missing seats column said on standard error (a table opened again: no)

  // Which columns the user named (the CLEA preset names the others).
  bool partido_dado = false, votos_dado = false, escanos_dado = false, niveles_dados = false;
};

// One row of the table.
struct FilaResultados {
  long linea = 0;                     // 1-based line of the file where the row starts
  std::string partido;                // the party label, blanks at the ends dropped
  long long votos = 0, escanos = 0;
  std::vector<std::string> codigos;   // one per level, from the broadest
  std::vector<std::string> nombres;   // one per level ("" without a name column)
  std::vector<long long> de_unidad;   // one per column of OpcionesTabla::de_unidad
};

// Where rows of results come from: a table file, or columns in memory. Every
// refusal is a talvero::Rechazo naming the source, the row and the column.
class FuenteFilas {
 public:
  virtual ~FuenteFilas() = default;
  // The next row of data; false at the end. A source without any row of
  // data is refused.
  virtual bool Siguiente(FilaResultados& fila) = 0;
  // The name of the source in messages (a file's path).
  virtual const std::string& Ruta() const = 0;
  // The levels read, from the broadest.
  virtual const std::vector<ColumnasNivel>& Niveles() const = 0;
  // 1-based column numbers and their names, for messages.
  virtual long ColumnaPartido() const = 0;
  virtual long ColumnaCodigo(std::size_t nivel) const = 0;
  virtual const std::string& Cabecera(long columna) const = 0;
  // What the row numbers of messages count: lines of a file, or rows.
  virtual const char* Renglon() const { return "línea"; }
  // How messages name the option that sums a party's repeated rows.
  virtual std::string OpcionSumar() const { return "--sumar-duplicados"; }
  // The column of the k-th value of FilaResultados::de_unidad (0: unknown).
  virtual long ColumnaDeUnidad(std::size_t) const { return 0; }
};

// The rows of another source, each shown to `ver` as it is given.
class FuenteVista : public FuenteFilas {
 public:
  FuenteVista(std::unique_ptr<FuenteFilas> f, std::function<void(const FilaResultados&)> ver)
      : f_(std::move(f)), ver_(std::move(ver)) {}
  bool Siguiente(FilaResultados& fila) override {
    if (!f_->Siguiente(fila)) return false;
    ver_(fila);
    return true;
  }
  const std::string& Ruta() const override { return f_->Ruta(); }
  const std::vector<ColumnasNivel>& Niveles() const override { return f_->Niveles(); }
  long ColumnaPartido() const override { return f_->ColumnaPartido(); }
  long ColumnaCodigo(std::size_t nivel) const override { return f_->ColumnaCodigo(nivel); }
  const std::string& Cabecera(long columna) const override { return f_->Cabecera(columna); }
  long ColumnaDeUnidad(std::size_t k) const override { return f_->ColumnaDeUnidad(k); }
  const char* Renglon() const override { return f_->Renglon(); }
  std::string OpcionSumar() const override { return f_->OpcionSumar(); }

 private:
  std::unique_ptr<FuenteFilas> f_;
  std::function<void(const FilaResultados&)> ver_;
};

class LectorTabla : public FuenteFilas {
 public:
  // Opens the table and reads its header line.
  LectorTabla(const std::string& ruta, const OpcionesTabla& o);

  bool Siguiente(FilaResultados& fila) override;
  const std::string& Ruta() const override { return csv_.Ruta(); }
  // The CLEA preset's levels when --formato clea.
  const std::vector<ColumnasNivel>& Niveles() const override { return niveles_; }
  long ColumnaPartido() const override { return col_partido_ + 1; }
  long ColumnaCodigo(std::size_t nivel) const override { return col_codigos_[nivel] + 1; }
  const std::string& Cabecera(long columna) const override { return csv_.Cabecera()[columna - 1]; }
  long ColumnaDeUnidad(std::size_t k) const override { return col_de_unidad_[k] + 1; }
  // The name, votes and seats columns (0: none) and the file, for what reads a row whole.
  long ColumnaNombre(std::size_t nivel) const { return col_nombres_[nivel] + 1; }
  long ColumnaVotos() const { return col_votos_ + 1; }
  long ColumnaEscanos() const { return col_escanos_ + 1; }
  const LectorCsv& Csv() const { return csv_; }

 private:
  long long Numero(long col, bool& faltante) const;

  OpcionesTabla o_;
  LectorCsv csv_;
  std::vector<ColumnasNivel> niveles_;
  long col_partido_ = -1, col_votos_ = -1, col_escanos_ = -1, col_ctr_ = -1, col_ano_ = -1;
  std::vector<long> col_codigos_, col_nombres_, col_de_unidad_;
  std::string ctr_visto_, ano_visto_;
  long linea_eleccion_ = 0;
  long filas_ = 0;  // rows given
};

}  // namespace talvero
