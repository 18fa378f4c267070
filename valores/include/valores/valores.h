// Every value the suite writes into its tables, in one list: per value its
// CSV name, the code the level reports print over its column, its Spanish
// label, its group, its unit, its place in its level file, when a table
// writes NA for it, where the tables take it from and the anchor of its
// entry in docs/indices.md.
//
// The list's order is the order of the columns of every table. The level
// files' layouts are fixed (D<n>.DD 46 values, V<n>.VX 14, .REG 4): a value
// added to the list has no place in them (posicion 0, fuentes kCalculo) and
// reaches the tables that talvero computes itself.
//
// A new value is: its formula (for a unit's party table, in indices/, set by
// its name in CalcularVectorIndices; for volagreg's report, in volatil/, set
// by its name in exporta/agregados.cpp; for nationalization, in
// tablas/nacionalizacion.cpp, set by its name there), its entry here, its
// entry in docs/indices.md (a heading that names it, whose anchor is `ancla`)
// and its test. The tables, their Stata labels, the page's summaries, talvero valores
// and the reference check take the rest from here. A new kind of table adds
// its Familia, its Grupo (FamiliaDe, Texto), its Seleccion and its Tablas().
#pragma once
#include <string_view>
#include <vector>

namespace talvero {

// What a value describes: the party table of one unit; the change between
// two elections; a lower unit against the upper unit that holds it; one
// party over the units of a level; the party system over them.
enum class Familia { Unidad, Volatilidad, Regionalismo, Partido, Sistema };

// The groups of the level reports, one table (or listing) each.
enum class Grupo {
  Desproporcion, Robustos, Sesgo,
  Fragmentacion,  // fragmentation, concentration, competitiveness
  NumeroPartidos, Polarizacion,
  Cobertura, Volatilidad,
  Regionalismo,
  Nacionalizacion, NacionalizacionSistema,
};

enum class UnidadValor {
  Porcentaje,        // percent (0 to 100 for a part of a whole)
  Puntos,            // percentage points
  Razon,             // a ratio without unit
  Pendiente,         // a regression slope, 1 = proportional
  Fraccion,          // 0 to 1
  Partidos,          // a number of parties
  Posicion,          // units of the party position scale
  PosicionCuadrado,  // their square
  PuntosCuadrado,    // squared percentage points
  Fila,              // a party's row number by votes
  Indicador,         // 1 or 0
  Unidades,          // a number of territorial units
};

// What a table writes for the stored number.
enum class Regla {
  Numero,          // the number, always
  SinAcompanante,  // NA when its companion, the next value, is not positive
  NoPositivo,      // NA when not positive (a companion r² of -1 or 0)
  Indicador,       // 1 when positive, else 0
  SinPosiciones,   // NA without party positions
  SinEscanos,      // NA when an election of the comparison has no seats
  UnaUnidad,       // NA when computed over a single unit
  SinBloques,      // NA without blocs; parliamentary, also as SinEscanos
  SinVolatilidad,  // NA when its version's total volatility is 0, and as SinBloques
};

// Where the tables take a value from: the level files the programs wrote,
// or talvero's own computation (from a results table or the work files of
// dimagreg and volagreg).
enum Fuente : unsigned { kFichero = 1, kCalculo = 2, kAmbas = 3 };

struct Valor {
  std::string_view nombre;    // CSV column
  std::string_view codigo;    // over its column in the level report; empty: none
  std::string_view etiqueta;  // UTF-8
  Grupo grupo;
  UnidadValor unidad;
  int posicion;  // value number in its family's level file, from 1; 0: none
  Regla na;
  unsigned fuentes;
  std::string_view ancla;  // docs/indices.md#ancla
};

namespace valores_lista {
using G = Grupo;
using U = UnidadValor;
using R = Regla;
inline constexpr Valor kValores[] = {
    // D<n>.DD
    {"SL", "SL", "Índice de Saint-Laguë (%)", G::Desproporcion, U::Porcentaje, 1, R::Numero, kAmbas, "sl"},
    {"R", "R", "Índice de Rae (%)", G::Desproporcion, U::Puntos, 2, R::Numero, kAmbas, "r"},
    {"Rco", "Rco", "Índice de Rae corregido (%)", G::Desproporcion, U::Puntos, 3, R::Numero, kAmbas, "rco"},
    {"LH", "LH", "Índice de Loosemore y Hanby (%)", G::Desproporcion, U::Porcentaje, 4, R::Numero, kAmbas, "lh"},
    {"MR", "MR", "Índice de proporcionalidad de Mackie y Rose (%)", G::Desproporcion, U::Porcentaje, 5, R::Numero, kAmbas, "mr"},
    {"Lmax", "Lmax", "Índice de Lijphart de máxima desviación (%)", G::Desproporcion, U::Puntos, 6, R::Numero, kAmbas, "lmax-lmax_partido"},
    {"Lmax_partido", "#", "Partido de la máxima desviación (número por votos)", G::Desproporcion, U::Fila, 7, R::Numero, kAmbas, "lmax-lmax_partido"},
    {"Gmc", "Gmc", "Índice de cuadrados mínimos de Gallagher (%)", G::Desproporcion, U::Puntos, 8, R::Numero, kAmbas, "gmc"},
    {"Lmc", "Lmc", "Índice de cuadrados mínimos corregido por Lijphart (%)", G::Desproporcion, U::Puntos, 9, R::Numero, kAmbas, "lmc"},
    {"L1", "L1", "Índice robusto de desproporcionalidad L1", G::Robustos, U::Razon, 10, R::Numero, kAmbas, "l1"},
    {"L2", "L2", "Índice robusto de desproporcionalidad L2", G::Robustos, U::Razon, 11, R::Numero, kAmbas, "l2"},
    {"Loo", "Loo", "Índice robusto de desproporcionalidad Loo", G::Robustos, U::Razon, 12, R::Numero, kAmbas, "loo-loo_partido"},
    {"Loo_partido", "#", "Partido del índice Loo (número por votos)", G::Robustos, U::Fila, 13, R::Numero, kAmbas, "loo-loo_partido"},
    {"CS", "CS", "Índice de sesgo de Cox y Shugart", G::Sesgo, U::Pendiente, 14, R::SinAcompanante, kAmbas, "cs-cs_r2"},
    {"CS_r2", "r2", "r² (%) del sesgo de Cox y Shugart", G::Sesgo, U::Porcentaje, 15, R::NoPositivo, kAmbas, "cs-cs_r2"},
    {"CSco", "CSco", "Índice de sesgo corregido", G::Sesgo, U::Pendiente, 16, R::SinAcompanante, kAmbas, "csco-csco_r2"},
    {"CSco_r2", "r2", "r² (%) del sesgo corregido", G::Sesgo, U::Porcentaje, 17, R::NoPositivo, kAmbas, "csco-csco_r2"},
    {"CscF", "CscF", "Índice de sesgo corregido-Fin", G::Sesgo, U::Pendiente, 18, R::SinAcompanante, kAmbas, "cscf-cscf_r2"},
    {"CscF_r2", "r2", "r² (%) del sesgo corregido-Fin", G::Sesgo, U::Porcentaje, 19, R::NoPositivo, kAmbas, "cscf-cscf_r2"},
    {"Robu", "Robu", "Índice de sesgo robusto", G::Sesgo, U::Pendiente, 20, R::SinAcompanante, kAmbas, "robu-robu_ok"},
    {"Robu_ok", "", "Sesgo robusto calculable (1 sí, 0 no)", G::Sesgo, U::Indicador, 21, R::Indicador, kAmbas, "robu-robu_ok"},
    {"RbRe", "RbRe", "Índice de sesgo robusto-Rep", G::Sesgo, U::Pendiente, 22, R::SinAcompanante, kAmbas, "rbre-rbre_ok"},
    {"RbRe_ok", "", "Sesgo robusto-Rep calculable (1 sí, 0 no)", G::Sesgo, U::Indicador, 23, R::Indicador, kAmbas, "rbre-rbre_ok"},
    {"RbRf", "RbRf", "Índice de sesgo robusto-Rep-Fin", G::Sesgo, U::Pendiente, 24, R::SinAcompanante, kAmbas, "rbrf-rbrf_ok"},
    {"RbRf_ok", "", "Sesgo robusto-Rep-Fin calculable (1 sí, 0 no)", G::Sesgo, U::Indicador, 25, R::Indicador, kAmbas, "rbrf-rbrf_ok"},
    {"Rb05", "Rb05", "Índice de sesgo robusto-0.5%", G::Sesgo, U::Pendiente, 26, R::SinAcompanante, kAmbas, "rb05-rb05_ok"},
    {"Rb05_ok", "", "Sesgo robusto-0.5% calculable (1 sí, 0 no)", G::Sesgo, U::Indicador, 27, R::Indicador, kAmbas, "rb05-rb05_ok"},
    {"Frag_e", "Frag_e", "Fragmentación electoral", G::Fragmentacion, U::Fraccion, 28, R::Numero, kAmbas, "frag_e-frag_p"},
    {"Frag_p", "Frag_p", "Fragmentación parlamentaria", G::Fragmentacion, U::Fraccion, 29, R::Numero, kAmbas, "frag_e-frag_p"},
    {"Cc_e", "Cc_e", "Concentración electoral (%)", G::Fragmentacion, U::Porcentaje, 30, R::Numero, kAmbas, "cc_e-cc_p"},
    {"Cc_p", "Cc_p", "Concentración parlamentaria (%)", G::Fragmentacion, U::Porcentaje, 31, R::Numero, kAmbas, "cc_e-cc_p"},
    {"Cmp_e", "Cmp_e", "Competitividad electoral (%)", G::Fragmentacion, U::Puntos, 32, R::Numero, kAmbas, "cmp_e-cmp_p"},
    {"Cmp_p", "Cmp_p", "Competitividad parlamentaria (%)", G::Fragmentacion, U::Puntos, 33, R::Numero, kAmbas, "cmp_e-cmp_p"},
    {"N_e", "N_e", "Número efectivo de partidos electoral (Laakso y Taagepera)", G::NumeroPartidos, U::Partidos, 34, R::Numero, kAmbas, "n_e-n_p-din"},
    {"N_p", "N_p", "Número efectivo de partidos parlamentario (Laakso y Taagepera)", G::NumeroPartidos, U::Partidos, 35, R::Numero, kAmbas, "n_e-n_p-din"},
    {"DiN", "DiN", "Diferencia del número efectivo (electoral - parlamentario)", G::NumeroPartidos, U::Partidos, 36, R::Numero, kAmbas, "n_e-n_p-din"},
    {"I_e", "I_e", "Número de partidos de Kesselman y Wildgen electoral", G::NumeroPartidos, U::Partidos, 37, R::Numero, kAmbas, "i_e-i_p-dii"},
    {"I_p", "I_p", "Número de partidos de Kesselman y Wildgen parlamentario", G::NumeroPartidos, U::Partidos, 38, R::Numero, kAmbas, "i_e-i_p-dii"},
    {"DiI", "DiI", "Diferencia del número de Kesselman y Wildgen", G::NumeroPartidos, U::Partidos, 39, R::Numero, kAmbas, "i_e-i_p-dii"},
    {"NP_e", "NP_e", "Número de partidos de Molinar electoral", G::NumeroPartidos, U::Partidos, 40, R::Numero, kAmbas, "np_e-np_p-dinp"},
    {"NP_p", "NP_p", "Número de partidos de Molinar parlamentario", G::NumeroPartidos, U::Partidos, 41, R::Numero, kAmbas, "np_e-np_p-dinp"},
    {"DiNP", "DiNP", "Diferencia del número de Molinar", G::NumeroPartidos, U::Partidos, 42, R::Numero, kAmbas, "np_e-np_p-dinp"},
    {"PSa", "PSa", "Índice de polarización de Sartori", G::Polarizacion, U::Posicion, 43, R::SinPosiciones, kAmbas, "psa"},
    {"PP_e", "PP_e", "Índice de polarización ponderada electoral", G::Polarizacion, U::PosicionCuadrado, 44, R::SinPosiciones, kAmbas, "pp_e-pp_p-dipp"},
    {"PP_p", "PP_p", "Índice de polarización ponderada parlamentaria", G::Polarizacion, U::PosicionCuadrado, 45, R::SinPosiciones, kAmbas, "pp_e-pp_p-dipp"},
    {"DiPP", "DiPP", "Diferencia de la polarización ponderada", G::Polarizacion, U::PosicionCuadrado, 46, R::SinPosiciones, kAmbas, "pp_e-pp_p-dipp"},
    // V<n>.VX; the split-ticket index only from volagreg's work files
    {"cob_votos_2", "%Votos-2", "Cobertura de los votos del periodo 2 (%)", G::Cobertura, U::Porcentaje, 1, R::Numero, kAmbas, "cob_votos_2-cob_escanos_2-cob_votos_1-cob_escanos_1"},
    {"cob_escanos_2", "%Escaños-2", "Cobertura de los escaños del periodo 2 (%)", G::Cobertura, U::Porcentaje, 2, R::Numero, kAmbas, "cob_votos_2-cob_escanos_2-cob_votos_1-cob_escanos_1"},
    {"cob_votos_1", "%Votos-1", "Cobertura de los votos del periodo 1 (%)", G::Cobertura, U::Porcentaje, 3, R::Numero, kAmbas, "cob_votos_2-cob_escanos_2-cob_votos_1-cob_escanos_1"},
    {"cob_escanos_1", "%Escaños-1", "Cobertura de los escaños del periodo 1 (%)", G::Cobertura, U::Porcentaje, 4, R::Numero, kAmbas, "cob_votos_2-cob_escanos_2-cob_votos_1-cob_escanos_1"},
    {"VT_e", "VT_e", "Volatilidad total electoral", G::Volatilidad, U::Puntos, 5, R::Numero, kAmbas, "vt_e-vt_p"},
    {"VB_e", "VB_e", "Volatilidad entre bloques electoral", G::Volatilidad, U::Puntos, 6, R::SinBloques, kAmbas, "vb_e-vb_p"},
    {"VIB_e", "VIB_e", "Volatilidad intrabloques electoral", G::Volatilidad, U::Puntos, 7, R::SinBloques, kAmbas, "vib_e-vib_p"},
    {"pVB_e", "%VB_e", "Volatilidad entre bloques electoral (% de la total)", G::Volatilidad, U::Porcentaje, 8, R::SinVolatilidad, kAmbas, "pvb_e-pvib_e-pvb_p-pvib_p"},
    {"pVIB_e", "%VIB_e", "Volatilidad intrabloques electoral (% de la total)", G::Volatilidad, U::Porcentaje, 9, R::SinVolatilidad, kAmbas, "pvb_e-pvib_e-pvb_p-pvib_p"},
    {"Esc_e", "", "Índice de escisión de voto", G::Volatilidad, U::PuntosCuadrado, 0, R::Numero, kCalculo, "esc_e-esc_p"},
    {"VT_p", "VT_p", "Volatilidad total parlamentaria", G::Volatilidad, U::Puntos, 10, R::SinEscanos, kAmbas, "vt_e-vt_p"},
    {"VB_p", "VB_p", "Volatilidad entre bloques parlamentaria", G::Volatilidad, U::Puntos, 11, R::SinBloques, kAmbas, "vb_e-vb_p"},
    {"VIB_p", "VIB_p", "Volatilidad intrabloques parlamentaria", G::Volatilidad, U::Puntos, 12, R::SinBloques, kAmbas, "vib_e-vib_p"},
    {"pVB_p", "%VB_p", "Volatilidad entre bloques parlamentaria (% de la total)", G::Volatilidad, U::Porcentaje, 13, R::SinVolatilidad, kAmbas, "pvb_e-pvib_e-pvb_p-pvib_p"},
    {"pVIB_p", "%VIB_p", "Volatilidad intrabloques parlamentaria (% de la total)", G::Volatilidad, U::Porcentaje, 14, R::SinVolatilidad, kAmbas, "pvb_e-pvib_e-pvb_p-pvib_p"},
    {"Esc_p", "", "Índice de escisión de voto (parlamentario)", G::Volatilidad, U::PuntosCuadrado, 0, R::SinEscanos, kCalculo, "esc_e-esc_p"},
    {"PT_A_e", "", "Volatilidad de tipo A electoral (partidos que entran o salen)", G::Volatilidad, U::Puntos, 0, R::Numero, kCalculo, "pt_a_e-pt_a_p-pt_b_e-pt_b_p"},
    {"PT_A_p", "", "Volatilidad de tipo A parlamentaria (partidos que entran o salen)", G::Volatilidad, U::Puntos, 0, R::SinEscanos, kCalculo, "pt_a_e-pt_a_p-pt_b_e-pt_b_p"},
    {"PT_B_e", "", "Volatilidad de tipo B electoral (partidos presentes en ambas)", G::Volatilidad, U::Puntos, 0, R::Numero, kCalculo, "pt_a_e-pt_a_p-pt_b_e-pt_b_p"},
    {"PT_B_p", "", "Volatilidad de tipo B parlamentaria (partidos presentes en ambas)", G::Volatilidad, U::Puntos, 0, R::SinEscanos, kCalculo, "pt_a_e-pt_a_p-pt_b_e-pt_b_p"},
    // R<i>_<j>_<code>.REG: the upper unit's PANE vote is a header record
    {"pane_superior", "", "Voto a partidos PANE del ámbito superior (%)", G::Regionalismo, U::Porcentaje, 0, R::Numero, kAmbas, "pane_superior"},
    {"VRta", "VRta", "Voto a partidos PANE del ámbito inferior (%)", G::Regionalismo, U::Porcentaje, 1, R::Numero, kAmbas, "vrta"},
    {"VRtaD", "VRtaD", "VRta menos el voto PANE del ámbito superior", G::Regionalismo, U::Puntos, 2, R::Numero, kAmbas, "vrtad"},
    {"VRDe", "VRDe", "Disimilitud con el ámbito superior (%)", G::Regionalismo, U::Porcentaje, 3, R::Numero, kAmbas, "vrde"},
    {"VRD", "VRD", "Disimilitud con la media de los ámbitos inferiores (%)", G::Regionalismo, U::Porcentaje, 4, R::Numero, kAmbas, "vrd"},
    // talvero nacionalizacion: each party over the units of a level
    {"cuota", "", "Cuota de votos del partido en el ámbito (0-1)", G::Nacionalizacion, U::Fraccion, 0, R::Numero, kCalculo, "cuota-unidades"},
    {"unidades", "", "Unidades en las que el partido tiene votos", G::Nacionalizacion, U::Unidades, 0, R::Numero, kCalculo, "cuota-unidades"},
    {"media", "", "Media de las cuotas del partido en las unidades (0-1)", G::Nacionalizacion, U::Fraccion, 0, R::Numero, kCalculo, "media-desviacion"},
    {"desviacion", "", "Desviación típica poblacional de las cuotas del partido en las unidades", G::Nacionalizacion, U::Fraccion, 0, R::Numero, kCalculo, "media-desviacion"},
    {"PNS", "", "Nacionalización del partido de Jones y Mainwaring (1 - Gini)", G::Nacionalizacion, U::Fraccion, 0, R::Numero, kCalculo, "pns"},
    {"PNS_w", "", "Nacionalización del partido ponderada por el tamaño de las unidades", G::Nacionalizacion, U::Fraccion, 0, R::Numero, kCalculo, "pns_w"},
    {"PNS_s", "", "Nacionalización estandarizada del partido de Bochsler", G::Nacionalizacion, U::Fraccion, 0, R::UnaUnidad, kCalculo, "pns_s"},
    {"CV_s", "", "Coeficiente de variación estandarizado de Caramani", G::Nacionalizacion, U::Fraccion, 0, R::UnaUnidad, kCalculo, "cv_s"},
    // ... and the party system over them
    {"PSNS", "", "Nacionalización del sistema de partidos (PNS ponderado por votos)", G::NacionalizacionSistema, U::Fraccion, 0, R::Numero, kCalculo, "psns-psns_w-psns_s"},
    {"PSNS_w", "", "Nacionalización del sistema de partidos (PNS_w ponderado por votos)", G::NacionalizacionSistema, U::Fraccion, 0, R::Numero, kCalculo, "psns-psns_w-psns_s"},
    {"PSNS_s", "", "Nacionalización del sistema de partidos (PNS_s ponderado por votos)", G::NacionalizacionSistema, U::Fraccion, 0, R::UnaUnidad, kCalculo, "psns-psns_w-psns_s"},
    {"inflacion", "", "Inflación del número de partidos de Moenius y Kasuya (%)", G::NacionalizacionSistema, U::Porcentaje, 0, R::Numero, kCalculo, "inflacion"},
    {"desviacion_cox", "", "Desviación de Cox: número efectivo del ámbito menos el medio de las unidades", G::NacionalizacionSistema, U::Partidos, 0, R::Numero, kCalculo, "desviacion_cox"},
    {"N_ambito", "", "Número efectivo de partidos del ámbito (Laakso y Taagepera)", G::NacionalizacionSistema, U::Partidos, 0, R::Numero, kCalculo, "n_ambito-n_medio-n_medio_w"},
    {"N_medio", "", "Media del número efectivo de partidos de las unidades", G::NacionalizacionSistema, U::Partidos, 0, R::Numero, kCalculo, "n_ambito-n_medio-n_medio_w"},
    {"N_medio_w", "", "Media ponderada por votos del número efectivo de las unidades", G::NacionalizacionSistema, U::Partidos, 0, R::Numero, kCalculo, "n_ambito-n_medio-n_medio_w"},
    {"unidades_efectivas", "", "Número efectivo de unidades, por sus votos", G::NacionalizacionSistema, U::Unidades, 0, R::Numero, kCalculo, "unidades_efectivas"},
};
}  // namespace valores_lista

using valores_lista::kValores;
inline constexpr int kNumeroValores = static_cast<int>(std::size(kValores));

constexpr Familia FamiliaDe(Grupo g) {
  switch (g) {
    case Grupo::Cobertura:
    case Grupo::Volatilidad: return Familia::Volatilidad;
    case Grupo::Regionalismo: return Familia::Regionalismo;
    case Grupo::Nacionalizacion: return Familia::Partido;
    case Grupo::NacionalizacionSistema: return Familia::Sistema;
    default: return Familia::Unidad;
  }
}

// The values of one kind of table: those of a family taken from a source.
struct Seleccion {
  Familia familia;
  unsigned fuente;
};
inline constexpr Seleccion kIndicesFichero{Familia::Unidad, kFichero};  // indices.csv
inline constexpr Seleccion kIndicesCalculo{Familia::Unidad, kCalculo};  // talvero indices, NOMBRE_indices.csv
inline constexpr Seleccion kVolatilidadFichero{Familia::Volatilidad, kFichero};  // volatilidad.csv
inline constexpr Seleccion kVolatilidadCalculo{Familia::Volatilidad, kCalculo};  // talvero volatilidad, NOMBRE_volatilidad.csv
inline constexpr Seleccion kRegionalismoFichero{Familia::Regionalismo, kFichero};  // regionalismo.csv
inline constexpr Seleccion kRegionalismoCalculo{Familia::Regionalismo, kCalculo};  // talvero regionalismo
inline constexpr Seleccion kNacionalizacionPartidos{Familia::Partido, kCalculo};  // PREFIJO_partidos.csv
inline constexpr Seleccion kNacionalizacionSistema{Familia::Sistema, kCalculo};   // PREFIJO_sistema.csv
inline constexpr Seleccion kSelecciones[] = {kIndicesFichero, kIndicesCalculo, kVolatilidadFichero,
                                             kVolatilidadCalculo, kRegionalismoFichero,
                                             kRegionalismoCalculo, kNacionalizacionPartidos,
                                             kNacionalizacionSistema};

constexpr bool En(const Valor& v, Seleccion s) {
  return FamiliaDe(v.grupo) == s.familia && (v.fuentes & s.fuente) != 0;
}

// The tables a selection's values are columns of, as the user knows them.
constexpr std::string_view Tablas(Seleccion s) {
  switch (s.familia) {
    case Familia::Unidad: return s.fuente == kFichero ? "indices.csv" : "talvero indices, NOMBRE_indices.csv";
    case Familia::Volatilidad:
      return s.fuente == kFichero ? "volatilidad.csv" : "talvero volatilidad, NOMBRE_volatilidad.csv";
    case Familia::Regionalismo: return s.fuente == kFichero ? "regionalismo.csv" : "talvero regionalismo";
    case Familia::Partido: return "PREFIJO_partidos.csv";
    case Familia::Sistema: return "PREFIJO_sistema.csv";
  }
  return "";
}

constexpr std::string_view FicheroNivel(Familia f) {
  return f == Familia::Unidad ? "D<n>.DD" : f == Familia::Volatilidad ? "V<n>.VX" : "R<i>_<j>_<código>.REG";
}

constexpr int Cuenta(Seleccion s) {
  int n = 0;
  for (const Valor& v : kValores) n += En(v, s);
  return n;
}

// The place of a value among those of s, from 0; -1 when it is not there.
constexpr int Lugar(Seleccion s, std::string_view nombre) {
  int k = 0;
  for (const Valor& v : kValores) {
    if (!En(v, s)) continue;
    if (v.nombre == nombre) return k;
    ++k;
  }
  return -1;
}

// As Lugar, for a value that must be there: another name does not compile.
consteval int LugarDe(Seleccion s, std::string_view nombre) {
  const int k = Lugar(s, nombre);
  if (k < 0) throw "no such value in this selection";
  return k;
}

// The values of s, in the list's order.
inline std::vector<const Valor*> ValoresDe(Seleccion s) {
  std::vector<const Valor*> r;
  for (const Valor& v : kValores)
    if (En(v, s)) r.push_back(&v);
  return r;
}

// A value of a comparison's parliamentary version (seat shares), and the
// total volatility of a value's version.
constexpr bool Parlamentario(const Valor& v) {
  return FamiliaDe(v.grupo) == Familia::Volatilidad && v.nombre.ends_with("_p");
}
constexpr std::string_view TotalDe(const Valor& v) { return Parlamentario(v) ? "VT_p" : "VT_e"; }

constexpr const Valor* BuscarValor(std::string_view nombre) {
  for (const Valor& v : kValores)
    if (v.nombre == nombre) return &v;
  return nullptr;
}

// The number of values of a family's level file.
constexpr int ValoresFichero(Familia f) {
  int n = 0;
  for (const Valor& v : kValores) n += FamiliaDe(v.grupo) == f && v.posicion > 0;
  return n;
}

// The first position and the number of a group's values in its level file.
struct Tramo {
  int primero, cuenta;
};
constexpr Tramo TramoFichero(Grupo g) {
  Tramo t{0, 0};
  for (const Valor& v : kValores)
    if (v.grupo == g && v.posicion > 0) {
      if (t.cuenta == 0) t.primero = v.posicion;
      ++t.cuenta;
    }
  return t;
}

// The codes a level report prints over a group's columns, in their order.
inline std::vector<std::string_view> CodigosGrupo(Grupo g) {
  std::vector<std::string_view> r;
  for (const Valor& v : kValores)
    if (v.grupo == g && v.posicion > 0 && !v.codigo.empty()) r.push_back(v.codigo);
  return r;
}

// A party's row number or a flag: a label of the unit, not a measure.
constexpr bool EsMedida(UnidadValor u) { return u != UnidadValor::Fila && u != UnidadValor::Indicador; }

// The words of the list of values (talvero valores).
constexpr std::string_view Texto(Grupo g) {
  switch (g) {
    case Grupo::Desproporcion: return "desproporcion";
    case Grupo::Robustos: return "desproporcion_robusta";
    case Grupo::Sesgo: return "sesgo";
    case Grupo::Fragmentacion: return "fragmentacion_concentracion_competitividad";
    case Grupo::NumeroPartidos: return "numero_partidos";
    case Grupo::Polarizacion: return "polarizacion";
    case Grupo::Cobertura: return "cobertura";
    case Grupo::Volatilidad: return "volatilidad";
    case Grupo::Regionalismo: return "regionalismo";
    case Grupo::Nacionalizacion: return "nacionalizacion_partido";
    case Grupo::NacionalizacionSistema: return "nacionalizacion_sistema";
  }
  return "";
}
constexpr std::string_view Texto(UnidadValor u) {
  switch (u) {
    case UnidadValor::Porcentaje: return "%";
    case UnidadValor::Puntos: return "puntos";
    case UnidadValor::Razon: return "razón";
    case UnidadValor::Pendiente: return "pendiente";
    case UnidadValor::Fraccion: return "0-1";
    case UnidadValor::Partidos: return "partidos";
    case UnidadValor::Posicion: return "posición";
    case UnidadValor::PosicionCuadrado: return "posición²";
    case UnidadValor::PuntosCuadrado: return "puntos²";
    case UnidadValor::Fila: return "fila";
    case UnidadValor::Indicador: return "1/0";
    case UnidadValor::Unidades: return "unidades";
  }
  return "";
}
constexpr std::string_view Texto(Regla r) {
  switch (r) {
    case Regla::Numero: return "nunca";
    case Regla::SinAcompanante: return "acompanante_no_positivo";
    case Regla::NoPositivo: return "no_positivo";
    case Regla::Indicador: return "indicador";
    case Regla::SinPosiciones: return "sin_posiciones";
    case Regla::SinEscanos: return "sin_escanos";
    case Regla::UnaUnidad: return "una_unidad";
    case Regla::SinBloques: return "sin_bloques";
    case Regla::SinVolatilidad: return "sin_volatilidad";
  }
  return "";
}

namespace valores_lista {

// What the tables rely on, checked when the list is compiled.
constexpr bool Correcta() {
  for (int i = 0; i < kNumeroValores; ++i) {
    const Valor& v = kValores[i];
    if (v.nombre.empty() || v.etiqueta.empty() || v.ancla.empty() || (v.fuentes & kAmbas) == 0)
      return false;
    for (int j = 0; j < i; ++j)
      if (kValores[j].nombre == v.nombre) return false;
    // A value in a level file is read from it; one of D<n>.DD is written
    // there from the computed values.
    if (v.posicion > 0 && !(v.fuentes & kFichero)) return false;
    if (FamiliaDe(v.grupo) == Familia::Unidad && (v.fuentes & kFichero) &&
        (v.posicion == 0 || !(v.fuentes & kCalculo)))
      return false;
    // The companion follows, in every table that holds the value.
    if (v.na == Regla::SinAcompanante) {
      if (i + 1 == kNumeroValores) return false;
      const Valor& c = kValores[i + 1];
      if (c.grupo != v.grupo || c.fuentes != v.fuentes ||
          (c.na != Regla::NoPositivo && c.na != Regla::Indicador))
        return false;
    }
  }
  // A value NA by its version's total volatility is in no table without it.
  for (const Valor& v : kValores)
    if (v.na == Regla::SinVolatilidad)
      for (Seleccion s : kSelecciones)
        if (En(v, s) && Lugar(s, TotalDe(v)) < 0) return false;
  // A level file's values in the list's order, numbered 1 to n; each group's
  // values one after the other.
  for (Familia f : {Familia::Unidad, Familia::Volatilidad, Familia::Regionalismo}) {
    int siguiente = 1;
    for (const Valor& v : kValores)
      if (FamiliaDe(v.grupo) == f && v.posicion > 0 && v.posicion != siguiente++) return false;
  }
  for (const Valor& v : kValores) {
    const Tramo t = TramoFichero(v.grupo);
    if (v.posicion > 0 && (v.posicion < t.primero || v.posicion >= t.primero + t.cuenta))
      return false;
  }
  return true;
}
static_assert(Correcta(), "the list of values breaks a rule its tables rely on");

}  // namespace valores_lista
}  // namespace talvero
