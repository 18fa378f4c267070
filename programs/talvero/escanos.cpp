// talvero escanos: the seats of every unit of a results table allocated
// again (tablas/escanos.h). At the table's finest level it writes the table
// back, every row and column as read, with the new seats; with --por a
// coarser level, one row per unit of that level and party.
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>

#include <CLI/CLI.hpp>

#include "exporta/salida.h"
#include "opciones.h"
#include "plataforma/rechazo.h"
#include "resultados/csv.h"
#include "resultados/tabla.h"
#include "resultados/unidades.h"
#include "subcomando.h"
#include "tablas/escanos.h"
#include "validadores.h"

namespace talvero {
namespace {

struct Opciones {
  OpcionesTabla tabla;
  OpcionesEscanos escanos;
  std::string fichero, formula, primer_divisor, umbral, umbral_total, base, columna_magnitud, umbrales = "todos";
  std::string por, pais = "Total", salida;
  bool comparar = false, sumar_duplicados = false;
};

void Numero(std::string& s, long long x) {
  char b[24];
  s.append(b, std::to_chars(b, b + sizeof b, x).ptr);
}

// Where the table goes: a file (under a temporary, renamed over it at the
// end) or the standard output, every write checked. When the units come
// again what was written is dropped: a file's temporary is begun anew; an
// output written as it goes (the standard output, a pipe) is kept in an
// unnamed file until the end when that may happen.
class Destino {
 public:
  Destino(std::string ruta, bool puede_repetirse) : ruta_(std::move(ruta)) {
    fichero_.emplace(ruta_);
    if (puede_repetirse && fichero_->Directo() && !(espera_ = std::tmpfile())) Fallo();
  }
  ~Destino() {
    if (espera_) std::fclose(espera_);
  }
  // Writes `texto` out when it has grown, or always with `todo`; it is left empty then.
  void Poner(std::string& texto, bool todo = false) {
    if (texto.size() < (1 << 20) && !todo) return;
    if (!espera_) fichero_->Flujo().write(texto.data(), static_cast<std::streamsize>(texto.size()));
    else if (std::fwrite(texto.data(), 1, texto.size(), espera_) != texto.size()) Fallo();
    texto.clear();
  }
  void Reiniciar() {
    if (espera_) {
      if (std::fflush(espera_) != 0 || ftruncate(fileno(espera_), 0) != 0) Fallo();
      std::rewind(espera_);
      return;
    }
    fichero_.reset();
    fichero_.emplace(ruta_);
  }
  void Terminar() {
    if (espera_) {
      if (std::fflush(espera_) != 0) Fallo();
      std::rewind(espera_);
      char b[1 << 16];
      for (std::size_t n; (n = std::fread(b, 1, sizeof b, espera_)) > 0;)
        fichero_->Flujo().write(b, static_cast<std::streamsize>(n));
      if (std::ferror(espera_)) Fallo();
    }
    fichero_->Confirmar();
  }

 private:
  [[noreturn]] static void Fallo() {
    throw Rechazo("", 0, 0, "error en el fichero temporal de la salida: " + TextoErrno(errno));
  }

  std::string ruta_;  // empty: the standard output
  std::optional<FicheroSalida> fichero_;
  std::FILE* espera_ = nullptr;
};

// A row of the table as read, kept until its unit has its seats. Its first
// columns, when they name its unit (codes and names, as in most tables), are
// written out once for the rows that share them: its prefix.
struct Registro {
  std::string texto;      // the other fields but the seats, written out with their separators
  std::size_t corte = 0;  // where in `texto` the seats go
  std::string etiqueta;
  long long votos = 0, antes = 0;
  std::uint64_t prefijo = 0;  // its prefix's number
  bool sacada = false;        // handed on with its unit
};

// The rows read and not yet handed on with their units, as they come: a
// ring whose records and texts are used again, the numbers of each unit's
// rows by its keys, and the prefixes they use.
class Filas {
 public:
  Registro& Nueva() {
    if (cuantas_ == anillo_.size()) {
      std::vector<Registro> mayor(std::max<std::size_t>(64, 2 * anillo_.size()));
      for (std::size_t k = 0; k < cuantas_; ++k) mayor[k] = std::move(anillo_[(primera_ + k) % anillo_.size()]);
      anillo_ = std::move(mayor);
      primera_ = 0;
    }
    Registro& r = anillo_[(primera_ + cuantas_++) % anillo_.size()];
    r.sacada = false;
    ++leidas_;
    return r;
  }
  // The row given last, in the unit of these keys (`otra`: not those of the row before).
  void EnUnidad(const std::string& clave, bool otra) {
    if (otra || !ultima_) ultima_ = &de_unidad_[clave];
    ultima_->push_back(leidas_ - 1);
  }
  // A new prefix, for the rows that come; its number.
  std::uint64_t Prefijo(const std::string& p) {
    prefijos_.push_back(p);
    return primer_prefijo_ + prefijos_.size() - 1;
  }

  // The rows of a unit, taken out in their order into the first of `filas`
  // (whose texts take the place of theirs, to be used again); how many.
  // Their prefixes go into `prefijos`, each row's `prefijo` then its place there.
  std::size_t Sacar(const std::string& clave, std::vector<Registro>& filas, std::vector<std::string>& prefijos) {
    auto u = de_unidad_.find(clave);
    const std::vector<std::uint64_t>& numeros = u->second;
    const std::size_t n = numeros.size();
    if (filas.size() < n) filas.resize(n);
    std::size_t usados = 0;
    std::uint64_t ultimo = 0;
    for (std::size_t k = 0; k < numeros.size(); ++k) {
      Registro& r = anillo_[(primera_ + (numeros[k] - (leidas_ - cuantas_))) % anillo_.size()];
      Registro& a = filas[k];
      std::swap(r.texto, a.texto);
      std::swap(r.etiqueta, a.etiqueta);
      a.corte = r.corte;
      a.votos = r.votos;
      a.antes = r.antes;
      r.sacada = true;
      if (usados == 0 || r.prefijo != ultimo) {
        ultimo = r.prefijo;
        if (prefijos.size() <= usados) prefijos.emplace_back();
        prefijos[usados++] = prefijos_[ultimo - primer_prefijo_];
      }
      a.prefijo = usados - 1;
    }
    prefijos.resize(usados);
    if (ultima_ == &u->second) ultima_ = nullptr;
    de_unidad_.erase(u);
    while (cuantas_ > 0 && anillo_[primera_].sacada) {
      primera_ = (primera_ + 1) % anillo_.size();
      --cuantas_;
    }
    // The prefixes no row kept uses, but the last, which the next row may.
    const std::uint64_t desde =
        cuantas_ > 0 ? anillo_[primera_].prefijo : primer_prefijo_ + prefijos_.size() - 1;
    for (; primer_prefijo_ < desde; ++primer_prefijo_) prefijos_.pop_front();
    return n;
  }
  void Vaciar() {
    primera_ = cuantas_ = 0;
    leidas_ = 0;
    de_unidad_.clear();
    ultima_ = nullptr;
    primer_prefijo_ += prefijos_.size();
    prefijos_.clear();
  }

 private:
  std::vector<Registro> anillo_;
  std::size_t primera_ = 0, cuantas_ = 0;
  std::uint64_t leidas_ = 0;
  std::unordered_map<std::string, std::vector<std::uint64_t>> de_unidad_;
  std::vector<std::uint64_t>* ultima_ = nullptr;  // the unit of the row given last
  std::deque<std::string> prefijos_;              // numbered from primer_prefijo_
  std::uint64_t primer_prefijo_ = 0;
};

// The rows of a table whose units come apart, all of them kept until the end
// in as little as they take: their texts (prefix, fields and separators, the
// seats left out) one after the other in pieces of 1 MB, and each unit's
// rows by its keys.
class Guardadas {
 public:
  struct Fila {
    std::uint32_t trozo, inicio, largo, corte;
    std::uint32_t etiqueta;  // its number
    long long votos, antes;
  };
  void Poner(std::string_view prefijo, const Registro& r, const std::string& clave) {
    const std::size_t largo = prefijo.size() + r.texto.size();
    if (trozos_.empty() || trozos_.back().size() + largo > std::max<std::size_t>(kTrozo, largo))
      trozos_.emplace_back().reserve(std::max<std::size_t>(kTrozo, largo));
    std::string& t = trozos_.back();
    Fila f{static_cast<std::uint32_t>(trozos_.size() - 1), static_cast<std::uint32_t>(t.size()),
           static_cast<std::uint32_t>(largo), static_cast<std::uint32_t>(prefijo.size() + r.corte), 0,
           r.votos, r.antes};
    t += prefijo;
    t += r.texto;
    auto [e, nueva] = etiquetas_.try_emplace(r.etiqueta, static_cast<std::uint32_t>(etiquetas_.size()));
    f.etiqueta = e->second;
    if (clave_ != clave || !unidad_) {
      clave_ = clave;
      unidad_ = &de_unidad_[clave];
    }
    unidad_->push_back(static_cast<std::uint32_t>(filas_.size()));
    filas_.push_back(f);
  }
  // The numbers of a unit's rows, taken out.
  void Sacar(const std::string& clave, std::vector<std::uint32_t>& numeros) {
    auto u = de_unidad_.find(clave);
    numeros.swap(u->second);
    de_unidad_.erase(u);
    unidad_ = nullptr;
  }
  std::size_t size() const { return filas_.size(); }
  const Fila& operator[](std::size_t i) const { return filas_[i]; }
  std::string_view Texto(const Fila& f) const { return std::string_view(trozos_[f.trozo]).substr(f.inicio, f.largo); }
  // The number of a label that rows have, or -1.
  long Etiqueta(const std::string& e) const {
    auto i = etiquetas_.find(e);
    return i == etiquetas_.end() ? -1 : static_cast<long>(i->second);
  }
  void Vaciar() { *this = {}; }

 private:
  static constexpr std::size_t kTrozo = 1 << 20;
  std::vector<std::string> trozos_;
  std::vector<Fila> filas_;
  std::unordered_map<std::string, std::uint32_t> etiquetas_;
  std::unordered_map<std::string, std::vector<std::uint32_t>> de_unidad_;
  std::string clave_;
  std::vector<std::uint32_t>* unidad_ = nullptr;  // clave_'s
};

// The rows of a table kept whole as they are read, when `capturar` (known
// once the reader has chosen its level, `nivel`): in `filas` while the units
// come one after the other, in `guardadas` when they come apart.
class Capturadora {
 public:
  // `de_unidad`: how many columns of one value a unit the table has.
  Capturadora(const LectorTabla& t, std::size_t de_unidad, const int& nivel, const bool& capturar, Filas& filas,
              Guardadas* guardadas)
      : t_(t), nivel_(nivel), capturar_(capturar), filas_(filas), guardadas_(guardadas) {
    filas_.Vaciar();
    if (guardadas_) guardadas_->Vaciar();
    // What the table's reader made of each column already.
    campos_.assign(t_.Csv().Cabecera().size(), {Campo::kOtro, 0});
    auto poner = [&](long columna, Campo c, int nivel = 0) {
      if (columna > 0) campos_[static_cast<std::size_t>(columna - 1)] = {c, nivel};
    };
    for (std::size_t k = 0; k < de_unidad; ++k) poner(t_.ColumnaDeUnidad(k), Campo::kNumero);
    poner(t_.ColumnaVotos(), Campo::kNumero);
    poner(t_.ColumnaPartido(), Campo::kPartido);
    for (std::size_t l = 0; l < t_.Niveles().size(); ++l) {
      poner(t_.ColumnaNombre(l), Campo::kNombre, static_cast<int>(l));
      poner(t_.ColumnaCodigo(l), Campo::kCodigo, static_cast<int>(l));
    }
    poner(t_.ColumnaEscanos(), Campo::kEscanos);
    while (prefijo_ < campos_.size() &&
           (campos_[prefijo_].first == Campo::kCodigo || campos_[prefijo_].first == Campo::kNombre))
      ++prefijo_;
  }

  // The row the table's reader has just given.
  void Capturar(const FilaResultados& f) {
    if (!capturar_) return;
    // The rows of a unit mostly come one after the other, written alike.
    const bool otra = primera_ || f.codigos != codigos_ || f.nombres != nombres_;
    if (otra) {
      primera_ = false;
      codigos_ = f.codigos;
      nombres_ = f.nombres;
      prefijo_texto_.clear();
      for (std::size_t i = 0; i < prefijo_; ++i) Escribir(f, i, prefijo_texto_), prefijo_texto_ += ',';
      if (!guardadas_) numero_prefijo_ = filas_.Prefijo(prefijo_texto_);
      ClaveDeFila(f.codigos, nivel_, clave_);
    }
    Registro& r = guardadas_ ? suelta_ : filas_.Nueva();
    r.texto.clear();
    r.corte = std::string::npos;
    for (std::size_t i = prefijo_; i < campos_.size(); ++i) {
      if (i > prefijo_) r.texto += ',';
      if (campos_[i].first == Campo::kEscanos) r.corte = r.texto.size();
      else Escribir(f, i, r.texto);
    }
    if (r.corte == std::string::npos) {
      r.texto += ',';
      r.corte = r.texto.size();
    }
    r.etiqueta = f.partido;
    r.votos = f.votos;
    r.antes = f.escanos;
    if (guardadas_) return guardadas_->Poner(prefijo_texto_, r, clave_);
    r.prefijo = numero_prefijo_;
    filas_.EnUnidad(clave_, otra);
  }

 private:
  enum class Campo { kOtro, kNumero, kPartido, kCodigo, kNombre, kEscanos };

  // Column i's field, written out.
  void Escribir(const FilaResultados& f, std::size_t i, std::string& texto) {
    const auto [c, l] = campos_[i];
    switch (c) {
      case Campo::kOtro:
        t_.Csv().Texto(i, campo_);
        AnadirCampoCsv(texto, campo_);
        break;
      case Campo::kNumero: texto += t_.Csv().Crudo(i); break;
      case Campo::kPartido: AnadirCampoCsv(texto, f.partido); break;
      case Campo::kCodigo: AnadirCampoCsv(texto, f.codigos[l]); break;
      case Campo::kNombre: AnadirCampoCsv(texto, f.nombres[l]); break;
      case Campo::kEscanos: break;
    }
  }

  const LectorTabla& t_;
  std::vector<std::pair<Campo, int>> campos_;  // each column's, with its level
  std::size_t prefijo_ = 0;                    // how many columns the prefix has
  const int& nivel_;
  const bool& capturar_;
  Filas& filas_;
  Guardadas* guardadas_;
  Registro suelta_;  // the row being kept, for guardadas_
  bool primera_ = true;
  std::string campo_, clave_, prefijo_texto_;
  std::vector<std::string> codigos_, nombres_;  // of the row before
  std::uint64_t numero_prefijo_ = 0;
};

// A unit read, handed to the thread that allocates and writes, with its rows
// when the table is written back (or their numbers in Guardadas); or the
// word that the units come again.
struct Paquete {
  bool otra_vez = false;
  UnidadTabla u;
  std::vector<Registro> filas;  // the first `n` (the others kept for their storage)
  std::size_t n = 0;
  std::vector<std::string> prefijos;
  std::vector<std::uint32_t> guardadas;
};

// Units handed over together: a lot is full at kUnidades units or kFilas rows.
struct Lote {
  static constexpr std::size_t kUnidades = 64, kFilas = 8192;
  std::vector<Paquete> paquetes;
  std::size_t n = 0, filas = 0;
};

// Lots from the reading thread to the writing one; the writing thread gives
// each back to be filled again.
class Cola {
 public:
  Cola() : lotes_(kMax) {
    for (Lote& p : lotes_) libres_.push_back(&p);
  }
  // One to fill; null when the writing thread has failed.
  Lote* Libre() {
    std::unique_lock l(m_);
    ++espera_lector_;
    cv_.wait(l, [&] { return !libres_.empty() || fallo_; });
    --espera_lector_;
    if (fallo_) return nullptr;
    Lote* p = libres_.back();
    libres_.pop_back();
    return p;
  }
  void Poner(Lote* p) {
    std::lock_guard l(m_);
    llenos_.push_back(p);
    if (espera_escritor_) cv_.notify_all();
  }
  // The next lot; null when every lot was taken and no more come.
  Lote* Tomar() {
    std::unique_lock l(m_);
    ++espera_escritor_;
    cv_.wait(l, [&] { return !llenos_.empty() || cerrada_; });
    --espera_escritor_;
    if (llenos_.empty()) return nullptr;
    Lote* p = llenos_.front();
    llenos_.pop_front();
    return p;
  }
  void Devolver(Lote* p) {
    std::lock_guard l(m_);
    libres_.push_back(p);
    if (espera_lector_) cv_.notify_all();
  }
  void Cerrar() {
    std::lock_guard l(m_);
    cerrada_ = true;
    cv_.notify_all();
  }
  void Fallar() {
    std::lock_guard l(m_);
    fallo_ = true;
    cv_.notify_all();
  }

 private:
  static constexpr std::size_t kMax = 4;
  std::vector<Lote> lotes_;
  std::vector<Lote*> libres_;
  std::deque<Lote*> llenos_;
  bool cerrada_ = false, fallo_ = false;
  int espera_lector_ = 0, espera_escritor_ = 0;  // threads waiting
  std::mutex m_;
  std::condition_variable cv_;
};

// One thread reads the table and its units; another allocates each unit's
// seats and writes the rows. What fails first as the table is read (a unit
// refused before a later row) is reported.
class Escanos {
 public:
  explicit Escanos(const Opciones& o) : o_(o) {}

  void Ejecutar() {
    const std::string& ruta = o_.fichero;
    struct stat st {};
    const bool releer = stat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    OpcionesTabla tabla = o_.tabla;  // a missing seats column said at the first opening only
    if (o_.escanos.umbral_total) {
      if (!releer)
        throw Rechazo(ruta, 0, 0, "--umbral-total lee la tabla dos veces: dé un fichero, no una tubería");
      LectorUnidades previo(ruta, tabla, [this](const auto& n) { return Nivel(n); }, o_.sumar_duplicados);
      totales_ = SumarTabla(previo, o_.escanos);
      tabla.avisar = false;
    }
    // A table read again, or one that cannot be, has its units apart.
    bool abierta = false, aparte = false;
    LectorUnidades lector(
        [&]() -> std::unique_ptr<FuenteFilas> {
          auto t = std::make_unique<LectorTabla>(ruta, tabla);
          tabla.avisar = false;
          tabla_ = t.get();
          aparte = abierta || !releer;
          abierta = true;
          auto c = std::make_shared<Capturadora>(*t, o_.tabla.de_unidad.size(), nivel_, filas_enteras_, filas_,
                                                 aparte ? &guardadas_ : nullptr);
          return std::make_unique<FuenteVista>(std::move(t), [c](const FilaResultados& f) { c->Capturar(f); });
        },
        releer, [this](const auto& n) { return Nivel(n); }, o_.sumar_duplicados);
    Comprobar();
    ruta_ = lector.Ruta();
    niveles_ = lector.Niveles();
    for (int l = 0; l <= nivel_; ++l) con_nombre_.push_back(tabla_->ColumnaNombre(l) > 0);
    Cabecera();
    Destino destino(o_.salida, releer);
    destino_ = &destino;
    texto_ = cabecera_;
    guardando_ = !releer;

    Cola cola;
    std::exception_ptr fallo_escritura, fallo_lectura;
    auto escribir = [&](Lote* l) {
      for (std::size_t k = 0; k < l->n; ++k) Escribir(l->paquetes[k]);
      destino_->Poner(texto_);
      cola.Devolver(l);
    };
    std::thread escritor;
    try {
      escritor = std::thread([&] {
        try {
          for (Lote* l; (l = cola.Tomar());) escribir(l);
        } catch (...) {
          fallo_escritura = std::current_exception();
          cola.Fallar();
        }
      });
    } catch (const std::system_error&) {  // no thread: each lot written here as it is read
    }
    try {
      for (bool mas = true; mas;) {
        Lote* l = cola.Libre();
        if (!l) break;
        for (l->n = l->filas = 0; l->n < Lote::kUnidades && l->filas < Lote::kFilas;) {
          if (l->paquetes.size() == l->n) l->paquetes.emplace_back();
          Paquete& p = l->paquetes[l->n];
          const LectorUnidades::Paso paso = lector.Siguiente(p.u);
          if (paso == LectorUnidades::Paso::kFin) {
            mas = false;
            break;
          }
          p.otra_vez = paso == LectorUnidades::Paso::kOtraVez;
          p.n = 0;
          p.guardadas.clear();
          if (!p.otra_vez && filas_enteras_) {
            if (aparte) guardadas_.Sacar(ClaveDeUnidad(p.u.claves), p.guardadas);
            else p.n = filas_.Sacar(ClaveDeUnidad(p.u.claves), p.filas, p.prefijos);
          }
          l->filas += p.n + 1;
          ++l->n;
        }
        if (escritor.joinable()) cola.Poner(l);
        else escribir(l);
      }
    } catch (...) {
      fallo_lectura = std::current_exception();
    }
    cola.Cerrar();
    if (escritor.joinable()) escritor.join();
    if (fallo_escritura) std::rethrow_exception(fallo_escritura);
    if (fallo_lectura) std::rethrow_exception(fallo_lectura);
    if (guardando_ && filas_enteras_) EscribirGuardadas();
    destino.Poner(texto_, true);
    destino.Terminar();
    std::cerr << sorteos_;
  }

 private:
  // The level allocated: the finest, the one --por names, or with the name
  // of the whole table (--pais) the whole table; and whether its units are
  // the table's rows.
  int Nivel(const std::vector<ColumnasNivel>& n) {
    const int fina = static_cast<int>(n.size()) - 1;
    if (o_.por.empty()) nivel_ = fina;
    else if (CLI::detail::to_lower(o_.por) == CLI::detail::to_lower(o_.pais)) nivel_ = -1;
    else nivel_ = NivelPor(n, o_.por);
    filas_enteras_ = nivel_ == fina;
    return nivel_;
  }

  void Comprobar() const {
    if (tabla_->ColumnaEscanos() == 0 && o_.escanos.magnitud < 0 && o_.escanos.columna_magnitud < 0)
      throw Rechazo(o_.fichero, 1, 0,
                    "la tabla no tiene columna de escaños «" + o_.tabla.escanos +
                        "»: dé los escaños de cada unidad con --magnitud N o --columna-magnitud COL");
    if (!o_.comparar) return;
    const std::vector<std::string>& cab = tabla_->Csv().Cabecera();
    for (std::size_t i = 0; i < cab.size(); ++i)
      if (cab[i] == kEscanosAntes || cab[i] == kEscanosDespues)
        throw Rechazo(o_.fichero, 1, static_cast<long>(i) + 1,
                      "la tabla ya tiene una columna «" + cab[i] + "», la que añade --comparar");
  }

  // The header: the table's, or the kept columns of the level's units.
  void Cabecera() {
    const LectorTabla& t = *tabla_;
    std::vector<std::string> columnas;
    if (filas_enteras_) {
      columnas = t.Csv().Cabecera();
      if (t.ColumnaEscanos() == 0) columnas.push_back(o_.tabla.escanos);
    } else {
      for (int l = 0; l <= nivel_; ++l) {
        columnas.push_back(t.Cabecera(t.ColumnaCodigo(l)));
        if (con_nombre_[l]) columnas.push_back(t.Cabecera(t.ColumnaNombre(l)));
      }
      columnas.push_back(t.Cabecera(t.ColumnaPartido()));
      columnas.push_back(t.Cabecera(t.ColumnaVotos()));
      columnas.push_back(t.ColumnaEscanos() > 0 ? t.Cabecera(t.ColumnaEscanos()) : o_.tabla.escanos);
    }
    if (o_.comparar) {
      columnas.push_back(kEscanosAntes);
      columnas.push_back(kEscanosDespues);
    }
    for (std::size_t i = 0; i < columnas.size(); ++i) {
      if (i > 0) cabecera_ += ',';
      AnadirCampoCsv(cabecera_, columnas[i]);
    }
    cabecera_ += '\n';
  }

  // In the writing thread: a unit's seats, and its rows written (or their
  // seats kept, when the units come apart).
  void Escribir(Paquete& p) {
    if (p.otra_vez) {
      sorteos_.clear();
      texto_ = cabecera_;
      destino_->Reiniciar();
      guardando_ = true;
      return;
    }
    const UnidadTabla& u = p.u;
    const EscanosUnidad e = EscanosDeUnidad(ruta_, niveles_, u, o_.escanos, totales_ ? &*totales_ : nullptr);
    for (const SorteoUnidad& s : e.sorteos) Sorteo(u, s);
    if (filas_enteras_ && guardando_) {
      if (escanos_guardadas_.size() < guardadas_.size()) escanos_guardadas_.resize(guardadas_.size());
      DeFilas(
          u, e, p.guardadas.size(), [&](std::size_t i) { return guardadas_[p.guardadas[i]].etiqueta; },
          [&](const std::string& e) { return guardadas_.Etiqueta(e); },
          [&](std::size_t i) { return guardadas_[p.guardadas[i]].votos; });
      for (std::size_t i = 0; i < p.guardadas.size(); ++i) escanos_guardadas_[p.guardadas[i]] = por_fila_[i];
      return;
    }
    if (filas_enteras_) {
      DeFilas(
          u, e, p.n, [&](std::size_t i) -> std::string_view { return p.filas[i].etiqueta; },
          [](const std::string& e) -> std::string_view { return e; },
          [&](std::size_t i) { return p.filas[i].votos; });
      for (std::size_t i = 0; i < p.n; ++i) {
        const Registro& r = p.filas[i];
        texto_ += p.prefijos[r.prefijo];
        Fila(r.texto, r.corte, r.antes, por_fila_[i]);
      }
      return;
    }
    for (std::size_t k = 0; k < u.partidos.size(); ++k) {
      const PartidoUnidad& q = u.partidos[k];
      for (int l = 0; l <= nivel_; ++l) {
        AnadirCampoCsv(texto_, u.codigos[l]);
        texto_ += ',';
        if (con_nombre_[l]) {
          AnadirCampoCsv(texto_, u.nombres[l]);
          texto_ += ',';
        }
      }
      AnadirCampoCsv(texto_, *q.etiqueta);
      texto_ += ',';
      Numero(texto_, q.votos);
      texto_ += ',';
      Numero(texto_, e.escanos[k]);
      Fin(q.escanos, e.escanos[k]);
    }
  }

  // The seats of each of a unit's `n` rows into por_fila_; `etiqueta(i)`
  // names row i's party as `clave(label)` names a label.
  template <class Etiqueta, class Clave>
  void DeFilas(const UnidadTabla& u, const EscanosUnidad& e, std::size_t n, Etiqueta etiqueta, Clave clave,
               const std::function<long long(std::size_t)>& votos) {
    std::unordered_map<decltype(clave(std::string())), std::size_t> partido;
    if (n != u.partidos.size())
      for (std::size_t k = 0; k < u.partidos.size(); ++k) partido.emplace(clave(*u.partidos[k].etiqueta), k);
    por_fila_ = EscanosDeFilas(e, n, [&](std::size_t i) { return partido.at(etiqueta(i)); }, votos);
  }

  // The rows kept, in the order of the table, once every unit has its seats.
  void EscribirGuardadas() {
    for (std::size_t i = 0; i < guardadas_.size(); ++i) {
      const Guardadas::Fila& f = guardadas_[i];
      Fila(guardadas_.Texto(f), f.corte, f.antes, escanos_guardadas_[i]);
      destino_->Poner(texto_);
    }
  }

  // A row of the table: its text with the seats at `corte`, then the end.
  void Fila(std::string_view texto, std::size_t corte, long long antes, long long escanos) {
    texto_ += texto.substr(0, corte);
    Numero(texto_, escanos);
    texto_ += texto.substr(corte);
    Fin(antes, escanos);
  }

  // The end of a row: before and after with --comparar.
  void Fin(long long antes, long long despues) {
    if (o_.comparar) {
      texto_ += ',';
      Numero(texto_, antes);
      texto_ += ',';
      Numero(texto_, despues);
    }
    texto_ += '\n';
  }

  void Sorteo(const UnidadTabla& u, const SorteoUnidad& s) {
    sorteos_ += "talvero: " + TextoSorteo(ruta_, "línea", niveles_, u, s, o_.escanos.semilla) + "\n";
  }

  const Opciones& o_;
  // Known once the table is open.
  int nivel_ = -1;
  bool filas_enteras_ = true;
  std::optional<TotalesTabla> totales_;
  std::string ruta_, cabecera_;
  std::vector<ColumnasNivel> niveles_;
  std::vector<char> con_nombre_;  // whether each level kept has a name column
  // The reading thread's; guardadas_ is read by the writing thread once all is read.
  LectorTabla* tabla_ = nullptr;
  Filas filas_;
  Guardadas guardadas_;
  // The writing thread's.
  Destino* destino_ = nullptr;
  bool guardando_ = false;  // the rows are kept until every unit has its seats
  std::string texto_;       // what is written next
  std::string sorteos_;     // the lots drawn, reported at the end
  std::vector<long long> por_fila_, escanos_guardadas_;
};

}  // namespace

void AltaEscanos(CLI::App& app) {
  auto o = std::make_shared<Opciones>();
  CLI::App* sub = app.add_subcommand(
      "escanos",
      "Reparte de nuevo los escaños de cada unidad de una tabla de resultados (CSV) con otra "
      "fórmula, magnitud o umbral; escribe la misma tabla con los escaños nuevos");
  sub->add_option("TABLA", o->fichero, "Tabla de resultados (CSV), una fila por unidad y partido")
      ->required()
      ->type_name("FICHERO");
  sub->add_option("--formula", o->formula,
                  "Fórmula del reparto: de promedios mayores (dhondt … adams) o de restos mayores con "
                  "la cuota de Hare, Droop, Hagenbach-Bischoff o Imperiali")
      ->required()
      ->check(UnoDe([] {
        std::vector<std::string> v;
        for (const NombreFormula& f : kFormulas) v.emplace_back(f.nombre);
        return v;
      }()))
      ->type_name("FÓRMULA");
  sub->add_option("--primer-divisor", o->primer_divisor,
                  "Con sainte-lague-modificado, el primer divisor (por omisión 1.4)")
      ->type_name("NÚMERO");
  auto* magnitud = sub->add_option("--magnitud", o->escanos.magnitud,
                                   "Escaños de cada unidad (por omisión, los suyos en la tabla)")
                       ->check(Entre(0, kMaxMagnitud))
                       ->type_name("N");
  sub->add_option("--columna-magnitud", o->columna_magnitud,
                  "Columna con los escaños de cada unidad, el mismo valor en todas sus filas")
      ->excludes(magnitud)
      ->type_name("COLUMNA");
  sub->add_option("--umbral", o->umbral,
                  "Umbral en cada unidad: el P % de sus votos (o de --base-umbral) para entrar en el reparto")
      ->type_name("P");
  sub->add_option("--base-umbral", o->base,
                  "Columna de los votos sobre los que se cuentan los umbrales (los válidos, con "
                  "los votos en blanco), el mismo valor en todas las filas de una unidad")
      ->type_name("COLUMNA");
  sub->add_option("--umbral-total", o->umbral_total,
                  "Umbral sobre la tabla entera: el P % de sus votos (o de la suma de --base-umbral)")
      ->type_name("P");
  sub->add_option("--umbrales", o->umbrales,
                  "Con --umbral y --umbral-total, entra el partido que llega a todos o a alguno")
      ->check(UnoDe({"todos", "alguno"}))
      ->capture_default_str();
  sub->add_option("--por", o->por,
                  "Nivel cuyas unidades son los distritos del reparto (su nombre de --nivel o su "
                  "columna de código; el nombre de --pais, la tabla entera); por omisión, el más fino")
      ->type_name("NIVEL");
  sub->add_option("--pais", o->pais, "Nombre de la tabla entera para --por")
      ->capture_default_str()
      ->type_name("NOMBRE");
  sub->add_option("--semilla", o->escanos.semilla, "Semilla de los sorteos de los empates de votos")
      ->capture_default_str()
      ->type_name("N");
  sub->add_flag("--comparar", o->comparar,
                "Añade las columnas escanos_antes y escanos_despues, los escaños de la tabla y los nuevos");
  sub->add_flag("--sumar-duplicados", o->sumar_duplicados,
                "Suma las filas repetidas de un partido en una unidad (sin ella, se rechazan)");
  sub->add_option("-o,--salida", o->salida, "Fichero CSV de salida (por omisión, la salida estándar)")
      ->type_name("FICHERO");
  AnadirOpcionesTabla(*sub, o->tabla);
  sub->callback([o]() {
    OpcionesEscanos& e = o->escanos;
    for (const NombreFormula& f : kFormulas)
      if (f.nombre == o->formula) e.reparto.formula = f.formula;
    auto porcentaje = [](const std::string& opcion, const std::string& texto) {
      auto p = LeerDecimal(texto);
      if (!p || p->num > 100 * p->den)
        throw CLI::ValidationError(opcion, "«" + texto + "»: un porcentaje de 0 a 100, como 3 o 2.5");
      return *p;
    };
    if (!o->primer_divisor.empty()) {
      if (e.reparto.formula != Formula::kSainteLagueModificado)
        throw CLI::ValidationError("--primer-divisor", "solo con --formula sainte-lague-modificado");
      auto d = LeerDecimal(o->primer_divisor);
      if (!d || d->num == 0 || d->num > 100 * d->den)
        throw CLI::ValidationError("--primer-divisor",
                                   "«" + o->primer_divisor + "»: un número mayor que 0, como 1.4");
      e.reparto.primer_divisor = *d;
    }
    if (!o->umbral.empty()) e.umbral = porcentaje("--umbral", o->umbral);
    if (!o->umbral_total.empty()) e.umbral_total = porcentaje("--umbral-total", o->umbral_total);
    if (!o->base.empty() && !e.umbral && !e.umbral_total)
      throw CLI::ValidationError("--base-umbral", "sin --umbral ni --umbral-total no sirve de nada");
    e.basta_uno = o->umbrales == "alguno";
    // The columns of one value a unit.
    if (!o->base.empty()) {
      e.columna_base = static_cast<int>(o->tabla.de_unidad.size());
      o->tabla.de_unidad.push_back({o->base, "opción --base-umbral"});
    }
    if (!o->columna_magnitud.empty()) {
      e.columna_magnitud = static_cast<int>(o->tabla.de_unidad.size());
      o->tabla.de_unidad.push_back({o->columna_magnitud, "opción --columna-magnitud"});
    }
    Escanos(*o).Ejecutar();
  });
}

}  // namespace talvero
