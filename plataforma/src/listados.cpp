#include "plataforma/listados.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <cstdio>
#include <dirent.h>
#include <sys/statfs.h>
#include <sys/utsname.h>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

#include "plataforma/texto.h"

namespace talvero {
namespace {

struct Listado {
  dev_t dev = 0;
  ino_t ino = 0;
  timespec mtime{};
  // False when a later change might leave the modification time as it is:
  // then the next lookup reads the directory again.
  bool fiable = false;
  bool finos = false;  // TiemposFinos, asked when the directory is first read
  std::unordered_map<std::string, std::vector<std::string>> entradas;  // by ClaveSinCaso
};

std::unordered_map<std::string, Listado>& Listados() {
  static std::unordered_map<std::string, Listado> l;
  return l;
}

const char* Ruta(const std::string& dir) { return dir.empty() ? "." : dir.c_str(); }

std::int64_t Nanos(const timespec& t) {
  return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

bool Mismo(const Listado& l, const struct stat& st) {
  return l.dev == st.st_dev && l.ino == st.st_ino && l.mtime.tv_sec == st.st_mtim.tv_sec &&
         l.mtime.tv_nsec == st.st_mtim.tv_nsec;
}

// Whether the system stamps every change made after the directory's time was
// looked at with a later time than the one seen (Linux 6.13 and later, on
// ext4, xfs, btrfs and tmpfs).
bool TiemposFinos(const std::string& dir) {
  static const bool nucleo = [] {
    utsname u;
    int mayor = 0, menor = 0;
    return uname(&u) == 0 && std::sscanf(u.release, "%d.%d", &mayor, &menor) == 2 &&
           (mayor > 6 || (mayor == 6 && menor >= 13));
  }();
  struct statfs f;
  if (!nucleo || statfs(Ruta(dir), &f) != 0) return false;
  switch (static_cast<unsigned long>(f.f_type)) {
    case 0xEF53: case 0x58465342: case 0x9123683E: case 0x01021994: return true;
    default: return false;
  }
}

// Whether a change made after now might get this same modification time. The
// system stamps a change with the time of the clock tick running then, cut to
// what the file system keeps (whole seconds on some): a time of the running
// tick, or a whole second of the last two, is in doubt, unless the system
// stamps changes with finer times. `ahora`: the tick's time taken right after
// the directory's time was looked at.
bool Dudosa(const timespec& m, bool finos, const timespec& ahora) {
  if (finos) return false;
  const std::int64_t d = Nanos(ahora) - Nanos(m);
  return d >= 0 && d < (m.tv_nsec == 0 ? 2000000000 : 10000000);
}

timespec Ahora() {
  timespec t;
  clock_gettime(CLOCK_REALTIME_COARSE, &t);
  return t;
}

void Anotar(Listado& l, const struct stat& st, const timespec& ahora) {
  l.dev = st.st_dev;
  l.ino = st.st_ino;
  l.mtime = st.st_mtim;
  l.fiable = !Dudosa(st.st_mtim, l.finos, ahora);
}

// Reads the directory; the listing is kept only when the directory did not
// change while it was read.
bool Leer(const std::string& dir, Listado& l) {
  struct stat antes, despues;
  if (stat(Ruta(dir), &antes) != 0) return false;
  const timespec ahora = Ahora();
  if (antes.st_dev != l.dev || antes.st_ino != l.ino || l.entradas.empty()) l.finos = TiemposFinos(dir);
  DIR* d = opendir(Ruta(dir));
  if (!d) return false;
  l.entradas.clear();
  while (dirent* e = readdir(d)) l.entradas[ClaveSinCaso(Cp437(e->d_name))].push_back(e->d_name);
  closedir(d);
  Anotar(l, antes, ahora);
  if (stat(Ruta(dir), &despues) != 0 || !Mismo(l, despues)) l.fiable = false;
  return true;
}

// Whether the kept listing of `dir` is exact at this moment.
bool Exacto(const Listado& l, const std::string& dir) {
  struct stat st;
  return l.fiable && stat(Ruta(dir), &st) == 0 && Mismo(l, st);
}

// The entries equal to `nombre` ignoring case.
const std::vector<std::string>& Variantes(const Listado& l, const std::string& nombre) {
  static const std::vector<std::string> ninguna;
  const auto e = l.entradas.find(ClaveSinCaso(nombre));
  return e == l.entradas.end() ? ninguna : e->second;
}

std::string Unica(const std::vector<std::string>& v) { return v.size() == 1 ? v[0] : ""; }

}  // namespace

std::string EntradaSinCaso(const std::string& dir, const std::string& nombre, bool* al_dia) {
  Listado& l = Listados()[dir];
  if (al_dia) *al_dia = false;
  if (!Exacto(l, dir) && !Leer(dir, l)) {
    Listados().erase(dir);
    return "";
  }
  if (al_dia) *al_dia = l.fiable;
  return Unica(Variantes(l, nombre));
}

bool BuscarEnListado(const std::string& dir, const std::string& nombre, bool& exacta,
                     std::string& hallada) {
  auto it = Listados().find(dir);
  if (it == Listados().end() || !Exacto(it->second, dir)) return false;
  const auto& v = Variantes(it->second, nombre);
  exacta = std::find(v.begin(), v.end(), Utf8(nombre)) != v.end();
  hallada = exacta ? "" : Unica(v);
  return true;
}

bool ListadoAlDia(const std::string& dir) {
  auto it = Listados().find(dir);
  return it != Listados().end() && Exacto(it->second, dir);
}

void ListadoCambiado(const std::string& dir, bool al_dia, const std::string& quitada,
                     const std::string& puesta) {
  auto it = Listados().find(dir);
  if (it == Listados().end()) return;
  Listado& l = it->second;
  struct stat st;
  // A change that left the time as it was cannot be told from another's.
  const bool visto = al_dia && stat(Ruta(dir), &st) == 0;
  const timespec ahora = Ahora();
  if (!visto || st.st_dev != l.dev || st.st_ino != l.ino ||
      Mismo(l, st)) {
    Listados().erase(it);
    return;
  }
  if (!quitada.empty()) {
    auto q = l.entradas.find(ClaveSinCaso(Cp437(quitada)));
    if (q != l.entradas.end()) {
      auto& v = q->second;
      v.erase(std::remove(v.begin(), v.end(), quitada), v.end());
      if (v.empty()) l.entradas.erase(q);
    }
  }
  if (!puesta.empty()) {
    auto& v = l.entradas[ClaveSinCaso(Cp437(puesta))];
    if (std::find(v.begin(), v.end(), puesta) == v.end()) v.push_back(puesta);
  }
  Anotar(l, st, ahora);
}

void OlvidarListados() { Listados().clear(); }

}  // namespace talvero
