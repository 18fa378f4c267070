// The numeric column writer.
#pragma once
#include <string>

#include "plataforma/ficheros.h"

namespace talvero {

// x as stored (Real6), in fixed notation: no decimals when whole, otherwise
// `decimales`, rounded to nearest (halves away from zero) on the exact value.
std::string FormatoReal(long double x, int decimales);
// What EscribirReal writes after the number: nothing, a tab or a line end.
enum class Sigue { kNada, kTab, kFinLinea };
// The one writer of real numbers in reports and matrices.
void EscribirReal(Salida& f, long double x, int ancho, int decimales, Sigue sigue);
// Fixed notation with exactly `decimales` decimals (as for the totals of a report).
std::string FormatoFijo(long double x, int decimales);

long long RedondearPar(long double x);  // nearest integer, halves to even
long long Truncar(long double x);       // toward zero

}  // namespace talvero
