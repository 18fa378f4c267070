// The tables of the table route as typed columns, for the R and Python
// packages: each column one vector of numbers (NaN for NA) or of texts.
#pragma once
#include <cstddef>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "exporta/tabla.h"
#include "resultados/columnas.h"
#include "tablas/escanos.h"
#include "tablas/indices.h"
#include "tablas/nacionalizacion.h"
#include "tablas/regionalismo.h"
#include "tablas/volatilidad.h"

namespace talvero {

struct ColumnaTipada {
  // Codigo: the codes of a level, whole numbers or NA (texts when a code is
  // not a whole number); Entero: whole numbers, never NA (the unit's counts,
  // and the values of the list that are no measure: a party's row, a flag);
  // Real: the measures, NA where they cannot be computed; Texto.
  enum class Clase { Texto, Codigo, Entero, Real };
  std::string nombre, etiqueta;
  Clase clase = Clase::Real;
  std::vector<double> numeros;      // the double of each stored value; NaN for NA
  std::vector<std::string> textos;  // Texto, or Codigo with texts
  std::vector<bool> na;             // of textos: NA cells
};

struct TablaTipada {
  std::string nombre;
  std::vector<ColumnaTipada> columnas;
  std::size_t filas = 0;
  std::vector<std::string> avisos;  // units left out, as messages
};

// Rows of a tidy table gathered into typed columns.
class Columnas {
 public:
  explicit Columnas(const std::vector<Columna>& c);
  void Anadir(const Fila& f);
  TablaTipada Tabla(std::string nombre);

 private:
  std::vector<ColumnaTipada> c_;
  std::vector<bool> texto_;  // a column with a text cell
  std::size_t filas_ = 0;
};

TablaTipada ATablaTipada(const Tabla& t);

// A data frame as the packages hand it over: its name in messages, its
// column names, how many rows, each column when asked for, what the columns
// hold and the reading rules.
struct PeticionTabla {
  std::string nombre;
  std::vector<std::string> columnas;
  std::size_t filas = 0;
  FuenteColumnas::AbrirColumna abrir;
  ColumnasResultados c;
  bool escanos_dado = false;  // without it a missing seats column is 0 seats, with a warning
  bool sumar_duplicados = false;
};

// indices(): the units of the level `por` names (its name or code column;
// "" the whole table).
struct PeticionIndices : PeticionTabla {
  std::string por;
  OpcionesIndices o;
};
TablaTipada IndicesDeColumnas(const PeticionIndices& p);

// regionalismo(): the pair of levels `superior`, `inferior` (names or code
// columns, the whole table by its name `o.pais`), or every pair when both
// are "".
struct PeticionRegionalismo : PeticionTabla {
  std::string superior, inferior;
  OpcionesRegionalismo o;
};
TablaTipada RegionalismoDeColumnas(const PeticionRegionalismo& p);

// nacionalizacion(): the shares over the units of the level `unidades`,
// compared within the whole table or within each unit of the coarser level
// `por` (""): the tables partidos and sistema.
struct PeticionNacionalizacion : PeticionTabla {
  std::string unidades, por;
  OpcionesNacionalizacion o;
};
std::vector<TablaTipada> NacionalizacionDeColumnas(const PeticionNacionalizacion& p);

// volatilidad(): the tables of consecutive elections (the earliest first),
// each by its own columns and rules, compared unit by unit at the level
// `por` ("" the whole table). The used columns are copied first: the
// tables are read in threads of their own.
struct PeticionVolatilidad {
  std::vector<PeticionTabla> tablas;
  std::string por;
  std::string enlaces, bloques;  // the CSV files of --enlaces and --bloques; "" none
  OpcionesVolatilidad o;         // o.etiquetas: one per table
};
TablaTipada VolatilidadDeColumnas(const PeticionVolatilidad& p);

// escanos(): each unit's seats allocated again by `o` (tablas/escanos.h).
// At the finest level (`por` "" or its name) one row per row of the data
// frame, in its order: escanos_antes (its seats as read) and
// escanos_despues (the new ones; a party's repeated rows, summed, have
// theirs on the row with the most votes). At a coarser level (its name or
// code column; the whole table by its name `pais`) one row per unit and
// party, as talvero escanos --por writes them: the code and name columns of
// that level and those above (named as in the data frame), the party, its
// votes and its new seats (named as the data frame's seats column), then,
// with `comparar`, escanos_antes and escanos_despues. `base` and
// `magnitud` name columns of one value a unit ("": none), the base of the
// thresholds and the seats. The lots drawn are among the warnings.
struct PeticionEscanos : PeticionTabla {
  std::string por, pais = "Total", base, magnitud;
  bool comparar = false;
  OpcionesEscanos o;
};
TablaTipada EscanosDeColumnas(const PeticionEscanos& p);
// The arguments of escanos() as the packages take them, into `p`: the
// formula by its name, numbers (NaN: not given), the thresholds and the
// first divisor as decimals of at most 9 places, column names ("": none).
// Refused (std::invalid_argument, naming the argument) as the command line
// refuses them.
struct ArgumentosEscanos {
  std::string formula, por, columna_magnitud, base_umbral, umbrales = "todos", pais = "Total";
  double primer_divisor = kNoDado, magnitud = kNoDado, umbral = kNoDado, umbral_total = kNoDado, semilla = 1;
  static constexpr double kNoDado = std::numeric_limits<double>::quiet_NaN();
  bool comparar = false;
};
void PonerArgumentos(const ArgumentosEscanos& a, PeticionEscanos& p);

// The tables of a working directory, as talvero exportar writes them
// (Talvero.cfg beside it, or else in `desde`: empty, the current
// directory); refused (Rechazo) as there, a failure to read a file of the
// suite too.
std::vector<TablaTipada> TablasDeDirectorio(const std::string& dir, const std::string& desde = "");

// The level `por` names among `niveles` (its name, ignoring ASCII case, or
// its code column): 0 the broadest; -1 for "", the whole table. Refused
// (std::invalid_argument) when there is none.
int NivelPorNombre(const std::vector<ColumnasNivel>& niveles, const std::string& por);

// Left-right positions by label, as from a positions table: refused (Rechazo
// naming `nombre` and the row) when not a finite number up to 1e30 in size,
// or when a label comes again with another position.
std::unordered_map<std::string, long double> PosicionesDe(const std::string& nombre,
                                                          const std::vector<std::string>& etiquetas,
                                                          const std::vector<double>& posiciones);
// Classes by label, as from a classes table: a label that comes again with
// another class is refused (Rechazo naming `nombre` and the row).
std::unordered_map<std::string, std::string> ClasesDe(const std::string& nombre,
                                                      const std::vector<std::string>& etiquetas,
                                                      const std::vector<std::string>& clases);

}  // namespace talvero
