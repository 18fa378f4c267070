#include "indices/vector.h"

#include "indices/indices.h"
#include "plataforma/real6.h"

namespace talvero {

VectorIndices CalcularVectorIndices(TablaPartidos& t, int u, const PonerPosicionesTabla& posiciones) {
  VectorIndices v{};
  int k = 0;
  auto poner = [&](long double x) { v[k++] = R6(x); };
  auto par = [&](const ParSesgo& p) {
    poner(p.indice);
    poner(p.companero);
  };
  int partido = 0;
  const long double lh = IndiceLoosemoreHanby(t, u);
  poner(IndiceSaintLague(t, u));
  poner(IndiceRae(t, u));
  poner(IndiceRaeCorregido(t, u));
  poner(lh);
  poner(IndiceMackieRose(lh));
  poner(IndiceLijphart(t, u, partido));
  poner(partido);
  poner(IndiceGallagher(t, u));
  poner(IndiceGallagherLijphart(t, u));
  poner(IndiceL1(t, u));
  poner(IndiceL2(t, u));
  poner(IndiceLoo(t, u, partido));
  poner(partido);
  for (const ParSesgo& p : SesgosRegresion(t, u)) par(p);
  par(SesgoRobusto(t, u));
  par(SesgoRobustoRep(t, u));
  par(SesgoRobustoRepFin(t, u));
  par(SesgoRobusto05(t, u));
  long double Qv = 0, Qs = 0;
  SumasCuadrados(t, u, Qv, Qs);
  for (bool e : {true, false}) poner(Fragmentacion(e, Qv, Qs));
  for (bool e : {true, false}) poner(Concentracion(e, t, u));
  for (bool e : {true, false}) poner(Competitividad(e, t, u));
  for (long double x : NumerosDePartidos(t, u, Qv, Qs)) poner(x);
  if (posiciones) {
    posiciones(t, u);
    const long double e = PolarizacionPonderada(true, t, u);
    const long double p = PolarizacionPonderada(false, t, u);
    poner(PolarizacionSartori(t, u));
    poner(e);
    poner(p);
    poner(R6(e - p));
  }
  return v;
}

}  // namespace talvero
