#include "plataforma/temporal.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "plataforma/errores.h"
#include "plataforma/ficheros.h"
#include "plataforma/senales.h"
#include "plataforma/texto.h"

namespace talvero {

Temporal::~Temporal() {
  if (!creado_ || hecho_) return;
  try {
    Borrar(ruta_);
  } catch (const Fallo&) {  // the run is ending already; what cannot go stays
  }
}

std::string Temporal::NombreUnico(const std::string& prefijo) {
  const auto barra = prefijo.find_last_of("/\\");
  const std::size_t corte = barra == std::string::npos ? 0 : barra + 1;
  std::string dir = RutaTecleada(prefijo.substr(0, corte) + ".");
  dir.pop_back();  // the "." that named the directory itself
  const std::string base = Utf8(prefijo.substr(corte)) + ".";
  std::vector<std::string> muertos;
  if (DIR* d = opendir(dir.empty() ? "." : dir.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n.size() <= base.size() + 4 || n.compare(0, base.size(), base) != 0 ||
          n.compare(n.size() - 4, 4, ".tmp") != 0)
        continue;
      const std::string pid = n.substr(base.size(), n.size() - base.size() - 4);
      if (pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos) continue;
      struct stat st;
      if (kill(std::stoi(pid), 0) != 0 && errno == ESRCH && lstat((dir + n).c_str(), &st) == 0 &&
          S_ISREG(st.st_mode))
        muertos.push_back(prefijo.substr(0, corte) + Cp437(n));
    }
    closedir(d);
  }
  for (const auto& m : muertos) {
    try {
      Borrar(m);
    } catch (const Fallo&) {  // left for a later run
    }
  }
  return prefijo + "." + std::to_string(getpid()) + ".tmp";
}

bool Temporal::Reemplaza() {
  const std::string destino = RutaSistema(destino_);
  struct stat antes;
  existe_ = lstat(destino.c_str(), &antes) == 0;
  if (existe_ && !S_ISREG(antes.st_mode)) return false;
  if (existe_ && access(destino.c_str(), W_OK) != 0)
    ErrorEjecucion(CodigoDeErrno(errno, destino), destino_);
  if (existe_) modo_ = antes.st_mode & 07777;
  const auto barra = destino.rfind('/');
  const std::string dir = barra == std::string::npos ? "." : destino.substr(0, barra + 1);
  return access(dir.c_str(), W_OK) == 0;
}

std::FILE* Temporal::Abrir(const char* modo) {
  std::FILE* f = CrearExclusivo(ruta_, modo, destino_);
  creado_ = true;
  if (existe_) fchmod(fileno(f), modo_);
  return f;
}

void Temporal::Confirmar() {
  Renombrar(ruta_, destino_);
  hecho_ = true;
}

namespace {

// The unique temporaries alive, for the signal handler: a slot is filled
// before it is marked in use.
struct Ranura {
  std::atomic<bool> usada{false};
  char ruta[PATH_MAX];
};
Ranura ranuras[64];
struct sigaction antes[kNumSenalesFinales];

extern "C" void QuitarYTerminar(int senal) {
  for (Ranura& r : ranuras)
    if (r.usada.load(std::memory_order_acquire)) unlink(r.ruta);
  RestaurarSenalesFinales(antes, senal);
  raise(senal);  // delivered, as it was to be, when this returns
}

void Registrar(const std::string& ruta) {
  static const bool vigilado = [] {
    ManejarSenalesFinales(QuitarYTerminar, antes);
    return true;
  }();
  (void)vigilado;
  if (ruta.size() >= PATH_MAX) return;
  for (Ranura& r : ranuras)
    if (!r.usada.load(std::memory_order_relaxed)) {
      std::memcpy(r.ruta, ruta.c_str(), ruta.size() + 1);
      r.usada.store(true, std::memory_order_release);
      return;
    }
}

}  // namespace

int CrearTemporalUnico(const std::string& destino, std::string& ruta) {
  static constexpr char kLetras[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937_64 azar{std::random_device{}()};
  const std::size_t barra = destino.rfind('/');
  const std::size_t corte = barra == std::string::npos ? 0 : barra + 1;
  // Room for the dot and the suffix within a name's 255 bytes.
  std::string base(1, '.');
  base.append(destino, corte, 240).push_back('.');
  for (int intento = 0; intento < 100; ++intento) {
    std::string sufijo(6, ' ');
    for (char& c : sufijo) c = kLetras[azar() % (sizeof kLetras - 1)];
    ruta = destino.substr(0, corte) + base + sufijo;
    const int fd = open(ruta.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      Registrar(ruta);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

void OlvidarTemporal(const std::string& ruta) {
  for (Ranura& r : ranuras)
    if (r.usada.load(std::memory_order_relaxed) && ruta == r.ruta)
      r.usada.store(false, std::memory_order_release);
}

}  // namespace talvero
