#include "tablas/columnas.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <iostream>
#include <limits>
#include <stdexcept>

#include "bdpart/bdpart.h"
#include "exporta/directorio.h"
#include "plataforma/errores.h"
#include "plataforma/listados.h"
#include "plataforma/rechazo.h"
#include "plataforma/texto.h"
#include "resultados/csv.h"
#include "valores/valores.h"

namespace talvero {
namespace {

constexpr double kNA = std::numeric_limits<double>::quiet_NaN();

bool Empieza(const std::string& s, const char* prefijo) { return s.rfind(prefijo, 0) == 0; }

// A value of the list is a measure (a double) or a whole number (a party's
// row, a flag). Of the other columns the codes may be texts; the counts of
// a unit (nivel, votos, escanos, tipo_distrito, for the two units of a
// regionalism row too) and the periods' labels are whole numbers (Tabla()
// makes one that is not a Real); any other number is a Real.
ColumnaTipada::Clase ClaseDe(std::string nombre) {
  if (const Valor* v = BuscarValor(nombre))
    return EsMedida(v->unidad) ? ColumnaTipada::Clase::Real : ColumnaTipada::Clase::Entero;
  if (Empieza(nombre, "codigo_")) return ColumnaTipada::Clase::Codigo;
  if (Empieza(nombre, "periodo_")) return ColumnaTipada::Clase::Entero;
  for (const char* sufijo : {"_superior", "_inferior"})
    if (const auto k = nombre.rfind(sufijo); k != std::string::npos && k + std::strlen(sufijo) == nombre.size())
      nombre.resize(k);
  for (const Columna& c : ColumnasUnidadItem(0, 0))
    if (!c.texto && c.nombre == nombre && !Empieza(nombre, "codigo_")) return ColumnaTipada::Clase::Entero;
  return ColumnaTipada::Clase::Real;
}

}  // namespace

Columnas::Columnas(const std::vector<Columna>& c) : texto_(c.size()) {
  for (const Columna& x : c) c_.push_back({x.nombre, x.etiqueta, x.texto ? ColumnaTipada::Clase::Texto : ClaseDe(x.nombre), {}, {}, {}});
}

void Columnas::Anadir(const Fila& f) {
  for (std::size_t i = 0; i < c_.size(); ++i) {
    ColumnaTipada& c = c_[i];
    const Celda& x = f[i];
    // Numbers and texts apart until the end, when a column with any text
    // becomes a column of texts.
    c.numeros.push_back(x.tipo == Celda::Tipo::Numero ? static_cast<double>(x.numero) : kNA);
    c.na.push_back(x.tipo == Celda::Tipo::NA);
    if (x.tipo == Celda::Tipo::Texto) {
      if (!texto_[i]) c.textos.resize(filas_), texto_[i] = true;
      c.textos.push_back(x.texto);
    } else if (texto_[i]) {
      c.textos.emplace_back();
    }
  }
  ++filas_;
}

TablaTipada Columnas::Tabla(std::string nombre) {
  for (std::size_t i = 0; i < c_.size(); ++i) {
    ColumnaTipada& c = c_[i];
    if (c.clase == ColumnaTipada::Clase::Texto || texto_[i]) {
      c.textos.resize(filas_);
      for (std::size_t k = 0; k < filas_; ++k)
        if (!std::isnan(c.numeros[k])) c.textos[k] = TextoNumero(c.numeros[k]);
      if (c.clase != ColumnaTipada::Clase::Codigo) c.clase = ColumnaTipada::Clase::Texto;
      c.numeros.clear();
      continue;
    }
    c.na.clear();
    if (c.clase == ColumnaTipada::Clase::Entero)
      for (double x : c.numeros)
        if (std::isnan(x) || x != std::trunc(x)) {
          c.clase = ColumnaTipada::Clase::Real;
          break;
        }
  }
  TablaTipada t{std::move(nombre), std::move(c_), filas_, {}};
  c_.clear();
  filas_ = 0;
  return t;
}

TablaTipada ATablaTipada(const talvero::Tabla& t) {
  Columnas c(t.columnas);
  for (const Fila& f : t.filas) c.Anadir(f);
  return c.Tabla(t.nombre);
}

std::vector<TablaTipada> TablasDeDirectorio(const std::string& dir) {
  // The files may have changed since the last call in this process.
  OlvidarListados();
  try {
    BaseDatos base = AbrirDirectorio(dir);
    std::vector<TablaTipada> tablas;
    for (const Tabla& t : TablasDirectorio(base, dir)) tablas.push_back(ATablaTipada(t));
    return tablas;
  } catch (const Fallo& f) {
    throw Rechazo(Utf8(f.Fichero()), 0, 0, Utf8(f.Mensaje()));
  }
}

int NivelPorNombre(const std::vector<ColumnasNivel>& niveles, const std::string& por) {
  if (por.empty()) return -1;
  std::string lista;
  for (std::size_t k = 0; k < niveles.size(); ++k) {
    if (IgualSinCaso(niveles[k].nivel, por) || niveles[k].codigo == por) return static_cast<int>(k);
    lista += (lista.empty() ? "" : ", ") + niveles[k].nivel + " (" + niveles[k].codigo + ")";
  }
  throw std::invalid_argument("«" + por + "» no es un nivel de la tabla: " + lista);
}

std::unordered_map<std::string, long double> PosicionesDe(const std::string& nombre,
                                                          const std::vector<std::string>& etiquetas,
                                                          const std::vector<double>& posiciones) {
  std::unordered_map<std::string, long double> p;
  std::unordered_map<std::string, long> filas;
  for (std::size_t i = 0; i < etiquetas.size(); ++i) {
    const double x = posiciones[i];
    const long fila = static_cast<long>(i) + 1;
    if (!std::isfinite(x) || std::fabs(x) > 1e30)
      throw Rechazo(nombre, fila, 0, "posición no válida: «" + (std::isnan(x) ? "NA" : TextoReal(x)) + "»", "",
                    "fila");
    if (auto [it, nuevo] = filas.emplace(etiquetas[i], fila); !nuevo && posiciones[it->second - 1] != x)
      throw Rechazo(nombre, fila, 0,
                    "«" + etiquetas[i] + "» ya tiene la posición " + TextoReal(posiciones[it->second - 1]) +
                        " en la fila " + std::to_string(it->second),
                    "", "fila");
    p[etiquetas[i]] = R6(x);
  }
  return p;
}

namespace {

using Sumidero = std::function<void(const Fila&)>;
// A table's name and its columns for a source of so many levels.
using Salida = std::pair<std::string, std::function<std::vector<Columna>(std::size_t)>>;

// The tables `salidas` of the data frame of `p`: its columns looked for
// before anything else (also in an empty table), the level read chosen by
// `nivel`, the rows `calcular` gives each table gathered into its columns;
// the warnings go with the first table.
// The reading of p's data frame: the seats column looked for (without it,
// a warning and 0 seats), its columns looked for before anything else, also
// in an empty table.
struct Lectura {
  ColumnasResultados c;
  std::vector<std::string> avisos;
  std::vector<ColumnasNivel> niveles;

  explicit Lectura(const PeticionTabla& p) : c(p.c) {
    if (!p.escanos_dado && !c.escanos.empty()) {
      bool hay = false;
      for (const std::string& n : p.columnas) hay = hay || IgualSinCaso(n, c.escanos);
      if (!hay) {
        avisos.push_back(p.nombre + ": no hay columna «" + c.escanos + "»: 0 escaños en cada fila (el argumento " +
                         c.argumento("escanos") + " nombra la columna)");
        c.escanos.clear();
      }
    }
    niveles = FuenteColumnas(p.nombre, p.columnas, p.filas, p.abrir, c).Niveles();
  }
};

std::vector<TablaTipada> DeColumnas(const PeticionTabla& p, const std::vector<Salida>& salidas,
                                    const std::function<int(const std::vector<ColumnasNivel>&)>& nivel,
                                    const std::function<std::vector<Aviso>(LectorUnidades&, const std::vector<Sumidero>&)>&
                                        calcular) {
  Lectura l(p);
  const int leido = nivel(l.niveles);
  std::vector<Columnas> t;
  std::vector<Sumidero> sumideros;
  for (const Salida& s : salidas) t.emplace_back(s.second(l.niveles.size()));
  for (Columnas& x : t) sumideros.push_back([&x](const Fila& f) { x.Anadir(f); });
  if (p.filas > 0) {
    LectorUnidades lector(
        [&]() -> std::unique_ptr<FuenteFilas> {
          return std::make_unique<FuenteColumnas>(p.nombre, p.columnas, p.filas, p.abrir, l.c);
        },
        true, [leido](const auto&) { return leido; }, p.sumar_duplicados);
    for (const Aviso& a : calcular(lector, sumideros))
      l.avisos.push_back(p.nombre + ", fila " + std::to_string(a.linea) + ": " + a.texto);
  }
  std::vector<TablaTipada> r;
  for (std::size_t i = 0; i < t.size(); ++i) r.push_back(t[i].Tabla(salidas[i].first));
  r.front().avisos = std::move(l.avisos);
  return r;
}

}  // namespace

TablaTipada IndicesDeColumnas(const PeticionIndices& p) {
  return std::move(DeColumnas(
      p, {{"indices", ColumnasIndices}}, [&](const auto& niveles) { return NivelPorNombre(niveles, p.por); },
      [&](LectorUnidades& l, const auto& s) { return CalcularIndices(l, p.o, s[0]); })[0]);
}

TablaTipada RegionalismoDeColumnas(const PeticionRegionalismo& p) {
  OpcionesRegionalismo o = p.o;
  auto nivel = [&](const std::vector<ColumnasNivel>& niveles) {
    if (niveles.empty()) throw std::invalid_argument("la tabla necesita al menos un nivel (niveles)");
    if (!p.superior.empty() || !p.inferior.empty()) {
      auto uno = [&](const std::string& n) { return IgualSinCaso(n, o.pais) ? -1 : NivelPorNombre(niveles, n); };
      const int i = uno(p.superior), j = uno(p.inferior);
      if (i >= j)
        throw std::invalid_argument("«" + p.superior + "», «" + p.inferior +
                                    "»: el nivel superior va primero y los dos son distintos");
      o.pares = {{i, j}};
    }
    return static_cast<int>(niveles.size()) - 1;  // read at the finest level
  };
  return std::move(DeColumnas(p, {{"regionalismo", ColumnasRegionalismoTabla}}, nivel,
                              [&](LectorUnidades& l, const auto& s) { return CalcularRegionalismo(l, o, s[0]); })[0]);
}

std::vector<TablaTipada> NacionalizacionDeColumnas(const PeticionNacionalizacion& p) {
  OpcionesNacionalizacion o = p.o;
  auto nivel = [&](const std::vector<ColumnasNivel>& niveles) {
    const int unidades = NivelPorNombre(niveles, p.unidades);
    o.por = NivelPorNombre(niveles, p.por);
    if (o.por >= unidades)
      throw std::invalid_argument("«" + p.por + "» no es un nivel más amplio que el de unidades «" + p.unidades + "»");
    return unidades;
  };
  return DeColumnas(p, {{"partidos", ColumnasNacionalizacionPartidos}, {"sistema", ColumnasNacionalizacionSistema}},
                    nivel, [&](LectorUnidades& l, const auto& s) { return CalcularNacionalizacion(l, o, s[0], s[1]); });
}

TablaTipada VolatilidadDeColumnas(const PeticionVolatilidad& p) {
  if (p.tablas.size() < 2) throw std::invalid_argument("hacen falta al menos dos tablas");
  OpcionesVolatilidad o = p.o;
  std::optional<Enlaces> enlaces;
  std::optional<Bloques> bloques;
  if (!p.enlaces.empty()) o.enlaces = &enlaces.emplace(LeerEnlaces(p.enlaces));
  if (!p.bloques.empty()) o.bloques = &bloques.emplace(LeerBloques(p.bloques));
  std::vector<std::string> avisos;
  // Each table's columns, copied here, for its reader's thread.
  using Copias = std::map<std::size_t, std::shared_ptr<ColumnaMemoria>>;
  std::vector<Copias> copias(p.tablas.size());
  std::vector<ColumnasResultados> c;
  std::vector<std::unique_ptr<LectorUnidades>> lectores;
  std::size_t niveles = 0;
  int vacias = 0;
  for (std::size_t k = 0; k < p.tablas.size(); ++k) {
    const PeticionTabla& t = p.tablas[k];
    Lectura l(t);
    if (k == 0) niveles = l.niveles.size();
    avisos.insert(avisos.end(), l.avisos.begin(), l.avisos.end());
    c.push_back(l.c);
    vacias += t.filas == 0;
    FuenteColumnas(t.nombre, t.columnas, t.filas, [&](std::size_t i) -> std::unique_ptr<ColumnaMemoria> {
      copias[k][i] = CopiarColumna(*t.abrir(i), t.filas);
      return nullptr;
    }, c.back());
  }
  for (std::size_t k = 0; k < p.tablas.size(); ++k) {
    const PeticionTabla& t = p.tablas[k];
    // A view of a copy: the copies live while the readers read.
    struct Vista : ColumnaMemoria {
      const ColumnaMemoria& c;
      explicit Vista(const ColumnaMemoria& x) : c(x) {}
      CeldaMemoria Celda(std::size_t i) const override { return c.Celda(i); }
    };
    auto abrir = [&t, &copias, &c, k]() -> std::unique_ptr<FuenteFilas> {
      return std::make_unique<FuenteColumnas>(
          t.nombre, t.columnas, t.filas,
          [&copias, k](std::size_t i) -> std::unique_ptr<ColumnaMemoria> {
            return std::make_unique<Vista>(*copias[k].at(i));
          },
          c[k]);
    };
    if (vacias == 0)
      lectores.push_back(std::make_unique<LectorUnidades>(
          abrir, true, [&p](const auto& niveles) { return NivelPorNombre(niveles, p.por); }, t.sumar_duplicados));
  }
  Columnas columnas(ColumnasVolatilidadTablas(niveles));
  if (vacias == 0)
    for (const std::string& a : CalcularVolatilidadTablas(lectores, o, [&](const Fila& f) { columnas.Anadir(f); }))
      avisos.push_back(a);
  TablaTipada r = columnas.Tabla("volatilidad");
  r.avisos = std::move(avisos);
  return r;
}

}  // namespace talvero
