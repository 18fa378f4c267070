// prepcalc: erases the work files (CG, AUX, REG, DD) of a working directory.
#include <string>

#include "comun/consola.h"
#include "comun/ficheros.h"
#include "comun/marco.h"
#include "comun/texto.h"

using namespace talvero;

int main() {
  std::string ruta;
  if (!ArranquePorNiveles(false, {"Rutinas de preparación de cálculos"_cp}, 34, ruta, nullptr,
                          "Espere ...  "))
    return 0;
  for (const char* ext : {"CG", "AUX", "REG", "DD"}) BorrarFicheros(ruta, ext);
  Pantalla().Linea("Fin");
  return 0;
}
