// talvero exportar: what the suite's programs wrote, as tidy CSV tables (and
// Stata do-files) that R, pandas and Stata read as they are.
#include <sys/stat.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "bdpart/bdpart.h"
#include "exporta/agregados.h"
#include "exporta/directorio.h"
#include "exporta/escritores.h"
#include "exporta/salida.h"
#include "plataforma/errores.h"
#include "plataforma/ficheros.h"
#include "plataforma/rechazo.h"
#include "plataforma/texto.h"
#include "opciones.h"
#include "subcomando.h"
#include "validadores.h"

namespace talvero {
namespace {

struct OpcionesExportar {
  std::string entrada, destino, sep = ",", decimal = ".", formato = "csv", configuracion;
  bool hoja = false;
};

bool Termina(const std::string& s, const std::string& ext) {
  return s.size() > ext.size() && IgualesSinCaso(s.substr(s.size() - ext.size()), ext);
}

// Each table as its name + .csv (and .do) in destino, all renamed together
// when every one is written; then what was written, on standard output.
void Escribir(const OpcionesExportar& o, const std::string& destino,
              const std::vector<std::pair<std::string, const Tabla*>>& tablas) {
  const FormatoCsv formato{o.sep == "tab" ? '\t' : o.sep[0], o.decimal[0],
                           o.hoja || (o.sep == ";" && o.decimal == ",")};
  std::vector<std::unique_ptr<FicheroSalida>> salidas;
  std::string lineas;
  for (const auto& [nombre, t] : tablas) {
    salidas.push_back(std::make_unique<FicheroSalida>(destino + nombre + ".csv"));
    EscribirCsv(salidas.back()->Flujo(), *t, formato);
    lineas += destino + nombre + ".csv: " + std::to_string(t->filas.size()) +
              (t->filas.size() == 1 ? " fila\n" : " filas\n");
    if (o.formato != "stata") continue;
    salidas.push_back(std::make_unique<FicheroSalida>(destino + nombre + ".do"));
    EscribirDoStata(salidas.back()->Flujo(), t->columnas, nombre + ".csv", formato);
    lineas += destino + nombre + ".do\n";
  }
  std::vector<FicheroSalida*> juntas;
  for (auto& s : salidas) juntas.push_back(s.get());
  ConfirmarJuntas(juntas);
  std::cout << lineas;
}

std::string ConBarra(std::string d) {
  if (!d.empty() && d.back() != '/') d += '/';
  return d;
}

void ExportarDirectorio(const OpcionesExportar& o) {
  const std::string destino = o.destino.empty() ? ConBarra(o.entrada) : ConBarra(o.destino);
  BloquearDirectorioTalvero(o.entrada);
  BloquearDirectorioTalvero(destino);
  BaseDatos base = AbrirDirectorio(o.entrada, o.configuracion);
  const std::vector<Tabla> tablas = TablasDirectorio(base, o.entrada, NombresImportados::De(base.Ruta()));
  std::vector<std::pair<std::string, const Tabla*>> todas;
  for (const Tabla& t : tablas) todas.emplace_back(t.nombre, &t);
  Escribir(o, destino, todas);
}

void Exportar(const OpcionesExportar& o) {
  struct stat st;
  if (stat(o.entrada.c_str(), &st) != 0) throw Rechazo(o.entrada, 0, 0, "no existe");
  if (!o.destino.empty() && (stat(o.destino.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
    throw Rechazo(o.destino, 0, 0, "el directorio de destino no existe");
  stat(o.entrada.c_str(), &st);
  if (S_ISDIR(st.st_mode)) return ExportarDirectorio(o);
  const std::size_t barra = o.entrada.find_last_of('/');
  const std::string dir = barra == std::string::npos ? "" : o.entrada.substr(0, barra + 1);
  std::string base = o.entrada.substr(dir.size());
  base.resize(base.size() > 4 ? base.size() - 4 : 0);
  const std::string destino = o.destino.empty() ? dir : ConBarra(o.destino);
  const bool dimagreg = Termina(o.entrada, ".OUT");
  if (!dimagreg && !Termina(o.entrada, ".RES"))
    throw Rechazo(o.entrada, 0, 0,
                  "se espera un directorio de trabajo, un informe de dimagreg (.OUT) o uno de "
                  "volagreg (.RES)");
  // The report's directory, and the current one, where the program leaves its work files.
  BloquearDirectorioTalvero(dir);
  BloquearDirectorioTalvero("");
  BloquearDirectorioTalvero(destino);
  const Tabla t = dimagreg ? TablaInformeDimagreg(RutaSuite(o.entrada))
                           : TablaInformeVolagreg(RutaSuite(o.entrada));
  Escribir(o, destino, {{base + (dimagreg ? "_indices" : "_volatilidad"), &t}});
}

}  // namespace
void AltaExportar(CLI::App& app) {
  auto o = std::make_shared<OpcionesExportar>();
  CLI::App* sub = app.add_subcommand(
      "exportar",
      "Los resultados como tablas CSV para R, pandas, Stata u hojas de cálculo: de un "
      "directorio de trabajo indices.csv, regionalismo.csv y volatilidad.csv (si volnivel "
      "escribió allí), cada una si hay datos; de un informe NOMBRE.OUT de dimagreg, "
      "NOMBRE_indices.csv; de uno NOMBRE.RES de volagreg, NOMBRE_volatilidad.csv");
  sub->add_option("ENTRADA", o->entrada, "Directorio de trabajo, informe .OUT o informe .RES")
      ->required()
      ->type_name("DIR|FICHERO");
  sub->add_option("-d,--destino", o->destino,
                  "Directorio donde se escriben las tablas (por omisión, el de la entrada)")
      ->type_name("DIR");
  sub->add_option("--sep", o->sep, "Separador de campos: «,», «;» o tab")
      ->check(UnoDe({",", ";", "tab"}))
      ->capture_default_str();
  sub->add_option("--decimal", o->decimal, "Marca decimal: «.» o «,» (con --sep ';')")
      ->check(UnoDe({".", ","}))
      ->capture_default_str();
  AnadirOpcionHoja(*sub, o->hoja, "--sep ';' --decimal ','");
  sub->add_option("--config", o->configuracion,
                  "Talvero.cfg con los nombres de los niveles (por omisión, el que está junto al "
                  "directorio de trabajo o, si no, el del directorio actual)")
      ->check(FicheroExistente())
      ->type_name("FICHERO");
  sub->add_option("--formato", o->formato,
                  "csv, o stata: además un .do que carga cada CSV con las etiquetas de sus columnas")
      ->check(UnoDe({"csv", "stata"}))
      ->capture_default_str();
  sub->footer(
      "Cada número lleva las cifras justas para dar el valor guardado en los ficheros de la "
      "suite; NA es un valor que no se puede calcular.\nEl significado, la fórmula y la fuente "
      "de cada columna están en " +
      std::filesystem::path(ProgramaHermano("../share/doc/talvero/indices.md")).lexically_normal().string() +
      ".");
  sub->callback([o]() {
    if (o->sep == "," && o->decimal == ",")
      throw CLI::ValidationError("--decimal", "la coma decimal necesita --sep ';' o tab");
    Exportar(*o);
  });
}

}  // namespace talvero
