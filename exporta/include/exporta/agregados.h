// The one-row tables of the aggregated-data programs' reports. The values
// are computed again, with the index library, from the work files the
// program left; a work file that belongs to another report is refused.
#pragma once
#include <string>

#include "exporta/tabla.h"
#include "formatos/filas_partido.h"

namespace talvero {

// A dimagreg report (suite path, ending in .OUT): its NOMBRES.AUX and
// DATOS.AUX beside it or in the current directory, siglapo.txt beside it.
// Refused (Rechazo) unless NOMBRES.AUX names the report's base name and the
// data and indices printed in the report are those of DATOS.AUX.
// `cuentas`, when given, receives the rows of that DATOS.AUX (counts, by votes).
Tabla TablaInformeDimagreg(const std::string& informe, TablaPartidos* cuentas = nullptr);

// A volagreg report (suite path, ending in .RES): its volatility acronym file
// <name>.IVO beside it, DATOS1.AUX and DATOS2.AUX beside it or in the current
// directory, simbolos.afi in the current directory. Refused unless the two
// data files and both volatility blocks printed are those of the work files.
Tabla TablaInformeVolagreg(const std::string& informe);

}  // namespace talvero
