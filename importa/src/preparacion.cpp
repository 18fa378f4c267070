#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <unordered_map>

#include "formatos/siglas.h"
#include "importa/importacion.h"
#include "plataforma/ficheros.h"
#include "plataforma/rechazo.h"
#include "plataforma/texto.h"
#include "resultados/mapas.h"
#include "volatil/volatilidad.h"

namespace talvero {
namespace {

// The acronyms of siglas.txt, in its order.
TablaSiglas Siglas(const std::string& trabajo) {
  TablaSiglas t;
  std::string error;
  if (!LeerSiglas(trabajo + "siglas.txt", t, error) || !error.empty())
    throw Rechazo(Utf8(trabajo) + "siglas.txt", 0, 0, error.empty() ? "no se puede leer" : Utf8(error));
  return t;
}

// The acronym a row of a mapping names: its label's in the table, else the
// acronym it gives ("" for neither).
class Nombrador {
 public:
  explicit Nombrador(const Importacion& im) {
    for (const auto& e : im.etiquetas) de_etiqueta_[e.texto] = im.siglas[e.sigla];
  }
  std::string Sigla(const NombrePartido& p) const {
    if (auto e = de_etiqueta_.find(p.etiqueta); e != de_etiqueta_.end()) return e->second;
    return Cp437(p.sigla);
  }

 private:
  std::map<std::string, std::string> de_etiqueta_;
};

}  // namespace

void MarcarPane(const Importacion& im, const std::string& trabajo, double pane) {
  std::map<std::string, int> presencia;
  for (std::size_t s = 0; s < im.siglas.size(); ++s) presencia[im.siglas[s]] = im.presencia[s];
  TablaSiglas t = Siglas(trabajo);
  for (auto& e : t.entradas) {
    auto p = presencia.find(e.sigla);
    int n = p == presencia.end() ? 0 : p->second;
    e.marca = static_cast<long double>(n) * 100 < static_cast<long double>(pane) * im.unidades_finas;
  }
  EscribirSiglas(trabajo + "siglas.txt", t);
}

void EscribirClases(const Importacion& im, const std::string& trabajo, const std::string& ruta) {
  TablaSiglas t = Siglas(trabajo);
  const Nombrador nombrador(im);
  std::map<std::string, std::size_t> clase_de;      // class name -> index
  std::map<std::string, std::size_t> en_clase;      // acronym -> class
  std::vector<std::vector<std::string>> miembros;
  for (const FilaClase& f : LeerClases(ruta)) {
    const std::string s = nombrador.Sigla(f.partido);
    if (s.empty() || t.Buscar(s) < 0) continue;  // not in this table
    auto [k, nueva] = clase_de.emplace(f.clase, miembros.size());
    if (nueva) miembros.emplace_back();
    auto [antes, primera] = en_clase.emplace(s, k->second);
    if (!primera && antes->second != k->second)
      throw Rechazo(ruta, f.partido.linea, 0, "la sigla " + Utf8(s) + " está ya en otra clase");
    if (primera) miembros[k->second].push_back(s);
  }
  // every acronym a block of its own, a class where its first member stands
  std::vector<std::vector<std::string>> bloques;
  std::vector<bool> escrita(miembros.size(), false);
  for (const auto& e : t.entradas) {
    auto c = en_clase.find(e.sigla);
    if (c == en_clase.end()) {
      bloques.push_back({e.sigla});
    } else if (!escrita[c->second]) {
      escrita[c->second] = true;
      bloques.push_back(miembros[c->second]);
    }
  }
  EscribirSiglaso(trabajo + "siglaso.txt", bloques, {});
}

void EscribirPosiciones(const Importacion& im, const std::string& trabajo, const std::string& ruta) {
  const Nombrador nombrador(im);
  std::vector<std::pair<std::string, std::vector<std::string>>> bloques;
  std::map<std::string, std::size_t> bloque_de;
  for (const FilaPosicion& f : LeerPosiciones(ruta)) {
    const std::string s = nombrador.Sigla(f.partido);
    if (s.empty()) continue;
    auto [b, nuevo] = bloque_de.emplace(f.texto, bloques.size());
    if (nuevo) bloques.push_back({f.texto, {}});
    bloques[b->second].second.push_back(s);
  }
  SalidaTexto f;
  f.Crear(trabajo + "siglapo.txt");
  f.Linea(Transliterar("Posiciones de los partidos (" +
                       std::filesystem::path(ruta).filename().string() + ")"));
  for (std::size_t b = 0; b < bloques.size(); ++b) {
    if (b > 0) f.Linea();
    f.Linea(bloques[b].first);
    for (const auto& s : bloques[b].second) f.Linea(s);
  }
  f.Cerrar();
}

}  // namespace talvero

namespace talvero {
namespace {

// A working directory of `dir` prepared for the level programs.
bool Preparado(const std::filesystem::path& d) { return std::filesystem::exists(d / "Partido.bda"); }

// The working directory of the earlier election: the one named, or the only
// other one of `dir` (`propio` is this table's, being built).
std::string Anterior(const std::string& dir, const std::string& propio, const std::string& nombrado) {
  const std::filesystem::path raiz(Utf8(dir));
  if (!nombrado.empty()) {
    if (!Preparado(raiz / nombrado))
      throw Rechazo(Utf8(dir) + nombrado, 0, 0,
                    "no es un directorio de trabajo preparado (falta Partido.bda)");
    return nombrado;
  }
  std::vector<std::string> otros;
  const auto este = std::filesystem::path(Utf8(propio)).parent_path().filename();
  for (const auto& d : std::filesystem::directory_iterator(raiz))
    if (d.is_directory() && d.path().filename() != este &&
        d.path().filename().string().find(".parcial-") == std::string::npos && Preparado(d.path()))
      otros.push_back(d.path().filename().string());
  std::sort(otros.begin(), otros.end());
  if (otros.size() == 1) return otros[0];
  std::string lista;
  for (const auto& o : otros) lista += (lista.empty() ? "" : ", ") + o;
  throw Rechazo(Utf8(dir), 0, 0,
                otros.empty() ? "--enlaces: no hay otro directorio de trabajo con el que comparar"
                              : "--enlaces: hay varios directorios de trabajo (" + lista +
                                    "): --anterior nombra el de la elección anterior");
}

// One election of the comparison: its labels with their acronyms.
struct Periodo {
  std::string etiqueta, tabla;
  std::vector<std::string> etiquetas, siglas;  // by number
  std::unordered_map<std::string, int> numero;
};

}  // namespace

std::vector<std::string> EscribirEnlaces(const Importacion& im, const std::string& dir,
                                         const std::string& trabajo, const std::string& nombre,
                                         const EnlacesPreparar& e) {
  const std::string anterior = Anterior(dir, trabajo, e.anterior);
  const std::filesystem::path raiz(Utf8(dir)), d1 = raiz / anterior;
  // Period 1 by the mapping it was imported with; period 2 by this importation.
  std::array<Periodo, 2> p;
  const std::string mapa = Existe(dir + Cp437(anterior) + "/siglas-importadas.csv")
                               ? (d1 / "siglas-importadas.csv").string()
                               : (raiz / "siglas-importadas.csv").string();
  for (const auto& [etiqueta, sigla] : LeerMapaSiglas(mapa).sigla) {
    p[0].etiquetas.push_back(etiqueta);
    p[0].siglas.push_back(sigla);
  }
  p[0].tabla = mapa;
  for (const auto& et : im.etiquetas) {
    p[1].etiquetas.push_back(et.texto);
    p[1].siglas.push_back(im.siglas[et.sigla]);
  }
  p[1].tabla = im.tabla;
  for (int k = 0; k < 2; ++k) {
    p[k].etiqueta = e.etiquetas.size() == 2 ? e.etiquetas[k] : k == 0 ? anterior : Utf8(nombre);
    for (std::size_t n = 0; n < p[k].etiquetas.size(); ++n)
      p[k].numero.emplace(p[k].etiquetas[n], static_cast<int>(n));
  }
  const Enlaces enlaces = LeerEnlaces(e.enlaces);
  std::optional<Bloques> bloques;
  if (!e.bloques.empty()) bloques.emplace(LeerBloques(e.bloques));
  const Bloques* b = bloques ? &*bloques : nullptr;
  const std::vector<int> de_fila = EleccionesDeFilas(enlaces, {p[0].etiqueta, p[1].etiqueta});
  ComprobarEnlaces(enlaces, de_fila,
                   {{p[0].etiqueta, p[0].tabla, &p[0].numero}, {p[1].etiqueta, p[1].tabla, &p[1].numero}}, b);
  std::array<std::vector<int>, 2> partido;
  const PartidosPar pp = EnlazarPar(&enlaces, de_fila, 0, 1, {p[0].etiquetas, p[1].etiquetas}, b, partido);
  if (pp.enlazados == 0) throw Rechazo(e.enlaces, 0, 0, "no enlaza ningún partido de estas dos elecciones");
  if (pp.enlazados > kMaxIncrementos)
    throw Rechazo(e.enlaces, 0, 0,
                  "enlaza " + std::to_string(pp.enlazados) + " partidos; el fichero de siglas de volatilidad "
                  "admite " + std::to_string(kMaxIncrementos) +
                      " (talvero volatilidad admite cualquier número)");
  if (b && b->nombres.size() > 2)
    throw Rechazo(b->ruta, 0, 0,
                  std::to_string(b->nombres.size()) + " bloques: los ficheros de la suite admiten dos "
                  "(talvero volatilidad admite más)");
  SimbolosBloques s{'A', 'B'};
  std::array<std::string, 2> comentario = {"un solo bloque (preparado sin --bloques)", "sin partidos"};
  if (b) {
    s = {Mayuscula(Transliterar(b->nombres[0])[0]), Mayuscula(Transliterar(b->nombres[1])[0])};
    if (s.s1 == s.s2 || s.s1 == ' ' || s.s2 == ' ') s = {'1', '2'};
    comentario = {Transliterar(b->nombres[0]), Transliterar(b->nombres[1])};
  }
  // Each linked party one section, with the acronyms of its labels; an
  // acronym of two parties (--siglas, --otros) cannot be linked apart.
  SiglasVolatilidad siglas;
  std::vector<std::string> nombres;
  siglas.incrementos.resize(pp.enlazados);
  for (int g = 0; g < pp.enlazados; ++g) {
    if (b && pp.bloque[g] < 0)
      throw Rechazo(b->ruta, 0, 0,
                    "el partido «" + pp.nombres[g] + "» de los enlaces no tiene bloque: en los ficheros de "
                    "la suite cada partido es de uno de los dos bloques");
    siglas.incrementos[g].simbolo = b && pp.bloque[g] == 1 ? s.s2 : s.s1;
    nombres.push_back(Transliterar(pp.nombres[g]));
  }
  for (int k = 0; k < 2; ++k) {
    std::map<std::string, std::pair<int, std::string>> de_sigla;  // acronym -> party, a label
    for (std::size_t n = 0; n < p[k].etiquetas.size(); ++n) {
      const int g = partido[k][n];
      const std::string& sigla = p[k].siglas[n];
      auto [it, nueva] = de_sigla.try_emplace(sigla, g, p[k].etiquetas[n]);
      if (!nueva && it->second.first != g && (g < pp.enlazados || it->second.first < pp.enlazados))
        throw Rechazo(e.enlaces, 0, 0, "«" + it->second.second + "» y «" + p[k].etiquetas[n] + "» de " +
                                           p[k].etiqueta + " tienen la misma sigla " + Utf8(sigla) +
                                           " y no son el mismo partido: no pueden enlazarse por separado");
      if (nueva && g < pp.enlazados) siglas.incrementos[g].listas[k == 0 ? 1 : 0].push_back(sigla);
    }
  }
  // volnivel: the two working directories and the period labels 2 and 1.
  const std::string ivo = trabajo + "VOLNIVEL.IVO", ivo_agregados = trabajo + "VOLAGREG.IVO";
  const std::string texto =
      Transliterar("Enlaces de " + std::filesystem::path(e.enlaces).filename().string() + ": " +
                   p[0].etiqueta + " (periodo 1) y " + p[1].etiqueta + " (periodo 2)");
  siglas.dir2 = nombre;
  siglas.etiqueta2 = "2";
  siglas.dir1 = Cp437(anterior);
  siglas.etiqueta1 = "1";
  EscribirSiglasVolatilidad(ivo, siglas, texto, nombres);
  // volagreg: the .DAT files of both, from `dir`.
  std::string dab;
  for (const auto& f : std::filesystem::directory_iterator(d1))
    if (f.path().extension() == ".dab") dab = f.path().stem().string();
  siglas.dir2 = nombre;
  siglas.etiqueta2 = im.opciones.nombre;
  siglas.dir1 = Existe(dir + Cp437(anterior) + "/" + Cp437(dab) + ".DAT") ? Cp437(anterior) : "";
  siglas.etiqueta1 = Cp437(dab);
  EscribirSiglasVolatilidad(ivo_agregados, siglas, texto, nombres);
  const std::string afi = dir + "simbolos.afi";
  std::vector<std::string> dicho;
  const std::string antes = Existe(afi) ? LeerFicheroEntero(afi) : "";
  EscribirSimbolos(afi, s, comentario[0], comentario[1]);
  if (!antes.empty() && antes != LeerFicheroEntero(afi))
    dicho.push_back("aviso: simbolos.afi sustituido: los ficheros .IVO de otras comparaciones de " +
                    Utf8(dir) +
                    " usaban otros símbolos de bloque");
  dicho.push_back(std::to_string(pp.enlazados) + " partidos enlazados con " + anterior + ": " + Utf8(nombre) +
                  "/VOLNIVEL.IVO (volnivel), " + Utf8(nombre) + "/VOLAGREG.IVO (volagreg) y simbolos.afi");
  if (!b) dicho.push_back("aviso: sin --bloques todos los partidos están en un bloque: VB no dice nada");
  return dicho;
}

}  // namespace talvero
