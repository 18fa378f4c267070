// An output file of the talvero command (a UTF-8 path): written under a
// temporary name beside it and renamed over it in one step when confirmed,
// removed on every other way out.
#pragma once
#include <ext/stdio_filebuf.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "plataforma/temporal.h"

namespace talvero {

class FicheroSalida {
 public:
  explicit FicheroSalida(const std::string& ruta);
  ~FicheroSalida();
  FicheroSalida(const FicheroSalida&) = delete;
  FicheroSalida& operator=(const FicheroSalida&) = delete;
  std::ostream& Flujo() { return flujo_; }
  // Flushes, checks every write and renames; a failure is a Rechazo.
  void Confirmar();

 private:
  std::string ruta_;
  Temporal temporal_;
  std::FILE* f_;
  std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> buf_;
  std::ostream flujo_;
};

}  // namespace talvero
