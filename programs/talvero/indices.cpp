// talvero indices: the index values of every unit of a results table
// (tablas/indices.h), out as CSV in the layout of exportar's indices.csv.
#include <iostream>
#include <memory>

#include <CLI/CLI.hpp>

#include "exporta/escritores.h"
#include "opciones.h"
#include "plataforma/real6.h"
#include "plataforma/texto.h"
#include "resultados/mapas.h"
#include "resultados/tabla.h"
#include "resultados/unidades.h"
#include "subcomando.h"
#include "validadores.h"
#include "tablas/indices.h"
#include "valores/valores.h"

namespace talvero {
namespace {

struct Opciones {
  OpcionesTabla tabla;
  OpcionesIndices indices;
  std::string fichero, por, posiciones, siglas;
  SalidaTabla salida;
};

// The positions by label and by acronym, as for talvero preparar.
void Posiciones(Opciones& o) {
  auto& p = o.indices.posiciones;
  for (const FilaPosicion& f : LeerPosiciones(o.posiciones)) {
    const long double x = R6(f.valor);
    if (!f.partido.etiqueta.empty()) p.por_etiqueta.emplace(f.partido.etiqueta, x);
    else p.por_sigla.emplace(Cp437(f.partido.sigla), x);
  }
  if (!p.por_sigla.empty()) p.sigla = SiglaDe(o.siglas);
}

// Every unit computed and written as CSV.
void Indices(Opciones& o, std::ostream& out) {
  if (!o.posiciones.empty()) Posiciones(o);
  LectorUnidades lector(o.fichero, o.tabla, [&o](const auto& n) { return NivelPor(n, o.por); },
                        o.salida.sumar_duplicados);
  EscritorCsv csv(out, ColumnasIndices(lector.Niveles().size()), o.salida.Formato());
  for (const Aviso& a : CalcularIndices(lector, o.indices, [&csv](const Fila& f) { csv.Escribir(f); }))
    std::cerr << "talvero: " << lector.Ruta() << ", línea " << a.linea << ": aviso: " << a.texto << "\n";
}

}  // namespace

void AltaIndices(CLI::App& app) {
  auto o = std::make_shared<Opciones>();
  CLI::App* sub = app.add_subcommand(
      "indices",
      "Los " + std::to_string(Cuenta(kIndicesCalculo)) +
          " índices de cada unidad de una tabla de resultados (CSV), sin directorio de "
          "trabajo; la salida tiene la forma de indices.csv de «talvero exportar»");
  sub->add_option("TABLA", o->fichero, "Tabla de resultados (CSV), una fila por unidad y partido")
      ->required()
      ->type_name("FICHERO");
  sub->add_option("--por", o->por,
                  "Nivel cuyas unidades se calculan (su nombre de --nivel o su columna de "
                  "código); sin él, la tabla entera")
      ->type_name("NIVEL");
  sub->add_option("--posiciones", o->posiciones,
                  "CSV etiqueta (o sigla),posicion (izquierda-derecha) para los índices de "
                  "polarización (sin él, NA)")
      ->check(FicheroExistente())
      ->type_name("FICHERO");
  sub->add_option("--siglas", o->siglas,
                  "CSV etiqueta,sigla: las siglas por las que --posiciones nombra partidos, como "
                  "en talvero importar")
      ->check(FicheroExistente())
      ->type_name("FICHERO");
  AnadirOpcionesRuta(*sub, o->salida, o->indices.pais, "Nombre de la tabla entera, el nivel 0 (sin --por)",
                     o->indices.nombres, o->tabla);
  sub->callback([o]() { EscribirSalida(o->salida, [&o](std::ostream& out) { Indices(*o, out); }); });
}

}  // namespace talvero
