// dimnivel: the indices of every item of every level, electoral regionalism
// between every pair of levels, result.out and the matrix files.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "bdpart/bdpart.h"
#include "equivalencias.h"
#include "formatos/indices_nivel.h"
#include "formatos/palabras.h"
#include "formatos/regionalismo.h"
#include "indices/indices.h"
#include "indices/tabla.h"
#include "plataforma/ficheros.h"

namespace talvero {

// An item's party table as the regionalism step reads it, kept from the first
// time it is built: each row's acronym (Equivalencias id) and vote share, and
// the sum of the PANE rows' shares (each step rounded to Real6). The shares are
// Real6 values, exact as doubles.
struct CuotasItem {
  bool con_resultados = false;
  std::vector<int> ids;
  std::vector<double> votos;
  long double pane = 0;
};

// What one run reads once: the working directory's database and level
// files, the party positions and the equivalence classes; and the party work
// file of the current directory.
struct Corrida {
  explicit Corrida(const std::string& r)
      : ruta(r), base(r), clases(r + "siglaso.txt") {}
  std::string ruta;
  BaseDatos base;
  bool posiciones_leidas = false;
  bool con_posiciones = false;  // siglapo.txt could be opened
  Posiciones posiciones;
  // Each acronym's position by Equivalencias id: looked up yet, and the value (null: none).
  std::vector<std::pair<bool, const long double*>> posicion_de;
  Equivalencias clases;
  // Each item's table by item key, and the item whose table was taken from
  // here last: the party work file is brought up to it (AlDiaTrabajo) before
  // it is written, also when the run ends with an error report.
  std::unordered_map<std::uint64_t, CuotasItem> cuotas;
  std::optional<RegItem> trabajo_de;
  // The bytes of each regionalism file (.REG) of this run, by name: a file
  // named again (the code of an upper item under another) holds the last.
  std::unordered_map<std::string, std::vector<std::uint8_t>> regionales;
  TrabajoPartido trabajo;  // last: written after the destructor brought it up to date
  ~Corrida();
};

// Keeps an item's table just built by TablaDeItem (con false: it had no results).
const CuotasItem& GuardarCuotas(Corrida& c, const RegItem& item, bool con,
                                const TablaPartidos& tabla, int n);
// The item's table: kept, or built by TablaDeItem and kept.
const CuotasItem& Cuotas(Corrida& c, const RegItem& item);
// Leaves the party work file as building the last table asked for would have left it.
void AlDiaTrabajo(Corrida& c);

void CalculoNiveles(Corrida& c, int nivel);
bool CalculoItem(EscritorBloques& dd, Corrida& c, RegItem& item, int nivel);
// `ids`: the rows' acronyms (Equivalencias ids).
void EscribirVectorIndices(Corrida& c, EscritorBloques& dd, TablaPartidos& tabla, int n,
                           const std::vector<int>& ids);

void InformeNivel(SalidaTexto& out, Corrida& c, int nivel);

void CalculoRegionalismo(Corrida& c, int i, int j);
// The regionalism files of the run, each written once, when every pair is done.
void EscribirRegionales(Corrida& c);
// Opens a regionalism file as this run wrote it, or from the disk; false when there is none.
bool AbrirRegional(Corrida& c, FicheroRegistros& reg, const std::string& fichero);
void InformeRegionalismo(SalidaTexto& out, Corrida& c, int i, int j, bool con_resumen);

void MatrizIndices(Corrida& c, int primero, int ultimo);
void MatrizRegional(Corrida& c, int primero, int ultimo);

// The whole run after the start dialogue (steps 1 to 7).
void Ejecutar(const std::string& ruta);

}  // namespace talvero
