// Statistics over the items of a level: item listings, group tables,
// order statistics, moments, squared correlations and summaries by district
// type, computed from a block file of 6-byte reals.
//
// Block file (comun/bloques.h): record 0 = items - 1; block k begins at record S + k*W with the
// item's RegItem as seven records (32 bytes + 10 zero bytes); value v of the
// block (v = 1, 2, ...) is record block + 6 + v. A group is V values from
// value b, printed in width D with P decimals.
//
// Work files in the current directory: data.aux (one section per variable:
// count - 1, then the values; -1.0 alone for an empty pair section) and
// datum.aux (Min, Q1, Me, Q3, Max per variable; 2A 00 00 00 00 80 for none).
//
// Every operation that writes the report flushes it at its end.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "formatos/registros.h"
#include "plataforma/ficheros.h"
#include "plataforma/real6.h"

namespace talvero {

// Limits of one summary: every item of a legal level file (255) and at most
// 221 values per group. Beyond them the run ends with error 203 and a message.
constexpr int kMaxItemsResumen = 255;
constexpr int kMaxValoresGrupo = 221;

// A group of values of a block file.
struct ParametrosGrupo {
  int S;      // record of the first block
  int b;      // first value (counted from 1)
  int V;      // number of values
  int W;      // block length in records
  int D = 7;  // cell width
  int P = 2;  // decimals
};

// Means and population covariance triangle of a group over the items taken.
// Row i of `c` holds i + 1 entries. Kept in extended precision; values are
// rounded to Real6 only when written (datum.aux, report cells).
struct MediasYCovarianzas {
  std::vector<long double> medias;
  std::vector<std::vector<long double>> c;
  int cuenta = 0;  // items taken
};

// Two empty lines, then the bytes of <grupo cut to 8>.cab (current directory).
void CopiarCabecera(const std::string& grupo, SalidaTexto& informe);
// The same for a header copied many times in a run: read at the first copy.
class Cabecera {
 public:
  explicit Cabecera(std::string grupo) : grupo_(std::move(grupo)) {}
  void Copiar(SalidaTexto& informe);

 private:
  std::string grupo_, bytes_;
};

// One row of an item listing: the item's name, votes and seats, and its
// values in the listing's extra columns.
struct FilaListado {
  RegItem item;
  std::vector<long double> extra;
};
// An item listing: `titulo`, the column titles (the level's name in 15,
// "Votos" in 13, "Escaños" in 9, each extra title in 9) over their asterisks,
// one row per item (extra values with 2 decimals) and the sums (SumaListado),
// rounded to Real6 at each step when `sumas_r6`. Without extra columns the
// title and asterisk lines end in a tab.
void ListadoItems(SalidaTexto& informe, const std::string& titulo, const std::string& nivel,
                  const std::vector<std::string>& extra, const std::vector<FilaListado>& filas,
                  bool sumas_r6);
// The listing of the items of the level named `nombre` with votes, seats and
// their sums, from ruta + nombre + ".cg".
void ListarItems(const std::string& nombre, const std::string& ruta, SalidaTexto& informe);
// The closing rows of an item listing: an empty line, "SUMA" with the sums of
// votes (13) and seats (9), two empty lines.
void SumaListado(SalidaTexto& informe, long double votos, long double escanos);

// One row per item: name in 15, then the group's values. `bloques` is open
// with 6-byte records. Returns m, the number of items - 1 (record 0).
int TablaGrupo(SalidaTexto& informe, FicheroRegistros& bloques, const ParametrosGrupo& g);

// data.aux with V sections of the values of items 0..m.
void EscribirData(FicheroRegistros& bloques, int m, const ParametrosGrupo& g);
// data.aux with the items of district type t only; false (data.aux untouched)
// when no item has that type.
bool EscribirDataTipo(FicheroRegistros& bloques, int m, const ParametrosGrupo& g, int t);
// data.aux with V / 2 sections from the group's values taken as (value,
// companion) pairs: only the items whose companion is > 0; -1.0 alone when
// none is.
void EscribirDataPares(FicheroRegistros& bloques, int m, const ParametrosGrupo& g);
// datum.aux from the first V sections of data.aux.
void CalcularCuantiles(int V);
// The records of datum.aux for its first V variables.
using Cinco = std::array<Real6, 5>;  // Min, Q1, Me, Q3, Max
std::vector<Cinco> LeerCuantiles(int V);

// The rows " Min", "Q1", "Me", "Q3", "Max" from datum.aux (g.V, g.D, g.P).
void FilasCuantiles(SalidaTexto& informe, const ParametrosGrupo& g);
// One cell of a datum.aux record: "*" in D when its first byte is '*',
// otherwise the real (D, P); then a tab.
void CeldaCuantil(SalidaTexto& informe, const Real6& r, int D, int P);

// Running means and covariances over items 0..m, or over the items of
// district type t (count 0 when there is none).
MediasYCovarianzas Momentos(FicheroRegistros& bloques, int m, const ParametrosGrupo& g);
MediasYCovarianzas MomentosTipo(FicheroRegistros& bloques, int m, const ParametrosGrupo& g,
                                int t);
// The rows "Media", "Sd. ", "% CV" and the squared correlation matrix; the
// storage is taken by value and released here.
void MediasYCorrelaciones(MediasYCovarianzas mc, SalidaTexto& informe, const ParametrosGrupo& g);

// The summaries for district types 1 to 5.
void ResumenPorTipo(SalidaTexto& informe, FicheroRegistros& bloques, int m,
                    const ParametrosGrupo& g);

// The whole summary of a group after TablaGrupo returned m: EscribirData,
// CalcularCuantiles, FilasCuantiles, Momentos, MediasYCorrelaciones and, with
// `porTipo`, ResumenPorTipo. Reads the block file once. Nothing when m < 1.
void ResumenGrupo(SalidaTexto& informe, FicheroRegistros& bloques, int m,
                  const ParametrosGrupo& g, bool porTipo);

// The summary of one variable as the reports compute it: Min, Q1, Me, Q3,
// Max, the mean and the standard deviation (population), over the values
// given; all 0 when there is none.
struct Estadisticos {
  int cuenta = 0;
  std::array<long double, 5> orden{};
  long double media = 0, sd = 0;
};
Estadisticos EstadisticosDe(std::vector<long double> x);

}  // namespace talvero
