// talvero volatilidad: the volatility between consecutive results tables,
// unit by unit (tablas/volatilidad.h), out as CSV.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include <CLI/CLI.hpp>

#include "exporta/escritores.h"
#include "opciones.h"
#include "resultados/mapas.h"
#include "subcomando.h"
#include "validadores.h"
#include "tablas/volatilidad.h"

namespace talvero {
namespace {

struct Opciones {
  OpcionesTabla tabla;
  OpcionesVolatilidad volatilidad;
  std::vector<std::string> ficheros, etiquetas;
  std::string por, enlaces, bloques;
  SalidaTabla salida;
};

void Volatilidad(Opciones& o, std::ostream& out) {
  if (o.etiquetas.empty())
    for (const std::string& f : o.ficheros) o.etiquetas.push_back(std::filesystem::path(f).stem().string());
  if (o.etiquetas.size() != o.ficheros.size())
    throw CLI::ValidationError("--etiquetas", std::to_string(o.etiquetas.size()) + " etiquetas para " +
                                                  std::to_string(o.ficheros.size()) + " tablas");
  for (std::size_t i = 0; i < o.etiquetas.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (o.etiquetas[i] == o.etiquetas[j])
        throw CLI::ValidationError("--etiquetas", "dos tablas se llaman «" + o.etiquetas[i] +
                                                      "»: --etiquetas les da nombres distintos");
  o.volatilidad.etiquetas = o.etiquetas;
  std::optional<Enlaces> enlaces;
  std::optional<Bloques> bloques;
  if (!o.enlaces.empty()) o.volatilidad.enlaces = &enlaces.emplace(LeerEnlaces(o.enlaces));
  if (!o.bloques.empty()) o.volatilidad.bloques = &bloques.emplace(LeerBloques(o.bloques));
  std::vector<std::unique_ptr<LectorUnidades>> lectores;
  for (const std::string& f : o.ficheros)
    lectores.push_back(std::make_unique<LectorUnidades>(
        f, o.tabla, [&o](const auto& n) { return NivelPor(n, o.por); }, o.salida.sumar_duplicados));
  EscritorCsv csv(out, ColumnasVolatilidadTablas(lectores[0]->Niveles().size()), o.salida.Formato());
  const auto fila = [&csv](const Fila& f) { csv.Escribir(f); };
  for (const std::string& a : CalcularVolatilidadTablas(lectores, o.volatilidad, fila))
    std::cerr << "talvero: aviso: " << a << "\n";
}

}  // namespace

void AltaVolatilidad(CLI::App& app) {
  auto o = std::make_shared<Opciones>();
  CLI::App* sub = app.add_subcommand(
      "volatilidad",
      "La volatilidad entre tablas de resultados (CSV) consecutivas, unidad por unidad, sin "
      "directorios de trabajo: las columnas de volatilidad.csv de «talvero exportar», el índice de "
      "escisión y los tipos A y B de Powell y Tucker");
  sub->add_option("TABLAS", o->ficheros,
                  "Dos o más tablas de resultados, de la elección más antigua a la más reciente")
      ->required()
      ->expected(2, -1)
      ->check(FicheroExistente())
      ->type_name("FICHERO");
  sub->add_option("--por", o->por,
                  "Nivel cuyas unidades se comparan (su nombre de --nivel o su columna de código); "
                  "sin él, la tabla entera")
      ->type_name("NIVEL");
  sub->add_option("--etiquetas", o->etiquetas,
                  "Los nombres de las elecciones, uno por tabla y separados por comas (por omisión, los "
                  "nombres de los ficheros sin .csv): columnas eleccion_1 y eleccion_2 y elecciones del "
                  "fichero de enlaces")
      ->delimiter(',')
      ->type_name("ETIQUETAS");
  sub->add_option("--enlaces", o->enlaces,
                  "CSV eleccion,etiqueta,partido (o pair,election,party,common_label): las etiquetas "
                  "que son un mismo partido; una etiqueta que no nombra es el partido de su nombre")
      ->check(FicheroExistente())
      ->type_name("FICHERO");
  sub->add_option("--bloques", o->bloques,
                  "CSV partido,bloque: el bloque de cada partido (al menos dos bloques); sin él, VB y "
                  "sus porcentajes son NA")
      ->check(FicheroExistente())
      ->type_name("FICHERO");
  auto* solo = sub->add_flag("--solo-enlazados", o->volatilidad.solo_enlazados,
                             "Solo los partidos del fichero de enlaces entran en las sumas (las cuotas, "
                             "sobre todos los votos de la unidad), como en volnivel");
  sub->add_flag("--silencioso", o->volatilidad.silencioso,
                "Sin la lista de etiquetas nuevas, desaparecidas o sin bloque en la salida de errores");
  AnadirOpcionesRuta(*sub, o->salida, o->volatilidad.pais,
                     "Nombre de la tabla entera, el nivel 0 (sin --por)", o->volatilidad.nombres, o->tabla);
  solo->needs(sub->get_option("--enlaces"));
  sub->callback([o]() { EscribirSalida(o->salida, [&o](std::ostream& out) { Volatilidad(*o, out); }); });
}

}  // namespace talvero
