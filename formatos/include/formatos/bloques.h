// Block files: files of 6-byte reals (Real6) that hold, after a header, one
// block per item: the item's RegItem as seven records (its 32 bytes and 10
// zeros), then the item's values. Record 0 is always the number of items - 1.
// The level index, level volatility and regionalism files are block files;
// their own headers (indices_nivel.h, volatilidad_nivel.h, regionalismo.h)
// give each one's layout.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "formatos/registros.h"
#include "plataforma/ficheros.h"

namespace talvero {

constexpr int kTamReal = 6;          // bytes of one record
constexpr int kRegistrosBloque = 7;  // records of an item block

void EscribirBloqueItem(FicheroRegistros& f, const RegItem& item);
RegItem LeerBloqueItem(FicheroRegistros& f);

// The layout of a block file whose items all carry the same number of values.
struct FormatoBloques {
  int cabecera;  // records before the first item block, record 0 included
  int valores;   // values per item

  constexpr int Registros() const { return kRegistrosBloque + valores; }  // per item
  // Record of item k's block (k from 0) and of its value v (v from 1).
  constexpr long Bloque(long k) const { return cabecera + k * Registros(); }
  constexpr long Valor(long k, int v) const { return Bloque(k) + kRegistrosBloque - 1 + v; }
};

// One item of a block file with its values.
struct ItemValores {
  RegItem item;
  std::vector<long double> valores;
};

// Reads cuenta + 1 items (record 0 holds the count) from the file's current
// position, the first block, with `valores` values each.
std::vector<ItemValores> LeerItemsValores(FicheroRegistros& f, long cuenta, int valores);

// Writes a block file: the count (record 0, 0 until Terminar), the header
// records, then per item its block (which counts it) and its values.
class EscritorBloques {
 public:
  void Crear(const std::string& ruta, std::span<const long double> cabecera);
  void Bloque(const RegItem& item);
  void Valores(std::span<const long double> valores);
  int Cuenta() const { return cuenta_; }
  // With items: record 0 becomes items - 1 and the file is closed; true.
  // Without: the file is closed and erased; false.
  bool Terminar();

 private:
  FicheroRegistros f_{kTamReal};
  std::string ruta_;
  int cuenta_ = 0;
};

// Record 0 of a block file as a count: truncated toward zero. The writer
// rewrites record 0 of an open file.
long LeerCuentaBloques(FicheroRegistros& f);
void EscribirCuentaBloques(FicheroRegistros& f, long double cuenta);

}  // namespace talvero
