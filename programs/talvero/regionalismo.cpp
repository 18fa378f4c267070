// talvero regionalismo: dimnivel's electoral regionalism of every pair of
// units of a results table (tablas/regionalismo.h), out as CSV in the layout
// of exportar's regionalismo.csv.
#include <CLI/CLI.hpp>

#include "exporta/escritores.h"
#include "opciones.h"
#include "plataforma/texto.h"
#include "resultados/mapas.h"
#include "resultados/unidades.h"
#include "subcomando.h"
#include "validadores.h"
#include "tablas/regionalismo.h"

namespace talvero {
namespace {

struct Opciones {
  OpcionesTabla tabla;
  OpcionesRegionalismo regionalismo;
  std::string fichero, niveles, clases, pane_lista, siglas;
  SalidaTabla salida;
};

// The pair of --niveles: two levels of the table, the upper one first; the
// whole table by its --pais name.
std::pair<int, int> Par(const std::vector<ColumnasNivel>& niveles, const Opciones& o) {
  const auto coma = o.niveles.find(',');
  if (coma == std::string::npos)
    throw CLI::ValidationError("--niveles", "«" + o.niveles + "»: se espera SUPERIOR,INFERIOR");
  auto nivel = [&](const std::string& n) {
    return CLI::detail::to_lower(n) == CLI::detail::to_lower(o.regionalismo.pais) ? -1 : NivelPor(niveles, n, "--niveles");
  };
  const int i = nivel(o.niveles.substr(0, coma)), j = nivel(o.niveles.substr(coma + 1));
  if (i >= j)
    throw CLI::ValidationError("--niveles", "«" + o.niveles + "»: el nivel superior va primero y "
                                                              "los dos son distintos");
  return {i, j};
}

// The classes and the PANE parties, by label or by acronym.
void Partidos(Opciones& o) {
  std::function<std::string(const std::string&)> sigla;  // --siglas read once, when needed
  auto poner = [&](auto& de, const NombrePartido& p, auto valor) {
    if (!p.etiqueta.empty()) de.por_etiqueta.emplace(p.etiqueta, valor);
    else de.por_sigla.emplace(Cp437(p.sigla), valor);
    if (!de.por_sigla.empty() && !de.sigla) de.sigla = sigla ? sigla : (sigla = SiglaDe(o.siglas));
  };
  if (!o.clases.empty())
    for (const FilaClase& f : LeerClases(o.clases)) poner(o.regionalismo.clases, f.partido, f.clase);
  if (o.pane_lista.empty()) return;
  o.regionalismo.pane_lista.emplace();
  for (const NombrePartido& p : LeerListaPartidos(o.pane_lista, "lista de partidos PANE"))
    poner(*o.regionalismo.pane_lista, p, true);
}

void Regionalismo(Opciones& o, std::ostream& out) {
  Partidos(o);
  // The finest level is read: the units of every level are made of its units.
  LectorUnidades lector(
      o.fichero, o.tabla,
      [&o](const std::vector<ColumnasNivel>& niveles) {
        if (niveles.empty()) throw CLI::ValidationError("--nivel", "la tabla necesita al menos un nivel");
        if (!o.niveles.empty()) o.regionalismo.pares = {Par(niveles, o)};
        return static_cast<int>(niveles.size()) - 1;
      },
      o.salida.sumar_duplicados);
  EscritorCsv csv(out, ColumnasRegionalismoTabla(lector.Niveles().size()),
                  o.salida.Formato());
  CalcularRegionalismo(lector, o.regionalismo, [&csv](const Fila& f) { csv.Escribir(f); });
}

}  // namespace

void AltaRegionalismo(CLI::App& app) {
  auto o = std::make_shared<Opciones>();
  CLI::App* sub = app.add_subcommand(
      "regionalismo",
      "El regionalismo electoral de dimnivel (VRta, VRtaD, VRDe, VRD y el voto PANE del ámbito "
      "superior) de cada par de unidades de una tabla de resultados (CSV); la salida tiene la "
      "forma de regionalismo.csv de «talvero exportar»");
  sub->add_option("TABLA", o->fichero, "Tabla de resultados (CSV), una fila por unidad y partido")
      ->required()
      ->type_name("FICHERO");
  sub->add_option("--niveles", o->niveles,
                  "Los dos niveles que se comparan, el superior primero (nombres de --nivel o "
                  "columnas de código; la tabla entera por su nombre de --pais); sin ella, "
                  "cada par de niveles")
      ->type_name("SUPERIOR,INFERIOR");
  sub->add_option("--pane", o->regionalismo.pane,
                  "PANE el partido con votos en menos del P % de las unidades del nivel más fino, "
                  "como en «talvero preparar»")
      ->capture_default_str()
      ->check(Entre(0, 100))
      ->type_name("P");
  sub->add_option("--pane-lista", o->pane_lista,
                  "CSV con una columna etiqueta (o sigla): exactamente los partidos PANE (en vez "
                  "de --pane)")
      ->check(FicheroExistente())
      ->type_name("FICHERO")
      ->excludes("--pane");
  sub->add_option("--clases", o->clases,
                  "CSV etiqueta (o sigla),clase: los partidos de una clase son uno (sin él, cada "
                  "etiqueta es el suyo)")
      ->check(FicheroExistente())
      ->type_name("FICHERO");
  sub->add_option("--siglas", o->siglas,
                  "CSV etiqueta,sigla: las siglas con las que --clases y --pane-lista nombran "
                  "partidos, antes que las de talvero importar")
      ->check(FicheroExistente())
      ->type_name("FICHERO");
  AnadirOpcionesRuta(*sub, o->salida, o->regionalismo.pais, "Nombre de la tabla entera, el nivel 0",
                     o->regionalismo.nombres, o->tabla);
  sub->callback([o]() { EscribirSalida(o->salida, [&o](std::ostream& out) { Regionalismo(*o, out); }); });
}

}  // namespace talvero
