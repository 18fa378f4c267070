// talvero nacionalizacion: party and party-system nationalization over the
// units of a level of a results table (tablas/nacionalizacion.h), out as two
// CSV tables.
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include <CLI/CLI.hpp>

#include "exporta/escritores.h"
#include "exporta/salida.h"
#include "opciones.h"
#include "resultados/unidades.h"
#include "subcomando.h"
#include "validadores.h"
#include "tablas/nacionalizacion.h"

namespace talvero {
namespace {

struct Opciones {
  OpcionesTabla tabla;
  OpcionesNacionalizacion nacionalizacion;
  std::string fichero, unidades, por, prefijo;
  std::string tabla_salida = "partidos";
  SalidaTabla formato;  // all but its file: -o is a prefix here
};

// Both tables into PREFIJO_partidos.csv and PREFIJO_sistema.csv (renamed
// together), or the one of --tabla on the standard output.
void Nacionalizacion(Opciones& o) {
  LectorUnidades lector(
      o.fichero, o.tabla,
      [&o](const std::vector<ColumnasNivel>& niveles) {
        const int unidades = NivelPor(niveles, o.unidades, "--unidades");
        o.nacionalizacion.por = NivelPor(niveles, o.por);
        if (o.nacionalizacion.por >= unidades)
          throw CLI::ValidationError("--por", "«" + o.por + "» no es un nivel más amplio que el de --unidades «" +
                                                  o.unidades + "»");
        return unidades;
      },
      o.formato.sumar_duplicados);
  const FormatoCsv formato = o.formato.Formato();
  const std::size_t niveles = lector.Niveles().size();
  std::optional<FicheroSalida> fichero_partidos, fichero_sistema;
  std::optional<EscritorCsv> partidos, sistema;
  if (!o.prefijo.empty()) {
    fichero_partidos.emplace(o.prefijo + "_partidos.csv");
    fichero_sistema.emplace(o.prefijo + "_sistema.csv");
  } else {
    (o.tabla_salida == "partidos" ? fichero_partidos : fichero_sistema).emplace("");
  }
  if (fichero_partidos)
    partidos.emplace(fichero_partidos->Flujo(), ColumnasNacionalizacionPartidos(niveles), formato);
  if (fichero_sistema)
    sistema.emplace(fichero_sistema->Flujo(), ColumnasNacionalizacionSistema(niveles), formato);
  const auto avisos = CalcularNacionalizacion(
      lector, o.nacionalizacion,
      [&partidos](const Fila& f) {
        if (partidos) partidos->Escribir(f);
      },
      [&sistema](const Fila& f) {
        if (sistema) sistema->Escribir(f);
      });
  for (const Aviso& a : avisos)
    std::cerr << "talvero: " << lector.Ruta() << ", línea " << a.linea << ": aviso: " << a.texto << "\n";
  std::vector<FicheroSalida*> juntas;
  for (auto* f : {&fichero_partidos, &fichero_sistema})
    if (*f) juntas.push_back(&**f);
  ConfirmarJuntas(juntas);
}

}  // namespace

void AltaNacionalizacion(CLI::App& app) {
  auto o = std::make_shared<Opciones>();
  CLI::App* sub = app.add_subcommand(
      "nacionalizacion",
      "La nacionalización de cada partido (PNS de Jones y Mainwaring, ponderado y estandarizado "
      "de Bochsler, coeficiente de variación de Caramani) y del sistema de partidos (PSNS, "
      "inflación de Moenius y Kasuya, desviación de Cox) sobre las unidades de un nivel de una "
      "tabla de resultados (CSV)");
  sub->add_option("TABLA", o->fichero, "Tabla de resultados (CSV), una fila por unidad y partido")
      ->required()
      ->type_name("FICHERO");
  sub->add_option("--unidades", o->unidades,
                  "Nivel cuyas unidades se comparan (su nombre de --nivel o su columna de código)")
      ->required()
      ->type_name("NIVEL");
  sub->add_option("--por", o->por,
                  "Nivel más amplio dentro de cada una de cuyas unidades se comparan; sin él, la "
                  "tabla entera")
      ->type_name("NIVEL");
  CLI::Option* prefijo =
      sub->add_option("-o,--salida", o->prefijo,
                      "Escribe PREFIJO_partidos.csv y PREFIJO_sistema.csv (sin ella, la tabla de "
                      "--tabla en la salida estándar)")
          ->type_name("PREFIJO");
  sub->add_option("--tabla", o->tabla_salida, "La tabla de la salida estándar: partidos o sistema")
      ->check(UnoDe({"partidos", "sistema"}))
      ->capture_default_str()
      ->excludes(prefijo);
  AnadirOpcionesFormato(*sub, o->formato, o->nacionalizacion.pais, "Nombre de la tabla entera, el nivel 0 (sin --por)",
                        o->nacionalizacion.nombres, o->tabla);
  sub->callback([o]() { Nacionalizacion(*o); });
}

}  // namespace talvero
