#include "resultados/mapas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

#include "plataforma/rechazo.h"
#include "plataforma/texto.h"
#include "resultados/csv.h"
#include "resultados/unidades.h"

namespace talvero {
namespace {

// A field that must not be empty.
std::string Lleno(const LectorCsv& csv, long col, const char* que) {
  std::string s = csv.Texto(col);
  if (s.empty()) csv.Rechazar(col, std::string("falta ") + que);
  return s;
}

// Refuses a key given before with another value.
template <class Clave>
void UnaVez(std::map<Clave, std::pair<std::string, long>>& vistas, const Clave& clave,
            const std::string& valor, const LectorCsv& csv, long col, const std::string& que) {
  auto [it, nueva] = vistas.try_emplace(clave, valor, csv.Linea());
  if (!nueva && it->second.first != valor)
    csv.Rechazar(col, que + " ya tiene «" + it->second.first + "» en la línea " +
                          std::to_string(it->second.second) + " y aquí «" + valor + "»");
}

// The columns etiqueta and sigla, one of them at least.
struct ColumnasPartido {
  long etiqueta, sigla;
  ColumnasPartido(const LectorCsv& csv, const std::string& que)
      : etiqueta(csv.Columna("etiqueta", que, false)), sigla(csv.Columna("sigla", que, false)) {
    if (etiqueta < 0 && sigla < 0) csv.Columna("etiqueta", que + ", o la columna «sigla»", true);
  }
  NombrePartido Leer(const LectorCsv& csv) const {
    NombrePartido p;
    if (etiqueta >= 0) p.etiqueta = csv.Texto(etiqueta);
    if (sigla >= 0) p.sigla = csv.Texto(sigla);
    if (p.etiqueta.empty() && p.sigla.empty())
      csv.Rechazar(etiqueta >= 0 ? etiqueta : sigla, "falta el partido (etiqueta o sigla)");
    p.linea = csv.Linea();
    return p;
  }
  // The key of a party named so: by its label when it has one.
  static std::pair<int, std::string> Clave(const NombrePartido& p) {
    return p.etiqueta.empty() ? std::pair(1, p.sigla) : std::pair(0, p.etiqueta);
  }
  long Columna(const NombrePartido& p) const { return p.etiqueta.empty() ? sigla : etiqueta; }
};

// A number as the suite's text files write it: a sign, digits, an optional
// fraction and an optional exponent.
bool EsNumero(const std::string& p) {
  std::size_t i = 0;
  auto signo = [&] {
    if (i < p.size() && (p[i] == '+' || p[i] == '-')) ++i;
  };
  auto digitos = [&] {
    const std::size_t desde = i;
    while (i < p.size() && p[i] >= '0' && p[i] <= '9') ++i;
    return i > desde;
  };
  signo();
  if (!digitos()) return false;
  if (i < p.size() && p[i] == '.' && (++i, !digitos())) return false;
  if (i < p.size() && (p[i] == 'e' || p[i] == 'E')) {
    ++i;
    signo();
    if (!digitos()) return false;
  }
  return i == p.size();
}

}  // namespace

MapaSiglas LeerMapaSiglas(const std::string& ruta) {
  MapaSiglas m;
  m.ruta = ruta;
  LectorCsv csv(ruta);
  const long ce = csv.Columna("etiqueta", "mapa de siglas", true);
  const long cs = csv.Columna("sigla", "mapa de siglas", true);
  std::map<std::string, std::pair<std::string, long>> vistas;
  while (csv.Siguiente()) {
    const std::string e = Lleno(csv, ce, "la etiqueta"), s = csv.Texto(cs);
    const std::string cp = Cp437(s);
    const bool control = std::any_of(cp.begin(), cp.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == ' ';
    });
    if (s.empty() || cp.size() > 15 || control || !FueraDeCp437(s).empty())
      csv.Rechazar(cs, "«" + s + "» no es una sigla: de 1 a 15 caracteres de la página de "
                                "códigos 437, sin blancos");
    UnaVez(vistas, e, s, csv, ce, "la etiqueta «" + e + "»");
    m.sigla[e] = cp;
    m.linea.emplace(e, csv.Linea());
  }
  return m;
}

MapaNombres LeerMapaNombres(const std::string& ruta) {
  MapaNombres m;
  LectorCsv csv(ruta);
  const long cn = csv.Columna("nivel", "mapa de nombres", true);
  const long cc = csv.Columna("codigo_fuente", "mapa de nombres", true);
  const long cm = csv.Columna("nombre", "mapa de nombres", true);
  std::map<std::pair<std::string, std::string>, std::pair<std::string, long>> vistas;
  while (csv.Siguiente()) {
    const std::string nivel = Lleno(csv, cn, "el nivel"), codigo = Lleno(csv, cc, "el código");
    const std::string nombre = Lleno(csv, cm, "el nombre");
    const std::pair clave(nivel, ClaveCodigo(codigo));
    UnaVez(vistas, clave, nombre, csv, cm, "la unidad «" + codigo + "» del nivel " + nivel);
    m[clave] = nombre;
  }
  return m;
}

CodigosImportados LeerCodigosImportados(const std::string& ruta) {
  CodigosImportados m;
  LectorCsv csv(ruta);
  const char* que = "códigos importados";
  const long cn = csv.Columna("nivel", que, true), cc = csv.Columna("codigos", que, true);
  const long cf = csv.Columna("nombre_fuente", que, true), cm = csv.Columna("nombre", que, true);
  while (csv.Siguiente()) {
    UnidadImportada u{Lleno(csv, cn, "el nivel"), Lleno(csv, cf, "el nombre de la tabla"),
                      Lleno(csv, cm, "el nombre"), csv.Linea()};
    const std::string texto = Lleno(csv, cc, "los códigos");
    std::vector<int> codigos;
    for (std::size_t i = 0; i < texto.size();) {
      const std::size_t j = std::min(texto.find(' ', i), texto.size());
      const std::string c = texto.substr(i, j - i);
      if (c.empty() || c.size() > 3 || c.find_first_not_of("0123456789") != std::string::npos ||
          std::stoi(c) > 255)
        csv.Rechazar(cc, "«" + texto + "» no son códigos de la suite: números de 0 a 255 separados por un blanco");
      codigos.push_back(std::stoi(c));
      i = j + 1;
    }
    auto [it, nueva] = m.try_emplace(codigos, u);
    const bool fuente = it->second.nombre_fuente != u.nombre_fuente;
    if (!nueva && (fuente || it->second.nombre != u.nombre))
      csv.Rechazar(fuente ? cf : cm, "la unidad de códigos «" + texto + "» ya tiene «" +
                                         (fuente ? it->second.nombre_fuente : it->second.nombre) + "» en la línea " +
                                         std::to_string(it->second.linea) + " y aquí «" +
                                         (fuente ? u.nombre_fuente : u.nombre) + "»");
  }
  return m;
}

std::vector<FilaClase> LeerClases(const std::string& ruta) {
  std::vector<FilaClase> filas;
  LectorCsv csv(ruta);
  const ColumnasPartido partido(csv, "tabla de clases");
  const long cc = csv.Columna("clase", "tabla de clases", true);
  std::map<std::pair<int, std::string>, std::pair<std::string, long>> vistas;
  while (csv.Siguiente()) {
    FilaClase f{partido.Leer(csv), Lleno(csv, cc, "la clase")};
    const auto clave = ColumnasPartido::Clave(f.partido);
    auto [it, nueva] = vistas.try_emplace(clave, f.clase, f.partido.linea);
    if (!nueva && it->second.first != f.clase)
      csv.Rechazar(partido.Columna(f.partido), "«" + clave.second + "» está ya en la clase «" +
                                                   it->second.first + "» (línea " +
                                                   std::to_string(it->second.second) + ")");
    if (nueva) filas.push_back(std::move(f));
  }
  return filas;
}

std::vector<NombrePartido> LeerListaPartidos(const std::string& ruta, const std::string& que) {
  std::vector<NombrePartido> lista;
  LectorCsv csv(ruta);
  const ColumnasPartido partido(csv, que);
  while (csv.Siguiente()) lista.push_back(partido.Leer(csv));
  return lista;
}

std::vector<FilaPosicion> LeerPosiciones(const std::string& ruta) {
  std::vector<FilaPosicion> filas;
  LectorCsv csv(ruta);
  const ColumnasPartido partido(csv, "tabla de posiciones");
  const long cp = csv.Columna("posicion", "tabla de posiciones", true);
  std::map<std::pair<int, std::string>, std::pair<std::string, long>> vistas;
  while (csv.Siguiente()) {
    FilaPosicion f{partido.Leer(csv), csv.Texto(cp), 0};
    const long double x = EsNumero(f.texto) ? std::strtold(f.texto.c_str(), nullptr) : NAN;
    if (!std::isfinite(x) || std::fabs(x) > 1e30L)
      csv.Rechazar(cp, "posición no válida: «" + f.texto + "»");
    f.valor = x;
    const auto clave = ColumnasPartido::Clave(f.partido);
    auto [it, nueva] = vistas.try_emplace(clave, f.texto, f.partido.linea);
    if (!nueva && std::strtold(it->second.first.c_str(), nullptr) != x)
      csv.Rechazar(cp, "«" + clave.second + "» ya tiene la posición " + it->second.first +
                           " en la línea " + std::to_string(it->second.second));
    if (nueva) filas.push_back(std::move(f));
  }
  return filas;
}

Enlaces LeerEnlaces(const std::string& ruta) {
  Enlaces e;
  e.ruta = ruta;
  LectorCsv csv(ruta);
  const char* que = "tabla de enlaces";
  e.cruce = csv.Columna("common_label", que, false) >= 0;
  const long cpar = e.cruce ? csv.Columna("pair", que, true) : -1;
  const long cel = csv.Columna(e.cruce ? "election" : "eleccion", que, true);
  const long cet = csv.Columna(e.cruce ? "party" : "etiqueta", que, true);
  const long cpa = csv.Columna(e.cruce ? "common_label" : "partido", que, true);
  std::map<std::pair<std::string, std::string>, std::pair<std::string, long>> vistas;
  while (csv.Siguiente()) {
    FilaEnlace f{Lleno(csv, cel, "la elección"), Lleno(csv, cet, "la etiqueta"),
                 Lleno(csv, cpa, "el partido"), csv.Linea()};
    if (e.cruce) {
      const std::string par = Lleno(csv, cpar, "el par");
      const auto flecha = par.find("->");
      const bool del_par = flecha != std::string::npos &&
                           (par.substr(0, flecha) == f.eleccion || par.substr(flecha + 2) == f.eleccion);
      if (!del_par)
        csv.Rechazar(cel, "la elección «" + f.eleccion + "» no es ninguna de las del par «" + par + "»");
    }
    UnaVez(vistas, std::pair(f.eleccion, f.etiqueta), f.partido, csv, cpa,
           "la etiqueta «" + f.etiqueta + "» de la elección " + f.eleccion);
    e.filas.push_back(std::move(f));
  }
  return e;
}

Bloques LeerBloques(const std::string& ruta) {
  Bloques b;
  b.ruta = ruta;
  LectorCsv csv(ruta);
  const long cp = csv.Columna("partido", "tabla de bloques", true);
  const long cb = csv.Columna("bloque", "tabla de bloques", true);
  std::map<std::string, std::pair<std::string, long>> vistas;
  while (csv.Siguiente()) {
    const std::string partido = Lleno(csv, cp, "el partido"), bloque = Lleno(csv, cb, "el bloque");
    UnaVez(vistas, partido, bloque, csv, cb, "el partido «" + partido + "»");
    auto k = std::find(b.nombres.begin(), b.nombres.end(), bloque);
    if (k == b.nombres.end()) k = b.nombres.insert(k, bloque);
    b.de[partido] = static_cast<int>(k - b.nombres.begin());
    b.linea.emplace(partido, csv.Linea());
  }
  if (b.nombres.size() < 2)
    throw Rechazo(ruta, 0, 0, "hacen falta al menos dos bloques para la volatilidad entre bloques");
  if (b.nombres.size() > 255) throw Rechazo(ruta, 0, 0, "más de 255 bloques");
  return b;
}

std::vector<int> EleccionesDeFilas(const Enlaces& enlaces, const std::vector<std::string>& etiquetas) {
  std::vector<int> de_fila;
  de_fila.reserve(enlaces.filas.size());
  std::string lista;
  for (std::size_t k = 0; k < etiquetas.size(); ++k)
    lista += (k ? ", " : "") + etiquetas[k] + " (" + std::to_string(k + 1) + ")";
  for (const FilaEnlace& f : enlaces.filas) {
    auto k = std::find(etiquetas.begin(), etiquetas.end(), f.eleccion) - etiquetas.begin();
    if (k == static_cast<long>(etiquetas.size()) && !enlaces.cruce)
      for (std::size_t i = 0; i < etiquetas.size(); ++i)
        if (std::to_string(i + 1) == f.eleccion) k = static_cast<long>(i);
    if (k == static_cast<long>(etiquetas.size()) && !enlaces.cruce)
      throw Rechazo(enlaces.ruta, f.linea, 0,
                    "la elección «" + f.eleccion + "» no es ninguna de las tablas: " + lista +
                        " (--etiquetas da sus nombres)");
    de_fila.push_back(k == static_cast<long>(etiquetas.size()) ? -1 : static_cast<int>(k));
  }
  if (enlaces.cruce && std::count(de_fila.begin(), de_fila.end(), -1) == static_cast<long>(de_fila.size()))
    throw Rechazo(enlaces.ruta, 0, 0,
                  "ninguna fila es de las elecciones " + lista +
                      " (--etiquetas da los nombres de su columna election)");
  return de_fila;
}

void ComprobarEnlaces(const Enlaces& enlaces, const std::vector<int>& de_fila,
                      const std::vector<EleccionEnlazada>& elecciones, const Bloques* bloques) {
  std::unordered_set<std::string> claves;
  for (std::size_t i = 0; i < enlaces.filas.size(); ++i) {
    const FilaEnlace& f = enlaces.filas[i];
    claves.insert(f.partido);
    const int k = de_fila[i];
    if (k < 0 || elecciones[k].etiquetas->count(f.etiqueta)) continue;
    std::string otra;
    for (const EleccionEnlazada& e : elecciones)
      if (e.etiquetas->count(f.etiqueta)) otra = " (está en la de " + e.etiqueta + ")";
    throw Rechazo(enlaces.ruta, f.linea, 0,
                  "la etiqueta «" + f.etiqueta + "» no está en la tabla de " + elecciones[k].etiqueta +
                      " (" +
                      elecciones[k].tabla + ")" + otra + ": ¿error de escritura?");
  }
  if (bloques)
    for (const auto& [partido, linea] : bloques->linea) {
      if (claves.count(partido)) continue;
      bool etiqueta = false;
      for (const EleccionEnlazada& e : elecciones) etiqueta = etiqueta || e.etiquetas->count(partido);
      if (!etiqueta)
        throw Rechazo(bloques->ruta, linea, 0,
                      "«" + partido + "» no es un partido de los enlaces ni una etiqueta de las tablas: "
                      "¿error de escritura?");
    }
}

PartidosPar EnlazarPar(const Enlaces* enlaces, const std::vector<int>& de_fila, int a, int b,
                       const std::array<std::vector<std::string>, 2>& etiquetas, const Bloques* bloques,
                       std::array<std::vector<int>, 2>& partido) {
  PartidosPar p;
  std::unordered_map<std::string, int> numero;  // party name -> its number
  std::array<std::unordered_map<std::string, std::string>, 2> clave;  // label -> key, per election
  auto poner = [&](const std::string& nombre, bool enlazado) {
    auto [it, nuevo] = numero.try_emplace(nombre, static_cast<int>(p.nombres.size()));
    if (nuevo) {
      p.nombres.push_back(nombre);
      p.enlazado.push_back(enlazado);
    }
    return it->second;
  };
  if (enlaces)
    for (std::size_t i = 0; i < enlaces->filas.size(); ++i) {
      const int k = de_fila[i] == a ? 0 : de_fila[i] == b ? 1 : -1;
      if (k < 0) continue;
      const FilaEnlace& f = enlaces->filas[i];
      clave[k].emplace(f.etiqueta, f.partido);
      poner(f.partido, true);
    }
  p.enlazados = static_cast<int>(p.nombres.size());
  // The other parties by name, so that the order of the rows does not matter.
  std::array<std::vector<std::string>, 2> nombre;
  std::vector<std::string> otros;
  for (int k = 0; k < 2; ++k) {
    nombre[k].resize(etiquetas[k].size());
    for (std::size_t n = 0; n < etiquetas[k].size(); ++n) {
      const std::string& e = etiquetas[k][n];
      const std::string* key = nullptr;
      for (int j : {k, 1 - k})
        if (auto c = clave[j].find(e); !key && c != clave[j].end()) key = &c->second;
      nombre[k][n] = key ? *key : e;
      if (!numero.count(nombre[k][n])) otros.push_back(nombre[k][n]);
    }
  }
  std::sort(otros.begin(), otros.end());
  for (const std::string& o : otros) poner(o, false);
  for (int k = 0; k < 2; ++k) {
    partido[k].resize(nombre[k].size());
    for (std::size_t n = 0; n < nombre[k].size(); ++n) partido[k][n] = numero.at(nombre[k][n]);
  }
  p.bloque.assign(p.nombres.size(), -1);
  if (bloques)
    for (std::size_t i = 0; i < p.nombres.size(); ++i)
      if (auto it = bloques->de.find(p.nombres[i]); it != bloques->de.end()) p.bloque[i] = it->second;
  return p;
}

}  // namespace talvero
