// Seats allocated again, district by district: a highest-averages or a
// largest-remainder formula, thresholds in each district and over the whole
// table, ties broken as election laws break them (first the party with more
// votes, then a lot). Whole-number arithmetic decides every seat: quotients
// and remainders are compared as exact fractions, never as floating numbers.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "resultados/unidades.h"

namespace talvero {

// The columns a comparison of seats adds (--comparar, escanos(comparar = TRUE)).
inline constexpr const char* kEscanosAntes = "escanos_antes";
inline constexpr const char* kEscanosDespues = "escanos_despues";

enum class Formula {
  // Highest averages, by the divisors of a party's 1st, 2nd, 3rd ... seat.
  kDHondt,                 // 1, 2, 3 ...
  kSainteLague,            // 1, 3, 5 ...
  kSainteLagueModificado,  // the first divisor (1.4), then 3, 5 ...
  kDanes,                  // 1, 4, 7 ...
  kImperiali,              // 2, 3, 4 ...
  kHuntingtonHill,         // sqrt(s (s + 1)) for seat s + 1: 0, 1.41, 2.45 ...
  kAdams,                  // 0, 1, 2 ...
  // Largest remainders, by their quota of the votes V for M seats.
  kHare,               // V / M
  kDroop,              // floor(V / (M + 1)) + 1
  kHagenbachBischoff,  // V / (M + 1)
  kCuotaImperiali,     // V / (M + 2)
};

struct NombreFormula {
  std::string_view nombre;
  Formula formula;
};
// The names of the formulas on the command line, in the order above.
inline constexpr NombreFormula kFormulas[] = {
    {"dhondt", Formula::kDHondt},
    {"sainte-lague", Formula::kSainteLague},
    {"sainte-lague-modificado", Formula::kSainteLagueModificado},
    {"danes", Formula::kDanes},
    {"imperiali", Formula::kImperiali},
    {"huntington-hill", Formula::kHuntingtonHill},
    {"adams", Formula::kAdams},
    {"hare", Formula::kHare},
    {"droop", Formula::kDroop},
    {"hagenbach-bischoff", Formula::kHagenbachBischoff},
    {"cuota-imperiali", Formula::kCuotaImperiali},
};

// The most seats a district may have.
inline constexpr long long kMaxMagnitud = 1'000'000;

// A fraction num / den, both positive or num 0.
struct Fraccion {
  std::int64_t num = 0, den = 1;
};
// A decimal number as written ("3", "1.4", "0.125"): digits with at most one
// point, at most 9 decimals and a whole part below 10^9; nothing else.
std::optional<Fraccion> LeerDecimal(std::string_view texto);

struct OpcionesReparto {
  Formula formula = Formula::kDHondt;
  Fraccion primer_divisor{7, 5};  // of the modified Sainte-Laguë (above 0)
};

// The lots of one district: numbers drawn from a seed (and the district's
// own number), the same on every platform; nothing is computed until the
// first lot.
class Azar {
 public:
  explicit Azar(std::uint64_t semilla, std::uint64_t distrito = 0) : semilla_(semilla), distrito_(distrito) {}
  // A number from 0 to n - 1 (n > 0), each as likely.
  std::size_t Uniforme(std::size_t n);

 private:
  std::uint64_t semilla_, distrito_;
  std::optional<std::mt19937_64> motor_;
};

// A lot: the parties tied for the last seats (their places in the district)
// and those the lot gave a seat, both in the order the lot takes them.
struct Sorteo {
  std::vector<std::size_t> empatados, elegidos;
};

// The seats of a district of `magnitud` seats (0 .. kMaxMagnitud) among
// parties with `votos` (each below 2^40; a party with 0 votes gets none).
// Equal quotients or remainders at the last seats go to the party with more
// votes; equal votes too, to a lot drawn from `azar` among them taken in
// the order of `anterior` (of their places when empty), added to `sorteos`.
// With Huntington-Hill and Adams the first divisor is 0: every party with
// votes has a seat before any has a second; with fewer seats than such
// parties, the first seats go by votes. A largest-remainder quota that gives
// more seats than the magnitude is computed again with the divisor one
// smaller (V / (M + 2), then V / (M + 1), then V / M); when fewer votes than
// seats leave more remainder seats than parties, the remainders go round again.
std::vector<long long> Repartir(const std::vector<long long>& votos, long long magnitud,
                                const OpcionesReparto& o, Azar& azar,
                                std::vector<Sorteo>& sorteos,
                                const std::function<bool(std::size_t, std::size_t)>& anterior = {});

// How the units of a table get their seats.
struct OpcionesEscanos {
  OpcionesReparto reparto;
  // The magnitude: `magnitud` when 0 or more; else the value of the unit's
  // column of one value a unit `columna_magnitud` (UnidadTabla::de_unidad)
  // when 0 or more; else the unit's seats in the table.
  long long magnitud = -1;
  int columna_magnitud = -1;
  // Thresholds in percent: `umbral` of the unit's votes, or of its column
  // `columna_base` (valid votes, with blank votes); `umbral_total` of the
  // whole table's (TotalesTabla). A party is admitted when it reaches each
  // threshold given, or any of them when `basta_uno`.
  std::optional<Fraccion> umbral, umbral_total;
  int columna_base = -1;
  bool basta_uno = false;
  // The lots of a unit are drawn from this seed and the unit's codes: the
  // same whatever the order of the rows.
  std::uint64_t semilla = 1;
};

// Each label's votes over the whole table and the total its share is of:
// the votes of the table, or the units' values of `columna_base`.
struct TotalesTabla {
  std::unordered_map<std::string, long long> votos;
  long long base = 0;
};
TotalesTabla SumarTabla(LectorUnidades& lector, const OpcionesEscanos& o);

// A lot as the unit's parties name it.
struct SorteoUnidad {
  std::vector<const std::string*> empatados, elegidos;
  long long votos;  // of each of them
};

struct EscanosUnidad {
  long long magnitud = 0;
  std::vector<long long> escanos;  // per party of the unit, in its order
  std::vector<SorteoUnidad> sorteos;
};

// "la unidad Region=01 Prov=28" (its levels' names and codes), "la tabla"
// for the whole table.
std::string DescribirUnidad(const std::vector<ColumnasNivel>& niveles, const UnidadTabla& u);

// A unit's keys (UnidadTabla::claves) in one text, and a row's at level
// `nivel` from its codes (FilaResultados::codigos): equal for a row of the unit.
std::string ClaveDeUnidad(const std::vector<std::string>& claves);
void ClaveDeFila(const std::vector<std::string>& codigos, int nivel, std::string& clave);

// The seats of one unit of the table `ruta` with `niveles`, whose rows are
// called `renglon` ("línea", "fila"); `totales` with `umbral_total`. Refused
// (naming the unit): a magnitude above kMaxMagnitud, seats without votes or
// without a party that reaches the thresholds, a base below the unit's votes.
EscanosUnidad EscanosDeUnidad(const std::string& ruta, const std::vector<ColumnasNivel>& niveles,
                              const UnidadTabla& u, const OpcionesEscanos& o, const TotalesTabla* totales,
                              const char* renglon = "línea");

// The seats of each of a unit's `n` rows, in their order: with one row a
// party, the rows come in the order of the unit's parties; otherwise
// `partido(i)` is the place of row i's party, whose seats go on its row with
// the most votes (`votos(i)`; the first of them), 0 on its other rows.
std::vector<long long> EscanosDeFilas(const EscanosUnidad& e, std::size_t n,
                                      const std::function<std::size_t(std::size_t)>& partido,
                                      const std::function<long long(std::size_t)>& votos);

// The report of a lot of the unit `u`, as the messages say it.
std::string TextoSorteo(const std::string& ruta, const char* renglon, const std::vector<ColumnasNivel>& niveles,
                        const UnidadTabla& u, const SorteoUnidad& s, std::uint64_t semilla);

}  // namespace talvero
