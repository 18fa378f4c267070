#include "exporta/partidos.h"

#include "bdpart/bdpart.h"
#include "plataforma/texto.h"

namespace talvero {

std::vector<Columna> ColumnasUnidad(int primero, int ultimo) {
  std::vector<Columna> c = {{"nivel", "Nivel", false}, {"nombre_nivel", "Nombre del nivel", true}};
  for (int l = primero; l <= ultimo; ++l)
    c.push_back({"codigo_" + std::to_string(l), "Código del nivel " + std::to_string(l), false});
  c.push_back({"nombre", "Nombre de la unidad", true});
  c.push_back({"nombre_corto", "Nombre de la unidad en los ficheros de la suite", true});
  return c;
}

Fila CeldasUnidad(const RegItem& item, int nivel, const std::string& nombre_nivel, int primero,
                  int ultimo, const NombresImportados& nombres) {
  Fila f = {Celda::Numero(nivel), Celda::Texto(Utf8(nombre_nivel))};
  for (int l = primero; l <= ultimo; ++l)
    f.push_back(l <= nivel ? Celda::Numero(item.codigos[l]) : Celda::NA());
  f.push_back(Celda::Texto(nombres.Unidad(item, nivel)));
  f.push_back(Celda::Texto(Utf8(item.nombre)));
  return f;
}

std::vector<Columna> ColumnasPartido() {
  return {{"partido", "Partido", true},
          {"sigla", "Sigla del partido en los ficheros de la suite", true},
          {"votos", "Votos", false},
          {"escanos", "Escaños", false},
          {"pct_votos", "Votos (%)", false},
          {"pct_escanos", "Escaños (%)", false},
          {"desviacion", "Escaños (%) menos votos (%)", false},
          {"pane", "Partido PANE (1 sí, 0 no)", false}};
}

void FilasPartidos(const Fila& unidad, const TablaPartidos& cuentas, const NombresImportados& nombres,
                   Tabla& tabla) {
  if (cuentas.empty()) return;
  TablaPartidos cuotas = cuentas;
  long double V, S;
  TotalesYCuotas(cuotas, static_cast<int>(cuotas.size()) - 1, V, S);
  for (std::size_t i = 0; i < cuentas.size(); ++i) {
    Fila f = unidad;
    f.push_back(Celda::Texto(nombres.Partido(cuentas[i].sigla)));
    f.push_back(Celda::Texto(Utf8(cuentas[i].sigla)));
    f.push_back(Celda::Numero(cuentas[i].votos));
    f.push_back(Celda::Numero(cuentas[i].escanos));
    f.push_back(Celda::Numero(100 * cuotas[i].votos));
    f.push_back(S > 0 ? Celda::Numero(100 * cuotas[i].escanos) : Celda::NA());
    f.push_back(S > 0 ? Celda::Numero(100 * cuotas[i].desviacion) : Celda::NA());
    f.push_back(Celda::Numero(cuentas[i].pane ? 1 : 0));
    tabla.filas.push_back(std::move(f));
  }
}

Tabla TablaPartidosDirectorio(BaseDatos& base, const NombresImportados& nombres) {
  int ultimo, primero;
  LeerNivelesExtremos(base.Ruta(), ultimo, primero);
  Tabla t{"partidos", ColumnasUnidad(primero, ultimo), {}};
  for (const Columna& c : ColumnasPartido()) t.columnas.push_back(c);
  TrabajoPartido trabajo("", false);
  for (int nivel = primero; nivel <= ultimo; ++nivel) {
    RegItem item;
    for (int p = 0; LeerItem(base, nivel, p, item); ++p) {
      int n;
      TablaPartidos cuentas;
      if (RecogerRegistrosItem(base, trabajo, Clave(item), n) || CargarTablaItem(trabajo, n, cuentas))
        continue;
      FilasPartidos(CeldasUnidad(item, nivel, base.Nombre(nivel), primero, ultimo, nombres), cuentas, nombres, t);
    }
  }
  return t;
}

}  // namespace talvero
