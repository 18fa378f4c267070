// The report of one election data file (base name and ".OUT" in the working path).
#pragma once
#include <string>

#include "indices/tabla.h"
#include "plataforma/ficheros.h"

namespace talvero {

// Head of the report: credits page, title (from `nombres`, the text of
// NOMBRES.AUX), number of parties read.
void AbrirInforme(const std::string& path, SalidaTexto& informe, EntradaTexto& nombres, int n);
// Data read (`cuentas`: the rows of DATOS.AUX) and the distributions of shares.
void InformeDatos(SalidaTexto& informe, const TablaPartidos& tabla, const TablaPartidos& cuentas,
                  int n, int u, long double V, long double S);
// Every index; the polarization section only when siglapo.txt can be read.
void InformeIndices(const std::string& path, SalidaTexto& informe, TablaPartidos& tabla, int u);
void DiagramaDesviaciones(SalidaTexto& informe, const TablaPartidos& tabla, int u);
enum class Sucesivos { kRae, kCuadradosMinimos };
void TablaSucesivos(SalidaTexto& informe, const TablaPartidos& tabla, int u, Sucesivos tipo);
void TablaNumeroPartidos(SalidaTexto& informe, const TablaPartidos& tabla, int u, long double Qv,
                         long double Qs);
// Closes the report, frees the table and tells where the report is.
void InformeFinal(const std::string& path, SalidaTexto& informe, EntradaTexto& nombres,
                  TablaPartidos& tabla);

}  // namespace talvero
