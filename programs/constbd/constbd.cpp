// constbd: builds the party database Partido.bda from a results text file.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>

#include "formatos/palabras.h"
#include "formatos/registros.h"
#include "plataforma/consola.h"
#include "plataforma/errores.h"
#include "plataforma/ficheros.h"
#include "plataforma/marco.h"
#include "plataforma/real6.h"
#include "plataforma/temporal.h"
#include "plataforma/texto.h"

using namespace talvero;

namespace {

// One integer line; the rest of the line is ignored.
long long LeerEnteroLinea(EntradaTexto& f) {
  long long v = f.LeerEntero();
  f.SaltarLinea();
  return v;
}

// A refusal naming the line of the reading position.
std::string EnLinea(const std::string& antes, const EntradaTexto& f, const std::string& despues) {
  return antes + std::to_string(f.NumeroLinea()) + despues;
}

// Reads every record of the results text file into `bytes` (36 bytes each).
// False when the file is rejected, with the reason in `motivo` (A = 0 has
// none).
bool LeerResultados(EntradaTexto& f, std::string& bytes, std::string& motivo) {
  auto rechazar = [&](std::string m) {
    motivo = std::move(m);
    return false;
  };
  f.SaltarLinea();
  long long a = LeerEnteroLinea(f);
  if (a == 0) return false;
  if (a < 1) return rechazar("El número de niveles (línea 2) debe ser al menos 1."_cp);
  long long b = LeerEnteroLinea(f);
  if (b < 1 || a > 5 || b > 6 - a)  // B..B + A - 1 within 1..5
    return rechazar("Los niveles B = " + std::to_string(b) + " a B + A - 1 (A = " +
                    std::to_string(a) + ", líneas 2 y 3) no están entre 1 y 5."_cp);
  long long k = LeerEnteroLinea(f);
  if (k < 0 || k > 255)
    return rechazar("El código del primer nivel (línea 4) no está entre 0 y 255."_cp);
  f.SaltarLinea();

  RegPartido r;
  r.primero = static_cast<std::uint8_t>(b - 1);
  r.ultimo = static_cast<std::uint8_t>(b - 1 + a - 1);
  int desde = r.primero;
  if (k != 0) {
    r.codigos[r.primero] = static_cast<std::uint8_t>(k);
    desde = r.primero + 1;
  }
  if (f.RestoEnBlanco()) return rechazar("El fichero no contiene ningún registro."_cp);
  std::uint8_t registro[kTamRegPartido];
  std::unordered_set<std::string> vistos;  // codes and acronym of every record read
  do {
    for (int nivel = desde; nivel <= r.ultimo; ++nivel) {
      long long c = f.LeerEntero();
      if (c < 0 || c > 255)
        return rechazar("El código "_cp + std::to_string(c) + " (línea "_cp +
                        std::to_string(f.NumeroLinea()) + ") no está entre 0 y 255."_cp);
      f.SaltarLinea();
      r.codigos[nivel] = static_cast<std::uint8_t>(c);
    }
    LeerPalabra(f, r.sigla, 15);
    r.votos = f.LeerReal();
    if (r.votos < 0) return rechazar(EnLinea("Los votos de la línea "_cp, f, " son negativos."));
    f.SaltarLinea();
    r.escanos = f.LeerReal();
    if (r.escanos < 0)
      return rechazar(EnLinea("Los escaños de la línea "_cp, f, " son negativos."));
    if (r.escanos > 0 && R6(r.votos) == 0)
      return rechazar(EnLinea("La línea "_cp, f, " da escaños a un partido sin votos."_cp));
    std::string clave(reinterpret_cast<const char*>(r.codigos.data()) + r.primero,
                      r.ultimo - r.primero + 1);
    if (!vistos.insert(clave + r.sigla).second)
      return rechazar("Las siglas " + r.sigla + " se repiten en una misma unidad (registro " +
                      EnLinea("que termina en la línea "_cp, f, ")."));
    f.SaltarLinea();
    f.SaltarLinea();
    CodificarRegPartido(r, registro);
    bytes.append(reinterpret_cast<const char*>(registro), kTamRegPartido);
  } while (!f.RestoEnBlanco());
  return true;
}

// Builds Partido.bda in the working path; false (with the reason, if any,
// in `motivo`) when it cannot be built. An earlier database is kept then.
bool ConstruirBaseDatos(const std::string& ruta, const std::string& nombre, std::string& motivo) {
  EntradaTexto f;
  if (!f.Abrir(ruta + nombre + ".dab")) return false;
  std::string bytes;
  if (!LeerResultados(f, bytes, motivo)) return false;
  // Written under a name of this run alone and renamed over Partido.bda only
  // when complete.
  Temporal nueva(Temporal::NombreUnico(ruta + "Partido"), ruta + "Partido.bda");
  FicheroRegistros bd(kTamRegPartido);
  bd.Crear(nueva);
  for (std::size_t i = 0; i < bytes.size(); i += kTamRegPartido) bd.Escribir(bytes.data() + i);
  bd.Cerrar();
  nueva.Confirmar();
  return true;
}

}  // namespace

int Constbd() {
  std::string ruta, nombre;
  if (!ArranquePorNiveles(false, {"Construcción preliminar de la base de datos"_cp}, ruta,
                          &nombre, "Espere ...  "))
    return 0;
  std::string motivo;
  const bool hecho = ConstruirBaseDatos(ruta, nombre, motivo);
  LineasDeCierre(hecho ? "Fin " : "Error construyendo la base de datos ", motivo);
  return 0;
}

int main() { return Principal(Constbd); }
