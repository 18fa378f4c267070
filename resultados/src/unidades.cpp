#include "resultados/unidades.h"

#include <sched.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "plataforma/rechazo.h"

namespace talvero {

std::string ClaveCodigo(const std::string& codigo) {
  if (codigo.empty() || codigo.find_first_not_of("0123456789") != std::string::npos) return codigo;
  const auto c = codigo.find_first_not_of('0');
  return c == std::string::npos ? "0" : codigo.substr(c);
}

bool ClaveMenor(const std::string& a, const std::string& b) {
  auto numero = [](const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
  };
  const bool na = numero(a), nb = numero(b);
  if (na != nb) return na;
  if (na && a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

bool ClavesMenores(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), ClaveMenor);
}

namespace {

constexpr long long kMaxVotos = 1LL << 40;  // exact in a 6-byte real

std::string Lineas(const FuenteFilas& t, long a, long b) {
  return t.Renglon() + std::string("s ") + std::to_string(a) + " y " + std::to_string(b);
}

// Texts to numbers, in an open-addressing table: a power of two of slots, at
// most half full, the slot picked by the hash's top bits.
class IndiceTextos {
 public:
  int Buscar(std::string_view texto) const {
    if (huecos_.empty()) return -1;
    return huecos_[Lugar(texto, Mezcla(texto))].numero;
  }
  // The number of `texto`, `nuevo` kept for it when it had none; and whether it had none.
  std::pair<int, bool> Poner(std::string_view texto, int nuevo) {
    if (2 * (usados_ + 1) > huecos_.size()) Agrandar();
    const std::uint64_t h = Mezcla(texto);
    Hueco& hueco = huecos_[Lugar(texto, h)];
    if (hueco.numero >= 0) return {hueco.numero, false};
    hueco = {h, nuevo, std::string(texto)};
    ++usados_;
    return {nuevo, true};
  }

 private:
  struct Hueco {
    std::uint64_t hash = 0;
    int numero = -1;  // -1: empty
    std::string texto;
  };
  static std::uint64_t Mezcla(std::string_view texto) {
    return std::hash<std::string_view>{}(texto) * 0x9E3779B97F4A7C15ULL;
  }
  std::size_t Lugar(std::string_view texto, std::uint64_t h) const {
    const std::size_t mascara = huecos_.size() - 1;
    for (std::size_t i = h >> desplazamiento_;; i = (i + 1) & mascara)
      if (huecos_[i].numero < 0 || (huecos_[i].hash == h && huecos_[i].texto == texto)) return i;
  }
  void Agrandar() {
    std::vector<Hueco> antes(huecos_.empty() ? 64 : 2 * huecos_.size());
    antes.swap(huecos_);
    desplazamiento_ = 64 - std::countr_zero(huecos_.size());
    for (Hueco& h : antes)
      if (h.numero >= 0) huecos_[Lugar(h.texto, h.hash)] = std::move(h);
  }
  std::vector<Hueco> huecos_;
  std::size_t usados_ = 0;
  int desplazamiento_ = 64;
};

// A unit of one level as first seen.
struct UnidadNivel {
  int padre;  // in the level above; -1 at the broadest level
  std::string codigo, clave, nombre;
  long linea;
};

// A row kept while the table is grouped in memory.
struct FilaGuardada {
  std::uint32_t unidad, fina, etiqueta, linea;
  long long votos, escanos;
};

// The rows kept, in pieces of 2^16: a growing table is never copied.
class Guardadas {
 public:
  void push_back(const FilaGuardada& f) {
    if ((n_ & kMascara) == 0) trozos_.emplace_back().reserve(kMascara + 1);
    trozos_.back().push_back(f);
    ++n_;
  }
  const FilaGuardada& operator[](std::size_t i) const { return trozos_[i >> kBits][i & kMascara]; }
  std::size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  const FilaGuardada& front() const { return trozos_.front().front(); }

 private:
  static constexpr int kBits = 16;
  static constexpr std::size_t kMascara = (std::size_t{1} << kBits) - 1;
  std::vector<std::vector<FilaGuardada>> trozos_;
  std::size_t n_ = 0;
};

}  // namespace

// The labels, numbered as they come; a deque, so that a label stays where it
// is while others are added.
struct LectorUnidades::TablaEtiquetas {
  IndiceTextos numero;
  std::deque<std::string> texto;

  std::uint32_t Numero(const std::string& etiqueta) {
    auto [i, nueva] = numero.Poner(etiqueta, static_cast<int>(texto.size()));
    if (nueva) texto.push_back(etiqueta);
    return static_cast<std::uint32_t>(i);
  }
};

struct LectorUnidades::Estado {
  explicit Estado(std::unique_ptr<FuenteFilas> f) : fuente(std::move(f)), tabla(*fuente) {}

  std::unique_ptr<FuenteFilas> fuente;
  FuenteFilas& tabla;
  bool memoria = false;
  // The units seen at every level, by key.
  std::vector<IndiceTextos> indice, escrito;  // by key, by code as written
  std::vector<std::vector<UnidadNivel>> unidades;
  // The row read last, its units at every level, and whether it waits for
  // the next unit.
  FilaResultados fila, previa;
  std::vector<int> ubicacion;
  bool pendiente = false, acabada = false;

  // Streaming: the unit being gathered, the units given.
  int actual = -1;
  std::vector<char> vista;
  std::vector<int> posicion;        // label -> its place in the unit, -1 when absent
  std::vector<long> primera_linea;  // the first line of each party of the unit
  std::vector<std::uint32_t> previos;  // the labels of the unit before, in their order
  std::unordered_map<std::uint64_t, long> filas_finas;  // (finest unit, label) -> line

  // In memory: the rows, then grouped by unit in the order the units came.
  Guardadas guardadas;
  std::vector<std::uint32_t> orden, inicio;
  std::size_t siguiente = 0;
  std::vector<long long> votos_unidad;

  // The values of the columns of one value a unit, with the line that gave
  // them: the unit's being gathered when streaming, every unit's in memory.
  std::vector<std::vector<long long>> de_unidad;
  std::vector<long> linea_de_unidad;
};

LectorUnidades::LectorUnidades(const std::string& ruta, const OpcionesTabla& o,
                               const ElegirNivel& nivel, bool sumar_duplicados)
    : LectorUnidades(
          [ruta, o = OpcionesTabla(o)]() mutable {
            auto t = std::make_unique<LectorTabla>(ruta, o);
            o.avisar = false;  // said once
            return t;
          },
                     // what cannot be read twice is grouped in memory at once
                     [&ruta] {
                       struct stat st {};
                       return stat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode);
                     }(),
                     nivel, sumar_duplicados) {}

LectorUnidades::LectorUnidades(AbrirFuente abrir, bool releer, const ElegirNivel& nivel,
                               bool sumar_duplicados)
    : abrir_(std::move(abrir)), sumar_(sumar_duplicados), e_(std::make_unique<Estado>(abrir_())),
      etiquetas_(std::make_unique<TablaEtiquetas>()) {
  e_->memoria = !releer;
  nivel_ = nivel(e_->tabla.Niveles());
}

LectorUnidades::~LectorUnidades() = default;

const std::string& LectorUnidades::Ruta() const { return e_->tabla.Ruta(); }
const std::vector<ColumnasNivel>& LectorUnidades::Niveles() const { return e_->tabla.Niveles(); }
const FuenteFilas& LectorUnidades::Fuente() const { return e_->tabla; }

namespace {

// The units of every level of the row in `e.ubicacion`, new ones added;
// refused when a unit has another parent or another name than before.
void Ubicar(LectorUnidades::Estado& e) {
  const FilaResultados& f = e.fila;
  const std::size_t n = f.codigos.size();
  if (e.indice.size() != n) {
    e.indice.resize(n);
    e.escrito.resize(n);
    e.unidades.resize(n);
    e.ubicacion.assign(n, -1);
    e.previa.codigos.resize(n);
    e.previa.nombres.resize(n);
  }
  const FuenteFilas& t = e.tabla;
  int padre = -1;
  bool como_antes = true;  // the row's units so far are those of the row before
  for (std::size_t l = 0; l < n; ++l) {
    const long col = t.ColumnaCodigo(l);
    const std::string& codigo = f.codigos[l];
    const std::string& nombre = f.nombres[l];
    como_antes = como_antes && e.ubicacion[l] >= 0 && codigo == e.previa.codigos[l];
    if (como_antes && nombre == e.previa.nombres[l]) {
      padre = e.ubicacion[l];
      continue;
    }
    // The code as written finds its unit without making its key.
    int i = como_antes ? e.ubicacion[l] : e.escrito[l].Buscar(codigo);
    if (i < 0) {
      std::string clave = ClaveCodigo(codigo);
      bool nueva;
      std::tie(i, nueva) = e.indice[l].Poner(clave, static_cast<int>(e.unidades[l].size()));
      e.escrito[l].Poner(codigo, i);
      if (nueva) e.unidades[l].push_back({padre, codigo, clave, nombre.empty() ? clave : nombre, f.linea});
    }
    const UnidadNivel& u = e.unidades[l][i];
    if (u.padre != padre)
      throw Rechazo(t.Ruta(), f.linea, col,
                    "la unidad «" + codigo + "» del nivel " + t.Niveles()[l].nivel +
                        " está en dos unidades del nivel " + t.Niveles()[l - 1].nivel + " (" +
                        Lineas(t, u.linea, f.linea) + ")",
                    t.Cabecera(col), t.Renglon());
    if (!nombre.empty() && nombre != u.nombre)
      throw Rechazo(t.Ruta(), f.linea, col,
                    "la unidad «" + codigo + "» tiene dos nombres: «" + u.nombre + "» y «" + nombre +
                        "» (" + Lineas(t, u.linea, f.linea) + ")",
                    t.Cabecera(col), t.Renglon());
    padre = i;
    e.ubicacion[l] = i;
    e.previa.codigos[l] = codigo;
    e.previa.nombres[l] = nombre;
  }
}

}  // namespace

LectorUnidades::Paso LectorUnidades::Siguiente(UnidadTabla& u) {
  Estado& e = *e_;
  TablaEtiquetas& et = *etiquetas_;
  const FuenteFilas& t = e.tabla;
  const std::size_t n = t.Niveles().size();
  // The unit of the row at the level read, and its unit at the finest level.
  auto unidad = [&] { return nivel_ < 0 ? 0 : e.ubicacion[nivel_]; };
  auto fina = [&] { return n == 0 ? 0 : e.ubicacion[n - 1]; };
  auto duplicado = [&](long antes) {
    throw Rechazo(t.Ruta(), e.fila.linea, t.ColumnaPartido(),
                  "«" + e.fila.partido + "» se repite en la misma unidad (" +
                      Lineas(t, antes, e.fila.linea) + "); " + t.OpcionSumar() + " las suma",
                  t.Cabecera(t.ColumnaPartido()), t.Renglon());
  };
  auto describir = [&](int indice) {
    if (nivel_ < 0) return std::string("la tabla");
    std::string d;
    for (int l = nivel_, i = indice; l >= 0; i = e.unidades[l][i].padre, --l)
      d = t.Niveles()[l].nivel + "=" + e.unidades[l][i].codigo + (d.empty() ? "" : " " + d);
    return "la unidad " + d;
  };
  // The row's values of the columns of one value a unit against those its
  // unit (`indice`, kept in slot `hueco`) had; the first row of a unit gives them.
  auto comprobar_de_unidad = [&](std::size_t hueco, int indice) {
    const std::vector<long long>& v = e.fila.de_unidad;
    if (v.empty()) return;
    if (e.de_unidad.size() <= hueco) {
      e.de_unidad.resize(hueco + 1);
      e.linea_de_unidad.resize(hueco + 1, 0);
    }
    if (e.de_unidad[hueco].empty()) {
      e.de_unidad[hueco] = v;
      e.linea_de_unidad[hueco] = e.fila.linea;
      return;
    }
    for (std::size_t k = 0; k < v.size(); ++k)
      if (v[k] != e.de_unidad[hueco][k]) {
        const long col = t.ColumnaDeUnidad(k);
        throw Rechazo(t.Ruta(), e.fila.linea, col,
                      std::to_string(v[k]) + " en " + describir(indice) + ", que tiene " +
                          std::to_string(e.de_unidad[hueco][k]) + " en la " + t.Renglon() + " " +
                          std::to_string(e.linea_de_unidad[hueco]) +
                          ": la columna lleva un valor por unidad, el mismo en todas sus filas",
                      col > 0 ? t.Cabecera(col) : "", t.Renglon());
      }
  };
  auto comprobar_votos = [&](long long total, int indice) {
    if (total > kMaxVotos)
      throw Rechazo(t.Ruta(), e.fila.linea, 0,
                    "los votos de " + describir(indice) + " suman ya " + std::to_string(total) +
                        ", más de 2^40: los índices se calculan con reales de 6 bytes, exactos "
                        "solo hasta ahí",
                    "", t.Renglon());
  };
  // The unit's codes, keys and name.
  auto poner_unidad = [&](int indice) {
    u.codigos.clear();
    u.claves.clear();
    u.nombres.clear();
    u.partidos.clear();
    u.de_unidad.clear();
    u.votos = u.escanos = 0;
    for (int l = nivel_, i = indice; l >= 0; i = e.unidades[l][i].padre, --l) {
      u.codigos.push_back(e.unidades[l][i].codigo);
      u.claves.push_back(e.unidades[l][i].clave);
      u.nombres.push_back(e.unidades[l][i].nombre);
      if (l == nivel_) u.linea = e.unidades[l][i].linea;
    }
    std::reverse(u.codigos.begin(), u.codigos.end());
    std::reverse(u.claves.begin(), u.claves.end());
    std::reverse(u.nombres.begin(), u.nombres.end());
    if (nivel_ < 0) u.linea = e.guardadas.empty() ? e.fila.linea : e.guardadas.front().linea;
  };

  if (!e.memoria) {
    if (e.acabada) return Paso::kFin;
    for (;;) {
      if (!e.pendiente) {
        if (!e.tabla.Siguiente(e.fila)) break;
        Ubicar(e);
      }
      const int i = unidad();
      if (i != e.actual) {
        if (e.actual >= 0 && !e.pendiente) {
          e.previos.clear();
          for (const PartidoUnidad& q : u.partidos) e.previos.push_back(q.numero);
          e.pendiente = true;  // it opens the next unit
          return Paso::kUnidad;
        }
        if (static_cast<std::size_t>(i) < e.vista.size() && e.vista[i]) {
          // Rows of a unit come apart: everything again, in memory.
          e_ = std::make_unique<Estado>(abrir_());
          e_->memoria = true;
          return Paso::kOtraVez;
        }
        e.pendiente = false;
        if (e.vista.size() <= static_cast<std::size_t>(i)) e.vista.resize(i + 1, 0);
        e.vista[i] = 1;
        e.actual = i;
        poner_unidad(i);
        e.filas_finas.clear();
        if (!e.de_unidad.empty()) e.de_unidad[0].clear();
        comprobar_de_unidad(0, i);
        if (!e.de_unidad.empty()) u.de_unidad = e.de_unidad[0];
      } else {
        comprobar_de_unidad(0, i);
      }
      e.pendiente = false;
      // While a unit repeats the labels of the one before in their order, no
      // label is looked up.
      const std::size_t k = u.partidos.size();
      const std::uint32_t id = k < e.previos.size() && et.texto[e.previos[k]] == e.fila.partido
                                   ? e.previos[k]
                                   : et.Numero(e.fila.partido);
      if (e.posicion.size() < et.texto.size()) e.posicion.resize(et.texto.size(), -1);
      int& p = e.posicion[id];
      if (p < 0 || static_cast<std::size_t>(p) >= u.partidos.size() || u.partidos[p].numero != id) {
        p = static_cast<int>(u.partidos.size());
        u.partidos.push_back({id, &et.texto[id], 0, 0});
        if (e.primera_linea.size() <= static_cast<std::size_t>(p)) e.primera_linea.resize(p + 1);
        e.primera_linea[p] = e.fila.linea;
      } else if (!sumar_ && (nivel_ < 0 ? n == 0 : static_cast<std::size_t>(nivel_) + 1 == n)) {
        duplicado(e.primera_linea[p]);
      }
      if (!sumar_ && (nivel_ < 0 ? n > 0 : static_cast<std::size_t>(nivel_) + 1 < n)) {
        const std::uint64_t clave = static_cast<std::uint64_t>(fina()) << 32 | id;
        if (auto [d, nueva] = e.filas_finas.try_emplace(clave, e.fila.linea); !nueva) duplicado(d->second);
      }
      u.partidos[p].votos += e.fila.votos;
      u.partidos[p].escanos += e.fila.escanos;
      u.votos += e.fila.votos;
      u.escanos += e.fila.escanos;
      comprobar_votos(u.votos, e.actual);
    }
    e.acabada = true;
    return e.actual >= 0 ? Paso::kUnidad : Paso::kFin;
  }

  // In memory: every row first, then the units one by one.
  if (e.inicio.empty()) {
    while (e.tabla.Siguiente(e.fila)) {
      Ubicar(e);
      const auto i = static_cast<std::uint32_t>(unidad());
      if (e.votos_unidad.size() <= i) e.votos_unidad.resize(i + 1, 0);
      e.votos_unidad[i] += e.fila.votos;
      comprobar_votos(e.votos_unidad[i], static_cast<int>(i));
      comprobar_de_unidad(i, static_cast<int>(i));
      e.guardadas.push_back({i, static_cast<std::uint32_t>(fina()), et.Numero(e.fila.partido),
                             static_cast<std::uint32_t>(e.fila.linea), e.fila.votos, e.fila.escanos});
    }
    // Rows by unit, each unit's in the order they came.
    const std::size_t unidades = e.votos_unidad.size();
    e.inicio.assign(unidades + 1, 0);
    for (std::size_t r = 0; r < e.guardadas.size(); ++r) ++e.inicio[e.guardadas[r].unidad + 1];
    for (std::size_t i = 0; i < unidades; ++i) e.inicio[i + 1] += e.inicio[i];
    e.orden.resize(e.guardadas.size());
    std::vector<std::uint32_t> lleno(e.inicio.begin(), e.inicio.end() - 1);
    for (std::uint32_t r = 0; r < e.guardadas.size(); ++r) e.orden[lleno[e.guardadas[r].unidad]++] = r;
  }
  if (e.siguiente + 1 >= e.inicio.size()) return Paso::kFin;
  const std::size_t i = e.siguiente++;
  poner_unidad(static_cast<int>(i));
  if (i < e.de_unidad.size()) u.de_unidad = e.de_unidad[i];
  const auto desde = e.orden.begin() + e.inicio[i], hasta = e.orden.begin() + e.inicio[i + 1];
  // The units read are the finest: a party's second row is its second row in the unit.
  const bool finas = nivel_ < 0 ? n == 0 : static_cast<std::size_t>(nivel_) + 1 == n;
  if (!sumar_ && !finas) {
    // A party's rows in one unit of the finest level, side by side.
    std::vector<std::uint32_t> filas(desde, hasta);
    std::sort(filas.begin(), filas.end(), [&](std::uint32_t a, std::uint32_t b) {
      const FilaGuardada &x = e.guardadas[a], &y = e.guardadas[b];
      return std::tie(x.fina, x.etiqueta, x.linea) < std::tie(y.fina, y.etiqueta, y.linea);
    });
    for (std::size_t k = 1; k < filas.size(); ++k) {
      const FilaGuardada &x = e.guardadas[filas[k - 1]], &y = e.guardadas[filas[k]];
      if (x.fina == y.fina && x.etiqueta == y.etiqueta) {
        e.fila.linea = y.linea;
        e.fila.partido = et.texto[y.etiqueta];
        duplicado(x.linea);
      }
    }
  }
  if (e.posicion.size() < et.texto.size()) e.posicion.resize(et.texto.size(), -1);
  for (auto r = desde; r != hasta; ++r) {
    const FilaGuardada& g = e.guardadas[*r];
    int& p = e.posicion[g.etiqueta];
    if (p < 0 || static_cast<std::size_t>(p) >= u.partidos.size() || u.partidos[p].numero != g.etiqueta) {
      p = static_cast<int>(u.partidos.size());
      u.partidos.push_back({g.etiqueta, &et.texto[g.etiqueta], 0, 0});
      if (e.primera_linea.size() <= static_cast<std::size_t>(p)) e.primera_linea.resize(p + 1);
      e.primera_linea[p] = g.linea;
    } else if (!sumar_ && finas) {
      e.fila.linea = g.linea;
      e.fila.partido = et.texto[g.etiqueta];
      duplicado(e.primera_linea[p]);
    }
    u.partidos[p].votos += g.votos;
    u.partidos[p].escanos += g.escanos;
    u.votos += g.votos;
    u.escanos += g.escanos;
  }
  return Paso::kUnidad;
}

// One thread per processor, at most four: the reading thread waits for them
// while a table grouped in memory hands its units out. On one processor none.
// Read once, so that what a caller sized by it stays right.
int HilosDeCalculo() {
  static const int hilos = [] {
    cpu_set_t cpus;
    const int n = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
    return n < 2 ? 0 : std::min(n, 4);
  }();
  return hilos;
}

void EnHilos(int hilos, const std::function<void(int)>& trabajo) {
  std::vector<std::exception_ptr> errores(std::max(hilos, 1));
  auto correr = [&](int h) {
    try {
      trabajo(h);
    } catch (...) {
      errores[h] = std::current_exception();
    }
  };
  std::vector<std::thread> otros;
  otros.reserve(errores.size());
  try {
    for (int h = 1; h < hilos; ++h) otros.emplace_back(correr, h);
  } catch (const std::system_error&) {  // no more threads: fewer do the work
  }
  correr(0);
  for (auto& t : otros) t.join();
  for (auto& e : errores)
    if (e) std::rethrow_exception(e);
}

namespace {

// Lots of units handed from the reading thread to the computing ones: a
// lot is full at kUnidadesLote units or kPartidosLote parties.
constexpr std::size_t kUnidadesLote = 64, kPartidosLote = 8192;

struct Lote {
  std::vector<UnidadTabla> unidades;
  std::size_t n = 0;
};

class Reparto {
 public:
  explicit Reparto(int hilos) : lotes_(2 * hilos + 2) {
    for (std::size_t i = 0; i < lotes_.size(); ++i) libres_.push_back(i);
  }
  // A lot to fill; -1 when the run stops.
  int Libre() {
    std::unique_lock l(m_);
    cv_.wait(l, [&] { return !libres_.empty() || fallo_; });
    if (fallo_) return -1;
    const int i = static_cast<int>(libres_.back());
    libres_.pop_back();
    return i;
  }
  Lote& operator[](int i) { return lotes_[i]; }
  void Dar(int i) {
    {
      std::lock_guard l(m_);
      llenos_.push_back(i);
    }
    cv_.notify_all();
  }
  // Until no lot waits or is computed.
  void Esperar() {
    std::unique_lock l(m_);
    cv_.wait(l, [&] { return (llenos_.empty() && ocupados_ == 0) || fallo_; });
  }
  void Terminar() {
    {
      std::lock_guard l(m_);
      fin_ = true;
    }
    cv_.notify_all();
  }
  // The computing threads' loop.
  void Calcular(int hilo, const std::function<void(const UnidadTabla&, int)>& calcular) {
    try {
      for (;;) {
        int i;
        {
          std::unique_lock l(m_);
          cv_.wait(l, [&] { return !llenos_.empty() || fin_ || fallo_; });
          if (fallo_ || llenos_.empty()) return;
          i = static_cast<int>(llenos_.front());
          llenos_.pop_front();
          ++ocupados_;
        }
        for (std::size_t k = 0; k < lotes_[i].n; ++k) calcular(lotes_[i].unidades[k], hilo);
        {
          std::lock_guard l(m_);
          --ocupados_;
          libres_.push_back(i);
        }
        cv_.notify_all();
      }
    } catch (...) {
      Fallar(std::current_exception());
    }
  }
  void Fallar(std::exception_ptr e) {
    {
      std::lock_guard l(m_);
      if (!fallo_) error_ = e;
      fallo_ = true;
    }
    cv_.notify_all();
  }
  std::exception_ptr Error() {
    std::lock_guard l(m_);
    return error_;
  }

 private:
  std::vector<Lote> lotes_;
  std::vector<std::size_t> libres_;
  std::deque<std::size_t> llenos_;
  int ocupados_ = 0;
  bool fin_ = false, fallo_ = false;
  std::exception_ptr error_;
  std::mutex m_;
  std::condition_variable cv_;
};

// Every unit in this thread.
void CalcularEnEste(LectorUnidades& lector, const std::function<void(const UnidadTabla&, int)>& calcular,
                    const std::function<void()>& reiniciar) {
  UnidadTabla u;
  for (LectorUnidades::Paso paso; (paso = lector.Siguiente(u)) != LectorUnidades::Paso::kFin;)
    paso == LectorUnidades::Paso::kOtraVez ? reiniciar() : calcular(u, 0);
}

}  // namespace

void CalcularUnidades(LectorUnidades& lector, const std::function<void(const UnidadTabla&, int)>& calcular,
                      const std::function<void()>& reiniciar) {
  const int hilos = HilosDeCalculo();
  if (hilos == 0) return CalcularEnEste(lector, calcular, reiniciar);
  Reparto reparto(hilos);
  std::vector<std::thread> hilos_calculo;
  hilos_calculo.reserve(hilos);
  try {
    for (int h = 0; h < hilos; ++h)
      hilos_calculo.emplace_back([&reparto, &calcular, h] { reparto.Calcular(h, calcular); });
  } catch (const std::system_error&) {  // no more threads: fewer do the work
  }
  if (hilos_calculo.empty()) return CalcularEnEste(lector, calcular, reiniciar);
  try {
    for (bool mas = true; mas;) {
      const int i = reparto.Libre();
      if (i < 0) break;
      Lote& lote = reparto[i];
      lote.n = 0;
      std::size_t partidos = 0;
      while (lote.n < kUnidadesLote && partidos < kPartidosLote) {
        if (lote.unidades.size() == lote.n) lote.unidades.emplace_back();
        const auto paso = lector.Siguiente(lote.unidades[lote.n]);
        if (paso == LectorUnidades::Paso::kFin) {
          mas = false;
          break;
        }
        if (paso == LectorUnidades::Paso::kOtraVez) {
          // Every unit comes again: what was read is dropped, what was
          // handed out computed before it is dropped too.
          lote.n = partidos = 0;
          reparto.Esperar();
          reiniciar();
          continue;
        }
        partidos += lote.unidades[lote.n++].partidos.size();
      }
      reparto.Dar(i);
    }
  } catch (...) {
    reparto.Fallar(std::current_exception());
  }
  reparto.Terminar();
  for (auto& t : hilos_calculo) t.join();
  if (auto e = reparto.Error()) std::rethrow_exception(e);
}

}  // namespace talvero
