// The items of one level: party table, index vector, level index file and
// the level file rewritten with each item's seats, votes and district type.
#include <array>

#include "comun/errores.h"
#include "comun/numeros.h"
#include "comun/real6.h"
#include "comun/texto.h"
#include "dimnivel.h"
#include "indices/indices.h"

namespace talvero {
namespace {

constexpr int kMaxItemsNivel = 255;

void Par(std::vector<long double>& v, const ParSesgo& p) {
  v.push_back(p.indice);
  v.push_back(p.companero);
}

// siglapo.txt is read at the first item; a file that cannot be opened leaves
// the polarization values at 0.
bool Posiciones(Corrida& c) {
  if (!c.posiciones_leidas) {
    EntradaTexto f;
    c.con_posiciones = f.Abrir(c.ruta + "siglapo.txt");
    if (c.con_posiciones) c.posiciones = LeerBloques(f, true);
    c.posiciones_leidas = true;
  }
  return c.con_posiciones;
}

}  // namespace

std::string FicheroIndices(const std::string& ruta, int nivel) {
  return ruta + "D" + std::to_string(nivel) + ".DD";
}

void EscribirVectorIndices(Corrida& c, FicheroRegistros& dd, TablaPartidos& t, int u) {
  std::vector<long double> v;
  v.reserve(46);
  int partido = 0;
  const long double lh = IndiceLoosemoreHanby(t, u);
  v.push_back(IndiceSaintLague(t, u));
  v.push_back(IndiceRae(t, u));
  v.push_back(IndiceRaeCorregido(t, u));
  v.push_back(lh);
  v.push_back(IndiceMackieRose(lh));
  v.push_back(IndiceLijphart(t, u, partido));
  v.push_back(partido);
  v.push_back(IndiceGallagher(t, u));
  v.push_back(IndiceGallagherLijphart(t, u));
  v.push_back(IndiceL1(t, u));
  v.push_back(IndiceL2(t, u));
  v.push_back(IndiceLoo(t, u, partido));
  v.push_back(partido);
  Par(v, SesgoCoxShugart(t, u));
  Par(v, SesgoCorregido(t, u));
  Par(v, SesgoCorregidoFin(t, u));
  Par(v, SesgoRobusto(t, u));
  Par(v, SesgoRobustoRep(t, u));
  Par(v, SesgoRobustoRepFin(t, u));
  Par(v, SesgoRobusto05(t, u));
  long double Qv = 0, Qs = 0;
  SumasCuadrados(t, u, Qv, Qs);
  for (bool e : {true, false}) v.push_back(Fragmentacion(e, Qv, Qs));
  for (bool e : {true, false}) v.push_back(Concentracion(e, t, u));
  for (bool e : {true, false}) v.push_back(Competitividad(e, t, u));
  for (long double x : NumerosDePartidos(t, u, Qv, Qs)) v.push_back(x);
  if (Posiciones(c)) {
    PonerPosiciones(c.posiciones, t, u);
    const long double e = PolarizacionPonderada(true, t, u);
    const long double p = PolarizacionPonderada(false, t, u);
    v.push_back(PolarizacionSartori(t, u));
    v.push_back(e);
    v.push_back(p);
    v.push_back(R6(e - p));
  } else {
    v.insert(v.end(), 4, 0.0L);
  }
  for (long double x : v) dd.EscribirR6(x);
}

bool CalculoItem(FicheroRegistros& dd, Corrida& c, RegItem& item, int /*nivel*/) {
  int n = 0;
  if (RecogerRegistrosItem(c.base, Clave(item), n)) return false;
  TablaPartidos tabla;
  if (CargarTablaItem(n, tabla)) return false;
  long double V = 0, S = 0;
  TotalesYCuotas(tabla, n, V, S);
  // Tested before truncating: a sum far beyond 16 bits does not fit an integer.
  if (!(S > -1 && S < 65536))
    ErrorConMensaje(kNumeroNoValido, "Error: el item " + item.nombre + " suma " +
                                         FormatoReal(S, 2) +
                                         " esca\xA4os; el campo admite de 0 a 65535");
  item.cuenta = static_cast<std::uint16_t>(Truncar(S));
  item.tipo = TipoDistrito(item.cuenta);
  item.votos = V;
  EscribirBloqueItem(dd, item);
  EscribirVectorIndices(c, dd, tabla, n);
  return true;
}

void CalculoNiveles(Corrida& c, int nivel) {
  const std::string fichero = c.base.FicheroNivel(nivel);
  {
    FicheroRegistros f(kTamRegItem);
    if (!f.AbrirSiExiste(fichero)) return;
  }
  const auto& registros = c.base.RegistrosNivel(nivel);
  if (registros.empty()) ErrorEjecucion(kLecturaTrasFin, fichero);
  const RegItem cabecera = DecodificarRegItem(registros[0].data());
  if (cabecera.cuenta >= kMaxItemsNivel)
    ErrorConMensaje(kSinMemoria, "Error: " + fichero + " declara " +
                                     std::to_string(cabecera.cuenta + 1) +
                                     " items; un nivel admite como m\xA0ximo 255");
  const std::string aux = c.ruta + "nivel.aux";
  FicheroRegistros nuevo(kTamRegItem);
  nuevo.Crear(aux);
  nuevo.Escribir(registros[0].data());
  const std::string nombre_dd = FicheroIndices(c.ruta, nivel);
  FicheroRegistros dd(6);
  dd.Crear(nombre_dd);
  dd.EscribirR6(0);
  dd.EscribirR6(nivel);
  int cuenta = 0;
  RegItem item;
  for (int p = 0; LeerItem(c.base, nivel, p, item); ++p) {
    if (CalculoItem(dd, c, item, nivel)) {
      ++cuenta;
      std::uint8_t b[kTamRegItem];
      CodificarRegItem(item, b);
      nuevo.Escribir(b);
    } else {
      nuevo.Escribir(registros[p + 1].data());  // unchanged
    }
  }
  nuevo.Cerrar();
  if (cuenta > 0) {
    dd.Posicionar(0);
    dd.EscribirR6(cuenta - 1);
    dd.Cerrar();
    Renombrar(aux, fichero);  // one atomic rename over the old level file
    c.base.OlvidarNivel(nivel);
  } else {
    dd.Cerrar();
    Borrar(nombre_dd);
  }
}

}  // namespace talvero
