// Record layouts of the party database and the level files.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "plataforma/ficheros.h"

namespace talvero {

constexpr std::size_t kTamRegPartido = 36;
constexpr std::size_t kTamRegItem = 32;

// A string as a length byte and 15 characters (zeros behind the length).
void CodificarSigla(const std::string& s, std::uint8_t* bytes16);
std::string DecodificarSigla(const std::uint8_t* bytes16);

// One record of Partido.bda.
struct RegPartido {
  std::uint8_t primero = 0;  // first level held by the database
  std::uint8_t ultimo = 0;   // last level held
  std::array<std::uint8_t, 5> codigos{};  // codes of levels 0..4
  std::string sigla;         // at most 15 characters
  std::uint8_t pane = 0;     // 1 = PANE
  long double votos = 0;     // Real6 values
  long double escanos = 0;
};
void CodificarRegPartido(const RegPartido& r, std::uint8_t* bytes36);
RegPartido DecodificarRegPartido(const std::uint8_t* bytes36);

// Reads Partido.bda, open in `bd`, in file order: `cada` gets every record as
// on disk (its 36 bytes, which it may change) and decoded, and returns false
// to stop. The first record is read before the end is tested, so an empty
// file is error 100; bytes short of a whole record at the end are ignored.
// False when `cada` stopped it.
bool RecorrerPartidos(FicheroRegistros& bd,
                      const std::function<bool(std::uint8_t* bytes36, const RegPartido& r)>& cada);

// One record of a level file: record 0 the header, then the items.
struct RegItem {
  std::uint8_t primero = 0;
  std::uint8_t ultimo = 0;
  std::array<std::uint8_t, 5> codigos{};
  std::uint8_t tipo = 0;       // district type (TipoDistrito), 0 until dimnivel fills it
  std::uint16_t cuenta = 0;    // header: items - 1; item: total seats
  long double votos = 0;       // item: total votes (Real6)
  std::string nombre;          // at most 15 characters
};
void CodificarRegItem(const RegItem& r, std::uint8_t* bytes32);
RegItem DecodificarRegItem(const std::uint8_t* bytes32);

// The district type 1 to 5 of an item with `escanos` seats.
std::uint8_t TipoDistrito(std::uint16_t escanos);

// The item key: first and last level and the five codes (the first 7 bytes).
using ClaveItem = std::array<std::uint8_t, 7>;
ClaveItem Clave(const RegItem& r);

}  // namespace talvero
