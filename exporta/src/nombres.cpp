#include "exporta/nombres.h"

#include <filesystem>

#include "plataforma/texto.h"

namespace talvero {
namespace {

// The file `nombre` of the directory, else (al_lado) the one beside it; "" for none.
std::string Buscar(const std::string& dir, const char* nombre, bool al_lado) {
  namespace fs = std::filesystem;
  fs::path d = fs::absolute(fs::path(dir.empty() ? "." : dir)).lexically_normal();
  if (d.filename().empty()) d = d.parent_path();
  for (const fs::path& p : {d / nombre, d.parent_path() / nombre}) {
    std::error_code e;
    if (fs::is_regular_file(p, e)) return p.string();
    if (!al_lado) break;
  }
  return "";
}

}  // namespace

NombresImportados NombresImportados::De(const std::string& ruta, bool al_lado) {
  NombresImportados n;
  const std::string dir = Utf8(ruta);
  if (const std::string c = Buscar(dir, "codigos-importados.csv", al_lado); !c.empty()) n.unidades_ = LeerCodigosImportados(c);
  if (const std::string s = Buscar(dir, "siglas-importadas.csv", al_lado); !s.empty())
    for (const auto& [etiqueta, sigla] : LeerMapaSiglas(s).sigla) {
      auto [it, nueva] = n.etiquetas_.try_emplace(sigla, etiqueta);
      if (!nueva) it->second.clear();
    }
  return n;
}

std::string NombresImportados::Unidad(const RegItem& item, int nivel) const {
  const std::string corto = Utf8(item.nombre);
  if (nivel < 1 || nivel >= static_cast<int>(item.codigos.size())) return corto;
  const auto u = unidades_.find(std::vector<int>(item.codigos.begin() + 1, item.codigos.begin() + nivel + 1));
  return u != unidades_.end() && u->second.nombre == corto ? u->second.nombre_fuente : corto;
}

std::string NombresImportados::Partido(const std::string& sigla) const {
  const auto e = etiquetas_.find(sigla);
  return e != etiquetas_.end() && !e->second.empty() ? e->second : Utf8(sigla);
}

}  // namespace talvero
