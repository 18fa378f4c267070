#include <filesystem>
#include <map>

#include "formatos/siglas.h"
#include "importa/importacion.h"
#include "plataforma/ficheros.h"
#include "plataforma/rechazo.h"
#include "plataforma/texto.h"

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

// The acronym a row of a mapping names: by label (etiqueta) or by acronym (sigla).
struct Nombrador {
  std::map<std::string, std::string> de_etiqueta;
  long col_etiqueta, col_sigla;

  Nombrador(const Importacion& im, const LectorCsv& csv, const char* que) {
    for (const auto& e : im.etiquetas) de_etiqueta[e.texto] = im.siglas[e.sigla];
    col_etiqueta = csv.Columna("etiqueta", que, false);
    col_sigla = csv.Columna("sigla", que, false);
    if (col_etiqueta < 0 && col_sigla < 0) csv.Columna("etiqueta", que + std::string(" (o sigla)"), true);
  }
  // "" when the row names no acronym of the table.
  std::string Sigla(const LectorCsv& csv) const {
    if (col_etiqueta >= 0) {
      auto e = de_etiqueta.find(csv.Texto(col_etiqueta));
      if (e != de_etiqueta.end()) return e->second;
    }
    return col_sigla >= 0 ? Cp437(csv.Texto(col_sigla)) : "";
  }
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
  LectorCsv csv(ruta);
  Nombrador nombrador(im, csv, "tabla de clases");
  long col_clase = csv.Columna("clase", "tabla de clases", true);
  std::map<std::string, std::size_t> clase_de;      // class name -> index
  std::map<std::string, std::size_t> en_clase;      // acronym -> class
  std::vector<std::vector<std::string>> miembros;
  while (csv.Siguiente()) {
    std::string s = nombrador.Sigla(csv), c = csv.Texto(col_clase);
    if (c.empty()) csv.Rechazar(col_clase, "clase vacía");
    if (s.empty() || t.Buscar(s) < 0) continue;  // not in this table
    auto [k, nueva] = clase_de.emplace(c, miembros.size());
    if (nueva) miembros.emplace_back();
    auto [antes, primera] = en_clase.emplace(s, k->second);
    if (!primera && antes->second != k->second)
      csv.Rechazar(col_clase, "la sigla " + Utf8(s) + " está ya en otra clase");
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
  LectorCsv csv(ruta);
  Nombrador nombrador(im, csv, "tabla de posiciones");
  long col_pos = csv.Columna("posicion", "tabla de posiciones", true);
  std::vector<std::pair<std::string, std::vector<std::string>>> bloques;
  std::map<std::string, std::size_t> bloque_de;
  while (csv.Siguiente()) {
    std::string s = nombrador.Sigla(csv), p = csv.Texto(col_pos);
    if (!EsNumero(p)) csv.Rechazar(col_pos, "«" + p + "» no es un número");
    if (s.empty()) continue;
    auto [b, nuevo] = bloque_de.emplace(p, bloques.size());
    if (nuevo) bloques.push_back({p, {}});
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
