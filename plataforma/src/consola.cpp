#include "plataforma/consola.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "plataforma/senales.h"
#include "plataforma/texto.h"

namespace talvero {
namespace {

// Asked once: what the standard streams are does not change during a run.
bool EntradaTerminal() {
  static const bool si = isatty(STDIN_FILENO) == 1;
  return si;
}

// The terminal's settings from before a single key is awaited, put back on
// every way out of the wait: its end, an exception, and a signal that ends
// the program (settings restored, then the signal raised again).
termios guardado;
volatile std::sig_atomic_t crudo_activo = 0;

extern "C" void RestaurarYTerminar(int senal) {
  if (crudo_activo) tcsetattr(STDIN_FILENO, TCSANOW, &guardado);
  std::signal(senal, SIG_DFL);
  std::raise(senal);  // delivered, with its default action, when this returns
}

// Without echo and key by key while it lives (standard input a terminal).
class ModoTecla {
 public:
  explicit ModoTecla(bool una_tecla) {
    tcgetattr(STDIN_FILENO, &guardado);
    ManejarSenalesFinales(RestaurarYTerminar, antes_);
    termios crudo = guardado;
    crudo.c_lflag &= ~(ICANON | ECHO);
    if (una_tecla) {
      crudo.c_cc[VMIN] = 1;
      crudo.c_cc[VTIME] = 0;
    }
    crudo_activo = 1;
    tcsetattr(STDIN_FILENO, TCSANOW, &crudo);
  }
  ModoTecla(const ModoTecla&) = delete;
  ModoTecla& operator=(const ModoTecla&) = delete;
  ~ModoTecla() {
    tcsetattr(STDIN_FILENO, TCSANOW, &guardado);
    crudo_activo = 0;
    RestaurarSenalesFinales(antes_);
  }

 private:
  struct sigaction antes_[kNumSenalesFinales];
};
bool SalidaTerminal() {
  static const bool si = isatty(STDOUT_FILENO) == 1;
  return si;
}

// Before an answer is read, what was written reaches whoever answers it: a
// person or a program at the other end of a pipe. Answers read from a file
// wait for nobody, and the console text written to a file (not a terminal)
// then goes out in full buffers, not prompt by prompt.
void AntesDeLeer() {
  static const bool nadie_espera = [] {
    struct stat st;
    return fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode) && !SalidaTerminal();
  }();
  if (!nadie_espera) std::fflush(stdout);
}

bool linea_abierta = false;  // console text written since the last line end

class Consola : public Salida {
 public:
  void Poner(std::string_view s) override {
    if (s.empty()) return;
    std::string u = Utf8(s);
    std::fwrite(u.data(), 1, u.size(), stdout);
    linea_abierta = u.back() != '\n';
  }
  void FinLinea() override {
    std::fputc('\n', stdout);
    linea_abierta = false;
  }
};

// One byte of standard input; -1 at its end.
int LeerByte() {
  unsigned char c;
  for (;;) {
    ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n == 1) return c;
    if (n == 0) return -1;
    if (errno != EINTR) return -1;
  }
}

// A line of standard input a byte at a time, appended to `linea`, its end
// not included; false at the end of input with nothing read.
bool LineaPorBytes(std::string& linea) {
  int c = LeerByte();
  if (c < 0) return false;
  while (c >= 0 && c != '\n') {
    linea += static_cast<char>(c);
    c = LeerByte();
  }
  return true;
}

// read and pread until `n` bytes, the end or an error; the bytes read.
std::size_t LeerTodo(int fd, char* b, std::size_t n, off_t desde = -1) {
  std::size_t hecho = 0;
  while (hecho < n) {
    ssize_t k = desde < 0 ? read(fd, b + hecho, n - hecho) : pread(fd, b + hecho, n - hecho, desde + hecho);
    if (k > 0) hecho += static_cast<std::size_t>(k);
    else if (k == 0 || errno != EINTR) break;
  }
  return hecho;
}

// Standard input that is not a terminal, read in blocks. A line taken leaves
// the input exactly where a reader of one byte at a time would have left it,
// for the later questions and for whatever reads the same input after this
// program: a regular file's offset is set to the line's end; from a pipe only
// the bytes up to the line's end are taken, once tee(2) has shown them. Any
// other input is read a byte at a time.
class EntradaEnBloques {
 public:
  EntradaEnBloques() {
    struct stat st;
    if (fstat(STDIN_FILENO, &st) != 0) return;
    if (S_ISREG(st.st_mode)) {
      offset_ = lseek(STDIN_FILENO, 0, SEEK_CUR);
      if (offset_ >= 0) tipo_ = kFichero;
    } else if (S_ISFIFO(st.st_mode) && pipe2(copia_, O_CLOEXEC) == 0) {
      tipo_ = kTubo;
    }
  }

  // A line appended to `linea`, its end not included; false at the end of
  // input with nothing read.
  bool Linea(std::string& linea) {
    switch (tipo_) {
      case kFichero: return DeFichero(linea);
      case kTubo: return DeTubo(linea);
      default: return LineaPorBytes(linea);
    }
  }

 private:
  static constexpr std::size_t kBloque = 1 << 16;
  // What tee copies from a pipe each time: a line of answers or more, not
  // the whole pipe (each byte copied again for every line before it).
  static constexpr std::size_t kVistazo = 1024;

  // From the bytes of the file kept from `inicio_`, read again when the line
  // goes beyond them.
  bool DeFichero(std::string& linea) {
    bool algo = false;
    for (;;) {
      const off_t fin = inicio_ + static_cast<off_t>(bloque_.size());
      if (offset_ >= fin) {
        bloque_.resize(kBloque);
        bloque_.resize(LeerTodo(STDIN_FILENO, bloque_.data(), kBloque, offset_));
        inicio_ = offset_;
        if (bloque_.empty()) break;
      }
      const char* desde = bloque_.data() + (offset_ - inicio_);
      const std::size_t quedan = bloque_.size() - static_cast<std::size_t>(offset_ - inicio_);
      const void* nl = std::memchr(desde, '\n', quedan);
      const std::size_t largo = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - desde) : quedan;
      linea.append(desde, largo);
      offset_ += static_cast<off_t>(largo + (nl ? 1 : 0));
      algo = true;
      if (nl) break;
    }
    if (algo) lseek(STDIN_FILENO, offset_, SEEK_SET);
    return algo;
  }

  // What the pipe holds is copied by tee without taking it, then taken up to
  // the line's end. Should tee fail, the rest is read a byte at a time.
  bool DeTubo(std::string& linea) {
    bool algo = false;
    for (;;) {
      ssize_t n = tee(STDIN_FILENO, copia_[1], kVistazo, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n == 0) return algo;
      bloque_.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
      if (n < 0 || LeerTodo(copia_[0], bloque_.data(), bloque_.size()) != bloque_.size()) {
        tipo_ = kBytes;  // nothing of standard input taken yet
        return LineaPorBytes(linea) || algo;
      }
      const void* nl = std::memchr(bloque_.data(), '\n', bloque_.size());
      const std::size_t largo = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - bloque_.data())
                                   : bloque_.size();
      const std::size_t tomar = largo + (nl ? 1 : 0);
      const std::size_t tomados = LeerTodo(STDIN_FILENO, bloque_.data(), tomar);
      linea.append(bloque_.data(), std::min(largo, tomados));
      algo = algo || tomados > 0;
      if (nl || tomados < tomar) return algo;
    }
  }

  enum { kBytes, kFichero, kTubo } tipo_ = kBytes;
  std::string bloque_;
  off_t inicio_ = 0, offset_ = 0;  // the file offset of bloque_[0], of the next line
  int copia_[2] = {-1, -1};        // the pipe tee copies into
};

// One UTF-8 line without its end; false at the end of input with nothing read.
bool LeerLineaUtf8(std::string& linea) {
  linea.clear();
  bool leida;
  if (EntradaTerminal()) {
    leida = LineaPorBytes(linea);
  } else {
    static EntradaEnBloques entrada;
    leida = entrada.Linea(linea);
  }
  if (!leida) return false;
  if (!linea.empty() && linea.back() == '\r') linea.pop_back();
  return true;
}

}  // namespace

Salida& Pantalla() {
  static Consola consola;
  return consola;
}

void LimpiarPantalla() {
  if (SalidaTerminal()) std::fputs("\x1b[2J\x1b[H", stdout);
}

void IrA(int columna, int fila) {
  if (SalidaTerminal()) std::printf("\x1b[%d;%dH", fila, columna);
}

namespace {
std::string tecleada;  // the last line LeerLineaTeclado read
}  // namespace

std::string LeerLineaTeclado(std::size_t max) {
  AntesDeLeer();
  std::string& linea = tecleada;
  const bool leida = LeerLineaUtf8(linea);
  if (EntradaTerminal()) linea_abierta = false;  // the echoed Enter ended the line
  if (!leida) return "";
  std::string cp = Cp437(linea);
  if (cp.size() > max) cp.resize(max);
  return cp;
}

const std::string& LineaTecleada() { return tecleada; }

void LineaUtf8(std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  Pantalla().FinLinea();
}

char LeerTecla() {
  AntesDeLeer();
  if (!EntradaTerminal()) {
    std::string linea;
    if (!LeerLineaUtf8(linea)) return 'S';
    std::string cp = Cp437(linea);
    return cp.empty() ? '\r' : cp[0];
  }
  std::string u;
  int c;
  {
    ModoTecla modo(true);
    c = LeerByte();
    if (c >= 0) {
      u += static_cast<char>(c);
      int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
      for (int i = 0; i < extra; ++i) {
        int t = LeerByte();
        if (t < 0) break;
        u += static_cast<char>(t);
      }
    }
  }
  if (c < 0) return 'S';
  if (c == '\n') return '\r';
  std::string cp = Cp437(u);
  return cp.empty() ? '?' : cp[0];
}

void EsperarTecla() {
  AntesDeLeer();
  if (!EntradaTerminal()) {
    std::string linea;
    LeerLineaUtf8(linea);
    return;
  }
  ModoTecla modo(false);
  pollfd p{STDIN_FILENO, POLLIN, 0};
  while (poll(&p, 1, -1) < 0 && errno == EINTR) {
  }
}

void TerminarLineaPantalla() {
  if (linea_abierta && SalidaTerminal()) std::fputc('\n', stdout);
  linea_abierta = false;
  std::fflush(stdout);
}

bool LineaPantallaAbierta() { return linea_abierta; }

void VaciarTeclado() {
  if (EntradaTerminal()) tcflush(STDIN_FILENO, TCIFLUSH);
}

}  // namespace talvero
