// The options shared by several subcommands.
#pragma once
#include <CLI/CLI.hpp>

#include "importa/importacion.h"
#include "resultados/tabla.h"

namespace talvero {

// The table options (--partido, --votos, --escanos, --nivel, --sep,
// --codificacion, --formato, --faltantes, --ctr, --ano).
void AnadirOpcionesTabla(CLI::App& sub, OpcionesTabla& o);

// The options of an importation (--pais, --nombre, --trabajo, --titulo,
// --siglas, --nombres, --dat-por, --otros, --sumar-duplicados).
void AnadirOpcionesImportar(CLI::App& sub, OpcionesImportar& o);

}  // namespace talvero
