#include "informe.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "indices/indices.h"
#include "plataforma/consola.h"
#include "plataforma/marco.h"
#include "plataforma/numeros.h"
#include "plataforma/real6.h"
#include "plataforma/texto.h"

namespace talvero {
namespace {

// A label, the value (width 2, 3 decimals), the line end and an empty line.
void LineaIndice(SalidaTexto& f, const std::string& etiqueta, long double valor) {
  f.Texto(etiqueta);
  EscribirReal(f, valor, 2, 3, Sigue::kFinLinea);
  f.Linea();
}

// A bias pair: the slope, then its companion in brackets.
void LineaSesgo(SalidaTexto& f, const std::string& etiqueta, const ParSesgo& par) {
  f.Texto(etiqueta);
  EscribirReal(f, par.indice, 2, 3, Sigue::kNada);
  f.Texto("   ( r^2 (%) = ");
  EscribirReal(f, par.companero, 2, 3, Sigue::kNada);
  f.Linea(" )");
  f.Linea();
}

// A header line: each column right-aligned in its width and followed by a tab.
void Cabecera(SalidaTexto& f, std::initializer_list<std::pair<std::string, int>> columnas) {
  for (const auto& [texto, ancho] : columnas) {
    f.Texto(texto, ancho);
    f.Tab();
  }
  f.FinLinea();
}

// The row's number (width 3 after one blank) and a tab.
void NumeroDeFila(SalidaTexto& f, int fila) {
  f.Texto(" ");
  f.Texto(Cifras(fila + 1), 3);
  f.Tab();
}

// 21 characters: the bar at position 11, one star per percentage point of
// deviation (at most 10) to its right or left.
std::array<char, 21> Barra(long double d) {
  // Clamped before the conversion: a huge deviation does not fit a long long.
  long double x = 100.0L * d;
  if (!(x >= -10)) x = -10;
  if (!(x <= 10)) x = 10;
  const long long k = RedondearPar(x);
  std::array<char, 21> b;
  b.fill(' ');
  b[10] = '|';
  for (long long i = 1; i <= std::llabs(k); ++i) b[k > 0 ? 10 + i : 10 - i] = '*';
  return b;
}

}  // namespace

void AbrirInforme(const std::string& path, SalidaTexto& informe, EntradaTexto& nombres, int n) {
  nombres.Reiniciar();
  std::string titulo = nombres.LeerLinea(80);
  std::string base = nombres.LeerLinea(8);
  informe.Crear(path + base + ".OUT");
  PaginaCreditosAgregados(informe, false);
  informe.Linea(titulo);
  informe.Linea();
  informe.Linea(" Número de partidos políticos leidos = "_cp + Entero(n + 1));
  informe.Linea();
}

void InformeDatos(SalidaTexto& f, const TablaPartidos& tabla, const TablaPartidos& cuentas,
                  int n, int u, long double V, long double S) {
  f.Linea();
  f.Linea("DATOS LEIDOS Y DISTRIBUCION DE %VOTOS Y %ESCAÑOS"_cp, 60);
  f.Linea();
  Cabecera(f, {{"No", 4}, {"Partido", 15}, {"Votos", 10}, {"Escaños"_cp, 10},
               {"% Votos", 10}, {"% Escaños"_cp, 10}});
  for (int i = 0; i <= n; ++i) {
    const FilaPartido& leida = cuentas[i];
    NumeroDeFila(f, i);
    f.Texto(leida.sigla, 15);
    f.Tab();
    EscribirReal(f, leida.votos, 10, 3, Sigue::kTab);
    EscribirReal(f, leida.escanos, 10, 3, Sigue::kTab);
    EscribirReal(f, 100.0L * tabla[i].votos, 10, 3, Sigue::kTab);
    EscribirReal(f, 100.0L * tabla[i].escanos, 10, 3, Sigue::kFinLinea);
  }
  f.Linea();
  f.Linea(" Suma total-votos = " + FormatoFijo(V, 2));
  f.Linea(" Suma total-escaños = "_cp + FormatoFijo(S, 2));
  f.Linea();
  f.Linea();
  f.Linea();
  f.Linea("DISTRIBUCION ACUMULADA DE VOTOS Y ESCAÑOS"_cp, 54);
  f.Linea();
  Cabecera(f, {{"No", 4}, {"%Votos acum.", 14}, {"%Escaños acum."_cp, 14}});
  long double cv = 0, cs = 0;
  for (int i = 0; i <= n; ++i) {
    cv = R6(cv + tabla[i].votos);
    cs = R6(cs + tabla[i].escanos);
    NumeroDeFila(f, i);
    EscribirReal(f, 100.0L * cv, 14, 3, Sigue::kTab);
    EscribirReal(f, 100.0L * cs, 14, 3, Sigue::kFinLinea);
  }
  f.Linea();
  f.Linea(" Número de partidos políticos con apoyo electoral = "_cp + Entero(u + 1));
  f.Linea();
  f.Linea();
}

void DiagramaDesviaciones(SalidaTexto& f, const TablaPartidos& tabla, int u) {
  f.Linea();
  f.Linea("DIAGRAMA DE DESVIACIONES: %Escaños - %Votos"_cp, 55);
  f.Linea();
  Cabecera(f, {{"No", 4}, {"Partido", 15}, {std::string(21, ' '), 0}, {"%Desviación"_cp, 5}});
  for (int i = 0; i <= u; ++i) {
    NumeroDeFila(f, i);
    f.Texto(tabla[i].sigla, 15);
    f.Tab();
    const auto barra = Barra(tabla[i].desviacion);
    f.Texto(std::string_view(barra.data(), barra.size()));
    f.Tab();
    EscribirReal(f, 100.0L * tabla[i].desviacion, 5, 2, Sigue::kFinLinea);
  }
  f.Linea();
}

void TablaSucesivos(SalidaTexto& f, const TablaPartidos& tabla, int u, Sucesivos tipo) {
  const bool rae = tipo == Sucesivos::kRae;
  const int t = UltimaSobreUmbral(tabla, u);
  f.Linea(rae ? " Indices de Rae sucesivos (%) " : " Indices de cuadrados mínimos sucesivos (%)"_cp);
  f.Linea("   ( umbral de 0.5% votos señalado con * ) "_cp);
  Cabecera(f, {{"m ", 4}, {"  Indice (m) ", 0}});
  // The index of the first m rows is the index of a table ending at row m - 1.
  const std::vector<long double> valores =
      rae ? RaeSucesivos(tabla, u) : GallagherSucesivos(tabla, u);
  for (int m = 1; m <= u + 1; ++m) {
    f.Texto(" ");
    f.Texto(Cifras(m), 2);
    f.Texto(" ");
    f.Tab();
    EscribirReal(f, valores[m - 1], 10, 3, Sigue::kNada);
    if (m == t + 1) {
      f.Tab();
      f.Texto(" * ");
    }
    f.FinLinea();
  }
  f.Linea();
}

void TablaNumeroPartidos(SalidaTexto& f, const TablaPartidos& tabla, int u, long double Qv,
                         long double Qs) {
  f.Linea();
  f.Linea(" Número de partidos : "_cp);
  f.Linea();
  Cabecera(f, {{"Indices  ", 20}, {"Electoral", 10}, {"Parlamen.", 10}, {"Diferen.", 10}});
  const auto valores = NumerosDePartidos(tabla, u, Qv, Qs);
  const char* nombres[] = {"Laakso & Taagepera", "Kesselman & Wildgen", "Molinar"};
  for (int r = 0; r < 3; ++r) {
    f.Texto(nombres[r], 20);
    f.Tab();
    EscribirReal(f, valores[3 * r], 10, 2, Sigue::kTab);
    EscribirReal(f, valores[3 * r + 1], 10, 2, Sigue::kTab);
    EscribirReal(f, valores[3 * r + 2], 10, 2, Sigue::kFinLinea);
  }
  f.Linea();
  f.Linea();
}

void InformeIndices(const std::string& path, SalidaTexto& f, TablaPartidos& tabla, int u) {
  DiagramaDesviaciones(f, tabla, u);
  f.Linea();
  f.Linea("INDICES DE DESPROPORCIONALIDAD ", 50);
  f.Linea();
  LineaIndice(f, " Indice de Saint Lagüe (%) = "_cp, IndiceSaintLague(tabla, u));
  LineaIndice(f, " Indice de Rae (%) = ", IndiceRae(tabla, u));
  LineaIndice(f, " Indice de Rae corregido (%) = ", IndiceRaeCorregido(tabla, u));
  TablaSucesivos(f, tabla, u, Sucesivos::kRae);
  const long double lh = IndiceLoosemoreHanby(tabla, u);
  LineaIndice(f, " Indice de Loosemore & Hanby (%) = ", lh);
  LineaIndice(f, " (*) Indice de proporcionalidad de Mackie y Rose (%) = ",
              IndiceMackieRose(lh));
  int partido;
  const long double lijphart = IndiceLijphart(tabla, u, partido);
  f.Texto(" Indice de Lijphart de máxima desviación (%) = "_cp);
  EscribirReal(f, lijphart, 2, 3, Sigue::kNada);
  f.Linea(" (Partido = " + Entero(partido) + ")");
  f.Linea();
  LineaIndice(f, " Indice de cuadrados mínimos de Gallagher (%) = "_cp, IndiceGallagher(tabla, u));
  LineaIndice(f, " Indice de cuadrados mínimos corregido por Lijphart (%) = "_cp,
              IndiceGallagherLijphart(tabla, u));
  TablaSucesivos(f, tabla, u, Sucesivos::kCuadradosMinimos);

  LineaSesgo(f, " Indice de sesgo de Cox & Shugart = ", SesgoCoxShugart(tabla, u));
  const std::pair<const char*, ParSesgo> regresiones[] = {
      {" Indice de sesgo corregido = ", SesgoCorregido(tabla, u)},
      {" Indice de sesgo corregido-Fin = ", SesgoCorregidoFin(tabla, u)},
  };
  for (const auto& [etiqueta, par] : regresiones)
    if (par.companero > 0) LineaSesgo(f, etiqueta, par);
  const std::pair<const char*, ParSesgo> robustos[] = {
      {" Indice de sesgo robusto = ", SesgoRobusto(tabla, u)},
      {" Indice de sesgo robusto-Rep = ", SesgoRobustoRep(tabla, u)},
      {" Indice de sesgo robusto-Rep-Fin = ", SesgoRobustoRepFin(tabla, u)},
      {" Indice de sesgo robusto-0.5% = ", SesgoRobusto05(tabla, u)},
  };
  for (const auto& [etiqueta, par] : robustos)
    if (par.companero > 0) LineaIndice(f, etiqueta, par.indice);
  f.Linea();

  f.Linea("DIMENSIONES DE SISTEMAS DE PARTIDOS", 50);
  f.Linea();
  long double Qv, Qs;
  SumasCuadrados(tabla, u, Qv, Qs);
  LineaIndice(f, " Fragmentación electoral = "_cp, Fragmentacion(true, Qv, Qs));
  LineaIndice(f, " Fragmentación parlamentaria = "_cp, Fragmentacion(false, Qv, Qs));
  LineaIndice(f, " Concentración electoral (%)  = "_cp, Concentracion(true, tabla, u));
  LineaIndice(f, " Concentración parlamentaria (%) = "_cp, Concentracion(false, tabla, u));
  LineaIndice(f, " Competitividad electoral (%) = ", Competitividad(true, tabla, u));
  LineaIndice(f, " Competitividad parlamentaria (%) = ", Competitividad(false, tabla, u));
  TablaNumeroPartidos(f, tabla, u, Qv, Qs);

  // The positions replace the deviations: every other index is written by now.
  if (!LeerPosiciones(path, tabla, u)) return;
  f.Linea();
  f.Linea("INDICES DE POLARIZACION", 30);
  f.Linea();
  f.Texto(" Indice de polarización de Sartori = "_cp);
  EscribirReal(f, PolarizacionSartori(tabla, u), 2, 3, Sigue::kFinLinea);
  f.Linea();
  f.Linea();
  f.Linea(" Indices de polarización ponderada (PP) : "_cp);
  const long double electoral = PolarizacionPonderada(true, tabla, u);
  const long double parlamentaria = PolarizacionPonderada(false, tabla, u);
  LineaIndice(f, "  * Ind. pola. pond. electoral = ", electoral);
  LineaIndice(f, "  * Ind. pola. pond. parlamentaria = ", parlamentaria);
  LineaIndice(f, " Diferencia ind. pola. pond. = ", R6(electoral - parlamentaria));
}

void InformeFinal(const std::string& path, SalidaTexto& informe, EntradaTexto& nombres,
                  TablaPartidos& tabla) {
  informe.Cerrar();
  TablaPartidos().swap(tabla);
  nombres.Reiniciar();
  nombres.SaltarLinea();
  std::string base = nombres.LeerLinea(8);
  Salida& p = Pantalla();
  p.Linea(" Terminados ");
  p.Linea();
  p.Linea("Los cálculos obtenidos aparecen en "_cp + path + base + ".OUT");
}

}  // namespace talvero
