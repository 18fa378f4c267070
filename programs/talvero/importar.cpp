// talvero importar: a results table into the suite's input files.
#include <cstdio>
#include <filesystem>

#include "importa/importacion.h"
#include "importar.h"
#include "opciones.h"
#include "validadores.h"
#include "plataforma/rechazo.h"
#include "plataforma/texto.h"
#include "subcomando.h"

namespace talvero {

CLI::App* SubcomandoDeImportacion(CLI::App& app, const char* nombre, const char* descripcion,
                                  Entrada& e) {
  auto* sub = app.add_subcommand(nombre, descripcion);
  sub->add_option("TABLA", e.tabla, "La tabla de resultados (CSV)")->required()->check(FicheroExistente())->type_name("FICHERO");
  sub->add_option("-o,--salida", e.destino.dir, "Directorio que se crea con los ficheros")
      ->required()
      ->type_name("DIR");
  sub->add_flag("--reemplazar", e.destino.reemplazar,
                "Sustituye DIR si ya existe y lo escribió talvero (con --anadir, su directorio de "
                "trabajo)");
  sub->add_flag("--anadir", e.destino.anadir,
                "Añade un directorio de trabajo a DIR, creado antes para las mismas unidades "
                "(otra elección); los .DAT y siglas-importadas.csv van en él");
  AnadirOpcionesTabla(*sub, e.tabla_o);
  AnadirOpcionesImportar(*sub, e.o);
  return sub;
}

Importacion ImportarEn(const std::string& tabla, const OpcionesTabla& ot, OpcionesImportar oi,
                const Destino& destino,
                const std::function<void(const Importacion&, const std::string& actual,
                                         const std::string& trabajo)>& antes) {
  CompletarOpciones(oi, tabla);
  std::string dir = destino.dir;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (destino.anadir && !std::filesystem::is_directory(dir))
    throw Rechazo(dir, 0, 0, "--anadir: el directorio no existe");
  DirectorioNuevo nuevo(destino.anadir ? dir + "/" + oi.trabajo : dir, destino.reemplazar);
  Importacion im = Importar(tabla, ot, oi);
  for (const auto& a : im.avisos) std::fprintf(stderr, "talvero: aviso: %s\n", a.c_str());
  std::string actual = nuevo.Ruta(), trabajo = oi.trabajo;
  if (destino.anadir) {
    AnadirImportacion(im, dir, nuevo.Ruta());
    actual = dir;
    trabajo = std::filesystem::path(nuevo.Ruta()).filename().string();
  } else {
    EscribirImportacion(im, nuevo.Ruta(), ProgramaHermano("../share/talvero/cabeceras"));
  }
  if (antes) antes(im, actual, trabajo);
  nuevo.Confirmar();

  std::printf("%s: %zu %s", tabla.c_str(), im.siglas.size(), im.siglas.size() == 1 ? "sigla" : "siglas");
  for (std::size_t l = 0; l < im.unidades.size(); ++l) {
    const std::size_t n = im.unidades[l].size();
    std::printf(", %zu %s de %s", n, n == 1 ? "unidad" : "unidades", Utf8(im.niveles[l + 1]).c_str());
  }
  std::string t = dir + "/" + oi.trabajo + "/", datos = destino.anadir ? t : dir + "/";
  std::printf("\n  %s%s.DAT, %s%s.dab, %ssiglas-importadas.csv\n", datos.c_str(),
              oi.nombre.c_str(), t.c_str(), oi.nombre.c_str(), datos.c_str());
  if (!destino.anadir)
    std::printf("  %s/Talvero.cfg, los ficheros de códigos, codigos-importados.csv\n", dir.c_str());
  return im;
}

void AltaImportar(CLI::App& app) {
  static Entrada x;
  auto* sub = SubcomandoDeImportacion(
      app, "importar",
      "Convierte una tabla de resultados (CSV, una fila por unidad y partido) en los ficheros "
      "de la suite",
      x);
  sub->callback([] { ImportarEn(x.tabla, x.tabla_o, x.o, x.destino, nullptr); });
}

}  // namespace talvero
