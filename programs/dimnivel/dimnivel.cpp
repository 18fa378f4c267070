// dimnivel: start dialogue and the seven steps of a run.
#include "dimnivel.h"
#include "plataforma/consola.h"
#include "plataforma/errores.h"
#include "plataforma/marco.h"
#include "plataforma/texto.h"

namespace talvero {

void Ejecutar(const std::string& ruta) {
  Corrida c(ruta);
  int ultimo = 0, primero = 0;
  LeerNivelesExtremos(ruta, ultimo, primero);
  for (int nivel = primero; nivel <= ultimo; ++nivel) CalculoNiveles(c, nivel);
  for (int i = primero; i <= ultimo; ++i)
    for (int j = i + 1; j <= ultimo; ++j) CalculoRegionalismo(c, i, j);
  EscribirRegionales(c);
  AlDiaTrabajo(c);
  c.trabajo.Guardar();  // no party table is built after this point

  SalidaTexto out;
  out.Crear(ruta + "result.out");
  PaginaCreditos(out, false);
  for (int nivel = primero; nivel <= ultimo; ++nivel) InformeNivel(out, c, nivel);
  for (int i = primero; i <= ultimo; ++i)
    for (int j = i + 1; j <= ultimo; ++j) InformeRegionalismo(out, c, i, j, i == 0 && j == ultimo);
  out.Cerrar();
  MatrizIndices(c, primero, ultimo);
  MatrizRegional(c, primero, ultimo);
}

}  // namespace talvero

namespace {

int Dimnivel() {
  using namespace talvero;
  std::string ruta;
  if (!ArranquePorNiveles(false,
                          {"Cálculo de desproporcionalidad y dimensiones de partidos"_cp,
                           "por niveles de agregación"_cp},
                          ruta, nullptr, "Espere unos momentos ...  "))
    return 0;
  Ejecutar(ruta);
  Pantalla().Linea("Fin");
  return 0;
}

}  // namespace

int main() { return talvero::Principal(Dimnivel); }
