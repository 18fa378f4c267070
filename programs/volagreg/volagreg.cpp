// volagreg: volatility and split-ticket voting between two elections given
// as aggregated data files.
#include <string>

#include "agregados/datos_agregados.h"
#include "indices/tabla.h"
#include "plataforma/consola.h"
#include "plataforma/errores.h"
#include "plataforma/ficheros.h"
#include "plataforma/marco.h"
#include "plataforma/texto.h"
#include "volatil/volatilidad.h"

using namespace talvero;

namespace {

constexpr int kMaxPartidos = 255;  // party lines per data file

enum class Resultado { Hecho, SinInforme, Fallo };

// Converts <dir><nombre>.DAT into the work file `trabajo` and its rows. Fallo
// when the data file cannot be opened; SinInforme, after its message, when it
// is refused.
Resultado Convertir(const std::string& dir, const std::string& nombre,
                    const std::string& trabajo, int& n, int& u, TablaPartidos& filas) {
  const std::string datos = dir + nombre + ".DAT";
  EntradaTexto f;
  if (!f.Abrir(datos)) return Resultado::Fallo;
  f.SaltarLinea();
  f.SaltarLinea();
  const std::string error = ConvertirDatos(f, trabajo, kMaxPartidos, n, u, filas);
  if (error.empty()) {
    EscribirFilas(trabajo, filas);
    return Resultado::Hecho;
  }
  Pantalla().Linea(error);
  return Resultado::SinInforme;
}

// One cycle: input, both party tables, the increments and the report.
Resultado Ciclo() {
  Salida& p = Pantalla();
  LimpiarPantalla();
  p.Linea("Introducción de fichero con siglas para volatilidad : "_cp);
  p.Linea();
  EntradaTexto ivo;
  std::string ruta, nombre;
  if (PedirFichero(ivo, ruta, nombre, "IVO")) return Resultado::Fallo;
  ivo.Cerrar();
  SiglasVolatilidad siglas;
  std::string mensaje;
  if (!ComprobarIncrementos(ruta, nombre, siglas, mensaje)) {
    if (!mensaje.empty()) p.Linea(mensaje);
    return Resultado::Fallo;
  }
  int n1, u1, n2, u2;
  TablaPartidos primero, segundo;
  Resultado r = Convertir(siglas.dir1, siglas.etiqueta1, "DATOS1.AUX", n1, u1, primero);
  if (r != Resultado::Hecho) return r;
  r = Convertir(siglas.dir2, siglas.etiqueta2, "DATOS2.AUX", n2, u2, segundo);
  if (r != Resultado::Hecho) return r;

  TablaIncrementos incrementos;
  std::string sin_escanos;  // why the parliamentary block cannot be computed
  {
    long double V, S1, S2;
    PrepararTabla("DATOS1", u1, primero, V, S1);
    PrepararTabla("DATOS2", u2, segundo, V, S2);
    if (S1 <= 0 || S2 <= 0)
      sin_escanos = "No se puede calcular: "_cp +
                    (S1 > 0   ? "el segundo comicio no tiene escaños"_cp
                     : S2 > 0 ? "el primer comicio no tiene escaños"_cp
                              : "ningún comicio tiene escaños"_cp);
    incrementos = LeerIncrementos();
    AcumularIncrementos(siglas, incrementos, primero, Comicio::Primero);
    AcumularIncrementos(siglas, incrementos, segundo, Comicio::Segundo);
  }

  const std::string nombre_informe = ruta + nombre + ".RES";
  SalidaTexto informe;
  informe.Crear(nombre_informe);
  PaginaCreditosAgregados(informe, true);
  p.Linea();
  p.Linea("Los resultados de la volatilidad aparecerán en : "_cp);
  p.Linea(nombre_informe);
  informe.Linea("DATOS DEL SEGUNDO COMICIO: " + siglas.dir2 + siglas.etiqueta2 + ".DAT");
  informe.Linea();
  informe.Linea("DATOS DEL PRIMER COMICIO: " + siglas.dir1 + siglas.etiqueta1 + ".DAT");
  BloqueVolatilidad(informe, incrementos, Version::Electoral);
  BloqueVolatilidad(informe, incrementos, Version::Parlamentaria, sin_escanos);
  informe.Cerrar();
  return Resultado::Hecho;
}

}  // namespace

int Volagreg() {
  PantallaAgregados("    Talvero con datos agregados: Volatili     ",
                    "Obtención de índices de volatilidad y escisión"_cp);
  do {
    if (Ciclo() == Resultado::Fallo) {
      Pantalla().Linea("Error en la introducción de datos . "_cp);
      return 0;
    }
  } while (!PreguntarFinalizar());
  return 0;
}

int main() { return Principal(Volagreg); }
