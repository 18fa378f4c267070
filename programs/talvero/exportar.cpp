// talvero exportar: what the suite's programs wrote, as tidy CSV tables (and
// Stata do-files) that R, pandas and Stata read as they are.
#include <sys/stat.h>

#include <filesystem>
#include <iostream>
#include <memory>

#include <CLI/CLI.hpp>

#include "bdpart/bdpart.h"
#include "exporta/agregados.h"
#include "exporta/directorio.h"
#include "exporta/escritores.h"
#include "exporta/salida.h"
#include "plataforma/errores.h"
#include "plataforma/ficheros.h"
#include "plataforma/rechazo.h"
#include "plataforma/texto.h"
#include "subcomando.h"

namespace talvero {
namespace {

struct OpcionesExportar {
  std::string entrada, destino, sep = ",", decimal = ".", formato = "csv";
};

bool Termina(const std::string& s, const std::string& ext) {
  return s.size() > ext.size() && IgualesSinCaso(s.substr(s.size() - ext.size()), ext);
}

// Writes tabla.csv (and tabla.do) into destino; prints what it wrote.
void Escribir(const OpcionesExportar& o, const std::string& destino, const std::string& nombre,
              const Tabla& t) {
  const FormatoCsv formato{o.sep == "tab" ? '\t' : o.sep[0], o.decimal[0]};
  const std::string csv = destino + nombre + ".csv";
  FicheroSalida f(csv);
  EscribirCsv(f.Flujo(), t, formato);
  f.Confirmar();
  std::cout << csv << ": " << t.filas.size() << (t.filas.size() == 1 ? " fila\n" : " filas\n");
  if (o.formato != "stata") return;
  FicheroSalida d(destino + nombre + ".do");
  EscribirDoStata(d.Flujo(), t.columnas, nombre + ".csv", formato);
  d.Confirmar();
  std::cout << destino << nombre << ".do\n";
}

std::string ConBarra(std::string d) {
  if (!d.empty() && d.back() != '/') d += '/';
  return d;
}

void ExportarDirectorio(const OpcionesExportar& o) {
  BaseDatos base = AbrirDirectorio(o.entrada);
  const std::string destino = o.destino.empty() ? ConBarra(o.entrada) : ConBarra(o.destino);
  for (const Tabla& t : TablasDirectorio(base, o.entrada)) Escribir(o, destino, t.nombre, t);
}

void Exportar(const OpcionesExportar& o) {
  struct stat st;
  if (stat(o.entrada.c_str(), &st) != 0) throw Rechazo(o.entrada, 0, 0, "no existe");
  if (!o.destino.empty() && (stat(o.destino.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
    throw Rechazo(o.destino, 0, 0, "el directorio de destino no existe");
  stat(o.entrada.c_str(), &st);
  if (S_ISDIR(st.st_mode)) return ExportarDirectorio(o);
  const std::size_t barra = o.entrada.find_last_of('/');
  const std::string dir = barra == std::string::npos ? "" : o.entrada.substr(0, barra + 1);
  std::string base = o.entrada.substr(dir.size());
  base.resize(base.size() > 4 ? base.size() - 4 : 0);
  const std::string destino = o.destino.empty() ? dir : ConBarra(o.destino);
  if (Termina(o.entrada, ".OUT"))
    return Escribir(o, destino, base + "_indices", TablaInformeDimagreg(Cp437(o.entrada)));
  if (Termina(o.entrada, ".RES"))
    return Escribir(o, destino, base + "_volatilidad", TablaInformeVolagreg(Cp437(o.entrada)));
  throw Rechazo(o.entrada, 0, 0,
                "se espera un directorio de trabajo, un informe de dimagreg (.OUT) o uno de "
                "volagreg (.RES)");
}

}  // namespace
void AltaExportar(CLI::App& app) {
  auto o = std::make_shared<OpcionesExportar>();
  CLI::App* sub = app.add_subcommand(
      "exportar",
      "Los resultados como tablas CSV para R, pandas, Stata u hojas de cálculo: de un "
      "directorio de trabajo indices.csv, regionalismo.csv y volatilidad.csv (si volnivel "
      "escribió allí), cada una si hay datos; de un informe NOMBRE.OUT de dimagreg, "
      "NOMBRE_indices.csv; de uno NOMBRE.RES de volagreg, NOMBRE_volatilidad.csv");
  sub->add_option("ENTRADA", o->entrada, "Directorio de trabajo, informe .OUT o informe .RES")
      ->required()
      ->type_name("DIR|FICHERO");
  sub->add_option("-d,--destino", o->destino,
                  "Directorio donde se escriben las tablas (por omisión, el de la entrada)")
      ->type_name("DIR");
  sub->add_option("--sep", o->sep, "Separador de campos: «,», «;» o tab")
      ->check(CLI::IsMember({",", ";", "tab"}))
      ->capture_default_str();
  sub->add_option("--decimal", o->decimal, "Marca decimal: «.» o «,» (con --sep ';')")
      ->check(CLI::IsMember({".", ","}))
      ->capture_default_str();
  sub->add_option("--formato", o->formato,
                  "csv, o stata: además un .do que carga cada CSV con las etiquetas de sus columnas")
      ->check(CLI::IsMember({"csv", "stata"}))
      ->capture_default_str();
  sub->footer(
      "Cada número lleva las cifras justas para dar el valor guardado en los ficheros de la "
      "suite; NA es un valor que no se puede calcular.\nEl significado, la fórmula y la fuente "
      "de cada columna están en " +
      std::filesystem::path(ProgramaHermano("../share/doc/talvero/indices.md")).lexically_normal().string() +
      ".");
  sub->callback([o]() {
    if (o->sep == "," && o->decimal == ",")
      throw CLI::ValidationError("--decimal", "la coma decimal necesita --sep ';' o tab");
    try {
      Exportar(*o);
    } catch (const Fallo& f) {
      throw Rechazo(Utf8(f.Fichero()), 0, 0, Utf8(f.Mensaje()));
    }
  });
}

}  // namespace talvero
