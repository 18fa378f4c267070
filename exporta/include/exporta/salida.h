// The outputs of the talvero command, every write checked. A file (a UTF-8
// path) is written under a unique temporary beside it, flushed to the disk
// and renamed over it when confirmed, removed on every other way out; the
// standard output, a device or a pipe is written straight.
#pragma once
#include <exception>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "plataforma/rechazo.h"

namespace talvero {

// An output that cannot be created or written: exit code 1, naming it.
class FalloSalida : public Rechazo {
 public:
  FalloSalida(const std::string& salida, const std::string& motivo)
      : Rechazo(salida, 0, 0, motivo) {}
};

// The reader at the other end of a pipe went away: the run ends at once and
// quietly, as a filter ends (see main.cpp).
class SalidaCerrada : public std::exception {
 public:
  const char* what() const noexcept override { return "el lector de la salida terminó"; }
};

class FicheroSalida {
 public:
  // `ruta` empty: the standard output. A link is followed; an existing file
  // that may not be written, a directory or a missing directory is refused.
  explicit FicheroSalida(const std::string& ruta);
  ~FicheroSalida();
  FicheroSalida(const FicheroSalida&) = delete;
  FicheroSalida& operator=(const FicheroSalida&) = delete;
  // Throws FalloSalida or SalidaCerrada when a write fails.
  std::ostream& Flujo() { return flujo_; }
  // Written as it goes (the standard output, a device, a pipe): no temporary to begin anew.
  bool Directo() const { return temporal_.empty(); }
  // Everything written out and checked; a temporary synced to the disk and closed.
  void Terminar();
  // Terminar, then the temporary renamed over the target and its directory synced.
  void Confirmar();

 private:
  class Buffer : public std::streambuf {
   public:
    Buffer(int fd, const std::string& nombre);
    void Vaciar();  // what is pending, written out
   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

   private:
    void EscribirTodo(const char* p, std::size_t n);
    int fd_;
    const std::string& nombre_;
    std::unique_ptr<char[]> datos_;
    // The first write that failed: every later one, and the flush that
    // finishes the output, fail with it (a thread that wrote may have ended).
    std::exception_ptr fallo_;
  };
  friend void ConfirmarJuntas(const std::vector<FicheroSalida*>& salidas);
  void Renombrar();

  std::string nombre_;            // as the messages name it
  std::string destino_, temporal_;  // the file replaced and its temporary (empty: written straight)
  int fd_ = -1;
  bool cerrado_ = false, renombrado_ = false;
  std::unique_ptr<Buffer> buffer_;
  std::ostream flujo_{nullptr};
};

// The outputs of one run that belong together: all written out, then all
// renamed (the signals that end a program held back meanwhile), or none
// when one of them fails.
void ConfirmarJuntas(const std::vector<FicheroSalida*>& salidas);

}  // namespace talvero
