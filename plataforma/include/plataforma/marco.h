// The console frame: banners, credits pages, working path and file dialog.
#pragma once
#include <string>
#include <vector>

#include "plataforma/ficheros.h"

namespace talvero {

std::string EtiquetaModulo(bool volatilidad);  // "Módulo Dimensi" / "Módulo Volatili"
void MostrarSistema(bool volatilidad);
void MostrarAutores();
void PaginaCreditos(SalidaTexto& f, bool volatilidad);
void PaginaCreditosAgregados(SalidaTexto& f, bool volatilidad);

// Path completion: '\' taken as '/', a '/' appended when missing (also to a
// path of the full 50 characters that can be typed).
void CompletarRuta(std::string& ruta);
// True when the path is empty; otherwise completes it.
bool ComprobarPath(std::string& ruta);

// The file dialog of the aggregated-data programs. True when the user asked
// for no work; otherwise f is open on path + nombre + "." + ext and the path
// and the current directory are locked for the rest of the run.
bool PedirFichero(EntradaTexto& f, std::string& ruta, std::string& nombre, std::string ext);
// The start screen of the aggregated-data programs: the two lines framed by
// lines of asterisks as long as the first.
void PantallaAgregados(const std::string& linea1, const std::string& linea2);
// The closing question of the aggregated-data programs; true when the key is S or s.
bool PreguntarFinalizar();

// Start sequence of the by-levels programs, up to and including the waiting
// text: the title lines over a line of asterisks as long as the first one
// (or `asteriscos` long when given). Returns false when the program ends at
// once (empty path or name). `nombre` is asked only when not null.
bool ArranquePorNiveles(bool volatilidad, const std::vector<std::string>& titulo,
                        std::string& ruta, std::string* nombre, const std::string& espera,
                        int asteriscos = 0);

// The closing lines of the preparation programs: `linea` ("Fin " or the
// failure message), then the reason of the failure when there is one.
void LineasDeCierre(const std::string& linea, const std::string& motivo);

}  // namespace talvero
