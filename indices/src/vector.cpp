#include "indices/vector.h"

#include "indices/indices.h"
#include "plataforma/real6.h"

namespace talvero {

VectorIndices CalcularVectorIndices(TablaPartidos& t, int u, const PonerPosicionesTabla& posiciones) {
  VectorIndices v{};
  auto poner = [&v](int k, long double x) { v[k] = R6(x); };
  // A bias value and its companion, which follows it.
  auto par = [&](int k, const ParSesgo& p) {
    poner(k, p.indice);
    poner(k + 1, p.companero);
  };
  int partido = 0;
  const long double lh = IndiceLoosemoreHanby(t, u);
  poner(EnVector("SL"), IndiceSaintLague(t, u));
  poner(EnVector("R"), IndiceRae(t, u));
  poner(EnVector("Rco"), IndiceRaeCorregido(t, u));
  poner(EnVector("LH"), lh);
  poner(EnVector("MR"), IndiceMackieRose(lh));
  poner(EnVector("Lmax"), IndiceLijphart(t, u, partido));
  poner(EnVector("Lmax_partido"), partido);
  poner(EnVector("Gmc"), IndiceGallagher(t, u));
  poner(EnVector("Lmc"), IndiceGallagherLijphart(t, u));
  poner(EnVector("L1"), IndiceL1(t, u));
  poner(EnVector("L2"), IndiceL2(t, u));
  poner(EnVector("Loo"), IndiceLoo(t, u, partido));
  poner(EnVector("Loo_partido"), partido);
  const std::array<ParSesgo, 3> regresion = SesgosRegresion(t, u);
  par(EnVector("CS"), regresion[0]);
  par(EnVector("CSco"), regresion[1]);
  par(EnVector("CscF"), regresion[2]);
  par(EnVector("Robu"), SesgoRobusto(t, u));
  par(EnVector("RbRe"), SesgoRobustoRep(t, u));
  par(EnVector("RbRf"), SesgoRobustoRepFin(t, u));
  par(EnVector("Rb05"), SesgoRobusto05(t, u));
  long double Qv = 0, Qs = 0;
  SumasCuadrados(t, u, Qv, Qs);
  poner(EnVector("Frag_e"), Fragmentacion(true, Qv, Qs));
  poner(EnVector("Frag_p"), Fragmentacion(false, Qv, Qs));
  poner(EnVector("Cc_e"), Concentracion(true, t, u));
  poner(EnVector("Cc_p"), Concentracion(false, t, u));
  poner(EnVector("Cmp_e"), Competitividad(true, t, u));
  poner(EnVector("Cmp_p"), Competitividad(false, t, u));
  const std::array<long double, 9> n = NumerosDePartidos(t, u, Qv, Qs);
  constexpr int kNumeros[9] = {EnVector("N_e"), EnVector("N_p"), EnVector("DiN"),
                               EnVector("I_e"), EnVector("I_p"), EnVector("DiI"),
                               EnVector("NP_e"), EnVector("NP_p"), EnVector("DiNP")};
  for (int i = 0; i < 9; ++i) poner(kNumeros[i], n[i]);
  if (posiciones) {
    posiciones(t, u);
    const long double e = PolarizacionPonderada(true, t, u);
    const long double p = PolarizacionPonderada(false, t, u);
    poner(EnVector("PSa"), PolarizacionSartori(t, u));
    poner(EnVector("PP_e"), e);
    poner(EnVector("PP_p"), p);
    poner(EnVector("DiPP"), R6(e - p));
  }
  return v;
}

std::array<long double, kValoresIndices> ValoresNivel(const VectorIndices& v) {
  std::array<long double, kValoresIndices> r{};
  int k = 0;
  for (const Valor& x : kValores) {
    if (!En(x, kIndicesCalculo)) continue;
    if (x.posicion > 0) r[x.posicion - 1] = v[k];
    ++k;
  }
  return r;
}

}  // namespace talvero
