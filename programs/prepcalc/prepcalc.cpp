// prepcalc: erases the work files (CG, AUX, REG, DD) of a working directory.
#include <string>

#include "plataforma/consola.h"
#include "plataforma/errores.h"
#include "plataforma/ficheros.h"
#include "plataforma/marco.h"
#include "plataforma/texto.h"

using namespace talvero;

int Prepcalc() {
  std::string ruta;
  if (!ArranquePorNiveles(false, {"Rutinas de preparación de cálculos"_cp}, ruta, nullptr,
                          "Espere ...  "))
    return 0;
  for (const char* ext : {"CG", "AUX", "REG", "DD"}) BorrarFicheros(ruta, ext);
  Pantalla().Linea("Fin");
  return 0;
}

int main() { return Principal(Prepcalc); }
