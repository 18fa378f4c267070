// A file written under a temporary name beside the file it replaces: renamed
// over its target in one atomic rename when its owner confirms it, removed on
// every other way out (an error report, an early return).
//
// Process-wide state: the unique temporaries of the talvero command that a
// fatal signal removes (CrearTemporalUnico). Registered and forgotten by the
// main thread only; the signal handler may run in any thread.
#pragma once
#include <cstdio>
#include <string>
#include <utility>

namespace talvero {

class Temporal {
 public:
  // `ruta`: the temporary, in the directory of `destino`.
  Temporal(std::string ruta, std::string destino)
      : ruta_(std::move(ruta)), destino_(std::move(destino)) {}
  // A file rewritten in place: the temporary is `destino` + ".tmp"; Reemplaza
  // checks the target first, and its permissions pass to the new file.
  explicit Temporal(const std::string& destino) : Temporal(destino + ".tmp", destino) {}
  Temporal(const Temporal&) = delete;
  Temporal& operator=(const Temporal&) = delete;
  ~Temporal();

  // A name no other live run uses: `prefijo` + "." + process id + ".tmp".
  // Those a killed run left under the prefix are removed.
  static std::string NombreUnico(const std::string& prefijo);
  const std::string& Ruta() const { return ruta_; }
  const std::string& Destino() const { return destino_; }
  // A file rewritten in place: whether it goes through the temporary, that
  // is the target is missing or a regular file and its directory takes new
  // files; otherwise (a link, a device, a directory that takes none) it is to
  // be written in place as before. An existing target that may not be
  // written is refused as its open was.
  bool Reemplaza();
  // Creates the temporary (see CrearExclusivo) and opens it in `modo`.
  std::FILE* Abrir(const char* modo);
  // Renames the temporary over the target.
  void Confirmar();
  // Leaves the temporary on disk under its own name.
  void Conservar() { hecho_ = true; }

 private:
  std::string ruta_, destino_;
  bool creado_ = false, hecho_ = false;
  // What Reemplaza found of the target: whether it exists, its permissions.
  bool existe_ = false;
  unsigned modo_ = 0;
};

// A new file beside `destino` (an OS path) under a name no other run can
// take: "." + its name + "." + six random letters or digits, created with
// O_EXCL | O_NOFOLLOW, mode 0666 less the umask. Its descriptor, and its path
// in `ruta`; -1 and errno when it cannot be created. Until OlvidarTemporal,
// SIGINT, SIGTERM, SIGHUP and SIGQUIT remove it before they end the program.
int CrearTemporalUnico(const std::string& destino, std::string& ruta);
void OlvidarTemporal(const std::string& ruta);

}  // namespace talvero
