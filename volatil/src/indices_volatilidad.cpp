#include <algorithm>
#include <cmath>
#include <vector>

#include "plataforma/numeros.h"
#include "plataforma/real6.h"
#include "plataforma/texto.h"
#include "volatil/volatilidad.h"

namespace talvero {
namespace {

long double Cambio(const RegIncremento& r, Version v) {
  return v == Version::Electoral ? r.votos : r.escanos;
}

}  // namespace

IndicesVolatilidad CalcularVolatilidad(const TablaIncrementos& tabla, SimbolosBloques simbolos,
                                       Version version) {
  const char dos[] = {simbolos.s1, simbolos.s2};
  return CalcularVolatilidad(tabla, std::string_view(dos, 2), version);
}

IndicesVolatilidad CalcularVolatilidad(const TablaIncrementos& tabla, std::string_view simbolos,
                                       Version version) {
  long double total = 0, bloques[256];
  std::fill_n(bloques, std::min<std::size_t>(simbolos.size(), 256), 0.0L);
  for (const RegIncremento& r : tabla) {
    const long double d = Cambio(r, version);
    total += std::fabs(d);
    if (const auto k = simbolos.find(r.simbolo); k < 256) bloques[k] += d;
  }
  long double entre = 0;
  for (std::size_t k = 0; k < simbolos.size() && k < 256; ++k) entre += std::fabs(bloques[k]);
  IndicesVolatilidad v;
  v.VT = R6(50 * total);
  v.VB = R6(50 * entre);
  v.VIB = R6(v.VT - v.VB);
  if (v.VT > 0) {
    v.pVB = R6(v.VB / v.VT * 100);
    v.pVIB = R6(v.VIB / v.VT * 100);
  }
  return v;
}

TiposVolatilidad TiposPowellTucker(const TablaIncrementos& tabla, const std::vector<unsigned char>& presentes,
                                   Version version) {
  long double a = 0, b = 0;
  for (std::size_t j = 0; j < tabla.size(); ++j) (presentes[j] == 3 ? b : a) += std::fabs(Cambio(tabla[j], version));
  return {R6(50 * a), R6(50 * b)};
}

long double IndiceEscision(const TablaIncrementos& tabla, Version version) {
  if (tabla.empty()) return 0;
  long double suma = 0;
  for (const RegIncremento& r : tabla) suma += Cambio(r, version) * Cambio(r, version);
  return R6(100.0L * 100.0L / static_cast<long double>(tabla.size()) * suma);
}

void BloqueVolatilidad(Salida& f, const TablaIncrementos& tabla, Version version,
                       const std::string& sin_calculo) {
  const bool electoral = version == Version::Electoral;
  f.Linea();
  f.Linea();
  f.Linea(std::string("INDICES Y PORCENTAJES DE VOLATILIDAD ") +
          (electoral ? "ELECTORAL" : "PARLAMENTARIA"));
  f.Linea();
  if (!sin_calculo.empty()) {
    f.Linea(sin_calculo);
    return;
  }
  const IndicesVolatilidad v = CalcularVolatilidad(tabla, LeerSimbolos(), version);
  for (const char* t : {"VT ", "VB ", "VIB ", "%VB ", "%VIB "}) f.Texto(t, 10);
  f.FinLinea();
  EscribirReal(f, v.VT, 10, 3, Sigue::kNada);
  EscribirReal(f, v.VB, 10, 3, Sigue::kNada);
  EscribirReal(f, v.VIB, 10, 3, Sigue::kNada);
  EscribirReal(f, v.pVB, 10, 3, Sigue::kNada);
  EscribirReal(f, v.pVIB, 10, 3, Sigue::kFinLinea);
  f.Linea();
  f.Texto("INDICE DE ESCISION DE VOTO");
  if (!electoral) f.Texto(" (versión parlamentaria)"_cp);
  f.Texto(" = ");
  EscribirReal(f, IndiceEscision(tabla, version), 5, 3, Sigue::kFinLinea);
}

}  // namespace talvero
