// The 35-byte party row: the record of the work files DATOS.AUX (dimagreg),
// DATOS1.AUX and DATOS2.AUX (volagreg) and of partido.aux in its second form.
// Layout: acronym (length byte and 15 characters, zeros behind; bytes 0-15),
// votes (16-21), seats (22-27) and deviation (28-33) as Real6, PANE byte (34).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "plataforma/ficheros.h"

namespace talvero {

constexpr std::size_t kTamFilaPartido = 35;

struct FilaPartido {
  std::string sigla;           // at most 15 CP437 characters
  long double votos = 0;       // votes, then the vote share (Real6 values)
  long double escanos = 0;     // seats, then the seat share
  long double desviacion = 0;  // s - v; the party's position during polarization
  std::uint8_t pane = 0;
  // The acronym's number in the party database the row was read from (kSinNumero: none).
  std::uint32_t numero = kSinNumero;
  static constexpr std::uint32_t kSinNumero = 0xFFFFFFFF;
};

using TablaPartidos = std::vector<FilaPartido>;

// `a` made a copy of `de`, the reals copied as bytes: an x87 store of an
// 80-bit value costs several times a copy of its bytes.
void CopiarFila(const FilaPartido& de, FilaPartido& a);

void CodificarFila(const FilaPartido& fila, std::uint8_t* bytes35);
FilaPartido DecodificarFila(const std::uint8_t* bytes35);

// One row at the position of a file of 35-byte records.
void EscribirFila(FicheroRegistros& f, const FilaPartido& fila);
FilaPartido LeerFila(FicheroRegistros& f);

// A whole file of rows: every row it holds (error report when it cannot be
// opened), and a file that holds exactly `tabla` (replaced when it exists).
TablaPartidos LeerFilas(const std::string& ruta);
void EscribirFilas(const std::string& ruta, const TablaPartidos& tabla);

}  // namespace talvero
