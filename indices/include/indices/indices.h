// The indices of one party table (rows 0..u, after TotalesYCuotas).
#pragma once
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "formatos/palabras.h"
#include "indices/tabla.h"

namespace talvero {

// Disproportionality (percent unless said otherwise).
long double IndiceSaintLague(const TablaPartidos& t, int u);
long double IndiceRae(const TablaPartidos& t, int u);
long double IndiceRaeCorregido(const TablaPartidos& t, int u);
long double IndiceLoosemoreHanby(const TablaPartidos& t, int u);
long double IndiceMackieRose(long double loosemore_hanby);
long double IndiceLijphart(const TablaPartidos& t, int u, int& partido);  // partido 1-based
long double IndiceGallagher(const TablaPartidos& t, int u);
long double IndiceGallagherLijphart(const TablaPartidos& t, int u);
// IndiceRae(t, m) and IndiceGallagher(t, m) for every m = 0..u, from running sums.
std::vector<long double> RaeSucesivos(const TablaPartidos& t, int u);
std::vector<long double> GallagherSucesivos(const TablaPartidos& t, int u);
long double IndiceL1(const TablaPartidos& t, int u);  // ratios
long double IndiceL2(const TablaPartidos& t, int u);
long double IndiceLoo(const TablaPartidos& t, int u, int& partido);

// Bias: the index and its companion (r2 in percent, +1, or -1 when not computable).
struct ParSesgo {
  long double indice = 0;
  long double companero = -1;
};
void SesgoNoCalculable(ParSesgo& par);
bool UltimaRepresentada(const TablaPartidos& t, int u, int& p);  // false: none
bool UltimaConEscanos(const TablaPartidos& t, int u, int& p);    // false: none
ParSesgo RegresionSesgo(const TablaPartidos& t, int m);
bool PendienteRobusta(const TablaPartidos& t, int m, long double& pendiente);  // false: fails
ParSesgo SesgoCoxShugart(const TablaPartidos& t, int u);
ParSesgo SesgoCorregido(const TablaPartidos& t, int u);
ParSesgo SesgoCorregidoFin(const TablaPartidos& t, int u);
// The three above in one pass over the rows.
std::array<ParSesgo, 3> SesgosRegresion(const TablaPartidos& t, int u);
ParSesgo SesgoRobusto(const TablaPartidos& t, int u);
ParSesgo SesgoRobustoRep(const TablaPartidos& t, int u);
ParSesgo SesgoRobustoRepFin(const TablaPartidos& t, int u);
ParSesgo SesgoRobusto05(const TablaPartidos& t, int u);

// Fragmentation, concentration, competitiveness, numbers of parties.
void SumasCuadrados(const TablaPartidos& t, int u, long double& Qv, long double& Qs);
long double Fragmentacion(bool electoral, long double Qv, long double Qs);
long double Concentracion(bool electoral, const TablaPartidos& t, int u);
long double Competitividad(bool electoral, const TablaPartidos& t, int u);
long double NumeroEfectivo(long double Q);
long double IndiceKesselmanWildgen(bool electoral, const TablaPartidos& t, int u);
long double IndiceMolinar(long double Q, bool electoral, const TablaPartidos& t);
// Laakso & Taagepera e, p, difference; Kesselman & Wildgen e, p, d; Molinar e, p, d.
std::array<long double, 9> NumerosDePartidos(const TablaPartidos& t, int u, long double Qv,
                                             long double Qs);

// Polarization. LeerPosiciones puts each party's position into `desviacion`
// (0 when unlisted); false when path + "siglapo.txt" cannot be opened.
bool LeerPosiciones(const std::string& path, TablaPartidos& t, int u);
// The same from position blocks already read (LeerBloques of the file, valued).
void PonerPosiciones(const BloquesFichero& posiciones, TablaPartidos& t, int u);
// Position blocks indexed once, for many tables: each acronym's first block.
class Posiciones {
 public:
  Posiciones() = default;
  explicit Posiciones(const BloquesFichero& posiciones);
  void Poner(TablaPartidos& t, int u) const;  // as PonerPosiciones
  // The acronym's position as read (Poner stores it rounded to Real6); null when unlisted.
  const long double* Buscar(const std::string& sigla) const;

 private:
  std::unordered_map<std::string, long double> valor_;
};
long double PolarizacionSartori(const TablaPartidos& t, int u);
long double PolarizacionPonderada(bool electoral, const TablaPartidos& t, int u);

// Regionalism: 50 x the sum of abs(a_x - b_x) over two lists of shares (a
// lower unit's mapped onto the upper unit's parties, and the upper unit's or
// their mean), each step rounded to Real6.
long double Disimilitud(const std::vector<long double>& a, const std::vector<long double>& b);

}  // namespace talvero
