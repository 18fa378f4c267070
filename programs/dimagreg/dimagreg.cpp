// dimagreg: every index of one election from an aggregated data file, one
// report per file, until the user asks to finish.
#include <string>
#include <utility>

#include "agregados/datos_agregados.h"
#include "informe.h"
#include "plataforma/consola.h"
#include "plataforma/errores.h"
#include "plataforma/marco.h"
#include "plataforma/texto.h"

namespace talvero {
namespace {

// Asks for the data file and turns it into NOMBRES.AUX and DATOS.AUX (kept in
// `nombres_aux` and `filas` too). True when the user asked for no work. `error` is
// the message of a file that cannot be processed (empty when it can).
bool LeerDatosAgregados(std::string& path, std::string& nombre, int& n, int& u,
                        EntradaTexto& nombres_aux, TablaPartidos& filas, std::string& error) {
  EntradaTexto datos;
  if (PedirFichero(datos, path, nombre, "DAT")) return true;
  Salida& p = Pantalla();
  p.Linea();
  p.Texto(" Haciendo cálculos ... "_cp);
  std::string titulo = datos.LeerLinea(80);
  datos.SaltarLinea();
  // Its two lines, written and kept as the same bytes.
  std::string lineas = titulo + "\r\n" + nombre + "\r\n";
  SalidaTexto nombres;
  nombres.CrearTrabajo("NOMBRES.AUX");
  nombres.Texto(lineas);
  nombres.Cerrar();
  nombres_aux.Usar("NOMBRES.AUX", std::move(lineas));
  error = ConvertirDatos(datos, "DATOS.AUX", kMaxFilas, n, u, filas);
  datos.Cerrar();
  return false;
}

}  // namespace
}  // namespace talvero

namespace {

int Dimagreg() {
  using namespace talvero;
  PantallaAgregados("    Talvero con datos agregados: Dimensi      ",
                    " Obtención de las dimensiones para un comicio "_cp);
  Salida& p = Pantalla();
  for (;;) {
    std::string path, nombre, error;
    int n = 0, u = 0;
    EntradaTexto nombres;
    TablaPartidos tabla;
    if (LeerDatosAgregados(path, nombre, n, u, nombres, tabla, error)) {
      p.Linea();
      p.Linea("OK, no hago nada ", 30);
      break;
    }
    if (error.empty()) {
      TablaPartidos cuentas;
      long double V, S;
      PrepararTabla("DATOS", u, tabla, V, S, &cuentas);
      SalidaTexto informe;
      AbrirInforme(path, informe, nombres, n);
      InformeDatos(informe, tabla, cuentas, n, u, V, S);
      InformeIndices(path, informe, tabla, u);
      InformeFinal(path, informe, nombres, tabla);
    } else {
      // The file cannot be processed: the message, and no report.
      p.FinLinea();
      p.Linea(error);
    }
    if (PreguntarFinalizar()) break;
  }
  return 0;
}

}  // namespace

int main() { return talvero::Principal(Dimagreg); }
