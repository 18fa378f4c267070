#include "exporta/salida.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>

#include "plataforma/senales.h"
#include "plataforma/temporal.h"

namespace talvero {
namespace {

constexpr std::size_t kBuffer = 1 << 16;

std::string Directorio(const std::string& ruta) {
  const std::size_t barra = ruta.rfind('/');
  return barra == std::string::npos ? "." : barra == 0 ? "/" : ruta.substr(0, barra);
}

// A rename made durable: the directory's entry synced (a file system that
// cannot sync a directory says EINVAL, and has nothing to sync).
void SincronizarDirectorio(const std::string& dir, const std::string& nombre) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  const bool bien = fsync(fd) == 0 || errno == EINVAL;
  const int err = errno;
  close(fd);
  if (!bien) throw FalloSalida(nombre, "no se pudo guardar en el disco: " + TextoErrno(err));
}

// The signals that end a program, held back while a set of outputs is renamed.
class SinSenales {
 public:
  SinSenales() {
    const sigset_t s = ConjuntoSenalesFinales();
    sigprocmask(SIG_BLOCK, &s, &antes_);
  }
  ~SinSenales() { sigprocmask(SIG_SETMASK, &antes_, nullptr); }
  SinSenales(const SinSenales&) = delete;
  SinSenales& operator=(const SinSenales&) = delete;

 private:
  sigset_t antes_;
};

}  // namespace

FicheroSalida::Buffer::Buffer(int fd, const std::string& nombre)
    : fd_(fd), nombre_(nombre), datos_(new char[kBuffer]) {
  setp(datos_.get(), datos_.get() + kBuffer);
}

void FicheroSalida::Buffer::EscribirTodo(const char* p, std::size_t n) {
  if (fallo_) std::rethrow_exception(fallo_);
  while (n > 0) {
    const ssize_t r = write(fd_, p, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      const int err = r < 0 ? errno : ENOSPC;
      setp(datos_.get(), datos_.get() + kBuffer);  // nothing more is tried
      fallo_ = err == EPIPE ? std::make_exception_ptr(SalidaCerrada())
                            : std::make_exception_ptr(
                                  FalloSalida(nombre_, "no se pudo escribir: " + TextoErrno(err)));
      std::rethrow_exception(fallo_);
    }
    p += r;
    n -= static_cast<std::size_t>(r);
  }
}

void FicheroSalida::Buffer::Vaciar() {
  const auto n = static_cast<std::size_t>(pptr() - pbase());
  setp(datos_.get(), datos_.get() + kBuffer);
  EscribirTodo(datos_.get(), n);
}

FicheroSalida::Buffer::int_type FicheroSalida::Buffer::overflow(int_type c) {
  Vaciar();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

std::streamsize FicheroSalida::Buffer::xsputn(const char* s, std::streamsize n) {
  const auto m = static_cast<std::size_t>(n);
  if (m > static_cast<std::size_t>(epptr() - pptr())) {
    Vaciar();
    if (m >= kBuffer) {  // a large text goes straight out
      EscribirTodo(s, m);
      return n;
    }
  }
  std::memcpy(pptr(), s, m);
  pbump(static_cast<int>(n));
  return n;
}

int FicheroSalida::Buffer::sync() {
  Vaciar();
  return 0;
}

FicheroSalida::FicheroSalida(const std::string& ruta) : nombre_(ruta) {
  namespace fs = std::filesystem;
  if (ruta.empty()) {
    nombre_ = "la salida estándar";
    fd_ = STDOUT_FILENO;
  } else {
    std::error_code e;
    struct stat st, salida;
    const bool existe = stat(ruta.c_str(), &st) == 0;  // through any link
    if (!existe && errno != ENOENT) throw FalloSalida(ruta, TextoErrno(errno));
    if (existe && S_ISDIR(st.st_mode)) throw FalloSalida(ruta, "es un directorio");
    if (existe && fstat(STDOUT_FILENO, &salida) == 0 && st.st_dev == salida.st_dev && st.st_ino == salida.st_ino) {
      fd_ = STDOUT_FILENO;  // /dev/stdout and the like: the standard output itself, as it was opened
    } else if (existe && !S_ISREG(st.st_mode)) {  // a device or a pipe
      fd_ = open(ruta.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (fd_ < 0) throw FalloSalida(ruta, "no se puede abrir: " + TextoErrno(errno));
    } else {
      destino_ = fs::is_symlink(ruta, e) ? fs::weakly_canonical(ruta, e).string() : ruta;
      const std::string nombre = fs::path(destino_).filename().string();
      if (nombre.empty() || nombre == "." || nombre == "..") throw FalloSalida(ruta, "es un directorio");
      if (existe && access(destino_.c_str(), W_OK) != 0)
        throw FalloSalida(ruta, "no se puede escribir: " + TextoErrno(errno));
      fd_ = CrearTemporalUnico(destino_, temporal_);
      if (fd_ < 0) {
        const int err = errno;
        const std::string dir = Directorio(destino_);
        if (err == ENOENT && !fs::is_directory(dir, e))
          throw FalloSalida(ruta, "no existe el directorio " + dir);
        // A directory that exists but takes no new file (/proc) says ENOENT too.
        throw FalloSalida(ruta, "no se puede crear un fichero en " + dir + ": " +
                                    (err == ENOENT ? "no admite ficheros nuevos" : TextoErrno(err)));
      }
      if (existe) {  // the file replaced keeps its permissions and, when allowed, its owner
        fchmod(fd_, st.st_mode & 07777);
        if (fchown(fd_, st.st_uid, st.st_gid) != 0) {
        }
      }
    }
  }
  buffer_ = std::make_unique<Buffer>(fd_, nombre_);
  flujo_.rdbuf(buffer_.get());
  flujo_.exceptions(std::ios::badbit);
}

FicheroSalida::~FicheroSalida() {
  if (!cerrado_ && temporal_.empty()) {
    // Written straight: what was written goes out, as far as it can.
    try {
      buffer_->Vaciar();
    } catch (...) {
    }
  }
  if (!cerrado_ && fd_ != STDOUT_FILENO) close(fd_);
  if (!temporal_.empty() && !renombrado_) {
    unlink(temporal_.c_str());
    OlvidarTemporal(temporal_);
  }
}

void FicheroSalida::Terminar() {
  if (cerrado_) return;
  flujo_.flush();
  cerrado_ = true;
  if (fd_ == STDOUT_FILENO) return;  // checked when the command ends (main.cpp)
  bool bien = temporal_.empty() || fsync(fd_) == 0;
  int err = errno;
  if (close(fd_) != 0 && bien) {
    bien = false;
    err = errno;
  }
  if (!bien) throw FalloSalida(nombre_, "no se pudo escribir: " + TextoErrno(err));
}

void FicheroSalida::Renombrar() {
  if (temporal_.empty()) return;
  if (rename(temporal_.c_str(), destino_.c_str()) != 0)
    throw FalloSalida(nombre_, "no se pudo sustituir: " + TextoErrno(errno));
  renombrado_ = true;
  OlvidarTemporal(temporal_);
}

void FicheroSalida::Confirmar() { ConfirmarJuntas({this}); }

void ConfirmarJuntas(const std::vector<FicheroSalida*>& salidas) {
  for (FicheroSalida* s : salidas) s->Terminar();
  {
    SinSenales sin;
    for (FicheroSalida* s : salidas) s->Renombrar();
  }
  std::set<std::string> hechos;
  for (FicheroSalida* s : salidas)
    if (!s->temporal_.empty() && hechos.insert(Directorio(s->destino_)).second)
      SincronizarDirectorio(Directorio(s->destino_), s->nombre_);
}

}  // namespace talvero
