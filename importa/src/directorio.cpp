// The directory an importation writes: built beside its target under a
// partial name, marked as importar's and locked while it is built, renamed
// into place at the end.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "importa/importacion.h"
#include "plataforma/rechazo.h"
#include "plataforma/senales.h"

namespace talvero {
namespace {

constexpr char kParcial[] = ".parcial-";  // then six characters of mkdtemp
// The marker of a directory importar wrote, in it from its start.
constexpr char kMarcaImportacion[] = ".talvero-importar";
constexpr char kTextoMarca[] = "Directorio escrito por talvero importar\n";

std::string Padre(const std::string& ruta) {
  std::string p = std::filesystem::path(ruta).parent_path().string();
  return p.empty() ? "." : p;
}

// Whether `dir` holds the marker as a regular file.
bool Marcado(const std::string& dir) {
  struct stat st;
  return lstat((dir + "/" + kMarcaImportacion).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The partial directories of `destino` that killed runs left: marked, and
// with a marker no live run holds locked.
void QuitarParciales(const std::string& destino) {
  const std::string dir = Padre(destino);
  const std::string prefijo = std::filesystem::path(destino).filename().string() + kParcial;
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  std::vector<std::string> restos;
  while (dirent* e = readdir(d)) {
    const std::string nombre = e->d_name;
    if (nombre.size() == prefijo.size() + 6 && nombre.compare(0, prefijo.size(), prefijo) == 0)
      restos.push_back(dir + "/" + nombre);
  }
  closedir(d);
  for (const auto& r : restos) {
    struct stat st;
    if (lstat(r.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    int fd = open((r + "/" + kMarcaImportacion).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      std::error_code error;
      std::filesystem::remove_all(r, error);
    }
    close(fd);
  }
}

}  // namespace

void MarcarImportacion(const std::string& dir) {
  const std::string ruta = dir + "/" + kMarcaImportacion;
  std::FILE* f = std::fopen(ruta.c_str(), "wbx");
  if (!f || std::fputs(kTextoMarca, f) < 0 || std::fclose(f) != 0)
    throw Rechazo(ruta, 0, 0, std::string("no se puede crear: ") + TextoErrno(errno));
}

void AtenderSenales() {
  sigset_t pendientes;
  if (sigpending(&pendientes) != 0) return;
  for (int n : kSenalesFinales)
    if (sigismember(&pendientes, n)) throw Interrupcion();
}

DirectorioNuevo::DirectorioNuevo(const std::string& destino, bool reemplazar)
    : destino_(destino), reemplazar_(reemplazar) {
  while (destino_.size() > 1 && destino_.back() == '/') destino_.pop_back();
  ComprobarDestino();
  const sigset_t finales = ConjuntoSenalesFinales();
  sigprocmask(SIG_BLOCK, &finales, &antes_);
  try {
    QuitarParciales(destino_);
    std::string plantilla = destino_ + kParcial + "XXXXXX";
    if (!mkdtemp(plantilla.data()))
      throw Rechazo(destino_, 0, 0,
                    "no se puede crear en " + std::filesystem::path(Padre(destino_)).lexically_normal().string() +
                        "/: " + TextoErrno(errno));
    parcial_ = plantilla;
    const mode_t mascara = umask(0);
    umask(mascara);
    chmod(parcial_.c_str(), 0777 & ~mascara);  // as mkdir makes it, not mkdtemp's 0700
    // The marker, locked while this run lives: the next run on the same
    // target removes the partial directory only when it is free. Written
    // and locked under another name first, so that it is never seen unlocked.
    const std::string marca = parcial_ + "/" + kMarcaImportacion, nueva = marca + ".nueva";
    marca_ = open(nueva.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (marca_ < 0 || flock(marca_, LOCK_EX) != 0 ||
        write(marca_, kTextoMarca, sizeof kTextoMarca - 1) != static_cast<ssize_t>(sizeof kTextoMarca - 1) ||
        rename(nueva.c_str(), marca.c_str()) != 0)
      throw Rechazo(marca, 0, 0, std::string("no se puede crear: ") + TextoErrno(errno));
  } catch (...) {
    Deshacer();
    throw;
  }
}

DirectorioNuevo::~DirectorioNuevo() { Deshacer(); }

void DirectorioNuevo::Deshacer() {
  std::error_code e;
  if (!hecho_ && !parcial_.empty()) std::filesystem::remove_all(parcial_, e);
  if (marca_ >= 0) close(marca_);
  marca_ = -1;
  sigprocmask(SIG_SETMASK, &antes_, nullptr);  // a signal that came ends the program now
}

// An existing target is replaced only with --reemplazar, and only when
// importar wrote it.
void DirectorioNuevo::ComprobarDestino() const {
  struct stat st;
  if (lstat(destino_.c_str(), &st) != 0) return;
  if (!S_ISDIR(st.st_mode)) throw Rechazo(destino_, 0, 0, "existe y no es un directorio");
  if (!reemplazar_) throw Rechazo(destino_, 0, 0, "el directorio ya existe (--reemplazar lo sustituye)");
  if (!Marcado(destino_))
    throw Rechazo(destino_, 0, 0,
                  std::string("no lo escribió talvero (no tiene ") + kMarcaImportacion +
                      "): --reemplazar solo sustituye un directorio de talvero importar o preparar");
}

void DirectorioNuevo::Confirmar() {
  AtenderSenales();  // a signal that came before this point leaves nothing written
  ComprobarDestino();
  struct stat st;
  if (lstat(destino_.c_str(), &st) == 0) {
    // swapped in one step, then the old tree removed
    if (renameat2(AT_FDCWD, parcial_.c_str(), AT_FDCWD, destino_.c_str(), RENAME_EXCHANGE) != 0)
      throw Rechazo(destino_, 0, 0, std::string("no se puede sustituir: ") + TextoErrno(errno));
    hecho_ = true;
    std::error_code e;
    std::filesystem::remove_all(parcial_, e);
    return;
  }
  if (rename(parcial_.c_str(), destino_.c_str()) != 0)
    throw Rechazo(destino_, 0, 0, std::string("no se puede crear: ") + TextoErrno(errno));
  hecho_ = true;
}

}  // namespace talvero
