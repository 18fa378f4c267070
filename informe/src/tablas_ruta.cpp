#include "informe/tablas_ruta.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>

#include "exporta/partidos.h"
#include "informe/pagina.h"
#include "plataforma/rechazo.h"
#include "resultados/csv.h"
#include "tablas/escanos.h"
#include "resultados/unidades.h"
#include "tablas/indices.h"
#include "tablas/nacionalizacion.h"
#include "tablas/regionalismo.h"
#include "tablas/unidad.h"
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


// The units of a level of a table: by their codes, the broadest level first.
struct MenorClave {
  bool operator()(const std::vector<std::string>& a, const std::vector<std::string>& b) const {
    return a.size() != b.size() ? a.size() < b.size() : ClavesMenores(a, b);
  }
};

// A table of talvero escanos --comparar, its finest units read once for each
// seats column and summed into the units of every level.
Tabla LeerEscanos(const std::string& ruta, const OpcionesTabla& o, std::vector<long>* lineas) {
  struct Partido {
    long long votos = 0, escanos[2] = {0, 0};
  };
  struct Unidad {
    std::vector<std::string> codigos, nombres;
    long linea = 0;
    std::map<std::string, Partido> partidos;  // by label
  };
  std::map<std::vector<std::string>, Unidad, MenorClave> unidades[2];  // by the keys of their codes
  std::vector<ColumnasNivel> niveles;
  for (int k = 0; k < 2; ++k) {
    OpcionesTabla ok = o;
    ok.escanos = k == 0 ? kEscanosAntes : kEscanosDespues;
    ok.escanos_dado = true;
    LectorUnidades lector(ruta, ok, [](const std::vector<ColumnasNivel>& n) { return static_cast<int>(n.size()) - 1; },
                          true);
    niveles = lector.Niveles();
    UnidadTabla u;
    for (LectorUnidades::Paso paso; (paso = lector.Siguiente(u)) != LectorUnidades::Paso::kFin;) {
      if (paso == LectorUnidades::Paso::kOtraVez) {
        unidades[k].clear();
        continue;
      }
      for (std::size_t l = 0; l <= u.claves.size(); ++l) {
        auto [it, nueva] = unidades[k].try_emplace(std::vector<std::string>(u.claves.begin(), u.claves.begin() + l));
        Unidad& d = it->second;
        if (nueva || u.linea < d.linea) {
          d.codigos.assign(u.codigos.begin(), u.codigos.begin() + l);
          d.nombres.assign(u.nombres.begin(), u.nombres.begin() + l);
          d.linea = u.linea;
        }
        for (const PartidoUnidad& p : u.partidos) {
          Partido& x = d.partidos[*p.etiqueta];
          x.votos += p.votos;
          x.escanos[k] += p.escanos;
        }
      }
    }
  }
  Tabla t{"escanos", ColumnasUnidad(0, static_cast<int>(niveles.size())), {}};
  t.columnas.insert(t.columnas.end(), {{"etiqueta", "Partido", true},
                                       {"votos", "Votos del partido", false},
                                       {kEscanosAntes, "Escaños antes (los de la tabla)", false},
                                       {kEscanosDespues, "Escaños después (los nuevos)", false}});
  for (auto& [claves, d] : unidades[0]) {
    const auto despues = unidades[1].find(claves);
    if (despues == unidades[1].end() || despues->second.partidos.size() != d.partidos.size())
      throw Rechazo(ruta, d.linea, 0, "ha cambiado mientras se leía");
    const int nivel = static_cast<int>(claves.size()) - 1;
    const Fila unidad = CeldasUnidadTabla(niveles, nivel, "Total", claves, d.codigos, nivel < 0 ? "" : d.nombres.back());
    std::vector<std::pair<std::string, Partido>> partidos(d.partidos.begin(), d.partidos.end());
    std::stable_sort(partidos.begin(), partidos.end(),
                     [](const auto& a, const auto& b) { return a.second.votos > b.second.votos; });
    for (const auto& [etiqueta, p] : partidos) {
      Fila f = unidad;
      f.push_back(Celda::Texto(etiqueta));
      f.push_back(Celda::Numero(static_cast<long double>(p.votos)));
      f.push_back(Celda::Numero(static_cast<long double>(p.escanos[0])));
      f.push_back(Celda::Numero(static_cast<long double>(despues->second.partidos.at(etiqueta).escanos[1])));
      t.filas.push_back(std::move(f));
      if (lineas) lineas->push_back(d.linea);
    }
  }
  return t;
}

}  // namespace

Tabla LeerTablaRuta(const std::string& ruta, const OpcionesTabla& o, std::vector<long>* lineas) {
  LectorCsv csv(ruta);
  const std::vector<std::string>& cabecera = csv.Cabecera();
  if (cabecera.size() >= 2 && cabecera[cabecera.size() - 2] == kEscanosAntes && cabecera.back() == kEscanosDespues)
    return LeerEscanos(ruta, o, lineas);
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
                  "no es una tabla de talvero indices, regionalismo, volatilidad, nacionalizacion ni "
                  "escanos --comparar (sus columnas son otras)");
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

std::vector<Tabla> TablasRuta(const std::vector<std::string>& rutas, const OpcionesTabla& o) {
  std::vector<Tabla> tablas;
  std::vector<std::string> de;  // the file of each table's first rows
  // Per table, what a row is about (its units, elections and party) -> where it was.
  std::vector<std::map<std::string, std::pair<std::string, long>>> filas;
  for (const std::string& r : rutas) {
    std::vector<long> lineas;
    Tabla t = LeerTablaRuta(r, o, &lineas);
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
