#include "tablas/nacionalizacion.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <unordered_map>

#include "exporta/columnas.h"
#include "exporta/partidos.h"
#include "plataforma/rechazo.h"
#include "tablas/unidad.h"

namespace talvero {
namespace {

using Entero = __int128;
// Sums of votes below this keep V² and V·S within 127 bits.
constexpr long long kMaxVotos = 1LL << 62;
// A scope's parties are computed in several threads from this many pairs on.
constexpr std::size_t kParesHilo = 1 << 13;

long double Real(Entero x) { return static_cast<long double>(x); }

// A party's votes in a unit where it has some, and the unit's votes.
struct Par {
  long long s, v;
};

// A party's pairs, in pieces that double up to kTrozo pairs and are never
// copied while the table is read: no room is left unused beyond the last piece.
class Pares {
 public:
  void push_back(const Par& p) {
    if (trozos_.empty() || trozos_.back().size() == trozos_.back().capacity()) {
      const std::size_t n = trozos_.empty() ? 8 : std::min(2 * trozos_.back().capacity(), kTrozo);
      trozos_.emplace_back().reserve(n);
    }
    trozos_.back().push_back(p);
    ++n_;
  }
  std::size_t size() const { return n_; }
  // Every pair into `v`, the pieces freed.
  void Juntar(std::vector<Par>& v) {
    v.clear();
    v.reserve(n_);
    for (const std::vector<Par>& t : trozos_) v.insert(v.end(), t.begin(), t.end());
    std::vector<std::vector<Par>>().swap(trozos_);
  }

 private:
  static constexpr std::size_t kTrozo = 1024;
  std::vector<std::vector<Par>> trozos_;
  std::size_t n_ = 0;
};

struct PartidoAmbito {
  const std::string* etiqueta;
  long long votos;
  Pares pares;  // only the units where it has votes: zeros are counted, not kept
};

// A unit compared: its effective number of parties and its votes.
struct Comparada {
  long double n;
  long long v;
};

// The units of one unit of level `por` (or of the whole table): what the
// values need of them, and nothing else.
struct Ambito {
  std::vector<std::string> claves, codigos;
  std::string nombre;
  long long votos = 0;
  Entero cuadrados = 0;  // Σ v² over the units
  std::vector<Comparada> unidades;
  std::vector<PartidoAmbito> partidos;
  std::unordered_map<std::uint32_t, std::uint32_t> lugar;  // label number -> its party
};

class Calculo {
 public:
  Calculo(const LectorUnidades& lector, const OpcionesNacionalizacion& o) : lector_(lector), o_(o) {
    if (o.por < -1 || o.por >= lector.Nivel())
      throw std::invalid_argument("nacionalización: el nivel de por no está sobre el de las unidades");
  }

  void Leer(LectorUnidades& lector) {
    UnidadTabla u;
    for (LectorUnidades::Paso paso; (paso = lector.Siguiente(u)) != LectorUnidades::Paso::kFin;) {
      if (paso == LectorUnidades::Paso::kOtraVez) {
        ambitos_.clear();
        indice_.clear();
        sin_votos_.clear();
        continue;
      }
      Anadir(u);
    }
  }

  std::vector<Aviso> Escribir(const std::function<void(const Fila&)>& partido,
                              const std::function<void(const Fila&)>& sistema) {
    std::sort(ambitos_.begin(), ambitos_.end(), [](const Ambito& a, const Ambito& b) {
      return !a.claves.empty() && ClaveMenor(a.claves.back(), b.claves.back());
    });
    for (Ambito& a : ambitos_) Valores(a, partido, sistema);
    std::sort(sin_votos_.begin(), sin_votos_.end());
    std::vector<Aviso> avisos;
    for (long linea : sin_votos_) avisos.push_back({linea, "una unidad sin votos queda fuera"});
    return avisos;
  }

 private:
  Ambito& De(const UnidadTabla& u) {
    const std::string& clave = o_.por < 0 ? vacia_ : u.claves[o_.por];
    if (!ambitos_.empty() && clave == ultima_) return ambitos_[ultimo_];
    auto [i, nuevo] = indice_.try_emplace(clave, ambitos_.size());
    if (nuevo) {
      Ambito& a = ambitos_.emplace_back();
      const auto hasta = static_cast<std::ptrdiff_t>(o_.por + 1);
      a.claves.assign(u.claves.begin(), u.claves.begin() + hasta);
      a.codigos.assign(u.codigos.begin(), u.codigos.begin() + hasta);
      if (o_.por >= 0) a.nombre = u.nombres[o_.por];
    }
    ultima_ = clave;
    ultimo_ = i->second;
    return ambitos_[ultimo_];
  }

  void Anadir(const UnidadTabla& u) {
    if (u.votos == 0) {
      sin_votos_.push_back(u.linea);
      return;
    }
    Ambito& a = De(u);
    if (a.votos > kMaxVotos - u.votos)
      throw Rechazo(lector_.Ruta(), u.linea, 0,
                    "los votos de " + std::string(o_.por < 0 ? "la tabla" : "la unidad «" + a.codigos.back() + "»") +
                        " suman más de 2^62");
    a.votos += u.votos;
    a.cuadrados += Entero(u.votos) * u.votos;
    Entero cuadrados = 0;
    for (const PartidoUnidad& p : u.partidos) {
      if (p.votos <= 0) continue;
      cuadrados += Entero(p.votos) * p.votos;
      auto [l, nuevo] = a.lugar.try_emplace(p.numero, static_cast<std::uint32_t>(a.partidos.size()));
      if (nuevo) a.partidos.push_back({p.etiqueta, 0, {}});
      PartidoAmbito& x = a.partidos[l->second];
      x.votos += p.votos;
      x.pares.push_back({p.votos, u.votos});
    }
    a.unidades.push_back({Real(Entero(u.votos) * u.votos) / Real(cuadrados), u.votos});
  }

  // The values of every party of `a`, then of its party system.
  void Valores(Ambito& a, const std::function<void(const Fila&)>& partido,
               const std::function<void(const Fila&)>& sistema) {
    const long n = static_cast<long>(a.unidades.size());
    const long double V = static_cast<long double>(a.votos);
    // Bochsler's effective number of units, by their votes.
    const long double E = Real(Entero(a.votos) * a.votos) / Real(a.cuadrados);
    const ContextoValores contexto{.varias_unidades = n > 1};
    const Fila celdas = CeldasUnidadTabla(lector_.Niveles(), o_.por, o_.pais, a.claves, a.codigos, a.nombre, &o_.nombres);

    std::sort(a.partidos.begin(), a.partidos.end(), [](const PartidoAmbito& x, const PartidoAmbito& y) {
      return x.votos > y.votos || (x.votos == y.votos && *x.etiqueta < *y.etiqueta);
    });
    // The parties computed in several threads, each its own.
    constexpr int kValores = Cuenta(kNacionalizacionPartidos);
    std::vector<std::array<long double, kValores>> valores(a.partidos.size());
    std::atomic<std::size_t> siguiente = 0;
    std::size_t pares = 0;
    for (const PartidoAmbito& p : a.partidos) pares += p.pares.size();
    EnHilos(pares > kParesHilo ? HilosDeCalculo() : 1, [&](int) {
      std::vector<Par> suyos;
      for (std::size_t i; (i = siguiente++) < a.partidos.size();) {
        a.partidos[i].pares.Juntar(suyos);
        valores[i] = ValoresPartido(suyos, a.partidos[i].votos, n, V, E);
      }
    });

    long double psns = 0, psns_w = 0, psns_s = 0;
    Entero cuadrados = 0;  // Σ S² over the parties
    for (std::size_t i = 0; i < a.partidos.size(); ++i) {
      const PartidoAmbito& p = a.partidos[i];
      const auto& x = valores[i];
      Fila f = celdas;
      f.push_back(Celda::Texto(*p.etiqueta));
      f.push_back(Celda::Numero(static_cast<long double>(p.votos)));
      for (Celda& c : CeldasValores(kNacionalizacionPartidos, x, contexto)) f.push_back(std::move(c));
      partido(f);
      const long double cuota = x[LugarDe(kNacionalizacionPartidos, "cuota")];
      psns += cuota * x[LugarDe(kNacionalizacionPartidos, "PNS")];
      psns_w += cuota * x[LugarDe(kNacionalizacionPartidos, "PNS_w")];
      psns_s += cuota * x[LugarDe(kNacionalizacionPartidos, "PNS_s")];
      cuadrados += Entero(p.votos) * p.votos;
    }

    // The units' effective numbers summed in one order, whatever the rows'.
    std::sort(a.unidades.begin(), a.unidades.end(), [](const Comparada& x, const Comparada& y) {
      return x.n < y.n || (x.n == y.n && x.v < y.v);
    });
    long double suma = 0, suma_w = 0;
    for (const Comparada& c : a.unidades) {
      suma += c.n;
      suma_w += c.n * static_cast<long double>(c.v);
    }
    const long double N = Real(Entero(a.votos) * a.votos) / Real(cuadrados);
    const long double medio = suma / n, medio_w = suma_w / V;
    long double x[Cuenta(kNacionalizacionSistema)];
    x[LugarDe(kNacionalizacionSistema, "PSNS")] = psns;
    x[LugarDe(kNacionalizacionSistema, "PSNS_w")] = psns_w;
    x[LugarDe(kNacionalizacionSistema, "PSNS_s")] = psns_s;
    x[LugarDe(kNacionalizacionSistema, "inflacion")] = 100 * (N - medio_w) / medio_w;
    x[LugarDe(kNacionalizacionSistema, "desviacion_cox")] = N - medio;
    x[LugarDe(kNacionalizacionSistema, "N_ambito")] = N;
    x[LugarDe(kNacionalizacionSistema, "N_medio")] = medio;
    x[LugarDe(kNacionalizacionSistema, "N_medio_w")] = medio_w;
    x[LugarDe(kNacionalizacionSistema, "unidades_efectivas")] = E;
    Fila f = celdas;
    f.push_back(Celda::Numero(V));
    f.push_back(Celda::Numero(n));
    f.push_back(Celda::Numero(static_cast<long double>(a.partidos.size())));
    for (Celda& c : CeldasValores(kNacionalizacionSistema, x, contexto)) f.push_back(std::move(c));
    sistema(f);
  }

  // The values of a party of `votos` votes, in the units of `pares`, over
  // the n units of its scope, of V votes and E effective units.
  static std::array<long double, Cuenta(kNacionalizacionPartidos)> ValoresPartido(std::vector<Par>& pares,
                                                                                 long long votos, long n,
                                                                                 long double V, long double E) {
    std::sort(pares.begin(), pares.end(),
              [](const Par& a, const Par& b) { return Entero(a.s) * b.v < Entero(b.s) * a.v; });
    const long double S = static_cast<long double>(votos);
    const long ceros = n - static_cast<long>(pares.size());
    // Ascending shares, the zeros first: the Lorenz curve's sum
    // Σ (2 C_k − x_k), once with each unit counting 1 and its share x, once
    // with each unit counting its votes v and the party's votes s.
    long double X = 0, lorenz = 0;
    Entero C = 0, lorenz_w = 0;
    for (const Par& q : pares) {
      const long double x = static_cast<long double>(q.s) / static_cast<long double>(q.v);
      lorenz += 2 * X + x;
      X += x;
      lorenz_w += Entero(q.v) * (2 * C + q.s);
      C += q.s;
    }
    const long double media = X / n;
    long double desvios = ceros * media * media;
    for (const Par& q : pares) {
      const long double d = static_cast<long double>(q.s) / static_cast<long double>(q.v) - media;
      desvios += d * d;
    }
    const long double desviacion = std::sqrt(desvios / n);
    const long double pns_w = Real(lorenz_w) / (V * S);
    std::array<long double, Cuenta(kNacionalizacionPartidos)> x{};
    x[LugarDe(kNacionalizacionPartidos, "cuota")] = S / V;
    x[LugarDe(kNacionalizacionPartidos, "unidades")] = static_cast<long double>(pares.size());
    x[LugarDe(kNacionalizacionPartidos, "media")] = media;
    x[LugarDe(kNacionalizacionPartidos, "desviacion")] = desviacion;
    x[LugarDe(kNacionalizacionPartidos, "PNS")] = lorenz / (n * X);
    x[LugarDe(kNacionalizacionPartidos, "PNS_w")] = pns_w;
    // Over one unit (E = 1) neither standardization is defined: NA.
    x[LugarDe(kNacionalizacionPartidos, "PNS_s")] = n > 1 ? std::pow(pns_w, 1 / std::log10(E)) : 0;
    x[LugarDe(kNacionalizacionPartidos, "CV_s")] =
        n > 1 ? desviacion / media / std::sqrt(static_cast<long double>(n - 1)) : 0;
    return x;
  }

  const LectorUnidades& lector_;
  const OpcionesNacionalizacion& o_;
  std::vector<Ambito> ambitos_;
  std::unordered_map<std::string, std::size_t> indice_;  // key at level por -> its ambito
  std::string ultima_, vacia_;
  std::size_t ultimo_ = 0;
  std::vector<long> sin_votos_;  // the first lines of units without votes
};

std::vector<Columna> Unidad(std::size_t niveles) { return ColumnasUnidad(0, static_cast<int>(niveles)); }

void Anadir(std::vector<Columna>& c, const std::vector<Columna>& d) { c.insert(c.end(), d.begin(), d.end()); }

}  // namespace

std::vector<Columna> ColumnasNacionalizacionPartidos(std::size_t niveles) {
  std::vector<Columna> c = Unidad(niveles);
  Anadir(c, {{"etiqueta", "Etiqueta del partido", true}, {"votos", "Votos del partido", false}});
  Anadir(c, ColumnasValores(kNacionalizacionPartidos));
  return c;
}

std::vector<Columna> ColumnasNacionalizacionSistema(std::size_t niveles) {
  std::vector<Columna> c = Unidad(niveles);
  Anadir(c, {{"votos", "Votos", false},
             {"unidades", "Unidades comparadas (con votos)", false},
             {"partidos", "Partidos con votos", false}});
  Anadir(c, ColumnasValores(kNacionalizacionSistema));
  return c;
}

std::vector<Aviso> CalcularNacionalizacion(LectorUnidades& lector, const OpcionesNacionalizacion& o,
                                           const std::function<void(const Fila&)>& partido,
                                           const std::function<void(const Fila&)>& sistema) {
  Calculo c(lector, o);
  c.Leer(lector);
  return c.Escribir(partido, sistema);
}

}  // namespace talvero
