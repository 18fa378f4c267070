#include "plataforma/marco.h"

#include <cstdio>

#include "plataforma/cerrojos.h"
#include "plataforma/consola.h"
#include "plataforma/texto.h"

namespace talvero {
namespace {

void BloqueCreditos(SalidaTexto& f) {
  const std::string bloque[4][2] = {
      {"Sistema Talvero", "Sistema Talvero"},
      {"Análisis de sistemas"_cp, "Análisis comparado de"_cp},
      {"electorales", "sistemas de partidos"},
      {"Equipo de desarrollo", "Equipo de mantenimiento"},
  };
  for (const auto& fila : bloque) {
    f.Texto(fila[0], 30);
    f.Texto(std::string(7, ' '));
    f.Linea(fila[1]);
  }
}

// The typed line read last, when it holds a character code page 437 lacks
// (which could not be kept in a name): the console line naming it, in UTF-8.
std::string FueraDeCp437Tecleado() {
  const std::string& l = LineaTecleada();
  std::string c = FueraDeCp437(l);
  if (c.empty()) return "";
  if (c.size() == 1) {  // a byte that is no UTF-8: named by its value
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(c[0]));
    c = std::string("el byte ") + hex;
  } else {
    c = Utf8("el carácter "_cp) + c;
  }
  return "Error: " + c + Utf8(" no existe en la página de códigos 437"_cp);
}

}  // namespace

std::string EtiquetaModulo(bool volatilidad) {
  return volatilidad ? "Módulo Volatili"_cp : "Módulo Dimensi"_cp;
}

void MostrarSistema(bool volatilidad) {
  Salida& p = Pantalla();
  p.Linea();
  p.Linea("Sistema Talvero por niveles de agregación: "_cp + EtiquetaModulo(volatilidad));
}

void MostrarAutores() {
  Salida& p = Pantalla();
  p.Linea("(Talvero: índices de sistemas electorales y de partidos)"_cp);
  p.Linea();
}

void PaginaCreditos(SalidaTexto& f, bool volatilidad) {
  f.Linea("Talvero por niveles de agregación: "_cp + EtiquetaModulo(volatilidad));
  f.Linea("Realizado por", 40);
  BloqueCreditos(f);
  f.Linea();
  f.Linea(" " + std::string(71, '*'));
  f.Vaciar();
}

void PaginaCreditosAgregados(SalidaTexto& f, bool volatilidad) {
  f.Linea("Talvero con datos agregados: " + EtiquetaModulo(volatilidad));
  f.Linea();
  f.Linea("Realizado por", 40);
  BloqueCreditos(f);
  f.Linea();
  f.Linea(" " + std::string(71, '*'));
  f.Linea();
  f.Vaciar();
}

void CompletarRuta(std::string& ruta) {
  for (char& c : ruta)
    if (c == '\\') c = '/';
  if (!ruta.empty() && ruta.back() != '/') ruta += '/';
}

bool ComprobarPath(std::string& ruta) {
  if (ruta.empty()) return true;
  CompletarRuta(ruta);
  return false;
}

bool PedirFichero(EntradaTexto& f, std::string& ruta, std::string& nombre, std::string ext) {
  if (ext.size() > 3) ext.resize(3);
  Salida& p = Pantalla();
  for (;;) {
    VaciarTeclado();
    p.Texto("Path de trabajo ( <Intro> Path actual ) : ");
    ruta = LeerLineaTeclado(50);
    std::string fuera = FueraDeCp437Tecleado();
    p.Texto(" Nombre del fichero : ", 42);
    nombre = LeerLineaTeclado(8);
    if (fuera.empty()) fuera = FueraDeCp437Tecleado();
    CompletarRuta(ruta);
    if (nombre.empty()) return true;
    if (fuera.empty() && f.Abrir(ruta + nombre + "." + ext)) {
      BloquearDirectorio(ruta);
      BloquearDirectorio("");
      return false;
    }
    p.Linea();
    p.Linea("Error: Fichero mal especificado ", 40);
    if (!fuera.empty()) LineaUtf8(fuera);
    VaciarTeclado();
    EsperarTecla();
  }
}

void PantallaAgregados(const std::string& linea1, const std::string& linea2) {
  Salida& p = Pantalla();
  const std::string asteriscos(linea1.size(), '*');  // as wide as the framed lines
  LimpiarPantalla();
  IrA(13, 7);
  p.Linea(asteriscos);
  IrA(13, 8);
  p.Linea(linea1);
  IrA(13, 9);
  p.Linea(linea2);
  IrA(13, 10);
  p.Linea(asteriscos);
  IrA(15, 15);
  MostrarAutores();
  p.Linea("Versión: 1-1-2000"_cp);
  IrA(5, 21);
  VaciarTeclado();
  p.Texto("Pulse una tecla ...");
  LeerLineaTeclado(0);
  p.FinLinea();
}

bool PreguntarFinalizar() {
  Salida& p = Pantalla();
  p.Linea();
  VaciarTeclado();
  p.Texto("¿ Desea finalizar (s\\n) ? "_cp);
  const char tecla = Mayuscula(LeerTecla());
  p.Texto(std::string(1, tecla));
  p.Linea();
  p.Linea();
  p.Linea();
  return tecla == 'S';
}

bool ArranquePorNiveles(bool volatilidad, const std::vector<std::string>& titulo,
                        std::string& ruta, std::string* nombre, const std::string& espera,
                        int asteriscos) {
  Salida& p = Pantalla();
  LimpiarPantalla();
  MostrarSistema(volatilidad);
  MostrarAutores();
  for (const auto& t : titulo) p.Linea(t);
  if (asteriscos == 0) asteriscos = static_cast<int>(titulo.front().size());
  p.Linea(std::string(asteriscos, '*'));
  p.Linea();
  p.Linea();
  p.Texto("Path del DOS : ", 30);
  ruta = LeerLineaTeclado(50);
  std::string fuera = FueraDeCp437Tecleado();
  if (nombre) {
    p.Texto("Nombre (sin extensión) : "_cp, 30);
    *nombre = LeerLineaTeclado(8);
    if (fuera.empty()) fuera = FueraDeCp437Tecleado();
    if (nombre->empty()) return false;
  }
  if (ComprobarPath(ruta)) return false;
  if (!fuera.empty()) {  // a name that cannot be spelled: as if none were given
    p.Linea();
    LineaUtf8(fuera);
    return false;
  }
  BloquearDirectorio(ruta);
  BloquearDirectorio("");
  p.Linea();
  p.Linea();
  p.Texto(espera);
  return true;
}

void LineasDeCierre(const std::string& linea, const std::string& motivo) {
  Salida& p = Pantalla();
  p.Linea(linea);
  if (!motivo.empty()) p.Linea(motivo);
}

}  // namespace talvero
