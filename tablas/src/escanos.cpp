#include "tablas/escanos.h"

#include <algorithm>
#include <numeric>
#include <queue>

#include "plataforma/rechazo.h"

namespace talvero {
namespace {

using Entero = __int128;  // products of votes and divisors, far below 2^127
using Anterior = std::function<bool(std::size_t, std::size_t)>;

// `r` seats by lot among the `empatados` (fewer seats than parties), taken
// in the order of `anterior`.
void Sortear(std::vector<std::size_t> empatados, long long r, Azar& azar,
             std::vector<long long>& escanos, std::vector<Sorteo>& sorteos, const Anterior& anterior) {
  std::sort(empatados.begin(), empatados.end(), anterior);
  Sorteo s{empatados, {}};
  for (std::size_t k = 0; k < static_cast<std::size_t>(r); ++k) {
    std::swap(empatados[k], empatados[k + azar.Uniforme(empatados.size() - k)]);
    s.elegidos.push_back(empatados[k]);
    ++escanos[empatados[k]];
  }
  std::sort(s.elegidos.begin(), s.elegidos.end(), anterior);
  sorteos.push_back(std::move(s));
}

bool Cociente(Formula f) { return f < Formula::kHare; }

// The divisor of the next seat of a party that has `s`, over a denominator
// common to all parties (Huntington-Hill: its square); 0 for none. Below
// 2^51 for up to kMaxMagnitud seats.
std::int64_t Divisor(const OpcionesReparto& o, std::int64_t s) {
  switch (o.formula) {
    case Formula::kDHondt: return s + 1;
    case Formula::kSainteLague: return 2 * s + 1;
    case Formula::kSainteLagueModificado: return s == 0 ? o.primer_divisor.num : (2 * s + 1) * o.primer_divisor.den;
    case Formula::kDanes: return 3 * s + 1;
    case Formula::kImperiali: return s + 2;
    case Formula::kHuntingtonHill: return s * (s + 1);
    case Formula::kAdams: return s;
    default: return 1;
  }
}

std::vector<long long> PorCocientes(const std::vector<long long>& votos, long long magnitud,
                                    const OpcionesReparto& o, Azar& azar,
                                    std::vector<Sorteo>& sorteos, const Anterior& anterior) {
  const bool cuadrado = o.formula == Formula::kHuntingtonHill;
  std::vector<long long> escanos(votos.size(), 0);
  std::vector<std::int64_t> divisor(votos.size());
  // The order of the next quotients, v / d: >0 when a's is the larger.
  auto comparar = [&](std::size_t a, std::size_t b) {
    const std::int64_t da = divisor[a], db = divisor[b];
    if (da == 0 || db == 0) return int{da == 0} - int{db == 0};
    Entero x = Entero{votos[a]} * db, y = Entero{votos[b]} * da;
    if (cuadrado) x *= votos[a], y *= votos[b];
    return int{x > y} - int{x < y};
  };
  // Equal quotients: more votes first (equal votes too are drawn by lot, all
  // of them taken off the queue together).
  auto menor = [&](std::size_t a, std::size_t b) {
    if (const int c = comparar(a, b); c != 0) return c < 0;
    if (votos[a] != votos[b]) return votos[a] < votos[b];
    return a > b;
  };
  std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(menor)> cola(menor);
  for (std::size_t i = 0; i < votos.size(); ++i)
    if (votos[i] > 0) {
      divisor[i] = Divisor(o, 0);
      cola.push(i);
    }
  std::vector<std::size_t> grupo;
  for (long long r = magnitud; r > 0 && !cola.empty();) {
    grupo.assign(1, cola.top());
    cola.pop();
    while (!cola.empty() && comparar(cola.top(), grupo[0]) == 0 && votos[cola.top()] == votos[grupo[0]]) {
      grupo.push_back(cola.top());
      cola.pop();
    }
    if (static_cast<long long>(grupo.size()) > r) {
      Sortear(grupo, r, azar, escanos, sorteos, anterior);
      break;
    }
    for (std::size_t i : grupo) {
      divisor[i] = Divisor(o, ++escanos[i]);
      cola.push(i);
    }
    r -= static_cast<long long>(grupo.size());
  }
  return escanos;
}

std::vector<long long> PorRestos(const std::vector<long long>& votos, long long magnitud,
                                 const OpcionesReparto& o, Azar& azar,
                                 std::vector<Sorteo>& sorteos, const Anterior& anterior) {
  const std::size_t n = votos.size();
  std::vector<long long> escanos(n, 0);
  std::vector<Entero> resto(n, 0);
  const Entero V = std::accumulate(votos.begin(), votos.end(), Entero{0});
  if (V == 0 || magnitud == 0) return escanos;
  // A party's seats and remainder are v / q with the quota q = V / (M + k),
  // that is v (M + k) / V; Droop's quota is a whole number.
  int k = o.formula == Formula::kHare ? 0 : o.formula == Formula::kCuotaImperiali ? 2 : 1;
  for (;; --k) {
    const Entero cuota = o.formula == Formula::kDroop ? V / (magnitud + 1) + 1 : V;
    const Entero factor = o.formula == Formula::kDroop ? 1 : magnitud + k;
    long long dados = 0;
    for (std::size_t i = 0; i < n; ++i) {
      escanos[i] = static_cast<long long>(votos[i] * factor / cuota);
      resto[i] = votos[i] * factor % cuota;
      dados += escanos[i];
    }
    if (dados <= magnitud || o.formula == Formula::kDroop || k == 0) break;
  }
  long long r = magnitud - std::accumulate(escanos.begin(), escanos.end(), 0LL);
  std::vector<std::size_t> orden;
  for (std::size_t i = 0; i < n; ++i)
    if (votos[i] > 0) orden.push_back(i);
  const auto partidos = static_cast<long long>(orden.size());
  if (r >= partidos) {
    for (std::size_t i : orden) escanos[i] += r / partidos;
    r %= partidos;
  }
  std::sort(orden.begin(), orden.end(), [&](std::size_t a, std::size_t b) {
    if (resto[a] != resto[b]) return resto[a] > resto[b];
    if (votos[a] != votos[b]) return votos[a] > votos[b];
    return a < b;
  });
  for (std::size_t g = 0; r > 0 && g < orden.size();) {
    std::size_t h = g + 1;
    while (h < orden.size() && resto[orden[h]] == resto[orden[g]] && votos[orden[h]] == votos[orden[g]]) ++h;
    if (static_cast<long long>(h - g) > r) {
      Sortear({orden.begin() + static_cast<long>(g), orden.begin() + static_cast<long>(h)}, r, azar, escanos,
              sorteos, anterior);
      break;
    }
    for (std::size_t j = g; j < h; ++j) ++escanos[orden[j]];
    r -= static_cast<long long>(h - g);
    g = h;
  }
  return escanos;
}

// Whether `votos` reach `p` percent of `base`.
bool Alcanza(long long votos, const Fraccion& p, long long base) {
  return Entero{votos} * 100 * p.den >= Entero{p.num} * base;
}

// A unit's own number: its keys mixed (FNV-1a).
std::uint64_t NumeroDeUnidad(const UnidadTabla& u) {
  std::uint64_t h = 14695981039346656037ULL;
  for (const std::string& c : u.claves) {
    for (unsigned char b : c) h = (h ^ b) * 1099511628211ULL;
    h = (h ^ 0xFF) * 1099511628211ULL;
  }
  return h;
}

}  // namespace

// The engine's 64-bit words, not the standard's distributions, which each
// library implements its own way.
std::size_t Azar::Uniforme(std::size_t n) {
  if (!motor_) {
    std::seed_seq s{static_cast<std::uint32_t>(semilla_), static_cast<std::uint32_t>(semilla_ >> 32),
                    static_cast<std::uint32_t>(distrito_), static_cast<std::uint32_t>(distrito_ >> 32)};
    motor_.emplace(s);
  }
  const std::uint64_t limite = UINT64_MAX - UINT64_MAX % n;
  for (;;)
    if (const std::uint64_t x = (*motor_)(); x < limite) return static_cast<std::size_t>(x % n);
}

std::optional<Fraccion> LeerDecimal(std::string_view t) {
  Fraccion f{0, 1};
  std::size_t i = 0, enteras = 0, decimales = 0;
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++enteras) f.num = f.num * 10 + (t[i] - '0');
  if (enteras == 0 || enteras > 9) return std::nullopt;
  if (i < t.size() && t[i] == '.') {
    for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++decimales) {
      f.num = f.num * 10 + (t[i] - '0');
      f.den *= 10;
    }
    if (decimales == 0 || decimales > 9) return std::nullopt;
  }
  if (i != t.size()) return std::nullopt;
  const std::int64_t d = std::gcd(f.num, f.den);
  if (f.num == 0) return Fraccion{0, 1};
  return Fraccion{f.num / d, f.den / d};
}

std::vector<long long> Repartir(const std::vector<long long>& votos, long long magnitud,
                                const OpcionesReparto& o, Azar& azar,
                                std::vector<Sorteo>& sorteos, const Anterior& anterior) {
  const Anterior por_lugar = [](std::size_t a, std::size_t b) { return a < b; };
  const Anterior& a = anterior ? anterior : por_lugar;
  return Cociente(o.formula) ? PorCocientes(votos, magnitud, o, azar, sorteos, a)
                             : PorRestos(votos, magnitud, o, azar, sorteos, a);
}

std::string DescribirUnidad(const std::vector<ColumnasNivel>& niveles, const UnidadTabla& u) {
  if (u.codigos.empty()) return "la tabla";
  std::string d = "la unidad";
  for (std::size_t l = 0; l < u.codigos.size(); ++l) d += " " + niveles[l].nivel + "=" + u.codigos[l];
  return d;
}

TotalesTabla SumarTabla(LectorUnidades& lector, const OpcionesEscanos& o) {
  TotalesTabla t;
  UnidadTabla u;
  for (LectorUnidades::Paso paso; (paso = lector.Siguiente(u)) != LectorUnidades::Paso::kFin;) {
    if (paso == LectorUnidades::Paso::kOtraVez) {
      t = {};
      continue;
    }
    for (const PartidoUnidad& p : u.partidos) t.votos[*p.etiqueta] += p.votos;
    t.base += o.columna_base >= 0 ? u.de_unidad[o.columna_base] : u.votos;
  }
  return t;
}

std::string ClaveDeUnidad(const std::vector<std::string>& claves) {
  std::string c;
  for (const std::string& k : claves) ((c += std::to_string(k.size())) += ':') += k;
  return c;
}

void ClaveDeFila(const std::vector<std::string>& codigos, int nivel, std::string& clave) {
  clave.clear();
  for (int l = 0; l <= nivel; ++l) {
    const std::string k = ClaveCodigo(codigos[l]);
    ((clave += std::to_string(k.size())) += ':') += k;
  }
}

EscanosUnidad EscanosDeUnidad(const std::string& ruta, const std::vector<ColumnasNivel>& niveles,
                              const UnidadTabla& u, const OpcionesEscanos& o, const TotalesTabla* totales,
                              const char* renglon) {
  auto rechazar = [&](const std::string& que) {
    throw Rechazo(ruta, u.linea, 0, DescribirUnidad(niveles, u) + " " + que, "", renglon);
  };
  EscanosUnidad r;
  r.magnitud = o.magnitud >= 0 ? o.magnitud : o.columna_magnitud >= 0 ? u.de_unidad[o.columna_magnitud] : u.escanos;
  if (r.magnitud > kMaxMagnitud)
    rechazar("tiene " + std::to_string(r.magnitud) + " escaños, más de " + std::to_string(kMaxMagnitud));
  const long long base = o.columna_base >= 0 ? u.de_unidad[o.columna_base] : u.votos;
  if (base < u.votos)
    rechazar("tiene " + std::to_string(u.votos) + " votos, más que la base del umbral (" +
             std::to_string(base) + ")");
  // The parties below the thresholds with no votes.
  std::vector<long long> votos(u.partidos.size());
  bool alguno = false;
  for (std::size_t k = 0; k < votos.size(); ++k) {
    const PartidoUnidad& p = u.partidos[k];
    bool dentro = true;
    if (o.umbral || o.umbral_total) {
      const bool local = o.umbral && Alcanza(p.votos, *o.umbral, base);
      bool total = false;
      if (o.umbral_total) {
        auto v = totales->votos.find(*p.etiqueta);
        total = v != totales->votos.end() && Alcanza(v->second, *o.umbral_total, totales->base);
      }
      dentro = o.basta_uno ? local || total : (local || !o.umbral) && (total || !o.umbral_total);
    }
    votos[k] = dentro ? p.votos : 0;
    alguno = alguno || votos[k] > 0;
  }
  r.escanos.assign(u.partidos.size(), 0);
  if (r.magnitud == 0) return r;
  if (u.votos == 0) rechazar("tiene " + std::to_string(r.magnitud) + " escaños y ningún voto");
  if (!alguno)
    rechazar("tiene " + std::to_string(r.magnitud) + " escaños y ningún partido que llegue al umbral");
  Azar azar(o.semilla, NumeroDeUnidad(u));
  std::vector<Sorteo> sorteos;
  // Tied parties in the order of their labels: a lot does not depend on the order of the rows.
  r.escanos = Repartir(votos, r.magnitud, o.reparto, azar, sorteos, [&u](std::size_t a, std::size_t b) {
    return *u.partidos[a].etiqueta < *u.partidos[b].etiqueta;
  });
  for (const Sorteo& s : sorteos) {
    SorteoUnidad su{{}, {}, votos[s.empatados[0]]};
    for (std::size_t k : s.empatados) su.empatados.push_back(u.partidos[k].etiqueta);
    for (std::size_t k : s.elegidos) su.elegidos.push_back(u.partidos[k].etiqueta);
    r.sorteos.push_back(std::move(su));
  }
  return r;
}

std::vector<long long> EscanosDeFilas(const EscanosUnidad& e, std::size_t n,
                                      const std::function<std::size_t(std::size_t)>& partido,
                                      const std::function<long long(std::size_t)>& votos) {
  if (n == e.escanos.size()) return e.escanos;
  std::vector<long long> r(n, 0);
  std::vector<std::int64_t> mejor(e.escanos.size(), -1);
  for (std::size_t i = 0; i < n; ++i) {
    std::int64_t& m = mejor[partido(i)];
    if (m < 0 || votos(i) > votos(static_cast<std::size_t>(m))) m = static_cast<std::int64_t>(i);
  }
  for (std::size_t k = 0; k < mejor.size(); ++k)
    if (mejor[k] >= 0) r[static_cast<std::size_t>(mejor[k])] = e.escanos[k];
  return r;
}

std::string TextoSorteo(const std::string& ruta, const char* renglon, const std::vector<ColumnasNivel>& niveles,
                        const UnidadTabla& u, const SorteoUnidad& s, std::uint64_t semilla) {
  auto lista = [](const std::vector<const std::string*>& p) {
    std::string l;
    for (std::size_t k = 0; k < p.size(); ++k)
      l += (k == 0 ? "" : k + 1 == p.size() ? " y " : ", ") + ("«" + *p[k] + "»");
    return l;
  };
  return ruta + ", " + renglon + " " + std::to_string(u.linea) + ": sorteo en " + DescribirUnidad(niveles, u) +
         " entre " + lista(s.empatados) + ", empatados con " + std::to_string(s.votos) +
         " votos: " + std::to_string(s.elegidos.size()) +
         (s.elegidos.size() == 1 ? " escaño para " : " escaños para ") + lista(s.elegidos) + " (semilla " +
         std::to_string(semilla) + ")";
}

}  // namespace talvero
