// talvero indices: the 46 values of every unit of a results table, computed
// as dimnivel computes them, out as CSV in the layout of exportar's indices.csv.
#include <algorithm>
#include <array>
#include <iterator>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <unordered_map>

#include <CLI/CLI.hpp>

#include "exporta/columnas.h"
#include "exporta/directorio.h"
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
#include "resultados/unidades.h"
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

// The results of one unit, kept until every unit is read: the values as
// doubles, which hold every 6-byte real exactly.
struct Resultado {
  std::vector<std::string> claves, codigos;
  std::string nombre;
  long long votos, escanos;
  std::array<double, kValoresVector> v;
};

class Calculo {
 public:
  explicit Calculo(const OpcionesIndices& o) : o_(o) {
    if (!o.posiciones.empty()) posiciones_ = LeerPosiciones(o.posiciones);
  }

  // Every unit of the table computed, then written in the order of their codes.
  void Ejecutar(std::ostream& out) {
    LectorUnidades lector(o_.fichero, o_.tabla, [this](const auto& n) { return NivelPor(n, o_.por); },
                          o_.sumar_duplicados);
    nivel_ = lector.Nivel();
    std::vector<Hilo> hilos(std::max(HilosDeCalculo(), 1));
    CalcularUnidades(
        lector, [&](const UnidadTabla& u, int h) { Calcular(u, hilos[h]); },
        [&] {
          for (Hilo& h : hilos) h.resultados.clear(), h.sin_votos.clear();
        });
    std::vector<Resultado> resultados;
    std::vector<long> sin_votos;
    for (Hilo& h : hilos) {
      std::move(h.resultados.begin(), h.resultados.end(), std::back_inserter(resultados));
      sin_votos.insert(sin_votos.end(), h.sin_votos.begin(), h.sin_votos.end());
    }
    std::sort(sin_votos.begin(), sin_votos.end());
    for (long linea : sin_votos)
      std::cerr << "talvero: " << lector.Ruta() << ", línea " << linea
                << ": aviso: una unidad sin votos queda fuera\n";
    std::sort(resultados.begin(), resultados.end(), [](const Resultado& a, const Resultado& b) {
      return std::lexicographical_compare(a.claves.begin(), a.claves.end(), b.claves.begin(),
                                          b.claves.end(), ClaveMenor);
    });
    Escribir(lector.Niveles(), resultados, out);
  }

 private:
  // What each computing thread keeps.
  struct Hilo {
    std::vector<Resultado> resultados;
    std::vector<long> sin_votos;  // the first lines of units without votes
    std::vector<std::pair<std::uint64_t, const PartidoUnidad*>> orden;
    TablaPartidos t;
  };

  // As dimnivel: the parties with votes, sorted by votes, then shares. The
  // votes as stored are whole numbers. Equal votes go by label, so that the
  // order of the rows does not matter.
  void Calcular(const UnidadTabla& u, Hilo& h) const {
    if (u.votos == 0) {
      h.sin_votos.push_back(u.linea);
      return;
    }
    auto& orden = h.orden;
    orden.clear();
    for (const PartidoUnidad& p : u.partidos)
      if (p.votos > 0) orden.push_back({static_cast<std::uint64_t>(R6(static_cast<long double>(p.votos))), &p});
    std::sort(orden.begin(), orden.end(), [](const auto& a, const auto& b) {
      return a.first > b.first || (a.first == b.first && *a.second->etiqueta < *b.second->etiqueta);
    });
    TablaPartidos& t = h.t;
    t.resize(orden.size());
    for (std::size_t k = 0; k < orden.size(); ++k) {
      if (!o_.posiciones.empty()) t[k].sigla = *orden[k].second->etiqueta;  // only the positions use it
      t[k].votos = static_cast<long double>(orden[k].first);
      t[k].escanos = R6(static_cast<long double>(orden[k].second->escanos));
      t[k].desviacion = 0;
      t[k].pane = 0;
    }
    const int n = static_cast<int>(t.size()) - 1;
    long double V = 0, S = 0;
    TotalesYCuotas(t, n, V, S);
    PonerPosicionesTabla poner;
    if (!o_.posiciones.empty())
      poner = [this](TablaPartidos& tabla, int ultimo) {
        for (int i = 0; i <= ultimo; ++i) {
          auto it = posiciones_.find(tabla[i].sigla);
          tabla[i].desviacion = it == posiciones_.end() ? 0 : it->second;
        }
      };
    const VectorIndices v = CalcularVectorIndices(t, n, poner);
    Resultado r{u.claves, u.codigos, nivel_ < 0 ? o_.pais : u.nombre, u.votos, u.escanos, {}};
    std::copy(v.begin(), v.end(), r.v.begin());
    h.resultados.push_back(std::move(r));
  }

  // The layout of exportar's indices.csv: every level's code column, NA
  // below the unit's level; level 0, the whole table, has code 1; codes that
  // are whole numbers as numbers.
  void Escribir(const std::vector<ColumnasNivel>& niveles, const std::vector<Resultado>& resultados,
                std::ostream& out) const {
    const int ultimo = static_cast<int>(niveles.size());
    std::vector<Columna> columnas = ColumnasUnidadItem(0, ultimo);
    for (const Columna& c : ColumnasVector()) columnas.push_back(c);
    const char d = o_.decimal[0];
    EscritorCsv csv(out, columnas, FormatoCsv{d == ',' ? ';' : ',', d});
    for (const Resultado& r : resultados) {
      Fila f = {Celda::Numero(nivel_ + 1), Celda::Texto(nivel_ < 0 ? o_.pais : niveles[nivel_].nivel),
                Celda::Numero(1)};
      for (int k = 0; k < ultimo; ++k) {
        if (k > nivel_) f.push_back(Celda::NA());
        else if (r.claves[k] == r.codigos[k] || r.claves[k].size() > 12) f.push_back(Celda::Texto(r.codigos[k]));
        else f.push_back(Celda::Numero(std::stold(r.claves[k])));
      }
      const long double escanos = static_cast<long double>(r.escanos);
      f.push_back(Celda::Texto(r.nombre));
      f.push_back(Celda::Numero(static_cast<long double>(r.votos)));
      f.push_back(Celda::Numero(escanos));
      f.push_back(Celda::Numero(TipoDistrito(static_cast<std::uint16_t>(std::min(escanos, 65535.0L)))));
      VectorIndices v;
      std::copy(r.v.begin(), r.v.end(), v.begin());
      for (Celda& c : CeldasVector(v, !o_.posiciones.empty())) f.push_back(std::move(c));
      csv.Escribir(f);
    }
  }

  const OpcionesIndices& o_;
  int nivel_ = -1;
  std::unordered_map<std::string, long double> posiciones_;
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
    Calculo calculo(*o);
    if (o->salida.empty()) {
      calculo.Ejecutar(std::cout);
      std::cout.flush();
      return;
    }
    FicheroSalida salida(o->salida);
    calculo.Ejecutar(salida.Flujo());
    salida.Confirmar();
  });
}

}  // namespace talvero
