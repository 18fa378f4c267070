#include "formatos/niveles.h"

#include "plataforma/errores.h"
#include "plataforma/ficheros.h"
#include "plataforma/texto.h"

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
  const std::string b = LeerFicheroEntero(ruta);
  std::size_t p = 0;
  auto byte = [&] {
    if (p >= b.size()) ErrorEjecucion(kLecturaTrasFin, ruta);
    return static_cast<std::uint8_t>(b[p++]);
  };
  IndiceNiveles x;
  x.ultimo = byte();
  x.primero = byte();
  for (auto& lista : x.codigos) {
    lista.resize(byte());
    for (auto& c : lista) c = byte();
  }
  return x;
}

void LeerNivelesExtremos(const std::string& ruta, int& ultimo, int& primero) {
  const std::string nombre = ruta + kIndiceNiveles;
  FicheroRegistros f(1);
  f.Abrir(nombre);
  std::uint8_t b[2];
  f.Leer(&b[0]);
  f.Leer(&b[1]);
  f.Cerrar();
  ultimo = b[0];
  primero = b[1];
  if (ultimo > 4 || primero > 4)
    ErrorConMensaje(kNumeroNoValido, "Error: " + nombre +
                                         " nombra un nivel fuera de 0..4 (primero " +
                                         std::to_string(primero) + ", último "_cp +
                                         std::to_string(ultimo) + ")");
  if (primero > ultimo)
    ErrorConMensaje(kNumeroNoValido, "Error: " + nombre + " da un primer nivel (" +
                                         std::to_string(primero) + ") mayor que el último ("_cp +
                                         std::to_string(ultimo) + ")");
}

}  // namespace talvero
