// talvero: the suite's modern command line. Arguments only, UTF-8 console,
// exit code 0 on success, 1 for refused input, 2 for a wrong command line.
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "exporta/salida.h"
#include "plataforma/errores.h"
#include "plataforma/rechazo.h"
#include "plataforma/texto.h"
#include "subcomando.h"

namespace talvero {
namespace {

// Every subcommand, in the order `talvero --help` lists them.
constexpr void (*kSubcomandos[])(CLI::App&) = {
    AltaEscanos,      AltaExportar,     AltaImportar, AltaIndices,      AltaInforme,
    AltaNacionalizacion, AltaPreparar, AltaRegionalismo, AltaValores,
    AltaVolatilidad,
};

// Spanish headings for CLI11's help.
void Etiquetas(CLI::App& app) {
  auto f = app.get_formatter();
  f->label("Usage", "Uso");
  f->label("OPTIONS", "OPCIONES");
  f->label("SUBCOMMAND", "SUBCOMANDO");
  f->label("SUBCOMMANDS", "SUBCOMANDOS");
  f->label("Positionals", "Argumentos");
  f->label("REQUIRED", "OBLIGATORIO");
  f->label("Excludes", "Excluye");
  f->label("Needs", "Necesita");
  f->label("TEXT", "TEXTO");
  f->label("INT", "ENTERO");
  f->label("UINT", "ENTERO");
  f->label("FLOAT", "NÚMERO");
  f->label("FILE", "FICHERO");
  f->column_width(34);
}

// The options of `sub` that CLI11's message names, by their own names, in
// the order named; `dadas`: only those given on the command line.
std::vector<const CLI::Option*> Nombradas(const CLI::App* sub, const std::string& mensaje,
                                          bool dadas) {
  auto letra = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; };
  std::vector<std::pair<std::size_t, const CLI::Option*>> halladas;
  for (const CLI::Option* op : sub->get_options()) {
    if (dadas && op->count() == 0) continue;
    const std::string n = op->get_name();
    for (std::size_t p = mensaje.find(n); p != std::string::npos; p = mensaje.find(n, p + 1))
      if ((p == 0 || !letra(mensaje[p - 1])) &&
          (p + n.size() == mensaje.size() || !letra(mensaje[p + n.size()]))) {
        halladas.emplace_back(p, op);
        break;
      }
  }
  std::sort(halladas.begin(), halladas.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const CLI::Option*> v;
  for (const auto& h : halladas) v.push_back(h.second);
  return v;
}

std::string Citados(const std::vector<std::string>& v) {
  std::string t;
  for (const auto& x : v) t += (t.empty() ? "«" : " «") + x + "»";
  return t;
}

// A wrong command line, in Spanish, by the type of CLI11's error: the names
// are the command's own and every value is shown as the user wrote it.
// Only a validator's message is shown whole: the checks are ours
// (validadores.h) and word it in Spanish.
std::string LineaMal(const CLI::App* app, const CLI::Error& e) {
  const std::string mensaje = e.what();
  auto es = [&e](auto* tipo) { return dynamic_cast<decltype(tipo)>(&e) != nullptr; };
  const auto subs = app->get_subcommands();
  const CLI::App* sub = subs.empty() ? app : subs.front();
  std::string texto = "orden no válida", detalle;
  if (es(static_cast<const CLI::RequiredError*>(nullptr))) {
    texto = "falta un argumento obligatorio";
    std::vector<std::string> faltan;
    for (const CLI::Option* op : sub->get_options())
      if (op->get_required() && op->count() == 0) faltan.push_back(op->get_name());
    if (sub == app && !app->remaining().empty()) {
      const std::string palabra = app->remaining().front();
      texto = palabra.rfind('-', 0) == 0 ? "opción desconocida" : "subcomando desconocido";
      detalle = Citados({palabra});
    } else if (sub == app) {
      detalle = "falta el subcomando";
    } else if (!faltan.empty()) {
      detalle = "falta " + faltan.front();
      for (std::size_t i = 1; i < faltan.size(); ++i) detalle += ", " + faltan[i];
    } else if (const auto ops = Nombradas(sub, mensaje, false); !ops.empty()) {
      // A callback's own: one of the options it names.
      detalle = "falta " + ops.front()->get_name();
      for (std::size_t i = 1; i < ops.size(); ++i) detalle += " o " + ops[i]->get_name();
    }
  } else if (es(static_cast<const CLI::ExtrasError*>(nullptr))) {
    texto = "argumentos no esperados";
    const auto sobran = sub->remaining();
    detalle = (sobran.size() == 1 ? "sobra " : "sobran ") + Citados(sobran);
  } else if (es(static_cast<const CLI::ValidationError*>(nullptr))) {
    texto = "valor no válido";
    detalle = mensaje;
  } else if (const bool conversion = es(static_cast<const CLI::ConversionError*>(nullptr));
             conversion || es(static_cast<const CLI::ArgumentMismatch*>(nullptr))) {
    texto = conversion ? "valor no válido" : "número de valores no válido";
    const auto ops = Nombradas(sub, mensaje, conversion);
    if (!ops.empty()) {
      const CLI::Option* op = ops.front();
      const auto valores = op->results();
      detalle = conversion
                    ? op->get_name() + ": " + Citados(valores) + " no es un valor válido"
                : static_cast<int>(valores.size()) < op->get_items_expected_min()
                    ? "falta el valor de " + op->get_name()
                    : "demasiados valores para " + op->get_name() + ": " + Citados(valores);
    }
  } else if (const bool excluye = es(static_cast<const CLI::ExcludesError*>(nullptr));
             excluye || es(static_cast<const CLI::RequiresError*>(nullptr))) {
    const auto ops = Nombradas(sub, mensaje, excluye);
    texto = excluye ? "opciones incompatibles" : "falta una opción necesaria";
    if (ops.size() >= 2)
      detalle = ops[0]->get_name() + (excluye ? " no va con " : " necesita ") + ops[1]->get_name();
  }
  return "talvero: " + texto + (detalle.empty() ? "" : " (" + detalle + ")") + "\nUse «" +
         (sub == app ? app->get_name() : app->get_name() + " " + sub->get_name()) +
         " --help» para ver la ayuda.\n";
}

// The reader of the standard output went away: the run ends as a filter
// ends then, killed by SIGPIPE (the shell sees 141), once the temporaries
// are gone. A shell pipeline (also with pipefail) treats talvero as it
// treats cat or grep, and the output is never taken for complete.
int TerminarComoFiltro() {
  std::signal(SIGPIPE, SIG_DFL);
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, SIGPIPE);
  sigprocmask(SIG_UNBLOCK, &s, nullptr);
  std::raise(SIGPIPE);
  return 128 + SIGPIPE;
}

// True when the standard output is a pipe or socket whose reader is gone.
bool TuberiaCerrada() {
  struct stat st;
  if (fstat(STDOUT_FILENO, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) return false;
  pollfd p{STDOUT_FILENO, POLLOUT, 0};
  return poll(&p, 1, 0) == 1 && (p.revents & POLLERR) != 0;
}

// The standard output checked after the last write, flushed and closed:
// `codigo`, or 1 with a message when it was not written whole.
int CerrarSalidaEstandar(int codigo) {
  errno = 0;  // what the first write that fails leaves here is the reason
  std::cout.flush();
  bool bien = std::fflush(stdout) == 0 && !std::ferror(stdout) && std::cout.good();
  int err = errno;
  if (!bien && (err == EPIPE || TuberiaCerrada())) return TerminarComoFiltro();
  // Closed by the caller and never written: nothing was lost.
  if (std::fclose(stdout) != 0 && bien && errno != EBADF) {
    bien = false;
    err = errno;
  }
  if (bien) return codigo;
  if (err == EPIPE) return TerminarComoFiltro();
  std::fprintf(stderr, "talvero: la salida estándar: no se pudo escribir%s\n",
               err != 0 ? (": " + TextoErrno(err)).c_str() : " entera");
  return 1;
}

// What the user reads of a failure: a file of the suite's named as the
// table route names its files; the standard library's own, in Spanish.
std::string MensajeDe(const std::exception& e) {
  if (const auto* f = dynamic_cast<const Fallo*>(&e)) return Rechazo(Utf8(f->Fichero()), 0, 0, Utf8(f->Mensaje())).what();
  if (dynamic_cast<const std::bad_alloc*>(&e)) return "no queda memoria";
  const auto* s = dynamic_cast<const std::system_error*>(&e);
  if (s && s->code() == std::errc::resource_unavailable_try_again)  // a thread that could not start
    return "el sistema no deja crear otro hilo de ejecución";
  return e.what();
}

}  // namespace

std::string ProgramaHermano(const std::string& nombre) {
  std::string exe(4096, '\0');
  ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size());
  if (n <= 0) return nombre;
  exe.resize(static_cast<std::size_t>(n));
  return exe.substr(0, exe.rfind('/') + 1) + nombre;
}

}  // namespace talvero

int main(int argc, char** argv) {
  using namespace talvero;
  CLI::App app{"Talvero: de una tabla de resultados a los programas de la suite."};
  app.name("talvero");
  Etiquetas(app);
  app.option_defaults()->group("Opciones");
  app.set_help_flag("-h,--help", "Muestra esta ayuda y termina");
  app.failure_message(LineaMal);
  app.require_subcommand(1);
  // A write to a closed pipe fails (EPIPE) instead of killing the process:
  // the temporaries go first, then it ends as a filter (TerminarComoFiltro).
  // The programs preparar runs inherit it and report such a write as error 101.
  std::signal(SIGPIPE, SIG_IGN);
  // Written out in one piece at the end when it is not a terminal, so that
  // the write that fails, if one does, is the last and gives its reason.
  if (!isatty(STDOUT_FILENO)) std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
  for (auto alta : kSubcomandos) alta(app);
  for (CLI::App* sub : app.get_subcommands({})) {
    sub->group("Subcomandos");
    sub->get_help_ptr()->group("Opciones");
    sub->failure_message(LineaMal);
    // CLI11's name of a text option with a list of values, in Spanish.
    for (CLI::Option* op : sub->get_options())
      if (op->get_type_name().rfind("TEXT:", 0) == 0) op->type_name("TEXTO");
  }
  int codigo = 0;
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    codigo = app.exit(e) == 0 ? 0 : 2;
  } catch (const SalidaCerrada&) {
    return TerminarComoFiltro();
  } catch (const std::exception& e) {
    std::cout.flush();
    std::fprintf(stderr, "talvero: %s\n", MensajeDe(e).c_str());
    return 1;
  }
  return CerrarSalidaEstandar(codigo);
}
