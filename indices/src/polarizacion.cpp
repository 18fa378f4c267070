// Polarization from the parties' left-right positions (siglapo.txt).
#include <algorithm>
#include <unordered_map>

#include "indices/indices.h"
#include "plataforma/real6.h"

namespace talvero {

bool LeerPosiciones(const std::string& path, TablaPartidos& t, int u) {
  for (int i = 0; i <= u; ++i) t[i].desviacion = 0;
  EntradaTexto f;
  if (!f.Abrir(path + "siglapo.txt")) return false;
  PonerPosiciones(LeerBloques(f, true), t, u);
  f.Cerrar();
  return true;
}

void PonerPosiciones(const BloquesFichero& posiciones, TablaPartidos& t, int u) {
  Posiciones(posiciones).Poner(t, u);
}

Posiciones::Posiciones(const BloquesFichero& posiciones) {
  for (std::size_t b = 0; b < posiciones.bloques.size(); ++b)
    for (const std::string& s : posiciones.bloques[b]) valor_.emplace(s, posiciones.valores[b]);
}

void Posiciones::Poner(TablaPartidos& t, int u) const {
  for (int i = 0; i <= u; ++i) {
    const long double* v = Buscar(t[i].sigla);
    t[i].desviacion = v ? R6(*v) : 0;
  }
}

const long double* Posiciones::Buscar(const std::string& sigla) const {
  auto v = valor_.find(sigla);
  return v == valor_.end() ? nullptr : &v->second;
}

long double PolarizacionSartori(const TablaPartidos& t, int u) {
  int cuenta = 0;
  long double bajo = 10.0L, alto = 0.0L;
  for (int i = 0; i <= u; ++i) {
    long double x = t[i].desviacion;
    if (x <= 0) continue;
    ++cuenta;
    if (x < bajo) bajo = x;
    if (x > alto) alto = x;
  }
  return cuenta > 0 ? R6(alto - bajo) : 0;
}

long double PolarizacionPonderada(bool electoral, const TablaPartidos& t, int u) {
  long double S = 0, W = 0;
  int cuenta = 0;
  auto peso = [&](const FilaPartido& f) { return electoral ? f.votos : f.escanos; };
  for (int i = 0; i <= u; ++i) {
    if (t[i].desviacion <= 0) continue;
    S += peso(t[i]) * t[i].desviacion;
    W += peso(t[i]);
    ++cuenta;
  }
  if (cuenta == 0 || W < 1E-5L) return 0;
  long double media = S / W, D = 0;
  for (int i = 0; i <= u; ++i) {
    if (t[i].desviacion <= 0) continue;
    long double d = t[i].desviacion - media;
    D += peso(t[i]) * (d * d);
  }
  return R6(D / W);
}

}  // namespace talvero
