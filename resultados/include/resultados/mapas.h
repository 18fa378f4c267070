// The small mapping files that come with results tables, one reader each,
// with the same rules everywhere: CSV read as the tables are (resultados/
// csv.h), columns found by their names, an empty field where a value is due
// refused, and a key given twice refused unless both lines say the same.
// Every refusal names the file, the line and the column.
//
// A row of the acronym, classes and positions files names a party by its
// label in the table (column etiqueta) or by its acronym in the suite's
// files (column sigla); a file may have both columns, and a row that has a
// label is taken by it.
#pragma once
#include <array>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace talvero {

// How a row names a party.
struct NombrePartido {
  std::string etiqueta, sigla;  // UTF-8; at least one of them
  long linea = 0;
};

// --siglas: etiqueta,sigla. The acronym (CP437) has 1 to 15 characters of
// code page 437 and no blank. siglas-importadas.csv is such a file.
struct MapaSiglas {
  std::string ruta;
  std::map<std::string, std::string> sigla;  // label -> acronym
  std::map<std::string, long> linea;         // label -> its line
};
MapaSiglas LeerMapaSiglas(const std::string& ruta);

// --nombres: nivel,codigo_fuente,nombre. Codes that are whole numbers are
// one code with or without leading zeros.
using MapaNombres = std::map<std::pair<std::string, std::string>, std::string>;  // (level, code key) -> name
MapaNombres LeerMapaNombres(const std::string& ruta);

// codigos-importados.csv, as talvero importar writes it: per unit its level
// (nivel), its codes in the suite's files from level 1 down to its own
// (codigos, blank-separated, each 0..255), its code and name in the table
// (codigo_fuente, nombre_fuente) and its name in the suite's files (nombre).
struct UnidadImportada {
  std::string nivel, nombre_fuente, nombre;  // UTF-8
  long linea = 0;
};
using CodigosImportados = std::map<std::vector<int>, UnidadImportada>;  // by codes
CodigosImportados LeerCodigosImportados(const std::string& ruta);

// --clases: etiqueta or sigla, and clase. A party in two classes is refused.
struct FilaClase {
  NombrePartido partido;
  std::string clase;
};
std::vector<FilaClase> LeerClases(const std::string& ruta);

// A list of parties (--pane-lista): etiqueta or sigla. A party listed twice
// counts once.
std::vector<NombrePartido> LeerListaPartidos(const std::string& ruta, const std::string& que);

// --posiciones: etiqueta or sigla, and posicion, a number as the suite's text
// files write it (sign, digits, fraction, exponent), at most 1e30 in size.
struct FilaPosicion {
  NombrePartido partido;
  std::string texto;  // as written
  long double valor = 0;
};
std::vector<FilaPosicion> LeerPosiciones(const std::string& ruta);

// --enlaces: which labels of each election are one party. Two layouts: the
// long one, eleccion,etiqueta,partido (the election by its label or its
// number 1, 2 ...; partido a key common to the elections), and the
// crosswalk, pair,election,party,common_label (election a label; pair
// "A->B", which must name it). A (election, label) given twice is refused
// unless its party is the same.
struct FilaEnlace {
  std::string eleccion, etiqueta, partido;
  long linea = 0;
};
struct Enlaces {
  std::string ruta;
  bool cruce = false;  // the crosswalk layout
  std::vector<FilaEnlace> filas;
};
Enlaces LeerEnlaces(const std::string& ruta);

// --bloques: partido,bloque; partido a key of the links file or a label.
struct Bloques {
  std::string ruta;
  std::vector<std::string> nombres;  // the blocs, in the order they come
  std::unordered_map<std::string, int> de;  // party -> bloc
  std::unordered_map<std::string, long> linea;  // party -> its line
};
Bloques LeerBloques(const std::string& ruta);

// The election of each row of the links, by the elections' labels: its
// label, else (long layout) its number 1, 2 ...; -1 for a row of the
// crosswalk about other elections. Refused: a row of the long layout that
// names none of them, a crosswalk without any row of them.
std::vector<int> EleccionesDeFilas(const Enlaces& enlaces, const std::vector<std::string>& etiquetas);

// The elections compared: each one's label, the name of its table for
// messages and the labels its table has.
struct EleccionEnlazada {
  std::string etiqueta, tabla;
  const std::unordered_map<std::string, int>* etiquetas;  // label -> anything
};
// Refused: a label of a row that its election's table does not have ("¿error
// de escritura?"), a party of the blocs file that is neither a key of the
// links nor a label of a table.
void ComprobarEnlaces(const Enlaces& enlaces, const std::vector<int>& de_fila,
                      const std::vector<EleccionEnlazada>& elecciones, const Bloques* bloques);

// The parties of two elections a and b (their places in `elecciones` of
// EleccionesDeFilas, whose result is `de_fila`): a label named in the links
// for its election takes the party named there; one named only for the
// other election, that party; any other is the party of its own name.
struct PartidosPar {
  std::vector<std::string> nombres;  // the keys of the pair's rows as they come, then the others by name
  std::vector<char> enlazado;        // a key of the pair's rows
  std::vector<int> bloque;           // -1: none
  int enlazados = 0;                 // the first parties, which are keys
};
PartidosPar EnlazarPar(const Enlaces* enlaces, const std::vector<int>& de_fila, int a, int b,
                       const std::array<std::vector<std::string>, 2>& etiquetas, const Bloques* bloques,
                       std::array<std::vector<int>, 2>& partido);

}  // namespace talvero
