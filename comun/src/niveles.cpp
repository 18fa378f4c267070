#include "comun/niveles.h"

#include "comun/ficheros.h"

namespace talvero {

void EscribirIndiceNiveles(const std::string& ruta, const IndiceNiveles& x) {
  std::string b;
  b += static_cast<char>(x.ultimo);
  b += static_cast<char>(x.primero);
  for (const auto& lista : x.codigos) {
    b += static_cast<char>(lista.size());
    for (auto c : lista) b += static_cast<char>(c);
  }
  FicheroRegistros f(b.size());
  f.Crear(ruta);
  f.Escribir(b.data());
  f.Cerrar();
}

}  // namespace talvero
