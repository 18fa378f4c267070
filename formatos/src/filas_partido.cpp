#include "formatos/filas_partido.h"

#include <cstring>

#include "formatos/registros.h"
#include "plataforma/real6.h"

namespace talvero {

void CopiarFila(const FilaPartido& de, FilaPartido& a) {
  a.sigla = de.sigla;
  std::memcpy(&a.votos, &de.votos, sizeof(long double));
  std::memcpy(&a.escanos, &de.escanos, sizeof(long double));
  std::memcpy(&a.desviacion, &de.desviacion, sizeof(long double));
  a.pane = de.pane;
  a.numero = de.numero;
}

void CodificarFila(const FilaPartido& f, std::uint8_t* b) {
  CodificarSigla(f.sigla, b);
  Real6 v = CodificarReal6(f.votos), e = CodificarReal6(f.escanos),
        d = CodificarReal6(f.desviacion);
  std::memcpy(b + 16, v.data(), 6);
  std::memcpy(b + 22, e.data(), 6);
  std::memcpy(b + 28, d.data(), 6);
  b[34] = f.pane;
}

FilaPartido DecodificarFila(const std::uint8_t* b) {
  FilaPartido f;
  f.sigla = DecodificarSigla(b);
  f.votos = DecodificarReal6(b + 16);
  f.escanos = DecodificarReal6(b + 22);
  f.desviacion = DecodificarReal6(b + 28);
  f.pane = b[34];
  return f;
}

void EscribirFila(FicheroRegistros& f, const FilaPartido& fila) {
  std::uint8_t b[kTamFilaPartido];
  CodificarFila(fila, b);
  f.Escribir(b);
}

FilaPartido LeerFila(FicheroRegistros& f) {
  std::uint8_t b[kTamFilaPartido];
  f.Leer(b);
  return DecodificarFila(b);
}

TablaPartidos LeerFilas(const std::string& ruta) {
  FicheroRegistros f(kTamFilaPartido);
  f.Abrir(ruta);
  TablaPartidos t(f.Tamano());
  for (auto& fila : t) fila = LeerFila(f);
  f.Cerrar();
  return t;
}

void EscribirFilas(const std::string& ruta, const TablaPartidos& tabla) {
  FicheroRegistros f(kTamFilaPartido);
  f.CrearTrabajo(ruta);
  for (const auto& fila : tabla) EscribirFila(f, fila);
  f.Cerrar();
}

}  // namespace talvero
