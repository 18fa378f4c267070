// Rows of results from columns in memory (the columns of an R or pandas data
// frame), read by the rules of a table file: counts are whole numbers
// 0..999 999 999 999, seats need votes, labels and codes are not empty,
// texts are UTF-8 with the blanks at their ends dropped. Refusals carry the
// messages of a table file and name the column and the row (from 1).
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "resultados/tabla.h"

namespace talvero {

// A cell of a column in memory.
struct CeldaMemoria {
  enum class Tipo { NA, Entero, Real, Texto };
  Tipo tipo = Tipo::NA;
  long long entero = 0;
  double real = 0;
  std::string_view texto;  // kept by the column's owner while the source is read
};

// One column, cell by cell. It is read only in the thread that reads the
// source, never in the threads that compute.
class ColumnaMemoria {
 public:
  virtual ~ColumnaMemoria() = default;
  virtual CeldaMemoria Celda(std::size_t fila) const = 0;
};

// The `filas` cells of `c` copied into this process's memory, each distinct
// cell once (4 bytes a row): a column the threads that read a source may
// read, where the owner's objects may only be touched by its own thread.
std::unique_ptr<ColumnaMemoria> CopiarColumna(const ColumnaMemoria& c, std::size_t filas);

// Which columns hold what; `escanos` empty: 0 seats in every row.
struct ColumnasResultados {
  std::string partido = "party", votos = "votes", escanos = "seats";
  std::vector<ColumnasNivel> niveles;
  std::vector<ColumnaDeUnidad> de_unidad;  // counts, one value a unit (LectorUnidades)
  // How messages name the arguments that named the columns (partido, votos,
  // escanos, niveles) and the one that sums repeated rows.
  std::function<std::string(const std::string&)> argumento = [](const std::string& a) { return a; };
};

// The text of a number cell as a table file would hold it: whole numbers
// with all their digits, others with the fewest that give them back.
std::string TextoReal(double x);

class FuenteColumnas : public FuenteFilas {
 public:
  // `nombres`: the columns of the data frame; `abrir(i)` gives column i
  // (called for the columns used only); `filas`: how many rows. A missing
  // column is refused, naming its argument and the columns there are.
  using AbrirColumna = std::function<std::unique_ptr<ColumnaMemoria>(std::size_t)>;
  FuenteColumnas(std::string nombre, const std::vector<std::string>& nombres, std::size_t filas,
                 const AbrirColumna& abrir, const ColumnasResultados& c);

  bool Siguiente(FilaResultados& fila) override;
  const std::string& Ruta() const override { return nombre_; }
  const std::vector<ColumnasNivel>& Niveles() const override { return niveles_; }
  long ColumnaPartido() const override { return partido_.numero + 1; }
  long ColumnaCodigo(std::size_t nivel) const override { return codigos_[nivel].numero + 1; }
  const std::string& Cabecera(long columna) const override { return nombres_[columna - 1]; }
  long ColumnaDeUnidad(std::size_t k) const override { return de_unidad_[k].numero + 1; }
  const char* Renglon() const override { return "fila"; }
  std::string OpcionSumar() const override { return argumento_("sumar_duplicados"); }

 private:
  struct Usada {
    long numero = -1;  // 0-based; -1 none
    std::unique_ptr<ColumnaMemoria> columna;
    std::string_view ultimo;  // the last text checked, as the column gave it
  };
  Usada Buscar(const std::string& nombre, const std::string& argumento,
               const AbrirColumna& abrir) const;
  [[noreturn]] void Rechazar(const Usada& u, const std::string& mensaje) const;
  long long Numero(Usada& u);
  void Texto(Usada& u, std::string& destino);

  std::string nombre_;
  std::vector<std::string> nombres_;
  std::size_t filas_, fila_ = 0;
  std::vector<ColumnasNivel> niveles_;
  std::function<std::string(const std::string&)> argumento_;
  Usada partido_, votos_, escanos_;
  std::vector<Usada> codigos_, nombres_nivel_, de_unidad_;
  std::string numero_;  // the text of a number cell, for messages and codes
};

}  // namespace talvero
