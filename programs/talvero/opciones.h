// The options shared by several subcommands.
#pragma once
#include <CLI/CLI.hpp>
#include <functional>
#include <string>

#include "exporta/escritores.h"
#include "importa/importacion.h"
#include "resultados/mapas.h"
#include "resultados/tabla.h"

namespace talvero {

// The table options (--partido, --votos, --escanos, --nivel, --sep,
// --codificacion, --formato, --faltantes, --ctr, --ano).
void AnadirOpcionesTabla(CLI::App& sub, OpcionesTabla& o);

// The options of an importation (--pais, --nombre, --trabajo, --titulo,
// --siglas, --nombres, --dat-por, --otros, --sumar-duplicados).
void AnadirOpcionesImportar(CLI::App& sub, OpcionesImportar& o);

// --nombres of a table route: the units' names in the suite's files
// (nombre_corto), read into `nombres` when the command runs.
void AnadirOpcionNombres(CLI::App& sub, MapaNombres& nombres);

// What a subcommand of the table route writes, and how: -o (without it, the
// standard output), --decimal, --hoja-de-calculo (implied by --decimal ,);
// and --sumar-duplicados of its reading.
struct SalidaTabla {
  std::string salida, decimal = ".";
  bool sumar_duplicados = false, hoja = false;
  FormatoCsv Formato() const {
    return {decimal[0] == ',' ? ';' : ',', decimal[0], hoja || decimal[0] == ','};
  }
};
// Adds -o, --decimal, --hoja-de-calculo, --pais (its help `ayuda_pais`),
// --sumar-duplicados, --nombres and the table options.
void AnadirOpcionesRuta(CLI::App& sub, SalidaTabla& s, std::string& pais, const char* ayuda_pais,
                        MapaNombres& nombres, OpcionesTabla& tabla);
// The same but -o, for a subcommand whose -o names something else.
void AnadirOpcionesFormato(CLI::App& sub, SalidaTabla& s, std::string& pais, const char* ayuda_pais,
                           MapaNombres& nombres, OpcionesTabla& tabla);
// `escribir` on the standard output, or on the -o file, which replaces the
// old one only once all is written; every write checked (exporta/salida.h).
void EscribirSalida(const SalidaTabla& s, const std::function<void(std::ostream&)>& escribir);

// The level `por` names: its name of --nivel (ignoring case) or its code
// column; -1 (the whole table) when empty. Anything else is a wrong command line.
int NivelPor(const std::vector<ColumnasNivel>& niveles, const std::string& por,
             const std::string& opcion = "--por");

// The acronym of a label (CP437): that of the --siglas file `siglas` when
// it has one (no file: ""), else the one talvero importar makes from it.
std::function<std::string(const std::string&)> SiglaDe(const std::string& siglas);

// --hoja-de-calculo, for a subcommand that writes CSV (FormatoCsv); `implicada`
// names the options that imply it.
void AnadirOpcionHoja(CLI::App& sub, bool& hoja, const std::string& implicada);

}  // namespace talvero
