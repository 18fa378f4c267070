#include "plataforma/temporal.h"

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "plataforma/errores.h"
#include "plataforma/ficheros.h"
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

std::FILE* Temporal::Abrir(const char* modo) {
  struct stat antes;
  const std::string destino = RutaSistema(destino_);
  const bool existe = en_lugar_ && stat(destino.c_str(), &antes) == 0;
  if (existe && access(destino.c_str(), W_OK) != 0)
    ErrorEjecucion(CodigoDeErrno(errno, destino), destino_);
  std::FILE* f = CrearExclusivo(ruta_, modo, destino_);
  creado_ = true;
  if (existe) fchmod(fileno(f), antes.st_mode & 07777);
  return f;
}

void Temporal::Confirmar() {
  Renombrar(ruta_, destino_);
  hecho_ = true;
}

}  // namespace talvero
