#include "plataforma/ficheros.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "plataforma/errores.h"
#include "plataforma/listados.h"
#include "plataforma/real6.h"
#include "plataforma/temporal.h"
#include "plataforma/texto.h"

namespace talvero {
namespace {

// The error number of a failed seek or flush: a full disk or a size limit is
// a write error whatever the call that met it; anything else is `otro`.
int CodigoDeFallo(int err, int otro) {
  return err == ENOSPC || err == EFBIG || err == EDQUOT || err == EIO ? kErrorEscritura : otro;
}

std::string Barras(std::string r) {
  for (char& c : r)
    if (c == '\\') c = '/';
  return r;
}

// Directory part (as typed, OS form) and name part (CP437) of a suite path.
void Partir(const std::string& ruta, std::string& dir, std::string& nombre) {
  std::string r = Barras(ruta);
  auto barra = r.rfind('/');
  if (barra == std::string::npos) {
    dir.clear();
    nombre = r;
  } else {
    dir = Utf8(r.substr(0, barra + 1));
    nombre = r.substr(barra + 1);
  }
}

[[noreturn]] void FalloSistema(int err, const std::string& ruta) {
  ErrorEjecucion(CodigoDeErrno(err, RutaSistema(ruta)), ruta);
}

// `abre(os path)` on the name as typed and, when no such name exists, on the
// only entry that equals it ignoring case: what the last try gave, `fallo`
// when it failed (errno says why).
template <class H, class Abre>
H AbrirNombre(const std::string& ruta, H fallo, Abre abre) {
  const std::string tecleada = RutaTecleada(ruta);
  H h = abre(tecleada);
  if (h != fallo || errno != ENOENT) return h;
  const std::string hallada = RutaSistema(ruta);
  if (hallada != tecleada) return abre(hallada);
  errno = ENOENT;
  return fallo;
}

// After a failed open for reading: true when the file is missing and
// `obligatorio` is false; anything else ends the run with the error report.
bool Ausente(const std::string& ruta, bool obligatorio) {
  if (!obligatorio && (errno == ENOENT || errno == ENOTDIR)) return true;
  FalloSistema(errno, ruta);
}

// An open file that is no directory (a directory ends the run with error 5).
bool Legible(int fd, struct stat& st) { return fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode); }

// Opens `ruta` for reading. Null only when the file does not exist and
// `obligatorio` is false.
std::FILE* AbrirLectura(const std::string& ruta, bool obligatorio) {
  std::FILE* f = AbrirNombre(ruta, static_cast<std::FILE*>(nullptr),
                             [](const std::string& s) { return std::fopen(s.c_str(), "rb"); });
  if (!f && Ausente(ruta, obligatorio)) return nullptr;
  struct stat st;
  if (!Legible(fileno(f), st)) {
    std::fclose(f);
    ErrorEjecucion(kAccesoDenegado, ruta);
  }
  return f;
}

// The whole of `ruta` into `datos`; false only when it does not exist and
// `obligatorio` is false.
bool LeerTodo(const std::string& ruta, bool obligatorio, std::string& datos) {
  const int fd = AbrirNombre(ruta, -1, [](const std::string& s) {
    return open(s.c_str(), O_RDONLY | O_CLOEXEC);
  });
  if (fd < 0 && Ausente(ruta, obligatorio)) return false;
  struct stat st;
  if (!Legible(fd, st)) {
    close(fd);
    ErrorEjecucion(kAccesoDenegado, ruta);
  }
  // One read for the size it has: a regular file's read that gives less than
  // asked is at its end. Anything else is read on until a read gives nothing.
  const bool regular = S_ISREG(st.st_mode);
  datos.resize(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 65536);
  std::size_t tengo = 0;
  for (;;) {
    if (tengo == datos.size()) datos.resize(datos.size() * 2);
    const std::size_t pido = datos.size() - tengo;
    const ssize_t n = read(fd, datos.data() + tengo, pido);
    if (n < 0 && errno == EINTR) continue;
    if (n > 0) tengo += static_cast<std::size_t>(n);
    if (n <= 0 || (regular && static_cast<std::size_t>(n) < pido)) {
      const bool error = n < 0;
      close(fd);
      datos.resize(tengo);
      if (error) ErrorEjecucion(kLecturaTrasFin, ruta);
      return true;
    }
  }
}

// A suite path resolved: its directory (OS form, as typed), the name of its
// entry (OS form) and whether that entry exists.
struct Resuelta {
  std::string dir, entrada;
  bool existe = true;
  bool al_dia = false;  // the name was looked up in a listing exact at that moment
  std::string Completa() const { return dir + entrada; }
};

Resuelta Resolver(const std::string& ruta) {
  std::string nombre;
  Resuelta r;
  Partir(ruta, r.dir, nombre);
  r.entrada = Utf8(nombre);
  if (nombre.empty()) return r;
  // A listing exact right now answers without a lookup of the name itself
  // (for a new name, a search of the whole directory).
  std::string hallada;
  bool exacta = false;
  if (BuscarEnListado(r.dir, nombre, exacta, hallada)) {
    r.al_dia = true;
  } else {
    struct stat st;
    if (lstat(r.Completa().c_str(), &st) == 0) return r;
    hallada = EntradaSinCaso(r.dir, nombre, &r.al_dia);
  }
  if (exacta) return r;
  if (hallada.empty())
    r.existe = false;
  else
    r.entrada = hallada;
  return r;
}

// Opens `ruta` for writing (`leer`: and reading), created when it is missing.
// An existing file is written over in place, not cut to zero first (a file
// cut to zero and written again is written back to disk at its close,
// synchronously): `previo` is its length, for its owner to cut it to its new
// length when done (Recortar). `otras`: further open flags.
std::FILE* AbrirEscritura(const Resuelta& r, const std::string& ruta, bool leer, long& previo,
                          int otras = 0) {
  const bool al_dia = !r.existe && r.al_dia;
  const int fd =
      open(r.Completa().c_str(), (leer ? O_RDWR : O_WRONLY) | O_CREAT | O_CLOEXEC | otras, 0666);
  if (fd < 0) FalloSistema(errno, ruta);
  if (!r.existe) ListadoCambiado(r.dir, al_dia, "", r.entrada);
  struct stat st;
  std::FILE* f = fstat(fd, &st) == 0 ? fdopen(fd, leer ? "r+b" : "wb") : nullptr;
  if (!f) {
    const int err = errno;
    close(fd);
    FalloSistema(err, ruta);
  }
  previo = static_cast<long>(st.st_size);
  return f;
}

std::FILE* AbrirEscritura(const std::string& ruta, bool leer, long& previo) {
  return AbrirEscritura(Resolver(ruta), ruta, leer, previo);
}

// Writes out what is buffered and cuts the file to `largo` bytes when it was longer.
bool Recortar(std::FILE* f, long largo, long& previo) {
  if (std::fflush(f) != 0) return false;
  if (largo >= previo) return true;
  previo = largo;
  return ftruncate(fileno(f), largo) == 0;
}

}  // namespace

std::string RutaSistema(const std::string& ruta) { return Resolver(ruta).Completa(); }

std::string RutaTecleada(const std::string& ruta) {
  std::string dir, nombre;
  Partir(ruta, dir, nombre);
  return dir + Utf8(nombre);
}

std::string EnLinea(const std::string& fichero, int linea) {
  return fichero + ", línea "_cp + std::to_string(linea);
}

bool Existe(const std::string& ruta) {
  struct stat st;
  return stat(RutaSistema(ruta).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void Borrar(const std::string& ruta) {
  const Resuelta r = Resolver(ruta);
  const bool al_dia = ListadoAlDia(r.dir);
  if (std::remove(r.Completa().c_str()) != 0) FalloSistema(errno, ruta);
  ListadoCambiado(r.dir, al_dia, r.entrada, "");
}

void Renombrar(const std::string& desde, const std::string& hacia) {
  const Resuelta a = Resolver(desde), b = Resolver(hacia);
  const bool al_dia_a = ListadoAlDia(a.dir), al_dia_b = ListadoAlDia(b.dir);
  if (std::rename(a.Completa().c_str(), b.Completa().c_str()) != 0) FalloSistema(errno, desde);
  if (a.dir == b.dir) {
    ListadoCambiado(a.dir, al_dia_a, a.entrada, b.entrada);
  } else {
    ListadoCambiado(a.dir, al_dia_a, a.entrada, "");
    ListadoCambiado(b.dir, al_dia_b, "", b.entrada);
  }
}

void BorrarFicheros(const std::string& dir, std::string ext) {
  if (ext.size() > 3) ext.resize(3);
  std::string d = Utf8(Barras(dir));
  DIR* h = opendir(d.empty() ? "." : d.c_str());
  if (!h) ErrorEjecucion(CodigoDeErrno(errno, d + "x"), dir);
  std::vector<std::string> borrar;
  while (dirent* e = readdir(h)) {
    std::string nombre = e->d_name;
    if (nombre.empty() || nombre[0] == '.') continue;
    auto punto = nombre.rfind('.');
    if (punto == std::string::npos) continue;
    if (!IgualesSinCaso(Cp437(nombre.substr(punto + 1)), ext)) continue;
    struct stat st;
    std::string completo = d + nombre;
    if (lstat(completo.c_str(), &st) == 0 && S_ISREG(st.st_mode)) borrar.push_back(completo);
  }
  closedir(h);
  OlvidarListados();
  for (const auto& f : borrar)
    if (std::remove(f.c_str()) != 0) ErrorEjecucion(CodigoDeErrno(errno, f), Cp437(f));
}

std::FILE* CrearExclusivo(const std::string& ruta, const char* modo, const std::string& visible) {
  const std::string& nombre = visible.empty() ? ruta : visible;
  const Resuelta r = Resolver(ruta);
  const std::string s = r.Completa();
  const bool al_dia = ListadoAlDia(r.dir);
  struct stat st;
  if (r.existe && lstat(s.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) ErrorEjecucion(kAccesoDenegado, ruta);
    if (unlink(s.c_str()) != 0) ErrorEjecucion(CodigoDeErrno(errno, s), nombre);
  }
  const int fd = open(s.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  const int err = errno;
  ListadoCambiado(r.dir, al_dia, r.existe ? r.entrada : "", fd >= 0 ? r.entrada : "");
  if (fd < 0 && (err == EEXIST || err == ELOOP)) ErrorEjecucion(kAccesoDenegado, ruta);
  if (fd < 0) ErrorEjecucion(CodigoDeErrno(err, s), nombre);
  std::FILE* f = fdopen(fd, modo);
  if (!f) {
    close(fd);
    ErrorEjecucion(kSinMemoria, nombre);
  }
  return f;
}

namespace {

// A work file: created by CrearExclusivo the first time this run writes it;
// written over in place (never through a link) when the run writes it again.
std::FILE* AbrirTrabajo(const std::string& ruta, bool leer, long& previo) {
  static std::set<std::string> creados;
  const Resuelta r = Resolver(ruta);
  if (!creados.insert(r.Completa()).second)
    return AbrirEscritura(r, ruta, leer, previo, O_NOFOLLOW);
  previo = 0;
  return CrearExclusivo(ruta, leer ? "w+b" : "wb");
}

// The text is gathered in pendiente_ and handed over in large pieces: the
// stream's own buffer would only split them.
void SinBuffer(std::FILE* f) { std::setvbuf(f, nullptr, _IONBF, 0); }

}  // namespace

void Salida::TextoLento(std::string_view s, int ancho) {
  static const std::string kBlancos(64, ' ');
  for (long falta = static_cast<long>(ancho) - static_cast<long>(s.size()); falta > 0; falta -= 64)
    Poner(std::string_view(kBlancos).substr(0, static_cast<std::size_t>(std::min(falta, 64L))));
  Poner(s);
}

SalidaTexto::~SalidaTexto() {
  if (!f_) return;  // also when held: no file was made
  Escribir();
  Recortar(f_, Largo(), previo_);
  std::fclose(f_);
}

bool SalidaTexto::Escribir() {
  if (diferido_) {
    diferido_ = false;
    f_ = temporal_->Abrir("wb");
    SinBuffer(f_);
  }
  const auto n = static_cast<std::size_t>(libre_ - pendiente_.get());
  const bool bien = n == 0 || std::fwrite(pendiente_.get(), 1, n, f_) == n;
  escrito_ += static_cast<long>(n);
  libre_ = pendiente_.get();
  return bien;
}

void SalidaTexto::Preparar(std::FILE* f) {
  if (f) SinBuffer(f);
  f_ = f;
  escrito_ = 0;
  libre_ = pendiente_.get();
  fin_ = libre_ + capacidad_;
}

void SalidaTexto::Sitio(std::size_t n) {
  auto usado = static_cast<std::size_t>(libre_ - pendiente_.get());
  if (usado + n > kPendienteMax) {
    if (!Escribir()) ErrorEjecucion(kErrorEscritura, nombre_);
    usado = 0;
  }
  if (usado + n <= capacidad_) return;
  const std::size_t nueva = std::max({2 * capacidad_, usado + n, kPendienteMax});
  std::unique_ptr<char[]> mayor(new char[nueva]);
  if (usado > 0) std::memcpy(mayor.get(), pendiente_.get(), usado);
  pendiente_ = std::move(mayor);
  capacidad_ = nueva;
  libre_ = pendiente_.get() + usado;
  fin_ = pendiente_.get() + capacidad_;
}

void SalidaTexto::Crear(const std::string& ruta) { Crear(ruta, false); }

void SalidaTexto::CrearTrabajo(const std::string& ruta) { Crear(ruta, true); }

void SalidaTexto::Crear(const std::string& ruta, bool trabajo) {
  if (Abierto()) Cerrar();
  nombre_ = ruta;
  if (!trabajo) {
    temporal_ = std::make_unique<Temporal>(ruta);
    if (temporal_->Reemplaza()) {  // the temporary made when the text outgrows the buffer
      Preparar(nullptr);
      diferido_ = true;
      previo_ = 0;
      return;
    }
    temporal_.reset();  // written in place
  }
  Preparar(trabajo ? AbrirTrabajo(ruta, false, previo_) : AbrirEscritura(ruta, false, previo_));
}

void SalidaTexto::Crear(Temporal& t) {
  if (Abierto()) Cerrar();
  nombre_ = t.Destino();  // reports name the file the user knows
  Preparar(t.Abrir("wb"));
  previo_ = 0;
}

void SalidaTexto::Poner(std::string_view s) {
  if (!Abierto()) ErrorEjecucion(kFicheroNoAbierto, nombre_);
  if (s.size() > static_cast<std::size_t>(fin_ - libre_)) Sitio(s.size());
  if (!s.empty()) std::memcpy(libre_, s.data(), s.size());
  libre_ += s.size();
}

void SalidaTexto::Vaciar() {
  if (f_ && (!Escribir() || std::fflush(f_) != 0)) ErrorEjecucion(kErrorEscritura, nombre_);
}

void SalidaTexto::Cerrar() {
  if (diferido_ && TocarSiIgual(nombre_, pendiente_.get(), static_cast<std::size_t>(libre_ - pendiente_.get()))) {
    diferido_ = false;
    libre_ = fin_ = nullptr;
    temporal_.reset();
    return;
  }
  if (!Abierto()) return;
  const bool cortado = Escribir() && Recortar(f_, Largo(), previo_);
  int r = std::fclose(f_);
  f_ = nullptr;
  libre_ = fin_ = nullptr;
  if (!cortado || r != 0) ErrorEjecucion(kErrorEscritura, nombre_);
  if (temporal_) temporal_->Confirmar();
  temporal_.reset();
}

void EntradaTexto::Empezar() {
  pos_ = contado_ = 0;
  linea_ = 1;
  const void* z = std::memchr(datos_.data(), 26, datos_.size());
  final_ = z ? static_cast<std::size_t>(static_cast<const char*>(z) - datos_.data())
             : datos_.size();
}

bool EntradaTexto::Abrir(const std::string& ruta) {
  nombre_ = ruta;
  datos_.clear();
  const bool abierto = LeerTodo(ruta, false, datos_);
  Empezar();
  return abierto;
}

void EntradaTexto::Usar(const std::string& ruta, std::string datos) {
  nombre_ = ruta;
  datos_ = std::move(datos);
  Empezar();
}

void EntradaTexto::AbrirObligatorio(const std::string& ruta) {
  if (!Abrir(ruta)) FalloSistema(errno, ruta);
}

int EntradaTexto::NumeroLinea() const {
  // Counted on from the position of the last call when reading went forward.
  const std::size_t hasta = std::min(pos_, datos_.size());
  if (hasta < contado_) {
    contado_ = 0;
    linea_ = 1;
  }
  const char* p = datos_.data() + contado_;
  const char* const fin = datos_.data() + hasta;
  while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(fin - p))))) {
    ++linea_;
    ++p;
  }
  contado_ = hasta;
  return linea_;
}

void EntradaTexto::Error(int codigo) const {
  // At the end, after a final line end, the line named is the last one.
  int linea = NumeroLinea();
  if (linea > 1 && Fin() && pos_ > 0 && pos_ <= datos_.size() && datos_[pos_ - 1] == '\n')
    --linea;
  ErrorEjecucion(codigo, EnLinea(nombre_, linea));
}

std::string EntradaTexto::LeerLinea(std::size_t max) {
  std::string linea;
  while (!Fin()) {
    char c = datos_[pos_++];
    if (c == '\n') break;
    if (c == '\r') {
      if (!Fin() && datos_[pos_] == '\n') ++pos_;
      break;
    }
    if (linea.size() < max) linea += c;
  }
  return linea;
}

void EntradaTexto::SaltarLinea() { LeerLinea(0); }

namespace {
bool Blanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

void EntradaTexto::SaltarBlancos() {
  const char* const d = datos_.data();
  std::size_t i = pos_;
  // Columns aligned with runs of blanks: eight of them at a step.
  constexpr std::uint64_t kOcho = 0x2020202020202020u;
  for (std::uint64_t w; i + 8 <= final_ && (std::memcpy(&w, d + i, 8), w == kOcho);) i += 8;
  while (i < final_ && Blanco(d[i])) ++i;
  pos_ = i;
}

bool EntradaTexto::RestoEnBlanco() const {
  for (std::size_t i = pos_; i < final_; ++i)
    if (!Blanco(datos_[i])) return false;
  return true;
}

std::string_view EntradaTexto::LeerHastaBlanco() {
  const char* const d = datos_.data();
  const std::size_t desde = pos_;
  std::size_t i = pos_;
  while (i < final_ && d[i] != ' ' && d[i] != '\r' && d[i] != '\n') ++i;
  pos_ = i;
  return {d + desde, i - desde};
}

std::size_t EntradaTexto::LeerNumero(bool entero) {
  SaltarBlancos();
  if (Fin()) Error(kLecturaTrasFin);
  const char* const d = datos_.data();
  const std::size_t inicio = pos_;
  std::size_t i = pos_;
  auto digitos = [&] {
    const std::size_t desde = i;
    while (i < final_ && d[i] >= '0' && d[i] <= '9') ++i;
    return i > desde;
  };
  if (d[i] == '+' || d[i] == '-') ++i;
  bool valido = digitos();
  if (!entero && valido && i < final_ && d[i] == '.') {
    ++i;
    valido = digitos();
  }
  if (!entero && valido && i < final_ && (d[i] == 'e' || d[i] == 'E')) {
    ++i;
    if (i < final_ && (d[i] == '+' || d[i] == '-')) ++i;
    valido = digitos();
  }
  if (valido && i < final_) valido = Blanco(d[i]);
  pos_ = i;
  if (!valido) Error(kNumeroNoValido);
  return inicio;
}

namespace {

// The value of a number without an exponent of at most 19 significant digits
// and 27 decimals, in one exact division (or none) and so rounded as strtold
// rounds it: an integer of up to 19 digits and 10^27 are exact in a 64-bit
// significand. False for any other number.
bool RealCorto(const char* p, const char* fin, long double& x) {
  const bool negativo = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  static const long double kPotencias[] = {
      1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
      1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
      1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
  auto cifra = [](char c) { return static_cast<unsigned>(c - '0') < 10; };
  while (p < fin && *p == '0') ++p;
  std::uint64_t m = 0;
  const char* const enteras = p;
  for (; p < fin && cifra(*p); ++p) m = 10 * m + static_cast<std::uint64_t>(*p - '0');
  int cifras = static_cast<int>(p - enteras), decimales = 0;  // significant; after the point
  if (cifras > 19) return false;
  if (p < fin && *p == '.') {
    for (++p; p < fin && cifra(*p); ++p) {
      ++decimales;
      if (m == 0 && *p == '0') continue;
      if (++cifras > 19) return false;
      m = 10 * m + static_cast<std::uint64_t>(*p - '0');
    }
  }
  if (p != fin || decimales > 27) return false;  // an exponent, or too many decimals
  x = static_cast<long double>(m);
  if (decimales > 0) x /= kPotencias[decimales];
  if (negativo) x = -x;
  return true;
}

}  // namespace

long double EntradaTexto::LeerReal() {
  const std::size_t inicio = LeerNumero(false);
  long double x;
  if (RealCorto(datos_.data() + inicio, datos_.data() + pos_, x)) return x;
  // The number ends at a blank, a line end, Ctrl-Z or the end of the text.
  x = std::strtold(datos_.c_str() + inicio, nullptr);
  // Every real of a text file is stored as a Real6: one too large for it is
  // refused here, where its file and line are known.
  if (!(std::fabs(x) < 0x1p126L)) {
    try {
      CodificarReal6(x);
    } catch (const Fallo&) {
      Error(kDesbordamiento);
    }
  }
  return x;
}

long long EntradaTexto::LeerEntero() {
  const std::size_t inicio = LeerNumero(true);
  errno = 0;
  long long v = std::strtoll(datos_.c_str() + inicio, nullptr, 10);
  if (errno == ERANGE) Error(kNumeroNoValido);
  return v;
}

FicheroRegistros::~FicheroRegistros() {
  if (!f_) return;
  if (creado_) Recortar(f_, fin_, previo_);
  std::fclose(f_);
}

void FicheroRegistros::Abrio(const std::string& ruta, std::FILE* f, bool lectura) {
  nombre_ = ruta;
  f_ = f;
  creado_ = false;
  pos_ = 0;
  ventana_ = lectura ? 0 : -1;
  desde_ = lleno_ = 0;
}

bool FicheroRegistros::AbrirSiExiste(const std::string& ruta) {
  if (Abierto()) Cerrar();
  Abrio(ruta, AbrirLectura(ruta, false), true);
  return f_ != nullptr;
}

void FicheroRegistros::Abrir(const std::string& ruta) {
  if (Abierto()) Cerrar();
  Abrio(ruta, AbrirLectura(ruta, true), true);
}

void FicheroRegistros::EnMemoria(const std::string& nombre, std::vector<std::uint8_t> bytes) {
  if (Abierto()) Cerrar();
  nombre_ = nombre;
  creado_ = false;
  pos_ = desde_ = 0;
  ventana_ = kEnMemoria;
  datos_ = std::move(bytes);
  lleno_ = static_cast<long>(datos_.size());
}

bool FicheroRegistros::PorVentana() {
  if (ventana_ == 0) {
    struct stat st;
    ventana_ = fstat(fileno(f_), &st) == 0 && S_ISREG(st.st_mode) ? 1 : -1;
    // As large as the file, within bounds.
    constexpr long kVentana = 1 << 16;
    const long tam = static_cast<long>(tam_);
    if (ventana_ > 0)
      datos_.resize(static_cast<std::size_t>(
          std::max(tam, std::min<long>(kVentana / tam * tam, static_cast<long>(st.st_size)))));
  }
  return ventana_ > 0;
}

void FicheroRegistros::Llenar() {
  ssize_t n;
  do {
    n = pread(fileno(f_), datos_.data(), datos_.size(), pos_);
  } while (n < 0 && errno == EINTR);
  if (n < 0) ErrorEjecucion(kLecturaTrasFin, nombre_);
  desde_ = pos_;
  lleno_ = static_cast<long>(n);
}

void FicheroRegistros::Crear(const std::string& ruta) { Crear(ruta, false); }

void FicheroRegistros::CrearTrabajo(const std::string& ruta) { Crear(ruta, true); }

void FicheroRegistros::Crear(const std::string& ruta, bool trabajo) {
  if (Abierto()) Cerrar();
  nombre_ = ruta;
  if (!trabajo) {
    temporal_ = std::make_unique<Temporal>(ruta);
    if (temporal_->Reemplaza()) f_ = temporal_->Abrir("w+b");
    else temporal_.reset();  // written in place
    previo_ = 0;
  }
  if (!f_) f_ = trabajo ? AbrirTrabajo(ruta, true, previo_) : AbrirEscritura(ruta, true, previo_);
  creado_ = true;
  pos_ = fin_ = 0;
  ventana_ = -1;
  ConBuffer();
}

// A buffer of its own for a file written: the stream would take the size of
// one from the system (a stat) at its first write.
void FicheroRegistros::ConBuffer() {
  constexpr std::size_t kBuffer = 4096;
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kBuffer);
  std::setvbuf(f_, buffer_.get(), _IOFBF, kBuffer);
}

void FicheroRegistros::Crear(Temporal& t) {
  if (Abierto()) Cerrar();
  nombre_ = t.Destino();  // reports name the file the user knows
  f_ = t.Abrir("w+b");
  creado_ = false;
  pos_ = previo_ = 0;
  ventana_ = -1;
  ConBuffer();
}

// Records are read and written without the stream's lock: one thread uses it.
void FicheroRegistros::LeerFuera(void* registro) {
  if (!Abierto()) ErrorEjecucion(kFicheroNoAbierto, nombre_);
  const long tam = static_cast<long>(tam_);
  if (PorVentana()) {
    if (ventana_ == kEnMemoria) ErrorEjecucion(kLecturaTrasFin, nombre_);
    if (pos_ < desde_ || pos_ + tam > desde_ + lleno_) Llenar();
    if (pos_ + tam > desde_ + lleno_) ErrorEjecucion(kLecturaTrasFin, nombre_);
    std::memcpy(registro, datos_.data() + (pos_ - desde_), tam_);
    pos_ += tam;
    return;
  }
  if ((creado_ && pos_ + static_cast<long>(tam_) > fin_) ||
      fread_unlocked(registro, 1, tam_, f_) != tam_)
    ErrorEjecucion(kLecturaTrasFin, nombre_);
  pos_ += static_cast<long>(tam_);
}

void FicheroRegistros::Escribir(const void* registro) { Escribir(registro, 1); }

void FicheroRegistros::Escribir(const void* registros, std::size_t cuenta) {
  if (!Abierto()) ErrorEjecucion(kFicheroNoAbierto, nombre_);
  // A record written beyond the end leaves zeros in between, not old bytes.
  if (creado_ && pos_ > fin_ && !Recortar(f_, fin_, previo_))
    ErrorEjecucion(kErrorEscritura, nombre_);
  const std::size_t bytes = tam_ * cuenta;
  if (ventana_ == kEnMemoria) {
    const auto desde = static_cast<std::size_t>(pos_);
    if (datos_.size() < desde + bytes) datos_.resize(desde + bytes);  // zeros in between
    std::memcpy(datos_.data() + desde, registros, bytes);
    pos_ += static_cast<long>(bytes);
    lleno_ = static_cast<long>(datos_.size());
    return;
  }
  if (fwrite_unlocked(registros, 1, bytes, f_) != bytes) ErrorEjecucion(kErrorEscritura, nombre_);
  pos_ += static_cast<long>(bytes);
  if (pos_ > fin_) fin_ = pos_;
}

void FicheroRegistros::Posicionar(long registro) {
  if (!Abierto()) ErrorEjecucion(kFicheroNoAbierto, nombre_);
  if (registro < 0) ErrorEjecucion(kLecturaTrasFin, nombre_);
  if (PorVentana()) {
    pos_ = registro * static_cast<long>(tam_);
    return;
  }
  if (std::fseek(f_, registro * static_cast<long>(tam_), SEEK_SET) != 0)
    ErrorEjecucion(CodigoDeFallo(errno, kLecturaTrasFin), nombre_);
  pos_ = registro * static_cast<long>(tam_);
}

long FicheroRegistros::Tamano() {
  if (!Abierto()) ErrorEjecucion(kFicheroNoAbierto, nombre_);
  if (creado_) {  // its length is what was written; what is buffered meets the disk now
    if (std::fflush(f_) != 0) ErrorEjecucion(CodigoDeFallo(errno, kLecturaTrasFin), nombre_);
    return fin_ / static_cast<long>(tam_);
  }
  if (ventana_ == kEnMemoria) return lleno_ / static_cast<long>(tam_);
  if (PorVentana()) {
    struct stat st;
    if (fstat(fileno(f_), &st) != 0) ErrorEjecucion(CodigoDeFallo(errno, kLecturaTrasFin), nombre_);
    return static_cast<long>(st.st_size) / static_cast<long>(tam_);
  }
  long actual = std::ftell(f_);
  if (std::fseek(f_, 0, SEEK_END) != 0)
    ErrorEjecucion(CodigoDeFallo(errno, kLecturaTrasFin), nombre_);
  long fin = std::ftell(f_);
  std::fseek(f_, actual, SEEK_SET);
  return fin / static_cast<long>(tam_);
}

bool FicheroRegistros::Fin() {
  if (!Abierto()) ErrorEjecucion(kFicheroNoAbierto, nombre_);
  if (PorVentana()) return pos_ / static_cast<long>(tam_) >= Tamano();
  return std::ftell(f_) / static_cast<long>(tam_) >= Tamano();
}

void FicheroRegistros::EscribirR6(long double x) {
  Real6 r = CodificarReal6(x);
  Escribir(r.data());
}

void FicheroRegistros::EscribirR6(std::span<const long double> x) {
  if (tam_ != sizeof(Real6)) {
    for (long double v : x) EscribirR6(v);
    return;
  }
  constexpr std::size_t kTrozo = 64;
  std::uint8_t b[kTrozo * sizeof(Real6)];
  while (!x.empty()) {
    const std::size_t n = std::min(kTrozo, x.size());
    for (std::size_t i = 0; i < n; ++i) {
      const Real6 r = CodificarReal6(x[i]);
      std::memcpy(b + i * sizeof(Real6), r.data(), sizeof(Real6));
    }
    Escribir(b, n);
    x = x.subspan(n);
  }
}

void FicheroRegistros::Cerrar() {
  if (ventana_ == kEnMemoria) {
    ventana_ = -1;
    datos_.clear();
    return;
  }
  if (!f_) return;
  const bool cortado = !creado_ || Recortar(f_, fin_, previo_);
  int r = std::fclose(f_);
  f_ = nullptr;
  if (!cortado || r != 0) ErrorEjecucion(kErrorEscritura, nombre_);
  if (temporal_) temporal_->Confirmar();
  temporal_.reset();
}

bool TocarSiIgual(const std::string& ruta, const void* bytes, std::size_t n) {
  const std::string s = RutaSistema(ruta);
  struct stat st;
  if (lstat(s.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) != n)
    return false;
  const int fd = open(s.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string leido(n, '\0');
  const bool igual = pread(fd, leido.data(), n, 0) == static_cast<ssize_t>(n) &&
                     std::memcmp(leido.data(), bytes, n) == 0 && futimens(fd, nullptr) == 0;
  close(fd);
  return igual;
}

std::string LeerFicheroEntero(const std::string& ruta) {
  std::string datos;
  LeerTodo(ruta, true, datos);
  return datos;
}

std::size_t LeerPorRegistros(const std::string& ruta, std::size_t tam,
                             const std::function<void(const std::uint8_t*, std::size_t,
                                                      std::size_t)>& pieza) {
  std::FILE* f = AbrirLectura(ruta, true);
  struct stat st;
  if (fstat(fileno(f), &st) != 0 || st.st_size % static_cast<off_t>(tam) != 0) {
    std::fclose(f);
    ErrorEjecucion(kLecturaTrasFin, ruta);
  }
  const auto todos = static_cast<std::size_t>(st.st_size) / tam;
  std::vector<std::uint8_t> buf(tam * (65536 / tam + 1));
  std::size_t total = 0, tengo = 0, n;
  while ((n = std::fread(buf.data() + tengo, 1, buf.size() - tengo, f)) > 0) {
    tengo += n;
    const std::size_t enteros = tengo / tam;
    if (tengo < buf.size()) continue;
    pieza(buf.data(), enteros, todos);
    total += enteros;
    tengo = 0;
  }
  const bool error = std::ferror(f);
  std::fclose(f);
  if (error || tengo % tam != 0) ErrorEjecucion(kLecturaTrasFin, ruta);
  if (tengo > 0) pieza(buf.data(), tengo / tam, todos);
  return total + tengo / tam;
}

}  // namespace talvero
