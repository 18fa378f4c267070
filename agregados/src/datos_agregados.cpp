#include "agregados/datos_agregados.h"

#include <array>

#include "formatos/indice_siglas.h"
#include "plataforma/real6.h"
#include "plataforma/texto.h"

namespace talvero {
namespace {

// True when only blanks and tabs stand before the end of the line.
bool LineaEnBlanco(EntradaTexto& f) {
  while (f.Ver() == ' ' || f.Ver() == '\t') f.Leer();
  return f.Fin() || f.Ver() == '\r' || f.Ver() == '\n';
}

// Counts no election can have: negative votes or seats, seats without votes,
// an acronym already read on an earlier line (`lineas`).
std::string CuentasImposibles(const FilaPartido& fila, int linea, IndiceSiglas& lineas) {
  auto en = [&] { return "Error: línea "_cp + std::to_string(linea) + " del fichero de datos: "; };
  if (fila.votos < 0) return en() + "el partido " + fila.sigla + " tiene votos negativos";
  if (fila.escanos < 0) return en() + "el partido " + fila.sigla + " tiene escaños negativos"_cp;
  if (fila.escanos > 0 && fila.votos == 0)
    return en() + "el partido " + fila.sigla + " tiene escaños sin votos"_cp;
  if (const auto [antes, nueva] = lineas.Poner(fila.sigla, linea); !nueva)
    return en() + "las siglas " + fila.sigla + " ya figuran en la línea "_cp +
           std::to_string(antes);
  return "";
}

}  // namespace

bool LeerLineaPartido(EntradaTexto& f, FilaPartido& fila, std::string& error) {
  fila = FilaPartido{};
  while (f.Ver() == ' ') f.Leer();
  int linea = f.NumeroLinea();
  fila.sigla = f.LeerHastaBlanco().substr(0, 15);
  if (f.Ver() != ' ') {
    error = "Error: línea "_cp + std::to_string(linea) +
            " del fichero de datos mal formada (las siglas deben ir seguidas de un blanco, "
            "los votos y los escaños)"_cp;
    return false;
  }
  fila.votos = R6(f.LeerReal());  // as stored, so "has votes" is decided on the stored value
  fila.escanos = R6(f.LeerReal());
  f.SaltarLinea();
  return true;
}

std::string ConvertirDatos(EntradaTexto& f, const std::string& trabajo, int maximo, int& n,
                           int& u, TablaPartidos& filas) {
  filas.clear();
  int leidos = 0, con_votos = 0;
  std::string error;
  IndiceSiglas lineas;  // the line of each acronym read
  try {
    for (;;) {
      while (!f.Fin() && LineaEnBlanco(f)) f.SaltarLinea();
      if (f.Fin()) break;
      if (leidos == maximo) {
        error = "Error: el fichero de datos tiene más de "_cp + std::to_string(maximo) +
                " partidos";
        break;
      }
      const int linea = f.NumeroLinea();
      FilaPartido fila;
      if (!LeerLineaPartido(f, fila, error)) break;
      error = CuentasImposibles(fila, linea, lineas);
      if (!error.empty()) break;
      filas.push_back(fila);  // its stored form: Real6 counts, 15 characters at most
      ++leidos;
      if (fila.votos > 0) ++con_votos;
    }
  } catch (...) {
    EscribirFilas(trabajo, filas);  // what was read before the failure
    throw;
  }
  if (error.empty() && con_votos == 0)
    error = "Error: ningún partido del fichero de datos tiene votos"_cp;
  n = leidos - 1;
  u = con_votos - 1;
  if (!error.empty()) {
    EscribirFilas(trabajo, filas);
    error += " (" + f.Nombre() + ")";
  }
  return error;
}

void PrepararTabla(const std::string& tag, int u, TablaPartidos& tabla, long double& V,
                   long double& S, TablaPartidos* cuentas) {
  OrdenarPorVotos(tabla, static_cast<int>(tabla.size()) - 1);
  EscribirFilas(tag + ".AUX", tabla);
  // The rows are in the form the file holds already (ConvertirDatos); the
  // sort only moved them.
  if (cuentas) *cuentas = tabla;
  TotalesYCuotas(tabla, u, V, S);
}

}  // namespace talvero
