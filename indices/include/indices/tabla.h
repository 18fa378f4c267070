// The party result table: 35-byte rows sorted by votes, counts turned into shares.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "comun/registros.h"

namespace talvero {

constexpr std::size_t kTamFilaPartido = 35;
constexpr std::size_t kMaxFilas = 256;

struct FilaPartido {
  std::string sigla;           // at most 15 CP437 characters
  long double votos = 0;       // votes, then the vote share (Real6 values)
  long double escanos = 0;     // seats, then the seat share
  long double desviacion = 0;  // s - v; the party's position during polarization
  std::uint8_t pane = 0;
};

using TablaPartidos = std::vector<FilaPartido>;

// 35 bytes: acronym (length byte and 15 characters, zeros behind), votes,
// seats and deviation as Real6, the PANE byte.
void CodificarFila(const FilaPartido& fila, std::uint8_t* bytes);
FilaPartido DecodificarFila(const std::uint8_t* bytes);

void OrdenarPorVotos(TablaPartidos& tabla, int n);
void TotalesYCuotas(TablaPartidos& tabla, int u, long double& V, long double& S);
int UltimaSobreUmbral(const TablaPartidos& tabla, int u);

}  // namespace talvero
