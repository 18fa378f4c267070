// Directory listings for the lookup of names without regard to case: a
// directory is read once and its listing kept while the directory does not
// change. This process's own creates, renames and erases update the kept
// listing; a change by any other process is seen through the directory's
// modification time. Directories are OS paths as typed ("" the current one).
//
// Process-wide state: the kept listings of every directory looked up.
// Single-threaded: called by the nine programs and by the main thread of the
// talvero command only, never from its worker threads.
#pragma once
#include <string>

namespace talvero {

// The only entry of `dir` whose name (as CP437) equals `nombre` ignoring
// case; empty when there is none, several, or the directory cannot be read.
// `al_dia`: what ListadoAlDia would say right after the lookup.
std::string EntradaSinCaso(const std::string& dir, const std::string& nombre,
                           bool* al_dia = nullptr);

// With a kept listing of `dir` that is exact at this moment: whether `nombre`
// (CP437) is one of its entries as it is (`exacta`), else `hallada` as
// EntradaSinCaso gives it. False, and nothing said, without such a listing.
bool BuscarEnListado(const std::string& dir, const std::string& nombre, bool& exacta,
                     std::string& hallada);

// Asked right before this process changes the entries of `dir`: whether the
// kept listing is exact at this moment.
bool ListadoAlDia(const std::string& dir);

// After that change: the entry `quitada` is gone and `puesta` is there
// (either may be empty). `al_dia` is what ListadoAlDia said before it.
void ListadoCambiado(const std::string& dir, bool al_dia, const std::string& quitada,
                     const std::string& puesta);

// Every kept listing dropped: the next lookups read their directories.
void OlvidarListados();

}  // namespace talvero
