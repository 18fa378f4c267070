#include "exporta/directorio.h"

#include "bdpart/bdpart.h"
#include "exporta/columnas.h"
#include "exporta/partidos.h"
#include "formatos/indices_nivel.h"
#include "formatos/niveles.h"
#include "formatos/regionalismo.h"
#include "formatos/volatilidad_nivel.h"
#include "plataforma/ficheros.h"
#include "plataforma/rechazo.h"
#include "plataforma/texto.h"

namespace talvero {
namespace {

void Anadir(std::vector<Columna>& a, const std::vector<Columna>& b) { a.insert(a.end(), b.begin(), b.end()); }
void Anadir(Fila& a, Fila b) {
  for (Celda& c : b) a.push_back(std::move(c));
}

// The unit columns with a suffix, for the two units of a regionalism row.
std::vector<Columna> Sufijo(std::vector<Columna> c, const std::string& sufijo, const std::string& quien) {
  for (Columna& x : c) {
    x.nombre += sufijo;
    x.etiqueta += " (" + quien + ")";
  }
  return c;
}

}  // namespace

std::vector<Columna> ColumnasTablaRegionalismo(int primero, int ultimo, Seleccion s) {
  std::vector<Columna> c = Sufijo(ColumnasUnidad(primero, ultimo), "_superior", "ámbito superior");
  Anadir(c, Sufijo(ColumnasUnidad(primero, ultimo), "_inferior", "ámbito inferior"));
  Anadir(c, ColumnasValores(s));
  return c;
}

std::vector<Columna> ColumnasUnidadItem(int primero, int ultimo) {
  std::vector<Columna> c = ColumnasUnidad(primero, ultimo);
  Anadir(c, {{"votos", "Votos", false},
             {"escanos", "Escaños", false},
             {"tipo_distrito", "Tipo de distrito (1 a 5)", false}});
  return c;
}

Fila CeldasUnidadItem(BaseDatos& base, const RegItem& item, int nivel, int primero, int ultimo,
                      const NombresImportados& nombres) {
  Fila f = CeldasUnidad(item, nivel, base.Nombre(nivel), primero, ultimo, nombres);
  Anadir(f, {Celda::Numero(item.votos), Celda::Numero(item.cuenta), Celda::Numero(item.tipo)});
  return f;
}

BaseDatos AbrirDirectorio(const std::string& dir) {
  std::string ruta = Cp437(dir);
  if (!ruta.empty() && ruta.back() != '/') ruta += '/';
  if (!Existe(ruta + kIndiceNiveles))
    throw Rechazo(dir, 0, 0,
                  "no es un directorio de trabajo preparado: falta cgNivelo.aux (talvero preparar)");
  if (!Existe("Talvero.cfg"))
    throw Rechazo("Talvero.cfg", 0, 0,
                  "falta en el directorio actual, con los nombres de los niveles: ejecute "
                  "talvero donde se ejecutan los programas por niveles");
  return BaseDatos(ruta);
}

std::vector<Tabla> TablasDirectorio(BaseDatos& base, const std::string& dir) {
  std::vector<Tabla> tablas;
  for (Tabla t : {TablaIndicesDirectorio(base), TablaRegionalismoDirectorio(base),
                  TablaVolatilidadDirectorio(base)})
    if (!t.filas.empty()) tablas.push_back(std::move(t));
  if (tablas.empty())
    throw Rechazo(dir, 0, 0,
                  "no hay resultados: ni D<n>.DD de dimnivel ni V<n>.VX de volnivel");
  return tablas;
}

Tabla TablaIndicesDirectorio(BaseDatos& base) {
  int ultimo, primero;
  LeerNivelesExtremos(base.Ruta(), ultimo, primero);
  Tabla t{"indices", ColumnasUnidadItem(primero, ultimo), {}};
  Anadir(t.columnas, ColumnasValores(kIndicesFichero));
  // dimnivel stores 0 for the polarization values when it finds no positions.
  const bool con_posiciones = Existe(base.Ruta() + "siglapo.txt");
  const NombresImportados nombres = NombresImportados::De(base.Ruta());
  for (int nivel = primero; nivel <= ultimo; ++nivel) {
    const std::string fichero = FicheroIndices(base.Ruta(), nivel);
    if (!Existe(fichero)) continue;
    for (const ItemValores& iv : LeerIndicesNivel(fichero).items) {
      Fila f = CeldasUnidadItem(base, iv.item, nivel, primero, ultimo, nombres);
      Anadir(f, CeldasValores(kIndicesFichero, iv.valores, {.posiciones = con_posiciones}));
      t.filas.push_back(std::move(f));
    }
  }
  return t;
}

Tabla TablaRegionalismoDirectorio(BaseDatos& base) {
  int ultimo, primero;
  LeerNivelesExtremos(base.Ruta(), ultimo, primero);
  Tabla t{"regionalismo", ColumnasTablaRegionalismo(primero, ultimo, kRegionalismoFichero), {}};
  // pane_superior comes from the file's header, the other values from its items.
  static_assert(Lugar(kRegionalismoFichero, "pane_superior") == 0 &&
                Cuenta(kRegionalismoFichero) == 1 + kFormatoRegional.valores);
  const NombresImportados nombres = NombresImportados::De(base.Ruta());
  RegItem u;
  for (int i = primero; i <= ultimo; ++i) {
    if (!Existe(base.FicheroNivel(i))) continue;  // a level dimnivel skipped
    for (int j = i + 1; j <= ultimo; ++j)
      for (int p = 0; LeerItem(base, i, p, u); ++p) {
        const std::string fichero = FicheroRegionalismo(base.Ruta(), i, j, u.codigos[i], "REG");
        if (!Existe(fichero)) continue;
        const Regionalismo r = LeerRegionalismo(fichero);
        const Fila superior = CeldasUnidad(r.cabecera.superior, i, base.Nombre(i), primero, ultimo, nombres);
        for (const ItemValores& iv : r.items) {
          Fila f = superior;
          Anadir(f, CeldasUnidad(iv.item, j, base.Nombre(j), primero, ultimo, nombres));
          std::vector<long double> x = {r.cabecera.pane};
          x.insert(x.end(), iv.valores.begin(), iv.valores.end());
          Anadir(f, CeldasValores(kRegionalismoFichero, x, {}));
          t.filas.push_back(std::move(f));
        }
      }
  }
  return t;
}

Tabla TablaVolatilidadDirectorio(BaseDatos& base) {
  int ultimo, primero;
  LeerNivelesExtremos(base.Ruta(), ultimo, primero);
  Tabla t{"volatilidad", ColumnasUnidadItem(primero, ultimo), {}};
  Anadir(t.columnas, {{"periodo_2", "Etiqueta del periodo 2", false},
                      {"periodo_1", "Etiqueta del periodo 1", false}});
  Anadir(t.columnas, ColumnasValores(kVolatilidadFichero));
  const NombresImportados nombres = NombresImportados::De(base.Ruta());
  for (int nivel = primero; nivel <= ultimo; ++nivel) {
    const std::string fichero = FicheroVolatilidad(base.Ruta(), nivel);
    if (!Existe(fichero)) continue;
    const VolatilidadNivel v = LeerVolatilidadNivel(fichero);
    for (const ItemValores& iv : v.items) {
      Fila f = CeldasUnidadItem(base, iv.item, nivel, primero, ultimo, nombres);
      f.push_back(Celda::Numero(v.cabecera.etiqueta2));
      f.push_back(Celda::Numero(v.cabecera.etiqueta1));
      Anadir(f, CeldasValores(kVolatilidadFichero, iv.valores, {}));
      t.filas.push_back(std::move(f));
    }
  }
  return t;
}

}  // namespace talvero
