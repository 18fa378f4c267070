// Volatility between two elections or periods: the volatility acronym file
// (IVO), the bloc symbols of simbolos.afi, the increments work file
// ALafili.vox, the increment table and the volatility values.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formatos/indice_siglas.h"
#include "formatos/palabras.h"
#include "indices/tabla.h"
#include "plataforma/ficheros.h"

namespace talvero {

constexpr int kMaxIncrementos = 255;

// Which election a party table belongs to. The value is the index of its list
// in every section of the IVO file: the list before the first blank line is
// the second (later) election's, or period 2 in volnivel.
enum class Comicio { Segundo = 0, Primero = 1 };

// Electoral version (vote changes) or parliamentary version (seat changes).
enum class Version { Electoral, Parlamentaria };

// One section of the IVO file.
struct SeccionIncremento {
  char simbolo = ' ';   // bloc symbol, upper-cased
  int linea = 0;        // line of the symbol line (1-based), for messages
  std::array<std::vector<std::string>, 2> listas;  // indexed by Comicio
};

// The IVO file read once.
struct SiglasVolatilidad {
  std::string dir2, dir1;            // lines 1 and 3, completed (empty: current directory)
  std::string etiqueta2, etiqueta1;  // lines 2 and 4, blanks dropped, 8 characters
  std::vector<SeccionIncremento> incrementos;  // 1..255 sections in file order
};

// One entry of the increment table; changes are fractions of 1 (Real6 values).
struct RegIncremento {
  char simbolo = ' ';
  long double votos = 0;    // vote change
  long double escanos = 0;  // seat change
};
using TablaIncrementos = std::vector<RegIncremento>;  // N + 1 entries

// The five values of one version, in percentage points or percent (Real6 values).
struct IndicesVolatilidad {
  long double VT = 0, VB = 0, VIB = 0, pVB = 0, pVIB = 0;
};

// The two bloc symbols, upper-cased.
struct SimbolosBloques {
  char s1 = ' ', s2 = ' ';
};

// Coverage of one period: vote and seat shares of the matched parties, x100.
struct Cobertura {
  long double votos = 0, escanos = 0;
};

// Opens <ruta><nombre>.IVO, reads and validates it into `siglas`, and rewrites
// ALafili.vox (N, the two labels, one symbol per increment). Returns false when
// the file cannot be opened (no message), when its sections are malformed
// (ALafili.vox untouched), when simbolos.afi does not give two distinct
// symbols or when a symbol is not a bloc symbol ("Error en la definición de
// los incrementos"; ALafili.vox holds the symbols up to the bad one); the
// caller shows `mensaje` (CP437, empty when there is none). A missing
// simbolos.afi ends the run with error 2.
bool ComprobarIncrementos(const std::string& ruta, const std::string& nombre,
                          SiglasVolatilidad& siglas, std::string& mensaje);
// The reading and validation of <ruta><nombre>.IVO alone, writing nothing.
bool LeerSiglasVolatilidad(const std::string& ruta, const std::string& nombre,
                           SiglasVolatilidad& siglas, std::string& mensaje);

// Writes `siglas` as a volatility acronym file at `ruta` (CP437): its four
// lines, `comentario` as line 5, and each section with its symbol line
// (symbol, two blanks and the section's entry of `nombres`), its two lists and
// their blank lines.
void EscribirSiglasVolatilidad(const std::string& ruta, const SiglasVolatilidad& siglas,
                               const std::string& comentario, const std::vector<std::string>& nombres);
// Writes simbolos.afi at `ruta`: each symbol, two blanks and its comment.
void EscribirSimbolos(const std::string& ruta, SimbolosBloques simbolos, const std::string& comentario1,
                      const std::string& comentario2);

// The two symbols of simbolos.afi in the current directory (first character
// of lines 1 and 2, upper-cased; a blank when a line is empty or missing).
SimbolosBloques LeerSimbolos();

// The increment table of ALafili.vox with zero changes; N = size - 1.
TablaIncrementos LeerIncrementos();

// Adds (second election) or subtracts (first election) the shares of every
// party with votes > 0 to the first increment, in file order, whose list for
// that election names it. With `clases`, a token that is not the party's
// acronym still names it when both are in one equivalence class (tested only
// after the exact comparison fails). With `cobertura`, it receives the sums of
// the matched parties' shares, x100. With `memoria`, the increment found for
// each acronym (-1 for none) is kept there and not searched for again, and
// the search goes through indices of the lists built once: a caller that
// accumulates many tables of one election with the same file and classes
// passes one memory per election. The changes of `tabla` are Real6 values
// (zero at first).
class MemoriaIncrementos {
 public:
  // The increment kept for the row's acronym; nullptr when it was not searched
  // for. A row read from a party database is known by its acronym's number
  // there (so a memory serves the tables of one database), any other by its
  // acronym.
  const int* Incremento(const FilaPartido& p) const {
    if (p.numero == FilaPartido::kSinNumero) return incrementos_.Buscar(p.sigla);
    return p.numero < por_numero_.size() && por_numero_[p.numero] != kSinBuscar
               ? &por_numero_[p.numero]
               : nullptr;
  }
  void Guardar(const FilaPartido& p, int j) {
    if (p.numero == FilaPartido::kSinNumero) {
      incrementos_.Poner(p.sigla, j);
      return;
    }
    if (p.numero >= por_numero_.size()) por_numero_.resize(p.numero + std::size_t{1}, kSinBuscar);
    por_numero_[p.numero] = j;
  }
  // The increment kept for a row without number of this acronym.
  const int* Incremento(const std::string& sigla) const { return incrementos_.Buscar(sigla); }

  // For the searches: the first increment whose list names each token, and
  // (once the classes are read) the first with a token in each class block.
  bool con_tokens = false, con_bloques = false;
  std::unordered_map<std::string, int> primero_de_token;
  std::unordered_map<int, int> primero_de_bloque;

 private:
  static constexpr int kSinBuscar = -2;
  IndiceSiglas incrementos_;
  std::vector<int> por_numero_;
};
// With `presentes` (one entry per increment), the bit 1 << comicio is set
// for each increment a party with votes was matched to.
void AcumularIncrementos(const SiglasVolatilidad& siglas, TablaIncrementos& tabla,
                         const TablaPartidos& partidos, Comicio comicio,
                         ClasesBajoDemanda* clases = nullptr, Cobertura* cobertura = nullptr,
                         MemoriaIncrementos* memoria = nullptr,
                         std::vector<unsigned char>* presentes = nullptr);

IndicesVolatilidad CalcularVolatilidad(const TablaIncrementos& tabla, SimbolosBloques simbolos,
                                       Version version);
// The same with any number of blocs: an increment is in the bloc of its
// symbol in `simbolos`, in none when it is not there (its change then counts
// in VT and in no bloc). Two symbols give the values of the overload above.
IndicesVolatilidad CalcularVolatilidad(const TablaIncrementos& tabla, std::string_view simbolos,
                                       Version version);

// Powell and Tucker's split of VT: type A, the change of the increments with
// votes in one election only (parties that enter or leave); type B, of those
// with votes in both. `presentes` as AcumularIncrementos sets it; the
// parliamentary version splits the seat changes by the same test.
struct TiposVolatilidad {
  long double A = 0, B = 0;
};
TiposVolatilidad TiposPowellTucker(const TablaIncrementos& tabla, const std::vector<unsigned char>& presentes,
                                   Version version);
// Split-ticket index: the mean squared change in percentage points.
long double IndiceEscision(const TablaIncrementos& tabla, Version version);

// The report block of one version (bloc symbols read from simbolos.afi).
// With `sin_calculo` set, the block is its heading and that one line.
void BloqueVolatilidad(Salida& f, const TablaIncrementos& tabla, Version version,
                       const std::string& sin_calculo = "");

}  // namespace talvero
