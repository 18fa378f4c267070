#include <filesystem>
#include <map>

#include "formatos/siglas.h"
#include "importa/importacion.h"
#include "plataforma/ficheros.h"
#include "plataforma/rechazo.h"
#include "plataforma/texto.h"
#include "resultados/mapas.h"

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
