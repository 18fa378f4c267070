#include "plataforma/consola.h"

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <iterator>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "plataforma/texto.h"

namespace talvero {
namespace {

// Output to a closed pipe (for example `| head`) must not end the program by
// a signal: the write simply fails.
const bool kSinSigpipe = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;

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
constexpr int kSenalesFinales[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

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
    for (std::size_t i = 0; i < std::size(kSenalesFinales); ++i) {
      sigaction(kSenalesFinales[i], nullptr, &antes_[i]);
      if (antes_[i].sa_handler == SIG_IGN) continue;  // an ignored signal stays ignored
      struct sigaction sa {};
      sa.sa_handler = RestaurarYTerminar;
      sigemptyset(&sa.sa_mask);
      sigaction(kSenalesFinales[i], &sa, nullptr);
    }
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
    for (std::size_t i = 0; i < std::size(kSenalesFinales); ++i)
      sigaction(kSenalesFinales[i], &antes_[i], nullptr);
  }

 private:
  struct sigaction antes_[std::size(kSenalesFinales)];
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

// One UTF-8 line without its end; false at the end of input with nothing read.
bool LeerLineaUtf8(std::string& linea) {
  linea.clear();
  int c = LeerByte();
  if (c < 0) return false;
  while (c >= 0 && c != '\n') {
    linea += static_cast<char>(c);
    c = LeerByte();
  }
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
