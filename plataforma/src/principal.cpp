// The entry wrapper of the programs, apart from the error report: code that
// only throws failures (the library of the packages) keeps no tie to the
// console and sets no signal disposition.
#include <csignal>
#include <cstdio>
#include <new>

#include "plataforma/consola.h"
#include "plataforma/errores.h"

namespace talvero {

int Principal(int (*cuerpo)()) {
  // Output to a closed pipe (for example `| head`) must not end the program by
  // a signal: the write simply fails, and is a write error.
  std::signal(SIGPIPE, SIG_IGN);
  auto informar = [](const Fallo& f) {
    TerminarLineaPantalla();
    std::fprintf(stderr, "%s\n", f.what());
    return f.Codigo();
  };
  try {
    return cuerpo();
  } catch (const Fallo& f) {
    return informar(f);
  } catch (const std::bad_alloc&) {  // memory ran out outside the checked tables
    try {
      ErrorEjecucion(kSinMemoria);
    } catch (const Fallo& f) {
      return informar(f);
    }
  }
}

}  // namespace talvero
