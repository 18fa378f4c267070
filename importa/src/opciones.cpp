#include <filesystem>

#include "importa/importacion.h"

namespace talvero {

void CompletarOpciones(OpcionesImportar& o, const std::string& tabla) {
  if (o.nombre.empty()) {
    for (char c : std::filesystem::path(tabla).stem().string())
      if (std::isalnum(static_cast<unsigned char>(c)) && o.nombre.size() < 8)
        o.nombre += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (o.nombre.empty()) o.nombre = "DATOS";
  }
  if (o.trabajo.empty())
    for (char c : o.nombre) o.trabajo += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

}  // namespace talvero
