#include "informe/tablas_ruta.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>

#include "informe/pagina.h"
#include "plataforma/rechazo.h"
#include "resultados/csv.h"
#include "tablas/indices.h"
#include "tablas/nacionalizacion.h"
#include "tablas/regionalismo.h"
#include "tablas/volatilidad.h"

namespace talvero {
namespace {

struct Clase {
  const char* nombre;
  std::vector<Columna> (*columnas)(std::size_t niveles);
};
const Clase kClases[] = {{"indices", ColumnasIndices},
                         {"regionalismo", ColumnasRegionalismoTabla},
                         {"volatilidad", ColumnasVolatilidadTablas},
                         {"nacionalizacion", ColumnasNacionalizacionPartidos},
                         {"sistema", ColumnasNacionalizacionSistema}};

// A number as the tables write it, with a decimal point or comma.
bool Numero(std::string s, long double& x) {
  for (char& c : s)
    if (c == ',') c = '.';
  char* fin = nullptr;
  x = std::strtold(s.c_str(), &fin);
  return !s.empty() && *fin == '\0' && std::isfinite(x) && s.find_first_of("xXpP") == std::string::npos;
}

}  // namespace

Tabla LeerTablaRuta(const std::string& ruta, std::vector<long>* lineas) {
  LectorCsv csv(ruta);
  const std::vector<std::string>& cabecera = csv.Cabecera();
  // The levels: codigo_0 ... (codigo_0_superior ... in a regionalism table).
  static const std::regex kCodigo("codigo_[0-9]+"), kSuperior("codigo_[0-9]+_superior");
  std::size_t codigos = 0, superiores = 0;
  for (const std::string& c : cabecera) {
    codigos += std::regex_match(c, kCodigo);
    superiores += std::regex_match(c, kSuperior);
  }
  if (codigos == 0) codigos = superiores;
  Tabla t;
  for (const Clase& c : kClases) {
    if (codigos == 0) break;
    std::vector<Columna> columnas = c.columnas(codigos - 1);
    bool igual = columnas.size() == cabecera.size();
    for (std::size_t i = 0; igual && i < columnas.size(); ++i) igual = columnas[i].nombre == cabecera[i];
    if (igual) t = {c.nombre, std::move(columnas), {}};
  }
  if (t.nombre.empty())
    throw Rechazo(ruta, 1, 0,
                  "no es una tabla de talvero indices, regionalismo, volatilidad o nacionalizacion (sus "
                  "columnas son otras)");
  while (csv.Siguiente()) {
    Fila f;
    for (std::size_t i = 0; i < t.columnas.size(); ++i) {
      std::string s = csv.Texto(i);
      long double x;
      const bool codigo = t.columnas[i].nombre.rfind("codigo_", 0) == 0;
      if (s == "NA") f.push_back(Celda::NA());
      else if (!t.columnas[i].texto && Numero(s, x)) f.push_back(Celda::Numero(x));
      else if (t.columnas[i].texto || codigo) f.push_back(Celda::Texto(std::move(s)));
      else csv.Rechazar(i, "«" + s + "» no es un número");
    }
    t.filas.push_back(std::move(f));
    if (lineas) lineas->push_back(csv.Linea());
  }
  return t;
}

std::vector<Tabla> TablasRuta(const std::vector<std::string>& rutas) {
  std::vector<Tabla> tablas;
  std::vector<std::string> de;  // the file of each table's first rows
  // Per table, what a row is about (its units, elections and party) -> where it was.
  std::vector<std::map<std::string, std::pair<std::string, long>>> filas;
  for (const std::string& r : rutas) {
    std::vector<long> lineas;
    Tabla t = LeerTablaRuta(r, &lineas);
    auto otra = std::find_if(tablas.begin(), tablas.end(), [&](const Tabla& x) { return x.nombre == t.nombre; });
    const std::size_t k = otra - tablas.begin();
    if (otra == tablas.end()) {
      tablas.push_back({t.nombre, t.columnas, {}});
      de.push_back(r);
      filas.emplace_back();
    } else {
      bool igual = otra->columnas.size() == t.columnas.size();
      for (std::size_t i = 0; igual && i < t.columnas.size(); ++i) igual = otra->columnas[i].nombre == t.columnas[i].nombre;
      if (!igual) throw Rechazo(r, 1, 0, "tiene otros niveles que " + de[k] + ", de la misma clase de tabla");
    }
    for (std::size_t n = 0; n < t.filas.size(); ++n) {
      std::string clave;
      for (std::size_t i = 0; i < t.columnas.size(); ++i) {
        const std::string& c = t.columnas[i].nombre;
        if (c.rfind("nivel", 0) != 0 && c.rfind("codigo_", 0) != 0 && c.rfind("eleccion_", 0) != 0 && c != "etiqueta")
          continue;
        const Celda& x = t.filas[n][i];
        clave += (x.tipo == Celda::Tipo::Texto ? x.texto : x.tipo == Celda::Tipo::NA ? "NA" : TextoNumero(x.numero));
        clave += '\x1f';
      }
      auto [it, nueva] = filas[k].try_emplace(clave, r, lineas[n]);
      if (!nueva)
        throw Rechazo(r, lineas[n], 0,
                      "esta fila es de las mismas unidades que la línea " + std::to_string(it->second.second) +
                          " de " + it->second.first + ": ¿una tabla dada dos veces?");
      tablas[k].filas.push_back(std::move(t.filas[n]));
    }
  }
  auto indices = std::find_if(tablas.begin(), tablas.end(), [](const Tabla& t) { return t.nombre == "indices"; });
  if (indices != tablas.end()) tablas.push_back(EstadisticasNiveles(Tabla(*indices)));
  return tablas;
}

}  // namespace talvero
