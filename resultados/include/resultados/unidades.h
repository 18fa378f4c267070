// The units of one level of a results table (or of any source of rows),
// each once with its parties
// summed, whatever the order of the rows. The rules every subcommand reads a
// table by are here, decided once:
// - a code names a unit of its level: codes that are whole numbers are equal
//   without their leading zeros ("04" and "4"); a unit stands under one unit
//   of the level above and has one name;
// - a party's second row in one unit of the finest level is refused, unless
//   duplicates are summed;
// - a unit whose votes add up to more than 2^40 is refused: its values are
//   computed on 6-byte reals, exact up to there;
// - a column of OpcionesTabla::de_unidad holds one value on every row of a
//   unit of the level read: rows of one unit that disagree are refused.
// A table whose units come row after row streams, holding one unit; one
// whose rows of a unit come apart is read again and grouped in memory.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "resultados/tabla.h"

namespace talvero {

// The key of a source code: a whole number without its leading zeros ("0"
// for zeros only), any other code as it is.
std::string ClaveCodigo(const std::string& codigo);
// The order of keys: whole numbers by value, before the other codes, which go
// by their bytes.
bool ClaveMenor(const std::string& a, const std::string& b);
// The order of units: by their keys from the broadest level, each by ClaveMenor.
bool ClavesMenores(const std::vector<std::string>& a, const std::vector<std::string>& b);

struct PartidoUnidad {
  std::uint32_t numero;            // the label's number in the table, from 0 as they come
  const std::string* etiqueta;     // the label, kept by the reader while it lives
  long long votos = 0, escanos = 0;
};

struct UnidadTabla {
  // Source codes (as first written), their keys and the names (from the
  // level's name column, else the code's key), from the broadest level down
  // to the unit's own; none for the whole table.
  std::vector<std::string> codigos, claves, nombres;
  std::vector<PartidoUnidad> partidos;  // in the order of their first rows
  long linea = 0;                       // its first row
  long long votos = 0, escanos = 0;     // its totals
  std::vector<long long> de_unidad;     // the values of the source's columns of one value a unit
};

class LectorUnidades {
 public:
  // The level read is the one `nivel` picks from the table's levels: 0 the
  // broadest of them, or -1 for the whole table as one unit.
  using ElegirNivel = std::function<int(const std::vector<ColumnasNivel>&)>;
  LectorUnidades(const std::string& ruta, const OpcionesTabla& o, const ElegirNivel& nivel,
                 bool sumar_duplicados);
  // The rows of `abrir()`, which gives them from the first each time it is
  // called when `releer`; without `releer` it is called once and the rows
  // are grouped in memory at once.
  using AbrirFuente = std::function<std::unique_ptr<FuenteFilas>()>;
  LectorUnidades(AbrirFuente abrir, bool releer, const ElegirNivel& nivel, bool sumar_duplicados);
  ~LectorUnidades();

  enum class Paso {
    kUnidad,  // the next unit is in `u`
    kFin,     // every unit was given
    kOtraVez, // the rows of a unit came apart: the table is read again,
              // grouped in memory, and its units come again from the first
  };
  Paso Siguiente(UnidadTabla& u);

  const std::string& Ruta() const;
  const std::vector<ColumnasNivel>& Niveles() const;
  // The source being read, for its column numbers and names in messages.
  const FuenteFilas& Fuente() const;
  int Nivel() const { return nivel_; }

  struct Estado;
  struct TablaEtiquetas;

 private:
  AbrirFuente abrir_;
  int nivel_;
  bool sumar_;
  std::unique_ptr<Estado> e_;
  std::unique_ptr<TablaEtiquetas> etiquetas_;  // kept when the table is read again
};

// The units of `lector` computed by `calcular` in other threads while this
// one reads: one per processor this process may run on, at most four (none
// on one processor: then here). `calcular(u, hilo)` gets every
// unit once, in no fixed order; `hilo` (0 ...) tells the threads apart.
// When the units come again, `reiniciar` runs first, with no unit being
// computed. The first exception of any thread ends the run and is thrown here.
void CalcularUnidades(LectorUnidades& lector,
                      const std::function<void(const UnidadTabla& u, int hilo)>& calcular,
                      const std::function<void()>& reiniciar);
// How many threads CalcularUnidades gives `calcular`.
int HilosDeCalculo();
// Runs `trabajo(hilo)` in this thread (hilo 0) and in up to `hilos` - 1 more
// at once; the work is shared through what `trabajo` reads, so a thread the
// system cannot start is done without. The first exception of any thread is
// thrown here once all have ended.
void EnHilos(int hilos, const std::function<void(int hilo)>& trabajo);

}  // namespace talvero
