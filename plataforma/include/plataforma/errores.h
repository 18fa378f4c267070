// The run-time error report: a Spanish message on standard error and the
// error number as the exit code. A failure is thrown as one Fallo; the entry
// wrapper of every program (Principal) writes its report and returns its code.
#pragma once
#include <stdexcept>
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

// A run ended early. `mensaje` is the CP437 text of the report ("Error de
// ejecución 2: fichero no encontrado", or a message of its own); `fichero` the
// CP437 name shown behind it in brackets (empty: none). what() is the UTF-8
// report line as written to standard error.
class Fallo : public std::runtime_error {
 public:
  Fallo(int codigo, std::string mensaje, std::string fichero);
  int Codigo() const { return codigo_; }
  const std::string& Mensaje() const { return mensaje_; }
  const std::string& Fichero() const { return fichero_; }

 private:
  int codigo_;
  std::string mensaje_, fichero_;
};

// Throws the report of error `codigo`; `fichero` is the CP437 name shown in it.
[[noreturn]] void ErrorEjecucion(int codigo, const std::string& fichero = "");

// Throws a report with a message of its own (CP437) and the given exit code.
[[noreturn]] void ErrorConMensaje(int codigo, const std::string& mensaje);

// Runs a program's body: its return value, or, when a Fallo ends it, the
// report on standard error (after the console's open line is ended) and its
// code. Memory that runs out (std::bad_alloc) is reported as error 203.
// SIGPIPE is ignored first: a write to a closed pipe is a write error.
int Principal(int (*cuerpo)());

// The error number for a failed open, create, erase or rename of `ruta` (OS path).
int CodigoDeErrno(int err, const std::string& ruta_sistema);

}  // namespace talvero
