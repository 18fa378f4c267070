#include "tablas/volatilidad.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "exporta/columnas.h"
#include "exporta/partidos.h"
#include "plataforma/numeros.h"
#include "plataforma/real6.h"
#include "plataforma/rechazo.h"
#include "tablas/unidad.h"
#include "volatil/volatilidad.h"

namespace talvero {
namespace {

// A party with votes in a unit, as kept until the other table is read.
struct Parte {
  std::uint32_t etiqueta, escanos;
  long long votos;
};

struct Unidad {
  std::vector<std::string> claves, codigos;
  std::string nombre;
  long linea;
  std::vector<Parte> partes;  // each unit's own: no table-wide array grown by doubling
};

// One table read: its units in the order of their codes, about 16 bytes a
// party.
struct Guardada {
  std::string ruta;
  std::vector<Unidad> unidades;
  std::vector<std::string> etiquetas;            // by number
  std::unordered_map<std::string, int> numero;  // label -> number
  std::vector<long long> votos_etiqueta;         // the whole table's, by number
  long long votos = 0;
};

void Guardar(LectorUnidades& lector, Guardada& t) {
  t.ruta = lector.Ruta();
  std::vector<const std::string*> textos;
  UnidadTabla u;
  for (LectorUnidades::Paso paso; (paso = lector.Siguiente(u)) != LectorUnidades::Paso::kFin;) {
    if (paso == LectorUnidades::Paso::kOtraVez) {
      t.unidades.clear();
      continue;
    }
    Unidad g{u.claves, u.codigos, u.nombres.empty() ? "" : u.nombres.back(), u.linea, {}};
    std::size_t con_votos = 0;
    for (const PartidoUnidad& p : u.partidos) con_votos += p.votos > 0;
    g.partes.reserve(con_votos);
    for (const PartidoUnidad& p : u.partidos) {
      if (textos.size() <= p.numero) textos.resize(p.numero + std::size_t{1}, nullptr);
      textos[p.numero] = p.etiqueta;
      if (p.votos <= 0) continue;
      if (p.escanos > std::numeric_limits<std::uint32_t>::max())
        throw Rechazo(t.ruta, u.linea, 0, "«" + *p.etiqueta + "» suma " + std::to_string(p.escanos) +
                                              " escaños en una unidad: más de 2^32");
      g.partes.push_back({p.numero, static_cast<std::uint32_t>(p.escanos), p.votos});
    }
    t.unidades.push_back(std::move(g));
  }
  t.etiquetas.resize(textos.size());
  for (std::size_t n = 0; n < textos.size(); ++n) {
    if (textos[n]) t.etiquetas[n] = *textos[n];
    t.numero.emplace(t.etiquetas[n], static_cast<int>(n));
  }
  t.votos_etiqueta.assign(textos.size(), 0);
  for (const Unidad& g : t.unidades)
    for (const Parte& p : g.partes) t.votos_etiqueta[p.etiqueta] += p.votos, t.votos += p.votos;
  std::sort(t.unidades.begin(), t.unidades.end(),
            [](const Unidad& a, const Unidad& b) { return ClavesMenores(a.claves, b.claves); });
}

// Every table read, each in a thread of its own where the system gives one;
// the first refusal, by the order of the tables, is thrown.
std::vector<Guardada> LeerTablas(std::vector<std::unique_ptr<LectorUnidades>>& lectores) {
  std::vector<Guardada> tablas(lectores.size());
  std::vector<std::exception_ptr> errores(lectores.size());
  std::atomic<std::size_t> siguiente{0};
  EnHilos(static_cast<int>(lectores.size()), [&](int) {
    for (std::size_t k; (k = siguiente++) < lectores.size();) {
      try {
        Guardar(*lectores[k], tablas[k]);
      } catch (...) {
        errores[k] = std::current_exception();
      }
    }
  });
  for (auto& e : errores)
    if (e) std::rethrow_exception(e);
  return tablas;
}

std::string Porcentaje(long long parte, long long total) {
  std::string s = FormatoFijo(total > 0 ? 100.0 * static_cast<double>(parte) / static_cast<double>(total) : 0.0, 2);
  std::replace(s.begin(), s.end(), '.', ',');
  return s + " %";
}

// A unit in a message: its level's names and codes.
std::string Describir(const Unidad& u, const std::vector<ColumnasNivel>& niveles) {
  if (u.codigos.empty()) return "la tabla entera";
  std::string d;
  for (std::size_t l = 0; l < u.codigos.size(); ++l)
    d += (l ? " " : "") + niveles[l].nivel + "=" + u.codigos[l];
  const bool con_nombre = !u.nombre.empty() && u.nombre != u.claves.back();
  return "la unidad " + d + (con_nombre ? " («" + u.nombre + "»)" : "");
}

// The comparison of the units of two tables: a (the earlier, the first
// election of the suite's files) and b (the later, the second).
class Par {
 public:
  Par(const PartidosPar& p, const std::array<std::vector<int>, 2>& partido, const OpcionesVolatilidad& o)
      : partido_(partido), entra_(p.nombres.size()), simbolo_(p.nombres.size(), 0) {
    for (std::size_t g = 0; g < p.nombres.size(); ++g) {
      entra_[g] = !o.solo_enlazados || p.enlazado[g];
      if (p.bloque[g] >= 0) simbolo_[g] = static_cast<char>(p.bloque[g] + 1);
    }
    if (o.bloques)
      for (std::size_t k = 0; k < o.bloques->nombres.size(); ++k) simbolos_ += static_cast<char>(k + 1);
  }

  struct Resultado {
    ValoresComparacion x;
    bool escanos;
  };

  // What each computing thread keeps from unit to unit.
  struct Hilo {
    std::array<TablaPartidos, 2> t;  // indexed by Comicio: the later election first
    std::array<MemoriaIncrementos, 2> memoria;
    std::vector<int> ranura;  // party -> its increment in the unit, -1
    std::vector<int> tocados;
    std::vector<std::pair<long long, std::uint32_t>> orden;
    TablaIncrementos incrementos;
    std::vector<unsigned char> presentes;
  };

  Resultado Calcular(const Unidad& ua, const Unidad& ub, Hilo& h) const {
    if (h.ranura.size() != entra_.size()) h.ranura.assign(entra_.size(), -1);
    long double S[2];
    // As volnivel: the parties with votes sorted by votes, then shares.
    auto tabla = [&](const Unidad& u, Comicio c) {
      h.orden.clear();
      for (std::size_t i = 0; i < u.partes.size(); ++i)
        h.orden.push_back({u.partes[i].votos, static_cast<std::uint32_t>(i)});
      std::sort(h.orden.begin(), h.orden.end(), [](const auto& x, const auto& y) {
        return x.first > y.first || (x.first == y.first && x.second < y.second);
      });
      TablaPartidos& t = h.t[static_cast<int>(c)];
      t.resize(h.orden.size());
      for (std::size_t k = 0; k < h.orden.size(); ++k) {
        const Parte& p = u.partes[h.orden[k].second];
        t[k].votos = static_cast<long double>(p.votos);
        t[k].escanos = static_cast<long double>(p.escanos);
        t[k].desviacion = 0;
        t[k].numero = p.etiqueta;
      }
      long double V = 0;
      TotalesYCuotas(t, static_cast<int>(t.size()) - 1, V, S[static_cast<int>(c)]);
    };
    tabla(ub, Comicio::Segundo);
    tabla(ua, Comicio::Primero);
    // The parties that enter, each one increment, in the parties' order.
    h.tocados.clear();
    for (Comicio c : {Comicio::Segundo, Comicio::Primero})
      for (const FilaPartido& f : h.t[static_cast<int>(c)]) {
        const int g = Partido(c, f);
        if (entra_[g] && h.ranura[g] < 0) {
          h.ranura[g] = 0;
          h.tocados.push_back(g);
        }
      }
    std::sort(h.tocados.begin(), h.tocados.end());
    h.incrementos.assign(h.tocados.size(), {});
    for (std::size_t j = 0; j < h.tocados.size(); ++j) {
      h.ranura[h.tocados[j]] = static_cast<int>(j);
      h.incrementos[j].simbolo = simbolo_[h.tocados[j]];
    }
    // The increment of every row given to the accumulation beforehand.
    for (Comicio c : {Comicio::Segundo, Comicio::Primero})
      for (const FilaPartido& f : h.t[static_cast<int>(c)]) {
        const int g = Partido(c, f);
        h.memoria[static_cast<int>(c)].Guardar(f, entra_[g] ? h.ranura[g] : -1);
      }
    h.presentes.assign(h.tocados.size(), 0);
    Cobertura cobertura[2];
    static const SiglasVolatilidad kSinFichero;
    for (Comicio c : {Comicio::Segundo, Comicio::Primero}) {
      const int i = static_cast<int>(c);
      AcumularIncrementos(kSinFichero, h.incrementos, h.t[i], c, nullptr, &cobertura[i], &h.memoria[i],
                          &h.presentes);
    }
    for (int g : h.tocados) h.ranura[g] = -1;
    return {CalcularComparacion(h.incrementos, h.presentes, simbolos_, cobertura[0], cobertura[1]),
            S[0] > 0 && S[1] > 0};
  }

 private:
  int Partido(Comicio c, const FilaPartido& f) const {
    return partido_[c == Comicio::Primero ? 0 : 1][f.numero];
  }

  const std::array<std::vector<int>, 2>& partido_;
  std::vector<char> entra_;
  std::vector<char> simbolo_;  // the bloc's symbol, 1 ...; 0: none
  std::string simbolos_;
};

// The labels of parties with votes in one election only, and those without
// a bloc, with their share of their election's votes.
void AvisosPartidos(const std::array<const Guardada*, 2>& t, const std::array<std::string, 2>& eleccion,
                    const PartidosPar& p, const std::array<std::vector<int>, 2>& partido,
                    const OpcionesVolatilidad& o, std::vector<std::string>& avisos) {
  std::array<std::vector<long long>, 2> votos;
  for (int k = 0; k < 2; ++k) {
    votos[k].assign(p.nombres.size(), 0);
    for (std::size_t n = 0; n < t[k]->votos_etiqueta.size(); ++n)
      votos[k][partido[k][n]] += t[k]->votos_etiqueta[n];
  }
  struct Aviso {
    long long votos;
    std::string texto;
  };
  std::vector<Aviso> lista;
  std::unordered_set<std::string> sin_bloque;  // each label once, by the later election's votes
  const std::string par = eleccion[0] + " → " + eleccion[1] + ": ";
  for (int k = 1; k >= 0; --k)
    for (std::size_t n = 0; n < t[k]->votos_etiqueta.size(); ++n) {
      const long long v = t[k]->votos_etiqueta[n];
      const int g = partido[k][n];
      if (v <= 0) continue;
      const std::string cuota = Porcentaje(v, t[k]->votos) + " de los votos de " + eleccion[k];
      if (votos[1 - k][g] == 0)
        lista.push_back(
            {v, par + "«" + t[k]->etiquetas[n] + "» " + (k ? "nuevo" : "desaparecido") + ", " + cuota});
      else if (o.bloques && p.bloque[g] < 0 && (!o.solo_enlazados || p.enlazado[g]) &&
               sin_bloque.insert(t[k]->etiquetas[n]).second)
        lista.push_back({v, par + "«" + t[k]->etiquetas[n] + "» sin bloque, " + cuota});
    }
  std::stable_sort(lista.begin(), lista.end(),
                   [](const Aviso& x, const Aviso& y) { return x.votos > y.votos; });
  for (Aviso& a : lista) avisos.push_back(std::move(a.texto));
}

}  // namespace

std::vector<Columna> ColumnasVolatilidadTablas(std::size_t niveles) {
  std::vector<Columna> c = ColumnasUnidad(0, static_cast<int>(niveles));
  c.push_back({"eleccion_1", "Elección anterior", true});
  c.push_back({"eleccion_2", "Elección posterior", true});
  for (Columna& v : ColumnasValores(kVolatilidadCalculo)) c.push_back(std::move(v));
  return c;
}

std::vector<std::string> CalcularVolatilidadTablas(std::vector<std::unique_ptr<LectorUnidades>>& lectores,
                                                   const OpcionesVolatilidad& o,
                                                   const std::function<void(const Fila&)>& fila) {
  if (lectores.size() < 2) throw Rechazo("", 0, 0, "hacen falta al menos dos tablas");
  // Each table's label names it, in links and messages.
  if (o.etiquetas.size() != lectores.size())
    throw Rechazo("", 0, 0, std::to_string(o.etiquetas.size()) + " etiquetas para " +
                                std::to_string(lectores.size()) + " tablas");
  for (std::size_t i = 0; i < o.etiquetas.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (o.etiquetas[i] == o.etiquetas[j])
        throw Rechazo("", 0, 0, "dos tablas se llaman «" + o.etiquetas[i] + "»: las etiquetas les dan nombres distintos");
  std::vector<int> de_fila;
  if (o.enlaces) de_fila = EleccionesDeFilas(*o.enlaces, o.etiquetas);
  const std::vector<Guardada> tablas = LeerTablas(lectores);
  // After the reading: a table read again has new ones.
  const std::vector<ColumnasNivel>& niveles = lectores[0]->Niveles();
  const int nivel = lectores[0]->Nivel();
  std::vector<std::string> avisos;
  if (o.enlaces) {
    std::vector<EleccionEnlazada> elecciones;
    for (std::size_t k = 0; k < tablas.size(); ++k)
      elecciones.push_back({o.etiquetas[k], tablas[k].ruta, &tablas[k].numero});
    ComprobarEnlaces(*o.enlaces, de_fila, elecciones, o.bloques);
  }
  const int hilos = HilosDeCalculo() + 1;
  for (std::size_t k = 0; k + 1 < tablas.size(); ++k) {
    const Guardada &a = tablas[k], &b = tablas[k + 1];
    const std::array<std::string, 2> eleccion = {o.etiquetas[k], o.etiquetas[k + 1]};
    std::array<std::vector<int>, 2> partido;
    const PartidosPar p = EnlazarPar(o.enlaces, de_fila, static_cast<int>(k), static_cast<int>(k + 1),
                                     {a.etiquetas, b.etiquetas}, o.bloques, partido);
    if (!o.silencioso) AvisosPartidos({&a, &b}, eleccion, p, partido, o, avisos);
    // The units of both, matched by their codes.
    std::vector<std::pair<const Unidad*, const Unidad*>> unidades;
    auto fuera = [&](const Unidad& u, const Guardada& t, const std::string& e, const std::string& por_que) {
      avisos.push_back(Describir(u, niveles) + por_que + e + " (" + t.ruta + ", línea " +
                       std::to_string(u.linea) + "): queda fuera");
    };
    auto menor = [](const Unidad& x, const Unidad& y) { return ClavesMenores(x.claves, y.claves); };
    for (std::size_t i = 0, j = 0; i < a.unidades.size() || j < b.unidades.size();) {
      if (j == b.unidades.size() || (i < a.unidades.size() && menor(a.unidades[i], b.unidades[j]))) {
        fuera(a.unidades[i], a, eleccion[0], " solo está en la tabla de ");
        ++i;
      } else if (i == a.unidades.size() || menor(b.unidades[j], a.unidades[i])) {
        fuera(b.unidades[j], b, eleccion[1], " solo está en la tabla de ");
        ++j;
      } else {
        const Unidad &x = a.unidades[i++], &y = b.unidades[j++];
        if (x.partes.empty()) fuera(x, a, eleccion[0], " no tiene votos en la tabla de ");
        else if (y.partes.empty()) fuera(y, b, eleccion[1], " no tiene votos en la tabla de ");
        else unidades.push_back({&x, &y});
      }
    }
    // Computed in threads (one more for each 64 units), written in order.
    const Par par(p, partido, o);
    std::vector<Par::Resultado> resultados(unidades.size());
    std::atomic<std::size_t> siguiente{0};
    EnHilos(static_cast<int>(std::min<std::size_t>(hilos, (unidades.size() + 63) / 64)), [&](int) {
      Par::Hilo h;
      for (std::size_t i; (i = siguiente++) < unidades.size();)
        resultados[i] = par.Calcular(*unidades[i].first, *unidades[i].second, h);
    });
    for (std::size_t i = 0; i < unidades.size(); ++i) {
      const Unidad& u = *unidades[i].second;
      Fila f = CeldasUnidadTabla(niveles, nivel, o.pais, u.claves, u.codigos, u.nombre, &o.nombres);
      f.push_back(Celda::Texto(eleccion[0]));
      f.push_back(Celda::Texto(eleccion[1]));
      for (Celda& c : CeldasValores(kVolatilidadCalculo, resultados[i].x,
                                    {.escanos = resultados[i].escanos, .bloques = o.bloques != nullptr}))
        f.push_back(std::move(c));
      fila(f);
    }
  }
  return avisos;
}

}  // namespace talvero
