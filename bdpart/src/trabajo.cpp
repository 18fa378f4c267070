#include "bdpart/trabajo.h"

#include <cstdio>
#include <utility>

#include "formatos/registros.h"
#include "plataforma/errores.h"
#include "plataforma/ficheros.h"

namespace talvero {

std::string TrabajoPartido::Contenido() const {
  if (!tabla_) return registros_;
  std::string bytes;
  std::uint8_t b[kTamFilaPartido];
  for (int i : orden_) {
    CodificarFila(filas_[i], b);
    bytes.append(reinterpret_cast<const char*>(b), kTamFilaPartido);
  }
  return bytes;
}

// A run that ends with an error report leaves partido.aux as the last item
// left it, written without error reports: the program is already ending.
TrabajoPartido::~TrabajoPartido() {
  if (!pendiente_ || !en_disco_) return;
  const std::string bytes = Contenido();
  try {
    std::FILE* f = CrearExclusivo(carpeta_ + "partido.aux", "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  } catch (const Fallo&) {  // the run is ending already
  }
}

TablaPartidos TrabajoPartido::PonerRegistros(std::string registros, TablaPartidos filas) {
  usado_ = pendiente_ = true;
  tabla_ = false;
  registros_ = std::move(registros);
  std::swap(filas_, filas);
  return filas;
}

void TrabajoPartido::ElegirFilas(std::vector<int> orden) {
  usado_ = pendiente_ = true;
  tabla_ = true;
  registros_.clear();
  orden_ = std::move(orden);
}

void TrabajoPartido::Guardar() {
  if (!usado_ || !en_disco_) return;
  pendiente_ = false;
  const std::size_t tam = tabla_ ? kTamFilaPartido : kTamRegPartido;
  const std::string bytes = Contenido();
  FicheroRegistros f(tam);
  f.CrearTrabajo(carpeta_ + "partido.aux");
  for (std::size_t i = 0; i < bytes.size(); i += tam) f.Escribir(bytes.data() + i);
  f.Cerrar();
}

}  // namespace talvero
