// volnivel: volatility of every item of every level between two periods.
#pragma once
#include <string>

#include "bdpart/bdpart.h"
#include "formatos/registros.h"
#include "formatos/volatilidad_nivel.h"
#include "plataforma/ficheros.h"
#include "volatil/volatilidad.h"

namespace talvero {

// One period: its prepared directory, its database and its equivalence
// classes, each read once per run (the classes only when a test needs them),
// and the increment found for each of its acronyms.
struct Periodo {
  explicit Periodo(const std::string& d) : dir(d), base(d), clases(d + "siglaso.txt") {}
  std::string dir;
  BaseDatos base;
  ClasesBajoDemanda clases;
  MemoriaIncrementos memoria;
  TablaPartidos tabla;  // the item's table, its rows reused from item to item
};

// What a run reads once: the volatility acronym file, its period labels and
// the bloc symbols, with both periods; and the party work file of the
// current directory.
struct Comparacion {
  std::string ruta, nombre;  // working path and name of the volatility acronym file
  SiglasVolatilidad siglas;
  int etiqueta2 = 0, etiqueta1 = 0;
  SimbolosBloques simbolos;
  TablaIncrementos incrementos;  // the symbols of ALafili.vox, zero changes
  Periodo* p2 = nullptr;
  Periodo* p1 = nullptr;
  TrabajoPartido trabajo;
};

// The item's coverage and volatility values appended after its block to the
// level volatility file; false (nothing written) when either period has no
// party with votes for it.
bool CalcularItem(Comparacion& c, const RegItem& item, EscritorBloques& vx);

// The index section of a level: header file, headings, the table of the ten
// values and its statistics. Closes the level volatility file.
void SeccionIndices(SalidaTexto& informe, FicheroRegistros& vx, int nivel);

}  // namespace talvero
