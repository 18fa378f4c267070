// The values of one item between the two periods and the index section of a level.
#include <array>

#include "estadis/estadisticas.h"
#include "valores/valores.h"
#include "volnivel.h"

namespace talvero {
namespace {

// The item's party table in one period, as shares; false when the period has
// no record of the item or none of its parties has votes.
bool TablaDelPeriodo(Comparacion& c, Periodo& p, const RegItem& item, TablaPartidos& tabla) {
  int n = 0;
  long double V, S;
  return TablaDeItem(p.base, c.trabajo, item, tabla, n, V, S);
}

void EscribirVersion(EscritorBloques& vx, const IndicesVolatilidad& v) {
  vx.Valores(std::array{v.VT, v.VB, v.VIB, v.pVB, v.pVIB});
}

}  // namespace

bool CalcularItem(Comparacion& c, const RegItem& item, EscritorBloques& vx) {
  TablaPartidos& tabla1 = c.p1->tabla;
  TablaPartidos& tabla2 = c.p2->tabla;
  if (!TablaDelPeriodo(c, *c.p1, item, tabla1)) return false;
  if (!TablaDelPeriodo(c, *c.p2, item, tabla2)) return false;
  vx.Bloque(item);
  TablaIncrementos incrementos = c.incrementos;  // zero changes for every item
  Cobertura cobertura;
  AcumularIncrementos(c.siglas, incrementos, tabla2, Comicio::Segundo, &c.p2->clases, &cobertura,
                      &c.p2->memoria);
  vx.Valores(std::array{cobertura.votos, cobertura.escanos});
  AcumularIncrementos(c.siglas, incrementos, tabla1, Comicio::Primero, &c.p1->clases, &cobertura,
                      &c.p1->memoria);
  vx.Valores(std::array{cobertura.votos, cobertura.escanos});
  EscribirVersion(vx, CalcularVolatilidad(incrementos, c.simbolos, Version::Electoral));
  EscribirVersion(vx, CalcularVolatilidad(incrementos, c.simbolos, Version::Parlamentaria));
  return true;
}

void SeccionIndices(SalidaTexto& informe, FicheroRegistros& vx, int nivel) {
  CopiarCabecera("volat", informe);
  informe.Linea(" INDICES DE VOLATILIDAD");
  informe.Linea();
  informe.Texto(std::string(15, ' '));
  informe.Tab();
  for (int i = 1; i <= kValoresIndicesVolatilidad; ++i) {
    informe.Texto(std::to_string(i), 7);
    informe.Tab();
  }
  informe.FinLinea();
  informe.Texto(std::string(15, ' '));
  informe.Tab();
  const std::vector<std::string_view> codigos = CodigosGrupo(Grupo::Volatilidad);
  for (std::size_t i = 0; i < codigos.size(); ++i) {
    if (i > 0) informe.Tab();
    informe.Texto(codigos[i], 7);
  }
  informe.FinLinea();
  const ParametrosGrupo grupo{.S = kFormatoVolatilidad.cabecera,
                              .b = kValorIndicesVolatilidad,
                              .V = kValoresIndicesVolatilidad,
                              .W = kFormatoVolatilidad.Registros()};
  const int m = TablaGrupo(informe, vx, grupo);
  ResumenGrupo(informe, vx, m, grupo, nivel > 1);
  vx.Cerrar();
}

}  // namespace talvero
