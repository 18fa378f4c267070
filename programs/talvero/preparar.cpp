// talvero preparar: importar, then the preparation programs run on the new
// working directory with their answers piped, and the user's edits made.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "importa/importacion.h"
#include "importar.h"
#include "plataforma/rechazo.h"
#include "plataforma/senales.h"
#include "plataforma/texto.h"
#include "subcomando.h"
#include "validadores.h"

namespace talvero {
namespace {

// Runs one program of the suite in `dir` with `respuestas` on its standard
// input; its console goes to `registro`. Returns the outcome the program
// writes after "Espere ...", refusing a failed run.
std::string Correr(const std::string& programa, const std::string& dir,
                   const std::string& respuestas, const std::string& registro) {
  AtenderSenales();  // a signal that came during the step before: no more steps
  std::string ruta = ProgramaHermano(programa);
  std::string errores = dir + "/.talvero-errores";
  int tubo[2];
  if (pipe(tubo) != 0) throw Rechazo(programa, 0, 0, TextoErrno(errno));
  pid_t pid = fork();
  if (pid < 0) throw Rechazo(programa, 0, 0, TextoErrno(errno));
  if (pid == 0) {
    int out = open(registro.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    int err = open(errores.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out < 0 || err < 0 || chdir(dir.c_str()) != 0) _exit(127);
    dup2(tubo[0], 0);
    dup2(out, 1);
    dup2(err, 2);
    close(tubo[0]);
    close(tubo[1]);
    const sigset_t finales = ConjuntoSenalesFinales();
    sigprocmask(SIG_UNBLOCK, &finales, nullptr);
    execl(ruta.c_str(), programa.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(tubo[0]);
  std::signal(SIGPIPE, SIG_IGN);  // a program that ends before reading its answers
  ssize_t escrito = write(tubo[1], respuestas.data(), respuestas.size());
  (void)escrito;  // a program that ends early reads fewer answers
  close(tubo[1]);
  int estado = 0;
  while (waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
  }
  auto leer = [](const std::string& r) {
    std::ifstream f(r, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  std::string consola = leer(registro), error = leer(errores);
  unlink(errores.c_str());
  if (WIFSIGNALED(estado))
    throw Rechazo("", 0, 0, programa + ": terminó por la señal " + std::to_string(WTERMSIG(estado)));
  if (!WIFEXITED(estado) || WEXITSTATUS(estado) == 127)
    throw Rechazo(ruta, 0, 0, "no se puede ejecutar");
  // the outcome: the rest of the last line that begins with "Espere ..."
  std::string resultado;
  for (std::size_t i = consola.rfind("Espere ..."); i != std::string::npos;) {
    std::size_t fin = consola.find('\n', i);
    resultado = consola.substr(i + 10, fin == std::string::npos ? std::string::npos : fin - i - 10);
    while (!resultado.empty() && (resultado[0] == ' ')) resultado.erase(0, 1);
    while (!resultado.empty() && (resultado.back() == ' ' || resultado.back() == '\r')) resultado.pop_back();
    break;
  }
  if (WEXITSTATUS(estado) != 0) {
    while (!error.empty() && (error.back() == '\n' || error[0] == '\n'))
      error.erase(error.back() == '\n' ? error.size() - 1 : 0, 1);
    throw Rechazo("", 0, 0, programa + ": " + error + " (código " + std::to_string(WEXITSTATUS(estado)) + ")");
  }
  if (resultado.empty() || resultado.rfind("Error", 0) == 0)
    throw Rechazo("", 0, 0, programa + ": " + (resultado.empty() ? "sin resultado" : resultado));
  return resultado;
}

struct Preparar : Entrada {
  std::string clases, posiciones;
  double pane = 75;
  EnlacesPreparar enlaces;
};

// The preparation on the working path `t` of the current directory `actual`.
void Preparacion(const Preparar& x, const Importacion& im, const std::string& actual,
                 const std::string& t) {
  const std::string trabajo = Cp437(actual + "/" + t + "/");
  auto paso = [&](const char* programa, const std::string& respuestas) {
    std::string r = Correr(programa, actual, respuestas, actual + "/" + t + "/" + programa + ".log");
    std::printf("  %-9s %s\n", programa, r.c_str());
  };
  paso("prepcalc", t + "\n");
  paso("constbd", t + "\n" + im.opciones.nombre + "\n");
  paso("siglaspr", t + "\n");
  MarcarPane(im, trabajo, x.pane);
  paso("panebd", t + "\n");
  paso("estnivel", t + "\n");
  if (!x.clases.empty()) EscribirClases(im, trabajo, x.clases);
  if (!x.posiciones.empty()) EscribirPosiciones(im, trabajo, x.posiciones);
  if (x.enlaces.enlaces.empty()) return;
  for (const std::string& l : EscribirEnlaces(im, Cp437(actual + "/"), trabajo, Cp437(im.opciones.trabajo), x.enlaces))
    std::printf("  %s\n", l.c_str());
  if (!x.clases.empty())
    std::printf("  aviso: volnivel junta también a la lista de un partido las siglas de su clase de siglaso.txt "
                "(--clases)\n");
}

}  // namespace
void AltaPreparar(CLI::App& app) {
  static Preparar x;
  auto* sub = SubcomandoDeImportacion(
      app, "preparar",
      "importar y después prepcalc, constbd, siglaspr, panebd y estnivel: un directorio en el "
      "que dimnivel corre en seguida",
      x);
  sub->add_option("--pane", x.pane,
                  "PANE el partido con votos en menos del P % de las unidades del nivel más fino")
      ->capture_default_str()
      ->check(Entre(0, 100))
      ->type_name("P");
  sub->add_option("--clases", x.clases, "CSV etiqueta (o sigla),clase: clases de equivalencia")
      ->check(FicheroExistente())->type_name("FICHERO");
  sub->add_option("--posiciones", x.posiciones, "CSV etiqueta (o sigla),posicion: siglapo.txt")
      ->check(FicheroExistente())->type_name("FICHERO");
  auto* enlaces =
      sub->add_option("--enlaces", x.enlaces.enlaces,
                      "CSV eleccion,etiqueta,partido (o pair,election,party,common_label): con --anadir, "
                      "los partidos de esta elección y de la anterior; escribe VOLNIVEL.IVO y VOLAGREG.IVO en "
                      "el directorio de trabajo y simbolos.afi en DIR")
          ->check(FicheroExistente())
          ->type_name("FICHERO");
  enlaces->needs(sub->get_option("--anadir"));
  sub->add_option("--bloques", x.enlaces.bloques, "CSV partido,bloque: los dos bloques de los partidos enlazados")
      ->check(FicheroExistente())
      ->type_name("FICHERO")
      ->needs(enlaces);
  sub->add_option("--anterior", x.enlaces.anterior,
                  "Directorio de trabajo de DIR con la elección anterior (por omisión, el único otro)")
      ->type_name("TRABAJO")
      ->needs(enlaces);
  sub->add_option("--etiquetas", x.enlaces.etiquetas,
                  "Los nombres de la elección anterior y de esta en el fichero de enlaces (por omisión, "
                  "los de sus directorios de trabajo)")
      ->delimiter(',')
      ->expected(2)
      ->type_name("ANTERIOR,ESTA")
      ->needs(enlaces);
  sub->callback([] {
    Importacion im =
        ImportarEn(x.tabla, x.tabla_o, x.o, x.destino,
                   [](const Importacion& im, const std::string& actual, const std::string& t) {
                     Preparacion(x, im, actual, t);
                   });
    std::printf("  listo para dimnivel en %s con la ruta %s\n", x.destino.dir.c_str(),
                im.opciones.trabajo.c_str());
  });
}

}  // namespace talvero
