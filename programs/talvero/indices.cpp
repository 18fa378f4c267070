// talvero indices: the 46 values of every unit of a results table, computed
// as dimnivel computes them, one unit at a time, out as CSV.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <exception>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include <CLI/CLI.hpp>

#include "exporta/columnas.h"
#include "exporta/escritores.h"
#include "exporta/salida.h"
#include "formatos/registros.h"
#include "indices/vector.h"
#include "plataforma/numeros.h"
#include "plataforma/real6.h"
#include "plataforma/rechazo.h"
#include "resultados/csv.h"
#include "opciones.h"
#include "resultados/tabla.h"
#include "subcomando.h"

namespace talvero {
namespace {

struct OpcionesIndices {
  OpcionesTabla tabla;
  std::string fichero, por, posiciones, salida;
  std::string decimal = ".";
  bool sumar_duplicados = false;
  std::string pais = "Total";  // level 0, as in talvero importar
};

// The positions table, as for talvero preparar: a column etiqueta (the
// party's label in the results table) and a column posicion (0 or below:
// none).
std::unordered_map<std::string, long double> LeerPosiciones(const std::string& fichero) {
  LectorCsv csv(fichero);
  const long col_etiqueta = csv.Columna("etiqueta", "tabla de posiciones", true);
  const long col_posicion = csv.Columna("posicion", "tabla de posiciones", true);
  std::unordered_map<std::string, long double> posiciones;
  std::unordered_map<std::string, long> lineas;
  while (csv.Siguiente()) {
    const std::string etiqueta = csv.Texto(col_etiqueta), texto = csv.Texto(col_posicion);
    char* fin = nullptr;
    errno = 0;
    const long double x = std::strtold(texto.c_str(), &fin);
    if (texto.empty() || *fin != '\0' || errno == ERANGE || !std::isfinite(x) || std::fabs(x) > 1e30L)
      csv.Rechazar(col_posicion, "posición no válida: «" + texto + "»");
    if (auto [it, nuevo] = lineas.emplace(etiqueta, csv.Linea()); !nuevo)
      csv.Rechazar(col_etiqueta, "el partido «" + etiqueta + "» ya tiene posición en la línea " +
                                     std::to_string(it->second));
    posiciones[etiqueta] = R6(x);
  }
  return posiciones;
}

// Items handed from one thread to the next, in order and in lots of kLote
// (or what is left at the end), at most kCola waiting; a failure of the
// taking thread is kept for the putting one.
template <typename T>
class Cola {
 public:
  static constexpr std::size_t kLote = 16, kCola = 64;
  void Poner(T x) {
    std::unique_lock l(m_);
    cv_.wait(l, [this] { return items_.size() < kCola || error_; });
    if (error_) std::rethrow_exception(error_);
    items_.push_back(std::move(x));
    if (items_.size() == kLote) cv_.notify_all();
  }
  // The next lot into `lote`; false at the end.
  bool Tomar(std::deque<T>& lote) {
    lote.clear();
    {
      std::unique_lock l(m_);
      cv_.wait(l, [this] { return items_.size() >= kLote || fin_; });
      if (items_.empty()) return false;
      lote.swap(items_);
    }
    cv_.notify_all();
    return true;
  }
  void Fin() { Marcar([this] { fin_ = true; }); }
  void Fallo(std::exception_ptr e) { Marcar([this, e] { error_ = e; }); }
  std::exception_ptr Error() {
    std::lock_guard l(m_);
    return error_;
  }

 private:
  template <typename F>
  void Marcar(F f) {
    {
      std::lock_guard l(m_);
      f();
    }
    cv_.notify_all();
  }
  std::deque<T> items_;
  std::mutex m_;
  std::condition_variable cv_;
  bool fin_ = false;
  std::exception_ptr error_;
};

class Calculo {
 public:
  Calculo(const OpcionesIndices& o, LectorTabla& tabla, std::ostream& out)
      : o_(o), tabla_(tabla) {
    if (!o.posiciones.empty()) posiciones_ = LeerPosiciones(o.posiciones);
    const auto& niveles = tabla.Niveles();
    nivel_ = -1;
    if (!o.por.empty()) {
      for (std::size_t k = 0; k < niveles.size(); ++k)
        if (CLI::detail::to_lower(niveles[k].nivel) == CLI::detail::to_lower(o.por) ||
            niveles[k].codigo == o.por)
          nivel_ = static_cast<int>(k);
      if (nivel_ < 0) {
        std::string lista;
        for (const auto& n : niveles) lista += (lista.empty() ? "" : ", ") + n.nivel + " (" + n.codigo + ")";
        throw CLI::ValidationError("--por", "«" + o.por + "» no es un nivel de la tabla: " + lista);
      }
    }
    std::vector<Columna> columnas = {{"nivel", "Nivel", false}, {"nombre_nivel", "Nombre del nivel", true}};
    for (int k = 0; k <= nivel_; ++k)
      columnas.push_back({"codigo_" + std::to_string(k + 1), "Código de " + niveles[k].nivel, true});
    for (const Columna& c : std::vector<Columna>{{"nombre", "Nombre de la unidad", true},
                                                 {"votos", "Votos", false},
                                                 {"escanos", "Escaños", false},
                                                 {"tipo_distrito", "Tipo de distrito (1 a 5)", false}})
      columnas.push_back(c);
    for (const Columna& c : ColumnasVector()) columnas.push_back(c);
    const char d = o.decimal[0];
    csv_ = std::make_unique<EscritorCsv>(out, columnas, FormatoCsv{d == ',' ? ';' : ',', d});
  }

  // The table is read here while one thread computes the units already
  // read and another writes those computed, in their order.
  void Ejecutar() {
    calculo_ = std::thread([this] { Calcular(); });
    escritura_ = std::thread([this] { Escribir(); });
    struct Fin {
      Calculo& c;
      ~Fin() { c.Terminar(); }
    } fin{*this};
    FilaResultados fila;
    const bool fina = nivel_ + 1 == static_cast<int>(tabla_.Niveles().size());
    while (tabla_.Siguiente(fila)) {
      if (!abierta_ || !std::equal(codigos_.begin(), codigos_.end(), fila.codigos.begin())) {
        Cerrar();
        std::string clave;
        for (int k = 0; k <= nivel_; ++k) clave += fila.codigos[k] + '\x1f';
        if (!vistas_.insert(clave).second)
          throw Rechazo(tabla_.Ruta(), fila.linea, 0,
                        "las filas de la unidad " + Descripcion(fila) +
                            " no van seguidas: ordene la tabla por " + Orden());
        abierta_ = true;
        codigos_.assign(fila.codigos.begin(), fila.codigos.begin() + (nivel_ + 1));
        nombre_ = nivel_ < 0 ? o_.pais : fila.nombres[nivel_];
        linea_ = fila.linea;
      }
      const std::size_t n = n_, i = Partido(fila.partido);
      if (i == n) {
        if (lineas_.size() <= i) lineas_.resize(i + 1);
        lineas_[i] = fila.linea;
      } else if (!o_.sumar_duplicados && fina) {
        Duplicado(fila, lineas_[i]);
      }
      if (!o_.sumar_duplicados && !fina) {
        std::string clave = fila.partido;
        for (std::size_t k = nivel_ + 1; k < fila.codigos.size(); ++k) clave += '\x1f' + fila.codigos[k];
        if (auto [d, nueva] = filas_finas_.emplace(std::move(clave), fila.linea); !nueva)
          Duplicado(fila, d->second);
      }
      votos_[i] += fila.votos;
      escanos_[i] += fila.escanos;
    }
    Cerrar();
    Terminar();
    if (auto e = unidades_.Error()) std::rethrow_exception(e);
  }

 private:
  std::string Descripcion(const FilaResultados& f) const {
    std::string d;
    for (int k = 0; k <= nivel_; ++k)
      d += (d.empty() ? "" : " ") + tabla_.Niveles()[k].nivel + "=" + f.codigos[k];
    return d;
  }
  // A party's second row in one unit of the finest level is refused, as
  // talvero importar refuses it; below a coarser --por, the rows of different
  // finest units add up.
  void Duplicado(const FilaResultados& f, long antes) const {
    throw Rechazo(tabla_.Ruta(), f.linea, tabla_.ColumnaPartido(),
                  "«" + f.partido + "» se repite en la misma unidad (líneas " +
                      std::to_string(antes) + " y " + std::to_string(f.linea) +
                      "); --sumar-duplicados las suma",
                  tabla_.Cabecera(tabla_.ColumnaPartido()));
  }
  std::string Orden() const {
    std::string d;
    for (int k = 0; k <= nivel_; ++k) d += (d.empty() ? "" : ", ") + tabla_.Niveles()[k].codigo;
    return d;
  }

  // The place of a party in the unit being read, a new one at its first
  // row. While the unit repeats the labels of the one before in the same
  // order no lookup is needed: a label equal to the previous unit's next one
  // cannot be among those it had before it.
  std::size_t Partido(const std::string& sigla) {
    if (en_orden_ && n_ < previos_ && siglas_[n_] == sigla) return Nuevo();
    if (en_orden_) {
      en_orden_ = false;
      for (std::size_t k = 0; k < n_; ++k) filas_.emplace(siglas_[k], k);
    }
    auto [it, nuevo] = filas_.try_emplace(sigla, n_);
    if (nuevo) {
      if (n_ == siglas_.size()) siglas_.emplace_back();
      siglas_[n_] = sigla;
      return Nuevo();
    }
    return it->second;
  }
  std::size_t Nuevo() {
    if (n_ == votos_.size()) {
      votos_.push_back(0);
      escanos_.push_back(0);
    }
    votos_[n_] = escanos_[n_] = 0;
    return n_++;
  }

  // Hands the unit read over to the writing thread, in lots.
  void Cerrar() {
    if (!abierta_) return;
    abierta_ = false;
    Unidad unidad{{}, {}, codigos_, nombre_};
    for (std::size_t i = 0; i < n_; ++i)
      if (votos_[i] > 0) {
        unidad.sumas.push_back({votos_[i], escanos_[i]});
        if (!o_.posiciones.empty()) unidad.siglas.push_back(siglas_[i]);
      }
    previos_ = n_;
    n_ = 0;
    en_orden_ = true;
    filas_.clear();
    filas_finas_.clear();
    if (unidad.sumas.empty()) {
      std::cerr << "talvero: " << tabla_.Ruta() << ", línea " << linea_
                << ": aviso: una unidad sin votos queda fuera\n";
      return;
    }
    unidades_.Poner(std::move(unidad));
  }

  // The computing thread; a failure here or in the writing thread stops
  // the reading.
  void Calcular() {
    try {
      std::deque<Unidad> lote;
      while (unidades_.Tomar(lote))
        for (const Unidad& u : lote) filas_calculadas_.Poner(Calcular(u));
    } catch (...) {
      unidades_.Fallo(std::current_exception());
    }
    filas_calculadas_.Fin();
  }
  void Escribir() {
    try {
      std::deque<Fila> lote;
      while (filas_calculadas_.Tomar(lote))
        for (const Fila& f : lote) csv_->Escribir(f);
    } catch (...) {
      filas_calculadas_.Fallo(std::current_exception());
    }
  }
  // The units handed over are all written (also when reading was refused).
  void Terminar() {
    if (!calculo_.joinable()) return;
    unidades_.Fin();
    calculo_.join();
    escritura_.join();
  }

  struct Unidad {
    std::vector<std::pair<long long, long long>> sumas;  // votes and seats of the parties with votes
    std::vector<std::string> siglas;                     // their labels, for the positions
    std::vector<std::string> codigos;
    std::string nombre;
  };

  Fila Calcular(const Unidad& unidad) {
    // As dimnivel: the parties with votes, sorted by votes (ties in the
    // order they came), then shares. The votes as stored are whole numbers.
    orden_.clear();
    for (std::size_t i = 0; i < unidad.sumas.size(); ++i)
      orden_.push_back({static_cast<std::uint64_t>(R6(static_cast<long double>(unidad.sumas[i].first))), i});
    std::sort(orden_.begin(), orden_.end(), [](const auto& a, const auto& b) {
      return a.first > b.first || (a.first == b.first && a.second < b.second);
    });
    TablaPartidos& t = t_;
    t.resize(orden_.size());
    for (std::size_t k = 0; k < orden_.size(); ++k) {
      const std::size_t i = orden_[k].second;
      if (!o_.posiciones.empty()) t[k].sigla = unidad.siglas[i];  // only the positions use it
      t[k].votos = static_cast<long double>(orden_[k].first);
      t[k].escanos = R6(static_cast<long double>(unidad.sumas[i].second));
      t[k].desviacion = 0;
      t[k].pane = 0;
    }
    const int u = static_cast<int>(t.size()) - 1;
    long double V = 0, S = 0;
    TotalesYCuotas(t, u, V, S);
    PonerPosicionesTabla poner;
    if (!o_.posiciones.empty())
      poner = [this](TablaPartidos& tabla, int n) {
        for (int i = 0; i <= n; ++i) {
          auto it = posiciones_.find(tabla[i].sigla);
          tabla[i].desviacion = it == posiciones_.end() ? 0 : it->second;
        }
      };
    const VectorIndices v = CalcularVectorIndices(t, u, poner);
    const auto& niveles = tabla_.Niveles();
    Fila f = {Celda::Numero(nivel_ + 1),
              Celda::Texto(nivel_ < 0 ? o_.pais : niveles[nivel_].nivel)};
    for (const auto& c : unidad.codigos) f.push_back(Celda::Texto(c));
    const long double escanos = std::trunc(S);
    f.push_back(Celda::Texto(unidad.nombre));
    f.push_back(Celda::Numero(V));
    f.push_back(Celda::Numero(escanos));
    f.push_back(Celda::Numero(TipoDistrito(static_cast<std::uint16_t>(std::min(escanos, 65535.0L)))));
    for (Celda& c : CeldasVector(v, !o_.posiciones.empty())) f.push_back(std::move(c));
    return f;
  }

  const OpcionesIndices& o_;
  LectorTabla& tabla_;
  int nivel_ = -1;
  std::unordered_map<std::string, long double> posiciones_;
  std::unique_ptr<EscritorCsv> csv_;
  // The unit being read.
  bool abierta_ = false;
  std::string nombre_;
  std::vector<std::string> codigos_;
  long linea_ = 0;
  // Its parties: siglas_[0..n_) in the order they came (beyond, the labels
  // of the unit before, which had previos_), their sums.
  std::vector<std::string> siglas_;
  std::size_t n_ = 0, previos_ = 0;
  bool en_orden_ = true;
  std::vector<long long> votos_, escanos_;
  std::unordered_map<std::string, std::size_t> filas_;  // once a unit leaves that order
  std::vector<long> lineas_;                            // each party's first line in the unit
  std::unordered_map<std::string, long> filas_finas_;   // party and finest codes below --por
  std::unordered_set<std::string> vistas_;  // the keys of the units already read
  Cola<Unidad> unidades_;       // read, to be computed
  Cola<Fila> filas_calculadas_;  // computed, to be written
  std::thread calculo_, escritura_;
  // The computing thread's unit sorted into a party table.
  std::vector<std::pair<std::uint64_t, std::size_t>> orden_;
  TablaPartidos t_;
};

}  // namespace
void AltaIndices(CLI::App& app) {
  auto o = std::make_shared<OpcionesIndices>();
  CLI::App* sub = app.add_subcommand(
      "indices",
      "Los 46 índices de cada unidad de una tabla de resultados (CSV), sin directorio de "
      "trabajo; la salida tiene la forma de indices.csv de «talvero exportar»");
  sub->add_option("TABLA", o->fichero, "Tabla de resultados (CSV), una fila por unidad y partido")
      ->required()
      ->type_name("FICHERO");
  sub->add_option("--por", o->por,
                  "Nivel cuyas unidades se calculan (su nombre de --nivel o su columna de "
                  "código); sin él, la tabla entera")
      ->type_name("NIVEL");
  sub->add_option("--posiciones", o->posiciones,
                  "CSV con las columnas etiqueta (del partido) y posicion (izquierda-derecha), "
                  "para los índices de polarización (sin él, NA)")
      ->type_name("FICHERO");
  sub->add_option("-o,--salida", o->salida, "Fichero CSV de salida (por omisión, la salida estándar)")
      ->type_name("FICHERO");
  sub->add_option("--decimal", o->decimal,
                  "Marca decimal de la salida: «.» (separador «,») o «,» (separador «;»)")
      ->check(CLI::IsMember({".", ","}))
      ->capture_default_str();
  sub->add_option("--pais", o->pais, "Nombre de la tabla entera, el nivel 0 (sin --por)")
      ->capture_default_str()
      ->type_name("NOMBRE");
  sub->add_flag("--sumar-duplicados", o->sumar_duplicados,
                "Suma las filas repetidas de un partido en una unidad (sin ella, se rechazan)");
  AnadirOpcionesTabla(*sub, o->tabla);
  sub->callback([o]() {
    LectorTabla tabla(o->fichero, o->tabla);
    if (o->salida.empty()) {
      Calculo(*o, tabla, std::cout).Ejecutar();
      std::cout.flush();
      return;
    }
    FicheroSalida salida(o->salida);
    Calculo(*o, tabla, salida.Flujo()).Ejecutar();
    salida.Confirmar();
  });
}

}  // namespace talvero
