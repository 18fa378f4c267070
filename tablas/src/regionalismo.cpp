#include "tablas/regionalismo.h"

#include <algorithm>
#include <array>
#include <map>

#include "exporta/columnas.h"
#include "exporta/directorio.h"
#include "indices/indices.h"
#include "plataforma/real6.h"
#include "tablas/unidad.h"

namespace talvero {
namespace {

// A unit of the finest level as read.
struct Fina {
  std::vector<std::string> claves, codigos, nombres;
  std::vector<PartidoUnidad> partidos;
  long linea;
};

// A unit of a level with votes: its party table and what regionalism needs of it.
struct UnidadNivel {
  const Fina* primera;  // its first unit of the finest level: its codes and names
  std::vector<int> clases;          // each row's class
  std::vector<long double> cuotas;  // each row's vote share
  long double pane = 0;             // 100 x the share of its PANE parties
};

class Calculo {
 public:
  Calculo(const LectorUnidades& lector, const OpcionesRegionalismo& o) : lector_(lector), o_(o) {}

  void Leer(LectorUnidades& lector) {
    UnidadTabla u;
    for (LectorUnidades::Paso paso; (paso = lector.Siguiente(u)) != LectorUnidades::Paso::kFin;) {
      if (paso == LectorUnidades::Paso::kOtraVez) {
        finas_.clear();
        continue;
      }
      finas_.push_back({u.claves, u.codigos, u.nombres, u.partidos, u.linea});
    }
    // PANE as talvero preparar marks it: votes in fewer than o.pane % of the finest units.
    if (!o_.pane_lista) {
      std::unordered_map<std::string, long> presencia;
      for (const Fina& f : finas_)
        for (const PartidoUnidad& p : f.partidos)
          if (p.votos > 0) ++presencia[*p.etiqueta];
      for (const auto& [etiqueta, n] : presencia)
        if (static_cast<long double>(n) * 100 < static_cast<long double>(o_.pane) * finas_.size())
          pane_.insert(etiqueta);
    }
  }

  // The units of level `nivel` (-1 the whole table) with votes, in the order
  // of their codes at their level (which name them: one parent each), as
  // dimnivel's level files hold them. Each level made once, for all its pairs.
  const std::vector<UnidadNivel>& Nivel(int nivel) {
    if (auto hecho = niveles_.find(nivel); hecho != niveles_.end()) return hecho->second;
    std::vector<const Fina*> orden;
    for (const Fina& f : finas_) orden.push_back(&f);
    if (nivel >= 0)
      std::stable_sort(orden.begin(), orden.end(), [nivel](const Fina* a, const Fina* b) {
        return ClaveMenor(a->claves[nivel], b->claves[nivel]);
      });
    std::vector<UnidadNivel>& unidades = niveles_[nivel];
    for (std::size_t desde = 0; desde < orden.size();) {
      std::size_t hasta = desde + 1;
      while (hasta < orden.size() && (nivel < 0 || orden[hasta]->claves[nivel] == orden[desde]->claves[nivel]))
        ++hasta;
      // Its parties, summed over its finest units.
      std::vector<PartidoUnidad> partidos;
      for (std::size_t k = desde; k < hasta; ++k)
        for (const PartidoUnidad& p : orden[k]->partidos) {
          if (lugar_.size() <= p.numero) lugar_.resize(p.numero + 1, -1);
          int& l = lugar_[p.numero];
          if (l < 0) {
            l = static_cast<int>(partidos.size());
            partidos.push_back({p.numero, p.etiqueta, 0, 0});
          }
          partidos[l].votos += p.votos;
          partidos[l].escanos += p.escanos;
        }
      for (const PartidoUnidad& p : partidos) lugar_[p.numero] = -1;
      if (std::any_of(partidos.begin(), partidos.end(), [](const PartidoUnidad& p) { return p.votos > 0; }))
        unidades.push_back(Tabla(orden[desde], partidos));
      desde = hasta;
    }
    return unidades;
  }

  // One row per lower unit of every upper unit, as dimnivel computes them.
  void Par(int i, int j, const std::function<void(const Fila&)>& fila) {
    const std::vector<UnidadNivel>& superiores = Nivel(i);
    const std::vector<UnidadNivel>& inferiores = Nivel(j);
    // The lower units of each upper unit, in their order.
    std::unordered_map<std::string, std::vector<const UnidadNivel*>> de_superior;
    for (const UnidadNivel& w : inferiores) de_superior[i < 0 ? "" : w.primera->claves[i]].push_back(&w);
    for (const UnidadNivel& u : superiores) {
      const auto l = de_superior.find(i < 0 ? "" : u.primera->claves[i]);
      if (l == de_superior.end()) continue;
      const std::vector<const UnidadNivel*>& ws = l->second;
      // For each class, the first row of the upper unit's table in it.
      std::unordered_map<int, int> primera;
      for (int x = static_cast<int>(u.clases.size()) - 1; x >= 0; --x) primera[u.clases[x]] = x;
      std::vector<std::vector<long double>> a(ws.size(), std::vector<long double>(u.cuotas.size(), 0.0L));
      std::vector<long double> media(u.cuotas.size(), 0.0L);
      for (std::size_t k = 0; k < ws.size(); ++k) {
        for (std::size_t r = 0; r < ws[k]->clases.size(); ++r)
          if (auto x = primera.find(ws[k]->clases[r]); x != primera.end())
            a[k][x->second] = R6(a[k][x->second] + ws[k]->cuotas[r]);
        for (std::size_t x = 0; x < media.size(); ++x) media[x] = R6(media[x] + a[k][x]);
      }
      for (auto& m : media) m = R6(m / static_cast<long double>(ws.size()));
      const Fila superior = Celdas(u, i);
      for (std::size_t k = 0; k < ws.size(); ++k) {
        Fila f = superior;
        for (Celda& c : Celdas(*ws[k], j)) f.push_back(std::move(c));
        const long double vrta = ws[k]->pane;
        std::array<long double, Cuenta(kRegionalismoCalculo)> x{};
        x[LugarDe(kRegionalismoCalculo, "pane_superior")] = u.pane;
        x[LugarDe(kRegionalismoCalculo, "VRta")] = vrta;
        x[LugarDe(kRegionalismoCalculo, "VRtaD")] = R6(vrta - u.pane);
        x[LugarDe(kRegionalismoCalculo, "VRDe")] = Disimilitud(a[k], u.cuotas);
        x[LugarDe(kRegionalismoCalculo, "VRD")] = Disimilitud(a[k], media);
        for (Celda& c : CeldasValores(kRegionalismoCalculo, x, {})) f.push_back(std::move(c));
        fila(f);
      }
    }
  }

 private:
  Fila Celdas(const UnidadNivel& u, int nivel) const {
    const Fina& f = *u.primera;
    return CeldasUnidadTabla(lector_.Niveles(), nivel, o_.pais, f.claves, f.codigos,
                             nivel < 0 ? "" : f.nombres[nivel], &o_.nombres);
  }

  // A unit's table: shares as dimnivel's item table, the PANE share summed
  // in the order of its rows, each step rounded.
  UnidadNivel Tabla(const Fina* primera, const std::vector<PartidoUnidad>& partidos) {
    TablaPartidos t;
    std::vector<const PartidoUnidad*> filas;
    TablaDeUnidad(partidos, t, filas);
    UnidadNivel u{primera, {}, {}, 0};
    long double pane = 0;
    for (std::size_t r = 0; r < t.size(); ++r) {
      const std::string& etiqueta = *filas[r]->etiqueta;
      u.clases.push_back(Clase(etiqueta));
      u.cuotas.push_back(t[r].votos);
      const bool es_pane = o_.pane_lista ? o_.pane_lista->Buscar(etiqueta) != nullptr : pane_.count(etiqueta) > 0;
      if (es_pane) pane = R6(pane + t[r].votos);
    }
    u.pane = R6(100 * pane);
    return u;
  }

  int Clase(const std::string& etiqueta) {
    const std::string* c = o_.clases.Buscar(etiqueta);
    // Classes named in the file and labels in none apart: "\x01" cannot be in a label.
    const std::string clave = c ? *c : "\x01" + etiqueta;
    return numero_clase_.try_emplace(clave, static_cast<int>(numero_clase_.size())).first->second;
  }

  const LectorUnidades& lector_;
  const OpcionesRegionalismo& o_;
  std::vector<Fina> finas_;
  std::map<int, std::vector<UnidadNivel>> niveles_;  // by level, as Nivel made them
  std::unordered_set<std::string> pane_;
  std::unordered_map<std::string, int> numero_clase_;
  std::vector<int> lugar_;  // a label's place in the unit being summed, -1 none
};

}  // namespace

std::vector<Columna> ColumnasRegionalismoTabla(std::size_t niveles) {
  return ColumnasTablaRegionalismo(0, static_cast<int>(niveles), kRegionalismoCalculo);
}

std::vector<Aviso> CalcularRegionalismo(LectorUnidades& lector, const OpcionesRegionalismo& o,
                                        const std::function<void(const Fila&)>& fila) {
  const int n = static_cast<int>(lector.Niveles().size());
  Calculo c(lector, o);
  c.Leer(lector);
  std::vector<std::pair<int, int>> pares = o.pares;
  if (pares.empty())
    for (int i = -1; i < n; ++i)
      for (int j = i + 1; j < n; ++j) pares.push_back({i, j});
  for (auto [i, j] : pares) c.Par(i, j, fila);
  return {};
}

}  // namespace talvero
