// The importation that importar and preparar share.
#pragma once
#include <functional>
#include <string>

#include <CLI/CLI.hpp>

#include "importa/importacion.h"

namespace talvero {

// Where the files go: a new directory DIR, or with --anadir a new working
// directory of an existing DIR.
struct Destino {
  std::string dir;
  bool reemplazar = false, anadir = false;
};

// What importar and preparar read: the table, its options and where to write.
struct Entrada {
  std::string tabla;
  Destino destino;
  OpcionesTabla tabla_o;
  OpcionesImportar o;
};
// Adds a subcommand that imports a table, with every option of `e`.
CLI::App* SubcomandoDeImportacion(CLI::App& app, const char* nombre, const char* descripcion,
                                  Entrada& e);

// Imports the table, all or nothing: the files are written beside their
// target; `antes` works on them there (the current directory of the level
// programs and the working path inside it) before they are renamed into place.
// Warnings on standard error, a summary on standard output; the importation
// with its options completed.
Importacion ImportarEn(const std::string& tabla, const OpcionesTabla& ot, OpcionesImportar oi,
                const Destino& destino,
                const std::function<void(const Importacion&, const std::string& actual,
                                         const std::string& trabajo)>& antes);

}  // namespace talvero
