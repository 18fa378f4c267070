// talvero informe: one self-contained HTML page with the charts and tables of
// a working directory of the level programs, of a dimagreg report or of the
// tables of the table route.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>

#include "bdpart/bdpart.h"
#include "exporta/agregados.h"
#include "exporta/directorio.h"
#include "exporta/partidos.h"
#include "exporta/salida.h"
#include "informe/pagina.h"
#include "informe/tablas_ruta.h"
#include "opciones.h"
#include "plataforma/rechazo.h"
#include "plataforma/texto.h"
#include "subcomando.h"
#include "validadores.h"

namespace talvero {
namespace {

struct OpcionesInforme {
  std::string entrada;
  std::vector<std::string> tablas;  // --tabla
  OpcionesTabla tabla;              // how a table of talvero escanos is read
  std::string salida;
  std::string configuracion;
};

// What talvero exportar reads in a working directory, the level statistics
// and the parties of every unit.
std::vector<Tabla> TablasTrabajo(const std::string& entrada, const std::string& configuracion) {
  BaseDatos base = AbrirDirectorio(entrada, configuracion);
  const NombresImportados nombres = NombresImportados::De(base.Ruta());
  std::vector<Tabla> tablas = TablasDirectorio(base, entrada, nombres);
  if (tablas[0].nombre == "indices") tablas.push_back(EstadisticasNiveles(tablas[0]));
  tablas.push_back(TablaPartidosDirectorio(base, nombres));
  return tablas;
}

// A dimagreg report: its one-row table and the parties of its DATOS.AUX.
std::vector<Tabla> TablasDimagreg(const std::string& entrada) {
  TablaPartidos cuentas;
  Tabla indices = TablaInformeDimagreg(RutaSuite(entrada), &cuentas);
  std::erase_if(cuentas, [](const FilaPartido& f) { return f.votos <= 0; });
  Tabla partidos{"partidos", ColumnasUnidad(0, -1), {}};
  for (const Columna& c : ColumnasPartido()) partidos.columnas.push_back(c);
  RegItem conjunto;
  conjunto.nombre = Cp437(std::filesystem::path(entrada).stem().string());
  // The labels of a .DAT that importar wrote are beside it.
  const NombresImportados nombres =
      NombresImportados::De(RutaSuite(std::filesystem::path(entrada).parent_path().string()), false);
  FilasPartidos(CeldasUnidad(conjunto, 0, "Conjunto", 0, -1, {}), cuentas, nombres, partidos);
  return {std::move(indices), std::move(partidos)};
}

std::string Unidas(const std::vector<std::string>& v) {
  std::string r;
  for (const std::string& s : v) r += (r.empty() ? "" : ", ") + s;
  return r;
}

// The tables of the table route: the page beside the first one.
void InformeTablas(const OpcionesInforme& o) {
  namespace fs = std::filesystem;
  const std::vector<Tabla> tablas = TablasRuta(o.tablas, o.tabla);
  const std::string salida =
      o.salida.empty() ? fs::path(o.tablas[0]).replace_extension(".html").string() : o.salida;
  FicheroSalida f(salida);
  f.Flujo() << PaginaInforme("Resultados de " + fs::path(o.tablas[0]).stem().string(),
                             Unidas(o.tablas), tablas);
  f.Confirmar();
  std::cout << "talvero informe: página en " << salida << "\n";
}

void Informe(const OpcionesInforme& o) {
  namespace fs = std::filesystem;
  if (!o.tablas.empty()) return InformeTablas(o);
  if (o.entrada.empty()) throw CLI::RequiredError("ENTRADA (o --tabla)");
  const fs::path entrada(o.entrada);
  const bool directorio = fs::is_directory(entrada);
  if (!directorio && !IgualesSinCaso(entrada.extension().string(), ".OUT"))
    throw Rechazo(o.entrada, 0, 0,
                  fs::exists(entrada) ? "se espera un directorio de trabajo o un informe de "
                                        "dimagreg (.OUT)"
                                      : "no existe");
  std::string salida = o.salida;
  if (salida.empty())
    salida = directorio ? (entrada / "informe.html").string()
                        : fs::path(entrada).replace_extension(".html").string();
  // Read as the level programs leave it: the working directory, or the
  // report's and the current one (dimagreg's work files); and the page's.
  BloquearDirectorioTalvero(directorio ? o.entrada : entrada.parent_path().string());
  if (!directorio) BloquearDirectorioTalvero("");
  BloquearDirectorioTalvero(fs::path(salida).parent_path().string());
  const std::vector<Tabla> tablas =
      directorio ? TablasTrabajo(o.entrada, o.configuracion) : TablasDimagreg(o.entrada);
  fs::path nombre = fs::absolute(entrada).lexically_normal();
  if (nombre.filename().empty()) nombre = nombre.parent_path();
  FicheroSalida f(salida);
  f.Flujo() << PaginaInforme("Resultados de " + nombre.filename().string(), o.entrada, tablas);
  f.Confirmar();
  std::cout << "talvero informe: página en " << salida << "\n";
}

}  // namespace
void AltaInforme(CLI::App& talvero) {
  auto o = std::make_shared<OpcionesInforme>();
  CLI::App* sub = talvero.add_subcommand(
      "informe", "Una página HTML con los gráficos y las tablas de unos resultados");
  CLI::Option* entrada =
      sub->add_option("ENTRADA", o->entrada,
                      "Directorio de trabajo tras dimnivel (y volnivel, si se ejecutó), o informe "
                      ".OUT de dimagreg con su DATOS.AUX")
          ->type_name("DIR|FICHERO");
  sub->add_option("--tabla", o->tablas,
                  "En vez de ENTRADA, una tabla CSV de talvero indices, regionalismo, volatilidad, "
                  "nacionalizacion (_partidos.csv, _sistema.csv) o escanos --comparar (leída con las "
                  "opciones de tabla con que se escribió); se repite para varias, y las de una misma "
                  "clase se apilan")
      ->check(FicheroExistente())
      ->excludes(entrada)
      ->type_name("FICHERO.csv");
  sub->add_option("-o,--salida", o->salida,
                  "Página que se escribe (por omisión, informe.html en el directorio, o el "
                  "informe o la primera tabla con la extensión .html)")
      ->type_name("FICHERO");
  sub->add_option("--config", o->configuracion,
                  "Talvero.cfg con los nombres de los niveles (por omisión, el que está junto al "
                  "directorio de trabajo o, si no, el del directorio actual)")
      ->check(FicheroExistente())
      ->type_name("FICHERO");
  AnadirOpcionesTabla(*sub, o->tabla);
  sub->callback([o] { Informe(*o); });
}

}  // namespace talvero
