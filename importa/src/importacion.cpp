#include "importa/importacion.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <unordered_map>

#include "formatos/siglas.h"
#include "plataforma/rechazo.h"
#include "plataforma/texto.h"
#include "resultados/mapas.h"
#include "resultados/unidades.h"

namespace talvero {
namespace {

constexpr int kMaxUnidades = 255;   // items of a level file
constexpr int kMaxHijos = 79;       // codes of a level, the total code aside
constexpr int kMaxCodigo = 254;
constexpr long long kMaxEscanos = 65535;     // a 16-bit seat total
constexpr long long kMaxVotos = 1LL << 40;   // exact in a 6-byte real
constexpr int kCadaSenales = 1024;           // rows or labels between two looks at the signals
// The way round a limit of the suite's files.
constexpr char kSinLimites[] =
    "; talvero indices, talvero volatilidad y talvero regionalismo toman la tabla tal como está";

bool Entero(const std::string& clave, long& n) {
  if (clave.empty() || clave.size() > 6 || clave.find_first_not_of("0123456789") != std::string::npos)
    return false;
  n = std::stol(clave);
  return true;
}

// A unit in a message: its name and its code in the table.
std::string Describir(const Unidad& u) {
  if (u.nombre_fuente == u.fuente) return "de código «" + u.fuente + "»";
  return "«" + u.nombre_fuente + "» (código " + u.fuente + ")";
}

}  // namespace

void Resultados::Sumar(int sigla, long long votos, long long escanos, std::vector<int>& posicion) {
  if (posicion.size() <= static_cast<std::size_t>(sigla)) posicion.resize(sigla + 1, -1);
  int& p = posicion[sigla];
  if (p < 0 || p >= static_cast<int>(siglas.size()) || siglas[p] != sigla) {
    p = static_cast<int>(siglas.size());
    siglas.push_back(sigla);
    sumas.push_back({});
  }
  sumas[p].votos += votos;
  sumas[p].escanos += escanos;
}

std::vector<std::size_t> Resultados::PorVotos() const {
  std::vector<std::size_t> i(siglas.size());
  std::iota(i.begin(), i.end(), 0);
  std::stable_sort(i.begin(), i.end(),
                   [&](std::size_t a, std::size_t b) { return sumas[a].votos > sumas[b].votos; });
  return i;
}

namespace {

// A party of a unit of the finest level (0 without levels), its rows summed.
struct Fila {
  int unidad;
  int etiqueta;
  long long votos, escanos;
};

// One importation, stage by stage: each stage reads what the ones before it
// left in im_ and refuses what breaks a limit of the suite.
class Importador {
 public:
  Importador(const std::string& tabla, const OpcionesTabla& ot, const OpcionesImportar& oi)
      : lector_(tabla, ot, [](const auto& niveles) { return static_cast<int>(niveles.size()) - 1; },
                oi.sumar_duplicados),
        niveles_(lector_.Niveles()),
        n_(niveles_.size()) {
    im_.tabla = tabla;
    im_.opciones = oi;
  }

  Importacion Importar() {
    Niveles();
    LeerFilas();
    Codigos();
    ComprobarNombreDat();
    Siglas();
    Otros();
    ComprobarSiglas();
    Sumas();
    ComprobarTotales();
    Nombres();
    return std::move(im_);
  }

 private:
  const OpcionesImportar& Opciones() const { return im_.opciones; }

  // Throws a refusal at the code column of level l.
  [[noreturn]] void RechazarNivel(std::size_t l, long linea, const std::string& mensaje) const {
    const FuenteFilas& t = lector_.Fuente();
    throw Rechazo(im_.tabla, linea, t.ColumnaCodigo(l), mensaje, t.Cabecera(t.ColumnaCodigo(l)));
  }

  // The level names, level 0 first, all different; the level of --dat-por.
  void Niveles() {
    im_.niveles.push_back(Opciones().pais);
    for (const auto& c : niveles_) im_.niveles.push_back(c.nivel);
    for (std::size_t a = 0; a < im_.niveles.size(); ++a)
      for (std::size_t b = 0; b < a; ++b)
        if (IgualesSinCaso(im_.niveles[a], im_.niveles[b]))
          throw Rechazo("", 0, 0, "dos niveles se llaman «" + im_.niveles[a] + "» (--pais y --nivel)");
    if (!Opciones().dat_por.empty()) {
      for (std::size_t l = 0; l < im_.niveles.size(); ++l)
        if (IgualesSinCaso(im_.niveles[l], Opciones().dat_por)) im_.dat_por = static_cast<int>(l);
      if (im_.dat_por < 0)
        throw Rechazo("", 0, 0, "--dat-por " + Opciones().dat_por + ": no es un nivel de la tabla");
    }
    im_.unidades.resize(n_);
  }

  // The units of every level and their parties, as the results-table reader
  // gives them: the units in the order of their first rows, a row repeated
  // for one unit and label refused or, with --sumar-duplicados, added.
  void LeerFilas() {
    unidad_de_.assign(n_, {});
    UnidadTabla u;
    for (long leidas = 0;; ++leidas) {
      if (leidas % kCadaSenales == 0) AtenderSenales();
      const auto paso = lector_.Siguiente(u);
      if (paso == LectorUnidades::Paso::kFin) break;
      if (paso == LectorUnidades::Paso::kOtraVez) {  // the rows of a unit came apart
        unidad_de_.assign(n_, {});
        im_.unidades.assign(n_, {});
        im_.etiquetas.clear();
        filas_.clear();
        continue;
      }
      int padre = -1;
      for (std::size_t l = 0; l < n_; ++l) padre = UnidadDe(l, u, padre);
      for (const PartidoUnidad& p : u.partidos) {
        if (im_.etiquetas.size() <= p.numero) im_.etiquetas.resize(p.numero + 1);
        im_.etiquetas[p.numero].texto = *p.etiqueta;
        filas_.push_back({n_ == 0 ? 0 : padre, static_cast<int>(p.numero), p.votos, p.escanos});
      }
    }
  }

  // The unit of level l of a unit of the finest level, made when first met.
  int UnidadDe(std::size_t l, const UnidadTabla& u, int padre) {
    auto [it, nueva] = unidad_de_[l].emplace(u.claves[l], static_cast<int>(im_.unidades[l].size()));
    if (nueva) {
      Unidad x;
      x.fuente = u.codigos[l];
      x.nombre_fuente = niveles_[l].nombre.empty() ? u.codigos[l] : u.nombres[l];
      x.padre = padre;
      x.linea = u.linea;
      im_.unidades[l].push_back(x);
    }
    return it->second;
  }

  // Codes: the source codes where they fit, otherwise numbered within each parent.
  void Codigos() {
    im_.codigo_total.assign(n_, 0);
    im_.codigos_propios.assign(n_, false);
    for (std::size_t l = 0; l < n_; ++l) CodigosDeNivel(l);
  }

  void CodigosDeNivel(std::size_t l) {
    auto& us = im_.unidades[l];
    if (us.size() > kMaxUnidades)
      RechazarNivel(l, us[kMaxUnidades].linea,
                    "el nivel " + niveles_[l].nivel + " tiene " + std::to_string(us.size()) +
                        " unidades y un nivel admite a lo sumo 255 (la 256.ª: " +
                        Describir(us[kMaxUnidades]) + ")" + kSinLimites);
    bool enteros = true, propios = us.size() <= kMaxHijos;
    for (auto& u : us) {
      long c = 0;
      bool e = Entero(ClaveCodigo(u.fuente), c);
      enteros = enteros && e;
      propios = propios && e && c >= 1 && c <= kMaxCodigo;
    }
    // children in the order of their source codes (numeric when every one is a number)
    std::vector<int> ordenadas(us.size());
    std::iota(ordenadas.begin(), ordenadas.end(), 0);
    if (enteros)
      std::stable_sort(ordenadas.begin(), ordenadas.end(), [&](int a, int b) {
        return std::stol(ClaveCodigo(us[a].fuente)) < std::stol(ClaveCodigo(us[b].fuente));
      });
    std::vector<int> raiz;
    for (int i : ordenadas) {
      auto& hermanos = us[i].padre < 0 ? raiz : im_.unidades[l - 1][us[i].padre].hijos;
      hermanos.push_back(i);
    }
    int maximo = 0;
    auto numerar = [&](const std::vector<int>& hermanos, const Unidad* padre) {
      if (!propios && hermanos.size() > kMaxHijos)
        RechazarNivel(l, padre ? padre->linea : 0,
                      (padre ? "la unidad " + Describir(*padre) + " del nivel " + niveles_[l - 1].nivel
                             : std::string("la tabla")) +
                          " tiene " + std::to_string(hermanos.size()) + " unidades del nivel " +
                          niveles_[l].nivel + " y se admiten a lo sumo 79" + kSinLimites);
      int k = 0;
      for (int i : hermanos) {
        us[i].codigo = propios ? static_cast<int>(std::stol(ClaveCodigo(us[i].fuente))) : ++k;
        maximo = std::max(maximo, us[i].codigo);
      }
    };
    if (l == 0) numerar(raiz, nullptr);
    else
      for (auto& p : im_.unidades[l - 1]) numerar(p.hijos, &p);
    im_.codigos_propios[l] = propios;
    im_.codigo_total[l] = maximo < 99 ? 99 : maximo + 1;
    if (l == 0) im_.raiz = raiz;
  }

  // The .DAT of the whole table and those of --dat-por have distinct names
  // (ignoring case, as the suite looks them up).
  void ComprobarNombreDat() const {
    if (im_.dat_por <= 0) return;
    const std::string& nivel = im_.niveles[im_.dat_por];
    for (std::size_t p = 0; p < im_.unidades[im_.dat_por - 1].size(); ++p)
      if (IgualesSinCaso(NombreDatUnidad(nivel, p), Opciones().nombre))
        throw Rechazo("", 0, 0,
                      "--nombre " + Opciones().nombre + ": " + Opciones().nombre +
                          ".DAT es el nombre del .DAT de una unidad de --dat-por " + nivel +
                          " (" + NombreDatUnidad(nivel, p) + ".DAT); elija otro --nombre");
  }

  // Acronyms: the user's mapping first, then from the labels, made distinct.
  void Siglas() {
    std::map<std::string, std::string> mapa;
    if (!Opciones().siglas.empty()) mapa = LeerMapaSiglas(Opciones().siglas).sigla;
    for (auto& e : im_.etiquetas)
      if (auto m = mapa.find(e.texto); m != mapa.end()) {
        auto [s, nueva] = sigla_de_.emplace(m->second, static_cast<int>(im_.siglas.size()));
        if (nueva) im_.siglas.push_back(m->second);
        e.sigla = s->second;
        e.origen = "mapa";
      }
    for (std::size_t i = 0; i < im_.etiquetas.size(); ++i) {
      if (i % kCadaSenales == 0) AtenderSenales();
      if (im_.etiquetas[i].sigla < 0) SiglaAutomatica(im_.etiquetas[i]);
    }
  }

  // The acronym of a label without one in the mapping: from its text, with
  // -2, -3 ... when another label has that acronym already.
  void SiglaAutomatica(Etiqueta& e) {
    std::string s = SiglaDeEtiqueta(e.texto);
    if (s.empty()) s = "?";
    bool cortado = false;
    NombreSuite(e.texto, cortado);
    siglas_cortadas_ += cortado;
    e.origen = "automatica";
    if (sigla_de_.count(s)) {
      std::string base = s;
      s = Distinguida(base);
      auto previa = etiqueta_de_sigla_.find(base);
      im_.avisos.push_back("las etiquetas «" + e.texto + "» y «" +
                           (previa != etiqueta_de_sigla_.end() ? previa->second : Utf8(base)) +
                           "» darían la misma sigla " + Utf8(base) + "; «" + e.texto + "» queda como " +
                           Utf8(s));
      e.origen = "distinguida";
    }
    etiqueta_de_sigla_.emplace(s, e.texto);
    sigla_de_.emplace(s, static_cast<int>(im_.siglas.size()));
    e.sigla = static_cast<int>(im_.siglas.size());
    im_.siglas.push_back(s);
  }

  // The first free one of base-2, base-3 ..., base cut so that each has at
  // most 15 characters. Those with a suffix of one length share their cut
  // base: the search for a cut base and a length goes on where the last one
  // ended (the ones before are taken), so that every acronym is tried a
  // bounded number of times however many labels collide.
  std::string Distinguida(const std::string& base) {
    long desde = 2, hasta = 9;  // the k whose "-k" has `largo` characters
    for (std::size_t largo = 2;; ++largo, desde = hasta + 1, hasta = desde * 10 - 1) {
      const std::string raiz = base.substr(0, 15 - largo);
      long& k = siguiente_.try_emplace(std::to_string(largo) + ":" + raiz, desde).first->second;
      for (; k <= hasta; ++k) {
        std::string s = raiz + "-" + std::to_string(k);
        if (!sigla_de_.count(s)) {
          ++k;
          return s;
        }
      }
    }
  }

  // OTROS: the acronyms below the share and without seats, gathered.
  void Otros() {
    if (Opciones().otros < 0) return;
    std::vector<Suma> total(im_.siglas.size());
    long long votos = 0;
    for (const auto& fi : filas_) {
      int s = im_.etiquetas[fi.etiqueta].sigla;
      total[s].votos += fi.votos;
      total[s].escanos += fi.escanos;
      votos += fi.votos;
    }
    std::vector<int> nueva(im_.siglas.size(), -1);
    std::vector<std::string> siglas;
    int otros = -1;
    for (std::size_t s = 0; s < im_.siglas.size(); ++s) {
      bool pequena = total[s].escanos == 0 && static_cast<long double>(total[s].votos) * 100 <
                                                  Opciones().otros * static_cast<long double>(votos);
      if (pequena || im_.siglas[s] == "OTROS") {
        if (otros < 0) {
          otros = static_cast<int>(siglas.size());
          siglas.push_back("OTROS");
        }
        nueva[s] = otros;
      } else {
        nueva[s] = static_cast<int>(siglas.size());
        siglas.push_back(im_.siglas[s]);
      }
    }
    for (auto& e : im_.etiquetas) {
      if (im_.siglas[e.sigla] != "OTROS" && siglas[nueva[e.sigla]] == "OTROS") e.origen = "otros";
      e.sigla = nueva[e.sigla];
    }
    im_.siglas = siglas;
  }

  void ComprobarSiglas() const {
    if (im_.siglas.size() <= kMaxSiglas) return;
    throw Rechazo(im_.tabla, 0, lector_.Fuente().ColumnaPartido(),
                  "la tabla tiene " + std::to_string(im_.siglas.size()) +
                      " siglas distintas y una base de datos admite a lo sumo 221" +
                      (Opciones().otros >= 0 ? ": suba el porcentaje de --otros"
                                             : ": --otros P junta en OTROS los partidos de menos del P % "
                                               "de los votos y sin escaños") +
                      kSinLimites,
                  lector_.Fuente().Cabecera(lector_.Fuente().ColumnaPartido()));
  }

  // Sums: the finest units from the rows, every coarser unit from its
  // children; then in how many finest units each acronym has votes.
  void Sumas() {
    std::vector<int> posicion;
    auto sumar = [&](Resultados& a, const Resultados& de) {
      for (std::size_t i = 0; i < de.siglas.size(); ++i)
        a.Sumar(de.siglas[i], de.sumas[i].votos, de.sumas[i].escanos, posicion);
    };
    for (const auto& fi : filas_) {
      Resultados& r = n_ == 0 ? im_.total : im_.unidades[n_ - 1][fi.unidad].resultados;
      r.Sumar(im_.etiquetas[fi.etiqueta].sigla, fi.votos, fi.escanos, posicion);
    }
    for (std::size_t l = n_; l-- > 1;)
      for (auto& p : im_.unidades[l - 1])
        for (int h : p.hijos) sumar(p.resultados, im_.unidades[l][h].resultados);
    for (int u : im_.raiz) sumar(im_.total, im_.unidades[0][u].resultados);

    im_.presencia.assign(im_.siglas.size(), 0);
    im_.unidades_finas = n_ == 0 ? 1 : static_cast<int>(im_.unidades[n_ - 1].size());
    auto contar = [&](const Resultados& r) {
      for (std::size_t i = 0; i < r.siglas.size(); ++i)
        if (r.sumas[i].votos > 0) ++im_.presencia[r.siglas[i]];
    };
    if (n_ == 0)
      contar(im_.total);
    else
      for (const auto& u : im_.unidades[n_ - 1]) contar(u.resultados);
  }

  // The totals the suite's files can hold.
  void ComprobarTotales() const {
    long long votos = 0, escanos = 0;
    for (const auto& s : im_.total.sumas) votos += s.votos, escanos += s.escanos;
    if (votos > kMaxVotos)
      throw Rechazo(im_.tabla, 0, 0, "el total de votos (" + std::to_string(votos) +
                                         ") no cabe con exactitud en los ficheros de la suite" + kSinLimites);
    if (votos == 0) throw Rechazo(im_.tabla, 0, 0, "ningún partido tiene votos");
    for (std::size_t i = 0; i < im_.total.sumas.size(); ++i)
      if (im_.total.sumas[i].escanos > kMaxEscanos)
        throw Rechazo(im_.tabla, 0, 0,
                      "el partido " + Utf8(im_.siglas[im_.total.siglas[i]]) + " suma " +
                          std::to_string(im_.total.sumas[i].escanos) +
                          " escaños y los ficheros de la suite admiten a lo sumo 65535" + kSinLimites);
    if (escanos > kMaxEscanos)
      throw Rechazo(im_.tabla, 0, 0, "la tabla suma " + std::to_string(escanos) +
                                         " escaños y los ficheros de la suite admiten a lo sumo 65535" +
                                         kSinLimites);
  }

  // Names: the user's first, then the table's, as the suite reads them back;
  // the warnings of what was cut.
  void Nombres() {
    MapaNombres nombres;
    if (!Opciones().nombres.empty()) nombres = LeerMapaNombres(Opciones().nombres);
    int cortados = 0;
    for (std::size_t l = 0; l < n_; ++l)
      for (auto& u : im_.unidades[l]) {
        auto m = nombres.find({niveles_[l].nivel, ClaveCodigo(u.fuente)});
        bool cortado = false;
        u.nombre = NombreSuite(m != nombres.end() ? m->second : u.nombre_fuente, cortado);
        if (u.nombre.empty()) u.nombre = NombreSuite(u.fuente, cortado);
        cortados += cortado;
      }
    if (cortados > 0)
      im_.avisos.push_back("nombres de unidades cortados a 15 caracteres (sin blancos): " +
                           std::to_string(cortados) + "; véase codigos-importados.csv");
    if (Transliterar(Opciones().titulo).size() > 80)
      im_.avisos.push_back("el título tiene más de 80 caracteres: dimagreg muestra solo los 80 primeros");
    if (siglas_cortadas_ > 0)
      im_.avisos.push_back("siglas cortadas a 15 caracteres (sin blancos): " +
                           std::to_string(siglas_cortadas_) + "; véase siglas-importadas.csv");
  }

  Importacion im_;
  LectorUnidades lector_;
  const std::vector<ColumnasNivel> niveles_;
  const std::size_t n_;  // levels below the whole table
  std::vector<std::unordered_map<std::string, int>> unidad_de_;  // per level: key of the source code -> unit
  std::vector<Fila> filas_;
  std::unordered_map<std::string, int> sigla_de_;               // acronym -> its index
  std::unordered_map<std::string, std::string> etiqueta_de_sigla_;  // the first label of an automatic acronym
  std::unordered_map<std::string, long> siguiente_;  // suffix length:cut base -> the next k to try
  int siglas_cortadas_ = 0;
};

}  // namespace

Importacion Importar(const std::string& tabla, const OpcionesTabla& ot, const OpcionesImportar& oi) {
  return Importador(tabla, ot, oi).Importar();
}

}  // namespace talvero
