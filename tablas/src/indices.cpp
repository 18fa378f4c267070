#include "tablas/indices.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "exporta/columnas.h"
#include "exporta/directorio.h"
#include "formatos/registros.h"
#include "indices/vector.h"
#include "plataforma/real6.h"

namespace talvero {
namespace {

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
  explicit Calculo(const OpcionesIndices& o) : o_(o) {}

  // Every unit of the table computed, then given in the order of their codes.
  std::vector<Aviso> Ejecutar(LectorUnidades& lector, const std::function<void(const Fila&)>& fila) {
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
    std::vector<Aviso> avisos;
    for (long linea : sin_votos) avisos.push_back({linea, "una unidad sin votos queda fuera"});
    std::sort(resultados.begin(), resultados.end(), [](const Resultado& a, const Resultado& b) {
      return std::lexicographical_compare(a.claves.begin(), a.claves.end(), b.claves.begin(),
                                          b.claves.end(), ClaveMenor);
    });
    Filas(lector.Niveles(), resultados, fila);
    return avisos;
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
      if (o_.ConPosiciones()) t[k].sigla = *orden[k].second->etiqueta;  // only the positions use it
      t[k].votos = static_cast<long double>(orden[k].first);
      t[k].escanos = R6(static_cast<long double>(orden[k].second->escanos));
      t[k].desviacion = 0;
      t[k].pane = 0;
    }
    const int n = static_cast<int>(t.size()) - 1;
    long double V = 0, S = 0;
    TotalesYCuotas(t, n, V, S);
    PonerPosicionesTabla poner;
    if (o_.ConPosiciones())
      poner = [this](TablaPartidos& tabla, int ultimo) {
        for (int i = 0; i <= ultimo; ++i) tabla[i].desviacion = o_.Posicion(tabla[i].sigla);
      };
    const VectorIndices v = CalcularVectorIndices(t, n, poner);
    Resultado r{u.claves, u.codigos, nivel_ < 0 ? o_.pais : u.nombre, u.votos, u.escanos, {}};
    std::copy(v.begin(), v.end(), r.v.begin());
    h.resultados.push_back(std::move(r));
  }

  // The layout of exportar's indices.csv: every level's code column, NA
  // below the unit's level; level 0, the whole table, has code 1; codes that
  // are whole numbers as numbers.
  void Filas(const std::vector<ColumnasNivel>& niveles, const std::vector<Resultado>& resultados,
             const std::function<void(const Fila&)>& fila) const {
    const int ultimo = static_cast<int>(niveles.size());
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
      for (Celda& c : CeldasValores(kIndicesCalculo, v, {.posiciones = o_.ConPosiciones()}))
        f.push_back(std::move(c));
      fila(f);
    }
  }

  const OpcionesIndices& o_;
  int nivel_ = -1;
};

}  // namespace

long double OpcionesIndices::Posicion(const std::string& etiqueta) const {
  if (auto p = posiciones.find(etiqueta); p != posiciones.end()) return p->second;
  if (posiciones_sigla.empty()) return 0;
  auto p = posiciones_sigla.find(sigla(etiqueta));
  return p == posiciones_sigla.end() ? 0 : p->second;
}

std::vector<Columna> ColumnasIndices(std::size_t niveles) {
  std::vector<Columna> c = ColumnasUnidadItem(0, static_cast<int>(niveles));
  for (const Columna& v : ColumnasValores(kIndicesCalculo)) c.push_back(v);
  return c;
}

std::vector<Aviso> CalcularIndices(LectorUnidades& lector, const OpcionesIndices& o,
                                   const std::function<void(const Fila&)>& fila) {
  return Calculo(o).Ejecutar(lector, fila);
}

}  // namespace talvero
