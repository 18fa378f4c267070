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
#include "tablas/unidad.h"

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
      return !a.claves.empty() && ClaveMenor(a.claves.back(), b.claves.back());
    });
    Filas(lector.Niveles(), resultados, fila);
    return avisos;
  }

 private:
  // What each computing thread keeps.
  struct Hilo {
    std::vector<Resultado> resultados;
    std::vector<long> sin_votos;  // the first lines of units without votes
    std::vector<const PartidoUnidad*> filas;
    TablaPartidos t;
  };

  void Calcular(const UnidadTabla& u, Hilo& h) const {
    if (u.votos == 0) {
      h.sin_votos.push_back(u.linea);
      return;
    }
    TablaPartidos& t = h.t;
    TablaDeUnidad(u.partidos, t, h.filas);
    if (o_.ConPosiciones())  // only the positions use the labels
      for (std::size_t k = 0; k < t.size(); ++k) t[k].sigla = *h.filas[k]->etiqueta;
    const int n = static_cast<int>(t.size()) - 1;
    PonerPosicionesTabla poner;
    if (o_.ConPosiciones())
      poner = [this](TablaPartidos& tabla, int ultimo) {
        for (int i = 0; i <= ultimo; ++i) tabla[i].desviacion = o_.Posicion(tabla[i].sigla);
      };
    const VectorIndices v = CalcularVectorIndices(t, n, poner);
    Resultado r{u.claves, u.codigos, nivel_ < 0 ? "" : u.nombres.back(), u.votos, u.escanos, {}};
    std::copy(v.begin(), v.end(), r.v.begin());
    h.resultados.push_back(std::move(r));
  }

  void Filas(const std::vector<ColumnasNivel>& niveles, const std::vector<Resultado>& resultados,
             const std::function<void(const Fila&)>& fila) const {
    for (const Resultado& r : resultados) {
      Fila f = CeldasUnidadTabla(niveles, nivel_, o_.pais, r.claves, r.codigos, r.nombre, &o_.nombres);
      const long double escanos = static_cast<long double>(r.escanos);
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
