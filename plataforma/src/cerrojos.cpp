#include "plataforma/cerrojos.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "plataforma/consola.h"
#include "plataforma/ficheros.h"

namespace talvero {
namespace {

struct Cerrojo {
  dev_t dev;
  ino_t ino;
  int fd;
  std::string nombre;  // as shown on the console
  void (*aviso)(const std::string&);
};

// Every lock of the run, in the order they are taken. The descriptors stay
// open to the end: the system releases them when the process ends.
std::vector<Cerrojo>& Tomados() {
  static std::vector<Cerrojo> v;
  return v;
}

// Blocks until the lock is ours (or the file system turns out to offer none).
void Esperar(const Cerrojo& c) {
  if (flock(c.fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return;
  const std::string linea = "Esperando a que termine otro programa en " + c.nombre;
  if (c.aviso) {
    c.aviso(linea);
  } else {
    // A piped answer is not echoed: the prompt before it still waits for its line end.
    if (LineaPantallaAbierta()) Pantalla().FinLinea();
    Pantalla().Linea(linea);
    std::fflush(stdout);
  }
  while (flock(c.fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

}  // namespace

bool BloquearDirectorio(const std::string& dir, void (*aviso)(const std::string&)) {
  // Once held, the current directory stays held: no program changes it.
  static bool actual = false;
  if (dir.empty() && actual) return false;
  actual = actual || dir.empty();
  // "." is no name to look up: the directory as typed.
  const std::string ruta = RutaTecleada(dir + ".");
  auto& tomados = Tomados();
  struct stat st;
  const auto nuestro = [&] {
    return std::any_of(tomados.begin(), tomados.end(),
                       [&](const Cerrojo& c) { return c.dev == st.st_dev && c.ino == st.st_ino; });
  };
  if (stat(ruta.c_str(), &st) == 0 && nuestro()) return false;  // held already
  int fd = open(ruta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  if (fstat(fd, &st) != 0 || nuestro()) {
    close(fd);
    return false;
  }
  tomados.push_back({st.st_dev, st.st_ino, fd, dir.empty() ? "el directorio actual" : dir, aviso});
  if (flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return false;
  // Waiting while holding others could close a cycle with a program that
  // holds this one and waits for ours: let them all go and take them again
  // in one order every program follows.
  for (const auto& c : tomados) flock(c.fd, LOCK_UN);
  std::sort(tomados.begin(), tomados.end(), [](const Cerrojo& a, const Cerrojo& b) {
    return a.dev != b.dev ? a.dev < b.dev : a.ino < b.ino;
  });
  for (const auto& c : tomados) Esperar(c);
  return true;
}

}  // namespace talvero
