// The tables of the table route as typed columns, for the R and Python
// packages: each column one vector of numbers (NaN for NA) or of texts.
#pragma once
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "exporta/tabla.h"
#include "resultados/columnas.h"
#include "tablas/indices.h"

namespace talvero {

struct ColumnaTipada {
  // Codigo: the codes of a level, whole numbers or NA (texts when a code is
  // not a whole number); Entero: whole numbers, never NA (nivel, votos,
  // escanos, tipo_distrito, periodo_*, a party's number *_partido, the
  // flags *_ok); Real: any other number or NA; Texto.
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

// What the packages' indices() is asked: the columns of a data frame, what
// they hold, the level to compute (`por`: its name or code column, "" for
// the whole table).
struct PeticionIndices {
  std::string nombre;                  // the data frame in messages
  std::vector<std::string> columnas;   // its column names
  std::size_t filas = 0;
  FuenteColumnas::AbrirColumna abrir;
  ColumnasResultados c;
  bool escanos_dado = false;  // without it a missing seats column is 0 seats, with a warning
  std::string por;
  bool sumar_duplicados = false;
  OpcionesIndices o;
};

TablaTipada IndicesDeColumnas(const PeticionIndices& p);

// The tables of a working directory, as talvero exportar writes them
// (Talvero.cfg read from the current directory); refused (Rechazo) as
// there, a failure to read a file of the suite too.
std::vector<TablaTipada> TablasDeDirectorio(const std::string& dir);

// The level `por` names among `niveles` (its name, ignoring ASCII case, or
// its code column): 0 the broadest; -1 for "", the whole table. Refused
// (std::invalid_argument) when there is none.
int NivelPorNombre(const std::vector<ColumnasNivel>& niveles, const std::string& por);

// Left-right positions by label, as from a positions table: refused (Rechazo
// naming `nombre` and the row) when not a finite number up to 1e30 in size,
// or when a label comes twice.
std::unordered_map<std::string, long double> PosicionesDe(const std::string& nombre,
                                                          const std::vector<std::string>& etiquetas,
                                                          const std::vector<double>& posiciones);

}  // namespace talvero
