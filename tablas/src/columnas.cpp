#include "tablas/columnas.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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

std::vector<TablaTipada> TablasDeDirectorio(const std::string& dir, const std::string& desde) {
  // The files may have changed since the last call in this process.
  OlvidarListados();
  try {
    BaseDatos base = AbrirDirectorio(dir, "", desde);
    std::vector<TablaTipada> tablas;
    for (const Tabla& t : TablasDirectorio(base, dir, NombresImportados::De(base.Ruta())))
      tablas.push_back(ATablaTipada(t));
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

std::unordered_map<std::string, std::string> ClasesDe(const std::string& nombre,
                                                      const std::vector<std::string>& etiquetas,
                                                      const std::vector<std::string>& clases) {
  std::unordered_map<std::string, std::string> c;
  std::unordered_map<std::string, long> filas;
  for (std::size_t i = 0; i < etiquetas.size(); ++i) {
    const long fila = static_cast<long>(i) + 1;
    if (auto [it, nuevo] = filas.emplace(etiquetas[i], fila); !nuevo && clases[it->second - 1] != clases[i])
      throw Rechazo(nombre, fila, 0,
                    "«" + etiquetas[i] + "» está ya en la clase «" + clases[it->second - 1] + "» (fila " +
                        std::to_string(it->second) + ")",
                    "", "fila");
    c[etiquetas[i]] = clases[i];
  }
  return c;
}

namespace {

using Sumidero = std::function<void(const Fila&)>;
// A table's name and its columns for a source of so many levels.
using Salida = std::pair<std::string, std::function<std::vector<Columna>(std::size_t)>>;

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

// The tables `salidas` of the data frame of `p`: its columns looked for
// before anything else (also in an empty table), the level read chosen by
// `nivel`, the rows `calcular` gives each table gathered into its columns;
// the warnings go with the first table.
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

namespace {

ColumnaTipada Enteros(std::string nombre, const std::vector<long long>& v) {
  ColumnaTipada c{std::move(nombre), "", ColumnaTipada::Clase::Entero, {}, {}, {}};
  for (long long x : v) c.numeros.push_back(static_cast<double>(x));
  return c;
}

ColumnaTipada Textos(std::string nombre, std::vector<std::string> v) {
  std::vector<bool> na(v.size());
  return {std::move(nombre), "", ColumnaTipada::Clase::Texto, {}, std::move(v), std::move(na)};
}

// Codes as the tables give them: numbers when every one is a whole number
// (of at most 12 digits), else the texts as written.
ColumnaTipada Codigos(std::string nombre, std::vector<std::string> v) {
  ColumnaTipada c{std::move(nombre), "", ColumnaTipada::Clase::Codigo, {}, {}, {}};
  for (const std::string& x : v) {
    const std::string k = ClaveCodigo(x);
    if (!CodigoNumerico(k)) {
      c.numeros.clear();
      c.na.assign(v.size(), false);
      c.textos = std::move(v);
      return c;
    }
    c.numeros.push_back(std::stod(k));
  }
  return c;
}

}  // namespace

TablaTipada EscanosDeColumnas(const PeticionEscanos& p) {
  PeticionTabla t = p;
  OpcionesEscanos o = p.o;
  if (!p.base.empty()) {
    o.columna_base = static_cast<int>(t.c.de_unidad.size());
    t.c.de_unidad.push_back({p.base, "base_umbral"});
  }
  if (!p.magnitud.empty()) {
    o.columna_magnitud = static_cast<int>(t.c.de_unidad.size());
    t.c.de_unidad.push_back({p.magnitud, "magnitud"});
  }
  Lectura l(t);
  if (l.c.escanos.empty() && o.magnitud < 0 && o.columna_magnitud < 0)
    throw Rechazo(t.nombre, 0, 0, "la tabla no tiene columna de escaños: dé los escaños de cada unidad (magnitud)");
  const int fina = static_cast<int>(l.niveles.size()) - 1;
  const int nivel = p.por.empty() ? fina : IgualSinCaso(p.por, p.pais) ? -1 : NivelPorNombre(l.niveles, p.por);
  const bool filas = nivel == fina;
  auto fuente = [&] { return std::make_unique<FuenteColumnas>(t.nombre, t.columnas, t.filas, t.abrir, l.c); };
  std::optional<TotalesTabla> totales;
  // Each row's unit, label and votes, and the rows of each unit.
  std::vector<std::string> etiqueta;
  std::vector<long long> votos, antes, despues;
  std::unordered_map<std::string, std::vector<std::size_t>> de_unidad;
  // The coarser units' rows.
  std::vector<std::vector<std::string>> codigos(static_cast<std::size_t>(nivel + 1)),
      nombres(static_cast<std::size_t>(nivel + 1));
  std::vector<std::string> partidos;
  std::vector<long long> votos_unidad, antes_unidad, escanos_unidad;
  std::vector<std::string> sorteos;
  if (t.filas > 0) {
    if (o.umbral_total) {
      LectorUnidades previo([&]() -> std::unique_ptr<FuenteFilas> { return fuente(); }, true,
                            [nivel](const auto&) { return nivel; }, t.sumar_duplicados);
      totales = SumarTabla(previo, o);
    }
    LectorUnidades lector(
        [&]() -> std::unique_ptr<FuenteFilas> {
          if (!filas) return fuente();
          etiqueta.assign(t.filas, "");
          votos.assign(t.filas, 0);
          antes.assign(t.filas, 0);
          de_unidad.clear();
          return std::make_unique<FuenteVista>(fuente(), [&, clave = std::string()](const FilaResultados& f) mutable {
            const auto i = static_cast<std::size_t>(f.linea - 1);
            etiqueta[i] = f.partido;
            votos[i] = f.votos;
            antes[i] = f.escanos;
            ClaveDeFila(f.codigos, nivel, clave);
            de_unidad[clave].push_back(i);
          });
        },
        true, [nivel](const auto&) { return nivel; }, t.sumar_duplicados);
    despues.assign(filas ? t.filas : 0, 0);
    UnidadTabla u;
    for (LectorUnidades::Paso paso; (paso = lector.Siguiente(u)) != LectorUnidades::Paso::kFin;) {
      if (paso == LectorUnidades::Paso::kOtraVez) {
        sorteos.clear();
        for (auto& c : codigos) c.clear();
        for (auto& c : nombres) c.clear();
        partidos.clear(), votos_unidad.clear(), antes_unidad.clear(), escanos_unidad.clear();
        continue;
      }
      const EscanosUnidad e = EscanosDeUnidad(t.nombre, l.niveles, u, o, totales ? &*totales : nullptr, "fila");
      for (const SorteoUnidad& s : e.sorteos) sorteos.push_back(TextoSorteo(t.nombre, "fila", l.niveles, u, s, o.semilla));
      if (filas) {
        const std::vector<std::size_t>& r = de_unidad.at(ClaveDeUnidad(u.claves));
        std::unordered_map<std::string_view, std::size_t> partido;
        if (r.size() != u.partidos.size())
          for (std::size_t k = 0; k < u.partidos.size(); ++k) partido.emplace(*u.partidos[k].etiqueta, k);
        const std::vector<long long> v = EscanosDeFilas(
            e, r.size(), [&](std::size_t i) { return partido.at(etiqueta[r[i]]); },
            [&](std::size_t i) { return votos[r[i]]; });
        for (std::size_t i = 0; i < r.size(); ++i) despues[r[i]] = v[i];
        continue;
      }
      for (std::size_t k = 0; k < u.partidos.size(); ++k) {
        for (int n = 0; n <= nivel; ++n) {
          codigos[static_cast<std::size_t>(n)].push_back(u.codigos[static_cast<std::size_t>(n)]);
          nombres[static_cast<std::size_t>(n)].push_back(u.nombres[static_cast<std::size_t>(n)]);
        }
        partidos.push_back(*u.partidos[k].etiqueta);
        votos_unidad.push_back(u.partidos[k].votos);
        antes_unidad.push_back(u.partidos[k].escanos);
        escanos_unidad.push_back(e.escanos[k]);
      }
    }
  }
  TablaTipada r;
  r.nombre = "escanos";
  if (filas) {
    r.columnas = {Enteros(kEscanosAntes, antes), Enteros(kEscanosDespues, despues)};
    r.filas = t.filas;
  } else {
    for (int n = 0; n <= nivel; ++n) {
      const ColumnasNivel& c = l.niveles[static_cast<std::size_t>(n)];
      r.columnas.push_back(Codigos(c.codigo, codigos[static_cast<std::size_t>(n)]));
      if (!c.nombre.empty()) r.columnas.push_back(Textos(c.nombre, nombres[static_cast<std::size_t>(n)]));
    }
    r.columnas.push_back(Textos(l.c.partido, partidos));
    r.columnas.push_back(Enteros(l.c.votos, votos_unidad));
    r.columnas.push_back(Enteros(l.c.escanos.empty() ? p.c.escanos : l.c.escanos, escanos_unidad));
    if (p.comparar) {
      r.columnas.push_back(Enteros(kEscanosAntes, antes_unidad));
      r.columnas.push_back(Enteros(kEscanosDespues, escanos_unidad));
    }
    r.filas = partidos.size();
  }
  r.avisos = std::move(l.avisos);
  r.avisos.insert(r.avisos.end(), sorteos.begin(), sorteos.end());
  return r;
}

void PonerArgumentos(const ArgumentosEscanos& a, PeticionEscanos& p) {
  OpcionesEscanos& o = p.o;
  std::string nombres;
  bool hallada = false;
  for (const NombreFormula& f : kFormulas) {
    nombres += (nombres.empty() ? "" : ", ") + std::string(f.nombre);
    if (f.nombre == a.formula) o.reparto.formula = f.formula, hallada = true;
  }
  if (!hallada) throw std::invalid_argument("formula: «" + a.formula + "» no es ninguna de " + nombres);
  auto decimal = [](const std::string& que, double x) {
    std::optional<Fraccion> f;
    if (std::isfinite(x) && x >= 0 && x <= 100) f = LeerDecimal(TextoReal(x));
    if (!f) throw std::invalid_argument(que + ": un número de 0 a 100 con a lo sumo 9 decimales");
    return *f;
  };
  if (!std::isnan(a.primer_divisor)) {
    if (o.reparto.formula != Formula::kSainteLagueModificado)
      throw std::invalid_argument("primer_divisor: solo con formula = «sainte-lague-modificado»");
    o.reparto.primer_divisor = decimal("primer_divisor", a.primer_divisor);
    if (o.reparto.primer_divisor.num == 0) throw std::invalid_argument("primer_divisor: mayor que 0");
  }
  if (!std::isnan(a.magnitud)) {
    if (!(a.magnitud >= 0 && a.magnitud <= static_cast<double>(kMaxMagnitud) && a.magnitud == std::trunc(a.magnitud)))
      throw std::invalid_argument("magnitud: un número entero de escaños de 0 a " + std::to_string(kMaxMagnitud));
    o.magnitud = static_cast<long long>(a.magnitud);
  }
  if (!std::isnan(a.umbral)) o.umbral = decimal("umbral", a.umbral);
  if (!std::isnan(a.umbral_total)) o.umbral_total = decimal("umbral_total", a.umbral_total);
  if (!a.base_umbral.empty() && !o.umbral && !o.umbral_total)
    throw std::invalid_argument("base_umbral: sin umbral ni umbral_total no sirve de nada");
  if (a.umbrales != "todos" && a.umbrales != "alguno") throw std::invalid_argument("umbrales: «todos» o «alguno»");
  o.basta_uno = a.umbrales == "alguno";
  if (!(a.semilla >= 0 && a.semilla <= 9007199254740992.0 && a.semilla == std::trunc(a.semilla)))
    throw std::invalid_argument("semilla: un número entero de 0 a 2^53");
  o.semilla = static_cast<std::uint64_t>(a.semilla);
  p.por = a.por;
  p.pais = a.pais;
  p.base = a.base_umbral;
  p.magnitud = a.columna_magnitud;
  p.comparar = a.comparar;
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
