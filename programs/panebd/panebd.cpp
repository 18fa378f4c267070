// panebd: writes the PANE marks of siglas.txt into every record of Partido.bda.
#include <cstdint>
#include <string>

#include "formatos/registros.h"
#include "formatos/siglas.h"
#include "plataforma/consola.h"
#include "plataforma/errores.h"
#include "plataforma/ficheros.h"
#include "plataforma/marco.h"
#include "plataforma/temporal.h"
#include "plataforma/texto.h"

using namespace talvero;

namespace {

// False when siglas.txt cannot be opened or declares a bad count (reason in
// `motivo`); the database is untouched then. Partido.bda is replaced by
// Partidon.bda in one rename; a run that ends before leaves no Partidon.bda.
bool IncorporarPane(const std::string& ruta, std::string& motivo) {
  TablaSiglas t;
  if (!LeerSiglas(ruta + "siglas.txt", t, motivo) || !motivo.empty()) return false;
  OrdenarSiglas(t);
  FicheroRegistros bd(kTamRegPartido);
  bd.Abrir(ruta + "Partido.bda");
  Temporal temporal(ruta + "Partidon.bda", ruta + "Partido.bda");
  FicheroRegistros nueva(kTamRegPartido);
  nueva.Crear(temporal);
  RecorrerPartidos(bd, [&](std::uint8_t* b, const RegPartido& r) {
    int i = t.Buscar(r.sigla);
    if (i >= 0) b[23] = t.entradas[i].marca;  // the pane byte
    nueva.Escribir(b);
    return true;
  });
  bd.Cerrar();
  nueva.Cerrar();
  temporal.Confirmar();
  return true;
}

}  // namespace

int Panebd() {
  std::string ruta;
  if (!ArranquePorNiveles(false, {"Incorporación a la BD de la información PANE/ NO-PANE"_cp},
                          ruta, nullptr, "Espere ...  "))
    return 0;
  std::string motivo;
  const bool hecho = IncorporarPane(ruta, motivo);
  LineasDeCierre(hecho ? "Fin " : "Error construyendo fichero de siglas ", motivo);
  return 0;
}

int main() { return Principal(Panebd); }
