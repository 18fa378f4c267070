// Tidy tables: a name, column names and rows of cells (NA, a number, a text),
// and the number text written for every stored value.
#pragma once
#include <string>
#include <vector>

#include "plataforma/real6.h"

namespace talvero {

struct Celda {
  enum class Tipo { NA, Numero, Texto };
  Tipo tipo = Tipo::NA;
  long double numero = 0;  // as stored (a Real6 value)
  std::string texto;       // UTF-8

  static Celda NA() { return {}; }
  static Celda Numero(long double x) { return {Tipo::Numero, R6(x), {}}; }
  static Celda Texto(std::string utf8) { return {Tipo::Texto, 0, std::move(utf8)}; }
};

using Fila = std::vector<Celda>;

struct Columna {
  std::string nombre;    // as R, pandas and Stata accept it
  std::string etiqueta;  // a Spanish label (UTF-8), may be empty
  bool texto = false;    // a column of texts; otherwise of numbers and NA
};

struct Tabla {
  std::string nombre;  // indices, regionalismo, volatilidad ...
  std::vector<Columna> columnas;
  std::vector<Fila> filas;
};

// The shortest decimal text whose exact value CodificarReal6 encodes as the
// six bytes of x (the nearest to x among those of that length); plain
// notation from 1e-5 to below 1e15, else with an exponent ("1.5e-07").
std::string TextoNumero(long double x);

}  // namespace talvero
