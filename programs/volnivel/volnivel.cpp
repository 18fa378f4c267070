// volnivel: start, level volatility files, report and matrix file.
#include "volnivel.h"

#include <string>

#include "bdpart/lineas_matriz.h"
#include "estadis/estadisticas.h"
#include "formatos/palabras.h"
#include "plataforma/cerrojos.h"
#include "plataforma/consola.h"
#include "plataforma/errores.h"
#include "plataforma/marco.h"
#include "plataforma/numeros.h"
#include "plataforma/real6.h"
#include "plataforma/texto.h"
#include "valores/valores.h"

namespace talvero {
namespace {

// A period label of ALafili.vox: an integer of 0..255. A line that is no
// integer is an invalid number, reported at its line of the volatility
// acronym file `ivo` (line 2 or 4), where the user wrote it; a label outside
// 0..255 is refused with a message rather than stored modulo 256.
bool Etiqueta(const std::string& linea, int periodo, const std::string& ivo, int& etiqueta) {
  const std::string en = EnLinea(ivo, periodo == 2 ? 2 : 4);
  std::size_t i = 0;
  bool negativo = false;
  if (i < linea.size() && (linea[i] == '+' || linea[i] == '-')) negativo = linea[i++] == '-';
  if (i == linea.size()) ErrorEjecucion(kNumeroNoValido, en);
  long valor = 0;
  for (; i < linea.size(); ++i) {
    if (linea[i] < '0' || linea[i] > '9') ErrorEjecucion(kNumeroNoValido, en);
    if (valor < 100000) valor = valor * 10 + (linea[i] - '0');
  }
  if (negativo) valor = -valor;
  if (valor < 0 || valor > 255) {
    Pantalla().Linea("Error: la etiqueta del periodo "_cp + std::to_string(periodo) + " (" +
                     linea + ") debe ser un entero de 0 a 255");
    return false;
  }
  etiqueta = static_cast<int>(valor);
  return true;
}

// Lines 2 and 3 of ALafili.vox: the labels of period 2 and period 1.
bool LeerEtiquetas(Comparacion& c) {
  EntradaTexto f;
  f.AbrirObligatorio("ALafili.vox");
  f.SaltarLinea();
  std::string l2 = f.LeerLinea(255), l1 = f.LeerLinea(255);
  const std::string ivo = c.ruta + c.nombre + ".IVO";
  return Etiqueta(l2, 2, ivo, c.etiqueta2) && Etiqueta(l1, 1, ivo, c.etiqueta1);
}

// The level volatility file of level L; false (no file left) when no item
// of the level was computed for both periods.
bool ConstruirNivel(Comparacion& c, int nivel) {
  EscritorBloques vx;
  CrearVolatilidadNivel(vx, c.p2->dir, {nivel, c.etiqueta2, c.etiqueta1});
  RegItem item;
  for (int p = 0; LeerItem(c.p2->base, nivel, p, item); ++p) CalcularItem(c, item, vx);
  return vx.Terminar();
}

// The listing of a level's computed items with their coverage.
void ListadoNivel(SalidaTexto& informe, FicheroRegistros& vx, const std::string& nivel) {
  vx.Posicionar(0);
  const long cuenta = LeerCuentaBloques(vx);
  std::vector<FilaListado> filas;
  for (long k = 0; k <= cuenta; ++k) {
    vx.Posicionar(kFormatoVolatilidad.Bloque(k));
    FilaListado f{LeerBloqueItem(vx), std::vector<long double>(kValoresCobertura)};
    for (auto& x : f.extra) x = vx.LeerR6();
    filas.push_back(std::move(f));
  }
  std::vector<std::string> titulos;
  for (std::string_view codigo : CodigosGrupo(Grupo::Cobertura)) titulos.push_back(Cp437(codigo));
  ListadoItems(informe, "Listado de " + nivel + " :", nivel, titulos, filas, true);
}

void Informe(Comparacion& c, int primero, int ultimo) {
  SalidaTexto informe;
  informe.Crear(c.ruta + c.nombre + ".RES");
  PaginaCreditos(informe, true);
  informe.Linea("Periodo 2 : " + c.p2->dir);
  informe.Linea("Periodo 1 : " + c.p1->dir);
  informe.Linea("Volatilidad : " + c.ruta + c.nombre + ".IVO");
  for (int nivel = primero; nivel <= ultimo; ++nivel) {
    FicheroRegistros vx(kTamReal);
    if (!vx.AbrirSiExiste(FicheroVolatilidad(c.p2->dir, nivel))) continue;
    ListadoNivel(informe, vx, c.p2->base.Nombre(nivel));
    SeccionIndices(informe, vx, nivel);
  }
  informe.Cerrar();
}

void MatrizVolatilidad(const Comparacion& c, int primero, int ultimo) {
  SalidaTexto mat;
  mat.Crear(c.ruta + c.nombre + ".Mat");
  for (int nivel = primero; nivel <= ultimo; ++nivel) {
    FicheroRegistros vx(kTamReal);
    if (!vx.AbrirSiExiste(FicheroVolatilidad(c.p2->dir, nivel))) continue;
    CabeceraVolatilidad cabecera;
    const long cuenta = LeerCabeceraVolatilidad(vx, cabecera);
    for (long k = 0; k <= cuenta; ++k) {
      mat.Linea(Entero(cabecera.etiqueta2, 10) + Entero(cabecera.etiqueta1, 10) +
                Entero(nivel + 1, 10));
      LineaBloqueYValores(mat, vx, kValoresVolatilidad);
    }
    vx.Cerrar();
  }
  mat.Cerrar();
}

// False when period 2 has level files but no item of them has votes or seats
// (dimnivel has not run on that directory).
bool ConResultados(BaseDatos& base, int primero, int ultimo) {
  bool hay_ficheros = false;
  for (int nivel = primero; nivel <= ultimo; ++nivel) {
    if (!Existe(base.FicheroNivel(nivel))) continue;
    hay_ficheros = true;
    RegItem item;
    for (int p = 0; LeerItem(base, nivel, p, item); ++p)
      if (item.votos != 0 || item.cuenta != 0) return true;
  }
  return !hay_ficheros;
}

// The whole computation; false when the volatility acronym file or period 2 is refused.
bool Calculo(const std::string& ruta, const std::string& nombre) {
  Comparacion c;
  c.ruta = ruta;
  c.nombre = nombre;
  std::string mensaje;
  auto comprobar = [&] {
    if (ComprobarIncrementos(ruta, nombre, c.siglas, mensaje)) return true;
    if (!mensaje.empty()) Pantalla().Linea(mensaje);
    return false;
  };
  if (!comprobar()) return false;
  // The level volatility files go into period 2's directory; ALafili.vox
  // is written again when another program ran while we waited for it.
  if (BloquearDirectorio(c.siglas.dir2) && !comprobar()) return false;
  if (!LeerEtiquetas(c)) return false;
  c.simbolos = LeerSimbolos();
  c.incrementos = LeerIncrementos();
  Periodo p2(c.siglas.dir2), p1(c.siglas.dir1);
  c.p2 = &p2;
  c.p1 = &p1;
  int ultimo = 0, primero = 0;
  LeerNivelesExtremos(p2.dir, ultimo, primero);
  if (!ConResultados(p2.base, primero, ultimo)) {
    Pantalla().Linea("Error: los ficheros de nivel del periodo 2 (" + p2.dir +
                     ") no tienen resultados: ejecute antes dimnivel en ese directorio");
    return false;
  }
  BorrarFicheros(p2.dir, "VX");
  for (int nivel = primero; nivel <= ultimo; ++nivel) ConstruirNivel(c, nivel);
  c.trabajo.Guardar();
  Informe(c, primero, ultimo);
  MatrizVolatilidad(c, primero, ultimo);
  return true;
}

}  // namespace
}  // namespace talvero

namespace {

int Volnivel() {
  using namespace talvero;
  std::string ruta, nombre;
  if (!ArranquePorNiveles(true, {"Obtención de la volatilidad"_cp}, ruta, &nombre,
                          "Espere unos momentos ...  "))
    return 0;
  Pantalla().Linea(Calculo(ruta, nombre) ? "Fin " : "Error ");
  return 0;
}

}  // namespace

int main() { return talvero::Principal(Volnivel); }
