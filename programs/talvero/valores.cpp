// talvero valores: the list of every value the tables can hold, itself a
// table, to label or look up the columns of the others.

#include <CLI/CLI.hpp>

#include "exporta/columnas.h"
#include "exporta/escritores.h"
#include "exporta/salida.h"
#include "subcomando.h"

namespace talvero {

void AltaValores(CLI::App& app) {
  auto salida = std::make_shared<std::string>();
  CLI::App* sub = app.add_subcommand(
      "valores",
      "La lista de los valores que escriben exportar e indices (CSV): por columna su código en "
      "los informes, su etiqueta, grupo, unidad, las tablas que la llevan, su posición en los "
      "ficheros de nivel, cuándo es NA y su entrada en la referencia de índices");
  sub->add_option("-o,--salida", *salida, "Fichero CSV de salida (por omisión, la salida estándar)")
      ->type_name("FICHERO");
  sub->callback([salida]() {
    FicheroSalida f(*salida);  // empty: the standard output
    EscribirCsv(f.Flujo(), TablaValores());
    f.Confirmar();
  });
}

}  // namespace talvero
