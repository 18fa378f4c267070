// The console: UTF-8 on the terminal, CP437 inside. With standard input or
// output not a terminal, screen control is skipped and answers are read as lines.
//
// Process-wide state: the console: its terminal settings, the line typed last, the
// open console line and the signal settings that put the terminal back.
// Single-threaded: called by the nine programs and by the main thread of the
// talvero command only, never from its worker threads.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "plataforma/ficheros.h"

namespace talvero {

Salida& Pantalla();                   // standard output as a text output
void LimpiarPantalla();
void IrA(int columna, int fila);      // counted from 1
std::string LeerLineaTeclado(std::size_t max);  // CP437; empty at the end of input
const std::string& LineaTecleada();   // the line LeerLineaTeclado read last, as typed (UTF-8)
void LineaUtf8(std::string_view utf8);  // a console line written as it is
char LeerTecla();                     // one key; '\r' for Enter; 'S' at the end of input
void EsperarTecla();                  // until a key is pressed (left pending)
void VaciarTeclado();
// Flushes standard output; at a terminal, ends a console line left open.
void TerminarLineaPantalla();
// True when console text was written since the last line end.
bool LineaPantallaAbierta();

}  // namespace talvero
