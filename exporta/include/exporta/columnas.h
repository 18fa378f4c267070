// The value columns of the exported tables, from the list of values
// (valores.h): their names and labels, and their cells.
#pragma once
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "exporta/tabla.h"
#include "valores/valores.h"
#include "volatil/volatilidad.h"

namespace talvero {

// The columns of the values of s, in the list's order.
std::vector<Columna> ColumnasValores(Seleccion s);

// What the NA rules of a row depend on.
struct ContextoValores {
  bool posiciones = true;  // the unit has party positions
  bool escanos = true;     // both elections have seats
  bool varias_unidades = true;  // computed over more than one unit
  bool bloques = true;     // the parties of the comparison are in blocs
};

// The cells of the values of s, x[k] the stored number of its k-th value:
// NA, 1 or 0, or the number, as each value's rule says.
Fila CeldasValores(Seleccion s, std::span<const long double> x, ContextoValores c);

// The values of kVolatilidadCalculo of one comparison, from its increments
// (their changes, `presentes` as AcumularIncrementos sets it, blocs by the
// symbols of `simbolos`) and the coverages of the second and first election.
using ValoresComparacion = std::array<long double, Cuenta(kVolatilidadCalculo)>;
ValoresComparacion CalcularComparacion(const TablaIncrementos& tabla, const std::vector<unsigned char>& presentes,
                                       std::string_view simbolos, Cobertura segundo, Cobertura primero);

// The list itself, one row per value (talvero valores): nombre, codigo,
// etiqueta, grupo, unidad, tablas, fichero, posicion, na, referencia.
Tabla TablaValores();

}  // namespace talvero
