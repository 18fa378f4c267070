// siglaspr: lists the distinct acronyms of Partido.bda with their PANE marks in siglas.txt.
#include <cstdint>
#include <string>

#include "formatos/registros.h"
#include "formatos/siglas.h"
#include "plataforma/consola.h"
#include "plataforma/errores.h"
#include "plataforma/ficheros.h"
#include "plataforma/marco.h"
#include "plataforma/texto.h"

using namespace talvero;

namespace {

// False when Partido.bda cannot be opened or holds too many acronyms (reason
// in `motivo`); siglas.txt is written only on success.
bool ConstruirSiglas(const std::string& ruta, std::string& motivo) {
  FicheroRegistros bd(kTamRegPartido);
  if (!bd.AbrirSiExiste(ruta + "Partido.bda")) return false;
  TablaSiglas t;
  const bool leida = RecorrerPartidos(bd, [&](std::uint8_t*, const RegPartido& r) {
    return t.Buscar(r.sigla) >= 0 || t.Anadir(r.sigla, r.pane);
  });
  if (!leida) {
    motivo = "La base de datos tiene más de "_cp + std::to_string(kMaxSiglas) +
             " siglas distintas."_cp;
    return false;
  }
  bd.Cerrar();
  OrdenarSiglas(t);
  EscribirSiglas(ruta + "siglas.txt", t);
  return true;
}

}  // namespace

int Siglaspr() {
  std::string ruta;
  if (!ArranquePorNiveles(false,
                          {"Construcción preliminar de las siglas de partidos (siglas.txt)"_cp},
                          ruta, nullptr, "Espere ...  "))
    return 0;
  std::string motivo;
  const bool hecho = ConstruirSiglas(ruta, motivo);
  LineasDeCierre(hecho ? "Fin " : "Error construyendo fichero de siglas ", motivo);
  return 0;
}

int main() { return Principal(Siglaspr); }
