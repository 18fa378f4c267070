// talvero: the suite's modern command line. Arguments only, UTF-8 console,
// exit code 0 on success, 1 for refused input, 2 for a wrong command line.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "plataforma/rechazo.h"
#include "subcomando.h"

namespace talvero {
namespace {

// Every subcommand, in the order `talvero --help` lists them.
constexpr void (*kSubcomandos[])(CLI::App&) = {
    AltaExportar,     AltaImportar, AltaIndices,      AltaInforme,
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

// CLI11's own words in the messages, in Spanish.
std::string Traducir(std::string t) {
  static const std::pair<const char*, const char*> kFrases[] = {
      {"A subcommand is required", "falta el subcomando"},
      {"The following arguments were not expected: ", "sobran: "},
      {"The following argument was not expected: ", "sobra: "},
      {"File does not exist: ", "no existe el fichero "},
      {"File is actually a directory: ", "es un directorio: "},
      {"Directory does not exist: ", "no existe el directorio "},
      {"Could not convert: ", "no se puede convertir: "},
      {"Value ", "el valor "},
      {" not in range ", " no está entre "},
      {" to ", " y "},
      {".000000", ""},
      {" not in ", " no es ninguno de "},
      {" is required", ": falta"},
      {"1 required ", "falta "},
      {" missing", ""},
  };
  for (const auto& [en, es] : kFrases)
    for (std::size_t p = t.find(en); p != std::string::npos; p = t.find(en, p + std::strlen(es)))
      t.replace(p, std::strlen(en), es);
  return t;
}

std::string Fallo(const CLI::App* app, const CLI::Error& e) {
  std::string que = e.get_name();
  std::string texto = que == "RequiredError"      ? "falta un argumento obligatorio"
                      : que == "ExtrasError"      ? "argumentos no esperados"
                      : que == "ConversionError"  ? "valor no válido"
                      : que == "ValidationError"  ? "valor no válido"
                      : que == "ArgumentMismatch" ? "número de valores no válido"
                      : que == "ExcludesError"    ? "opciones incompatibles"
                      : que == "RequiresError"    ? "falta una opción necesaria"
                                                  : "orden no válida";
  std::string detalle = Traducir(e.what());
  // A word that names no subcommand.
  if (que == "RequiredError" && app->get_parent() == nullptr && !app->remaining().empty())
    texto = "subcomando desconocido", detalle = "«" + app->remaining().front() + "»";
  return "talvero: " + texto + " (" + detalle + ")\nUse «" + app->get_name() +
         " --help» para ver la ayuda.\n";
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
  app.failure_message(Fallo);
  app.require_subcommand(1);
  for (auto alta : kSubcomandos) alta(app);
  for (CLI::App* sub : app.get_subcommands({})) {
    sub->group("Subcomandos");
    sub->get_help_ptr()->group("Opciones");
    sub->failure_message(Fallo);
    // CLI11's name of a text option with a list of values, in Spanish.
    for (CLI::Option* op : sub->get_options())
      if (op->get_type_name().rfind("TEXT:", 0) == 0) op->type_name("TEXTO");
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int codigo = app.exit(e);
    return codigo == 0 ? 0 : 2;
  } catch (const Rechazo& r) {
    std::cout.flush();
    std::fprintf(stderr, "talvero: %s\n", r.what());
    return 1;
  } catch (const std::exception& e) {
    std::cout.flush();
    std::fprintf(stderr, "talvero: %s\n", e.what());
    return 1;
  }
  return 0;
}
