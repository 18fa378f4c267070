// Subcommands of the talvero command, listed in main.cpp. Each source file
// defines its Alta function, which adds the subcommand to the application with
// its options and a callback that does the work. A callback refuses input by
// throwing talvero::Rechazo (plataforma/rechazo.h): exit code 1; a wrong
// command line gives 2.
#pragma once
#include <CLI/CLI.hpp>
#include <string>

namespace talvero {

void AltaEscanos(CLI::App& talvero);
void AltaExportar(CLI::App& talvero);
void AltaImportar(CLI::App& talvero);
void AltaIndices(CLI::App& talvero);
void AltaInforme(CLI::App& talvero);
void AltaNacionalizacion(CLI::App& talvero);
void AltaPreparar(CLI::App& talvero);
void AltaRegionalismo(CLI::App& talvero);
void AltaValores(CLI::App& talvero);
void AltaVolatilidad(CLI::App& talvero);

// The OS path of one of the suite's programs, installed beside this one.
std::string ProgramaHermano(const std::string& nombre);

}  // namespace talvero
