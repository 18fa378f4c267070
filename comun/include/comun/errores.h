// The run-time error report: a Spanish message on standard error and the
// error number as the exit code.
#pragma once
#include <string>

namespace talvero {

enum CodigoError : int {
  kFicheroNoEncontrado = 2,
  kRutaNoEncontrada = 3,
  kAccesoDenegado = 5,
  kLecturaTrasFin = 100,
  kErrorEscritura = 101,
  kFicheroNoAbierto = 103,
  kNumeroNoValido = 106,
  kSinMemoria = 203,
  kDesbordamiento = 205,
};

// Ends the program at once; `fichero` is the CP437 name shown in the message.
[[noreturn]] void ErrorEjecucion(int codigo, const std::string& fichero = "");

// Ends the program with a message of its own (CP437) and the given exit code.
[[noreturn]] void ErrorConMensaje(int codigo, const std::string& mensaje);

// The error number for a failed open, create, erase or rename of `ruta` (OS path).
int CodigoDeErrno(int err, const std::string& ruta_sistema);

}  // namespace talvero
