#include "comun/niveles.h"

#include "comun/errores.h"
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

IndiceNiveles LeerIndiceNiveles(const std::string& ruta) {
  std::string b = LeerFicheroEntero(ruta);
  std::size_t p = 0;
  auto byte = [&] {
    if (p >= b.size()) ErrorEjecucion(kLecturaTrasFin, ruta);
    return static_cast<std::uint8_t>(b[p++]);
  };
  IndiceNiveles x;
  x.ultimo = byte();
  x.primero = byte();
  for (auto& lista : x.codigos) {
    int n = byte();
    for (int i = 0; i < n; ++i) lista.push_back(byte());
  }
  return x;
}

}  // namespace talvero
