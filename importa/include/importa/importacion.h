// A results table turned into the input files of the suite: the election data
// files of the aggregated programs and a current directory for the level
// programs (Talvero.cfg, code files, the results text file), with the
// mappings from labels to acronyms and from source codes to codes.
#pragma once
#include <csignal>
#include <stdexcept>
#include <string>
#include <vector>

#include "resultados/tabla.h"

namespace talvero {

struct OpcionesImportar {
  std::string pais = "Total";  // the name of level 0, the whole table
  std::string nombre;          // base name of the .DAT and .dab files ("" from the table's name)
  std::string trabajo;         // the working directory inside DIR ("" the base name in lower case)
  std::string titulo;          // line 1 of the files ("" from the table's name)
  std::string siglas;          // CSV etiqueta,sigla: the user's acronyms
  std::string nombres;         // CSV nivel,codigo_fuente,nombre: the user's unit names
  std::string dat_por;         // a level: one .DAT per unit of it
  double otros = -1;           // >= 0: parties below this % and without seats become OTROS
  bool sumar_duplicados = false;
};

struct Suma {
  long long votos = 0, escanos = 0;
};

// The results of one unit: every acronym with its sums, in order of first
// appearance.
struct Resultados {
  std::vector<int> siglas;
  std::vector<Suma> sumas;
  void Sumar(int sigla, long long votos, long long escanos, std::vector<int>& posicion);
  // Indices into siglas/sumas, by votes descending (ties keep their order).
  std::vector<std::size_t> PorVotos() const;
};

struct Unidad {
  std::string fuente;         // the code in the table
  std::string nombre_fuente;  // the name in the table (or the code)
  std::string nombre;         // CP437, at most 15 characters, no blanks
  int padre = -1;             // index of the unit of the level above (-1: the whole table)
  int codigo = 0;             // the code in the suite's files
  long linea = 0;             // first line of the table that names it
  std::vector<int> hijos;     // units of the level below, in code order
  Resultados resultados;
};

struct Etiqueta {
  std::string texto;   // UTF-8, as in the table
  int sigla = -1;
  std::string origen;  // "mapa", "automatica", "distinguida", "otros"
};

struct Importacion {
  std::string tabla;                         // the table's path
  OpcionesImportar opciones;
  std::vector<std::string> niveles;          // level names, level 0 first (CP437)
  std::vector<std::vector<Unidad>> unidades; // per level 1..n, at index level - 1
  std::vector<int> raiz;                     // the level-1 units in code order
  std::vector<int> codigo_total;             // per level 1..n
  std::vector<bool> codigos_propios;         // per level 1..n: source codes kept
  std::vector<std::string> siglas;           // CP437
  std::vector<Etiqueta> etiquetas;
  Resultados total;                          // the whole table
  std::vector<int> presencia;                // per acronym: finest units where it has votes
  int unidades_finas = 0;                    // units of the finest level (1 without levels)
  std::vector<std::string> avisos;           // UTF-8
  int dat_por = -1;                          // level of --dat-por (0: only the total)
};

// Reads and converts the table; every refusal is a Rechazo.
Importacion Importar(const std::string& tabla, const OpcionesTabla& ot, const OpcionesImportar& oi);

// Writes every file into the directory `dir` (existing and empty); the .cab
// files are copied from `cabeceras`.
void EscribirImportacion(const Importacion& im, const std::string& dir, const std::string& cabeceras);
// Writes the files of one more table into `trabajo` (existing and empty), a
// working directory to be added to `dir`, the current directory an earlier
// importation wrote: the election data files, siglas-importadas.csv and the
// results text file. Refused when this table's Talvero.cfg or code files
// would differ from those of `dir`.
void AnadirImportacion(const Importacion& im, const std::string& dir, const std::string& trabajo);

// The base name of the .DAT file of --dat-por for the unit at `posicion`
// (0-based, in the order of the results text file) of level `nivel`: the
// level's first 5 characters and the position from 1, in 3 digits.
std::string NombreDatUnidad(const std::string& nivel, std::size_t posicion);

// The acronym a label gets without a mapping: blanks dropped, characters
// without a CP437 form transliterated, at most 15 characters.
std::string SiglaDeEtiqueta(const std::string& utf8);
// UTF-8 text to CP437, transliterating what CP437 lacks (Á -> A ...).
std::string Transliterar(const std::string& utf8);
// A unit's name as the suite's files hold it (CP437): transliterated, blanks
// dropped, at most 15 characters; `cortado` tells whether it was cut.
std::string NombreSuite(const std::string& utf8, bool& cortado);

// Writes the marker of a directory importar made (.talvero-importar) into `dir`.
void MarcarImportacion(const std::string& dir);

// Thrown by AtenderSenales: the work stops, and the DirectorioNuevo being
// built is removed before the signal ends the program.
struct Interrupcion : std::runtime_error {
  Interrupcion() : std::runtime_error("interrumpido por una señal") {}
};
// Throws Interrupcion when one of kSenalesFinales came while they wait (a
// DirectorioNuevo holds them back); called at steps of long work.
void AtenderSenales();

// A directory written completely or not at all: built beside its target as
// `destino.parcial-XXXXXX` and renamed over it by Confirmar; removed on every
// other way out. It holds the marker file .talvero-importar from its start;
// an existing target is replaced only with `reemplazar` and only when it has
// that marker. The partial directories of runs killed on the same target are
// removed first. While it lives the signals that end a program wait
// (AtenderSenales looks at them), so that one removes it too.
class DirectorioNuevo {
 public:
  DirectorioNuevo(const std::string& destino, bool reemplazar);
  ~DirectorioNuevo();
  DirectorioNuevo(const DirectorioNuevo&) = delete;
  DirectorioNuevo& operator=(const DirectorioNuevo&) = delete;
  const std::string& Ruta() const { return parcial_; }
  void Confirmar();

 private:
  void ComprobarDestino() const;
  void Deshacer();

  std::string destino_, parcial_;
  bool reemplazar_, hecho_ = false;
  int marca_ = -1;  // the marker, locked while this run builds the directory
  sigset_t antes_;  // the signal mask before
};

}  // namespace talvero

namespace talvero {

// The base name and working directory the options leave empty, from the table's name.
void CompletarOpciones(OpcionesImportar& o, const std::string& tabla);

}  // namespace talvero

namespace talvero {

// The edits of a working directory that a user would otherwise make by hand
// (paths CP437, ending in '/').

// siglas.txt: PANE for an acronym with votes in fewer than `pane` % of the
// units of the finest level, NO-PANE otherwise.
void MarcarPane(const Importacion& im, const std::string& trabajo, double pane);
// siglaso.txt from a CSV of classes (etiqueta or sigla, clase): the acronyms
// of one class in one block, where its first member stands in siglas.txt.
void EscribirClases(const Importacion& im, const std::string& trabajo, const std::string& clases);
// siglapo.txt from a CSV of positions (etiqueta or sigla, posicion).
void EscribirPosiciones(const Importacion& im, const std::string& trabajo, const std::string& posiciones);

// What links this table's parties to those of an earlier election.
struct EnlacesPreparar {
  std::string enlaces, bloques;        // the links and blocs files (UTF-8 paths)
  std::string anterior;                // the earlier election's working directory ("": the only other one)
  std::vector<std::string> etiquetas;  // the two elections' labels in the links file ("": the directories' names)
};
// The volatility acronym files of the working path `trabajo` (this table's
// election, the later one: period 2; `nombre` its name in `dir`) against the
// earlier one, another working directory of the current directory `dir`:
// VOLNIVEL.IVO (volnivel) and VOLAGREG.IVO (volagreg, its .DAT files) in
// `trabajo`, and simbolos.afi in `dir`. Each linked party is one increment,
// with the acronyms of its labels in either election. Returns what to show.
std::vector<std::string> EscribirEnlaces(const Importacion& im, const std::string& dir, const std::string& trabajo,
                                         const std::string& nombre, const EnlacesPreparar& e);

}  // namespace talvero
