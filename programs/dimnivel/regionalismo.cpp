// Electoral regionalism: each lower item's vote against its upper item's and
// against the mean of the upper item's lower items.
#include <algorithm>
#include <cmath>

#include "dimnivel.h"
#include "estadis/estadisticas.h"
#include "formatos/palabras.h"
#include "indices/indices.h"
#include "indices/tabla.h"
#include "plataforma/numeros.h"
#include "plataforma/real6.h"
#include "plataforma/texto.h"
#include "valores/valores.h"

namespace talvero {
namespace {

bool Inferior(const RegItem& u, const RegItem& v, int i) {
  for (int k = u.primero; k <= i; ++k)
    if (u.codigos[k] != v.codigos[k]) return false;
  return true;
}

// One lower item as kept in the work file: its block, VRta, VRtaD, VRDe and
// its shares mapped onto the upper item's parties.
struct ItemInferior {
  RegItem item;
  long double vrta, vrtad, vrde;
  std::vector<long double> a;
};

// The work file of an upper item: created at its first lower item with
// results, its bytes put together in memory and written in one piece when it
// is done, or as they stand when the run ends on the way.
class TrabajoRegional {
 public:
  TrabajoRegional() = default;
  TrabajoRegional(const TrabajoRegional&) = delete;
  TrabajoRegional& operator=(const TrabajoRegional&) = delete;
  ~TrabajoRegional() {
    if (!disco_.Abierto()) return;
    try {
      Volcar();
    } catch (...) {  // the run is ending already
    }
  }
  void Crear(const std::string& fichero) {
    disco_.CrearTrabajo(fichero);
    bytes_.EnMemoria(fichero);
  }
  FicheroRegistros& Bytes() { return bytes_; }
  void Cerrar() {
    Volcar();
    disco_.Cerrar();
  }

 private:
  void Volcar() {
    const auto& b = bytes_.Bytes();
    disco_.Escribir(b.data(), b.size() / kTamReal);
    bytes_.Cerrar();
  }
  FicheroRegistros disco_{kTamReal}, bytes_{kTamReal};
};

// The upper item's regionalism file from its lower items; the work file,
// written as the lower items came, gets its count.
void Cierre(Corrida& c, int i, int j, const RegItem& u, long double pane,
            const std::vector<ItemInferior>& inferiores, TrabajoRegional& aux) {
  const std::size_t filas = inferiores.front().a.size();
  std::vector<long double> media(filas, 0.0L);
  for (const auto& v : inferiores)
    for (std::size_t x = 0; x < filas; ++x) media[x] = R6(media[x] + v.a[x]);
  for (auto& m : media) m = R6(m / static_cast<long double>(inferiores.size()));
  const long double cuenta = static_cast<long double>(inferiores.size()) - 1;
  EscribirCuentaBloques(aux.Bytes(), cuenta);
  aux.Cerrar();

  // Put together in memory, kept for the report and the matrix, written in one piece.
  const std::string fichero = FicheroRegionalismo(c.ruta, i, j, u.codigos[i], "REG");
  FicheroRegistros reg(kTamReal);
  reg.EnMemoria(fichero);
  EscribirCabeceraRegional(reg, cuenta, {pane, i, j, u});
  for (const auto& v : inferiores) {
    EscribirBloqueItem(reg, v.item);
    reg.EscribirR6(v.vrta);
    reg.EscribirR6(v.vrtad);
    reg.EscribirR6(v.vrde);
    reg.EscribirR6(Disimilitud(v.a, media));
  }
  c.regionales[fichero] = reg.Bytes();  // written when every pair is done
}

std::uint64_t ClaveCuotas(const RegItem& item) {
  std::uint64_t k = 0;
  for (std::uint8_t b : Clave(item)) k = k << 8 | b;
  return k;
}

}  // namespace

Corrida::~Corrida() {
  try {
    AlDiaTrabajo(*this);
  } catch (...) {  // the run is ending already
  }
}

const CuotasItem& GuardarCuotas(Corrida& c, const RegItem& item, bool con,
                                const TablaPartidos& tabla, int n) {
  CuotasItem& t = c.cuotas[ClaveCuotas(item)];
  t = CuotasItem{};
  t.con_resultados = con;
  if (!con) return t;
  t.ids.resize(n + 1);
  t.votos.resize(n + 1);
  for (int r = 0; r <= n; ++r) {
    t.ids[r] = c.clases.Id(tabla[r].sigla);
    t.votos[r] = static_cast<double>(tabla[r].votos);
    if (tabla[r].pane != 0) t.pane = R6(t.pane + tabla[r].votos);
  }
  return t;
}

const CuotasItem& Cuotas(Corrida& c, const RegItem& item) {
  auto k = c.cuotas.find(ClaveCuotas(item));
  if (k != c.cuotas.end()) {
    c.trabajo_de = item;
    return k->second;
  }
  TablaPartidos tabla;
  int n = 0;
  long double V = 0, S = 0;
  c.trabajo_de.reset();  // the work file follows this table
  const bool con = TablaDeItem(c.base, c.trabajo, item, tabla, n, V, S);
  return GuardarCuotas(c, item, con, tabla, n);
}

void EscribirRegionales(Corrida& c) {
  std::vector<const std::string*> nombres;
  for (const auto& [fichero, bytes] : c.regionales) nombres.push_back(&fichero);
  std::sort(nombres.begin(), nombres.end(), [](auto a, auto b) { return *a < *b; });
  for (const std::string* fichero : nombres) {
    const auto& bytes = c.regionales[*fichero];
    // A run again on the same data: the file is only touched.
    if (TocarSiIgual(*fichero, bytes.data(), bytes.size())) continue;
    FicheroRegistros disco(kTamReal);
    disco.Crear(*fichero);
    disco.Escribir(bytes.data(), bytes.size() / kTamReal);
    disco.Cerrar();
  }
}

bool AbrirRegional(Corrida& c, FicheroRegistros& reg, const std::string& fichero) {
  auto k = c.regionales.find(fichero);
  if (k == c.regionales.end()) return reg.AbrirSiExiste(fichero);
  reg.EnMemoria(fichero, k->second);
  return true;
}

void AlDiaTrabajo(Corrida& c) {
  if (!c.trabajo_de) return;
  TablaPartidos tabla;
  int n = 0;
  long double V = 0, S = 0;
  TablaDeItem(c.base, c.trabajo, *c.trabajo_de, tabla, n, V, S);
  c.trabajo_de.reset();
}

void CalculoRegionalismo(Corrida& c, int i, int j) {
  RegItem u;
  // Level j's items, decoded as the first upper item with results reads them.
  std::vector<RegItem> nivel_j;
  bool todos = false;
  auto inferior = [&](int q) {
    if (static_cast<std::size_t>(q) < nivel_j.size()) return true;
    RegItem v;
    if (todos || !LeerItem(c.base, j, q, v)) {
      todos = true;
      return false;
    }
    nivel_j.push_back(std::move(v));
    return true;
  };
  for (int p = 0; LeerItem(c.base, i, p, u); ++p) {
    const CuotasItem& tu = Cuotas(c, u);
    if (!tu.con_resultados) continue;
    const int nu = static_cast<int>(tu.ids.size()) - 1;
    const long double pane_u = R6(100 * tu.pane);
    const std::vector<int>& ids_u = tu.ids;
    const std::vector<long double> cuotas_u(tu.votos.begin(), tu.votos.end());

    // For each acronym, the first row of T_U equivalent to it (-1: none): the
    // first row in one of its classes. The rows' classes are taken at the
    // first test, when the class file is read.
    std::vector<int> primera;
    std::vector<int> primera_de_clase;  // by class; -1: no row of T_U in it
    bool clases_u = false;
    auto fila_de = [&](int id) {
      if (static_cast<std::size_t>(id) >= primera.size()) primera.resize(id + 1, -2);
      if (primera[id] == -2) {
        if (!clases_u) {
          for (int x = nu; x >= 0; --x)
            for (int b : c.clases.Bloques(ids_u[x])) {
              if (static_cast<std::size_t>(b) >= primera_de_clase.size())
                primera_de_clase.resize(b + 1, -1);
              primera_de_clase[b] = x;
            }
          clases_u = true;
        }
        primera[id] = -1;
        for (int b : c.clases.Bloques(id)) {
          const int f =
              static_cast<std::size_t>(b) < primera_de_clase.size() ? primera_de_clase[b] : -1;
          if (f >= 0 && (primera[id] < 0 || f < primera[id])) primera[id] = f;
        }
      }
      return primera[id];
    };
    std::vector<ItemInferior> inferiores;
    TrabajoRegional aux;  // created at the first lower item with results
    for (int q = 0; inferior(q); ++q) {
      const RegItem& v = nivel_j[q];
      if (!Inferior(u, v, i)) continue;
      const CuotasItem& tv = Cuotas(c, v);
      if (!tv.con_resultados) continue;
      if (inferiores.empty()) {
        aux.Crear(FicheroRegionalismo(c.ruta, i, j, u.codigos[i], "AUX"));
        EscribirCabeceraRegional(aux.Bytes(), 0, {pane_u, i, j, u});
      }
      EscribirBloqueItem(aux.Bytes(), v);
      ItemInferior w{v, 0, 0, 0, std::vector<long double>(nu + 1, 0.0L)};
      for (std::size_t r = 0; r < tv.ids.size(); ++r) {
        const int x = fila_de(tv.ids[r]);
        if (x >= 0) w.a[x] = R6(w.a[x] + tv.votos[r]);
      }
      w.vrta = R6(100 * tv.pane);
      w.vrtad = R6(w.vrta - pane_u);
      w.vrde = Disimilitud(w.a, cuotas_u);
      for (long double x : {w.vrta, w.vrtad, w.vrde}) aux.Bytes().EscribirR6(x);
      aux.Bytes().EscribirR6(w.a);
      inferiores.push_back(std::move(w));
    }
    if (!inferiores.empty()) Cierre(c, i, j, u, pane_u, inferiores, aux);
  }
}

void InformeRegionalismo(SalidaTexto& out, Corrida& c, int i, int j, bool con_resumen) {
  Cabecera cabecera("regiona");
  RegItem u;
  for (int p = 0; LeerItem(c.base, i, p, u); ++p) {
    FicheroRegistros reg(kTamReal);
    if (!AbrirRegional(c, reg, FicheroRegionalismo(c.ruta, i, j, u.codigos[i], "REG"))) continue;
    out.FinLinea();
    cabecera.Copiar(out);
    out.FinLinea();
    out.Linea("REGIONALISMO ELECTORAL", 45);
    out.FinLinea();
    out.Texto("Nombre ámbito superior : "_cp, 25);
    out.Linea(c.base.Nombre(i));
    out.Texto("Ambito superior : ", 25);
    out.Linea(u.nombre);
    out.FinLinea();
    out.Texto("Nombre ámbito inferior : "_cp, 25);
    out.Linea(c.base.Nombre(j));
    out.FinLinea();
    reg.Posicionar(kRegistroPaneRegional);
    out.Texto("Total voto PANE en ámbito superior = "_cp);
    EscribirReal(out, reg.LeerR6(), 0, 2, Sigue::kFinLinea);
    out.FinLinea();
    out.Texto(std::string(15, ' '));
    out.Tab();
    for (std::string_view s : CodigosGrupo(Grupo::Regionalismo)) {
      out.Texto(s, 7);
      out.Tab();
    }
    out.FinLinea();
    const ParametrosGrupo g{.S = kFormatoRegional.cabecera,
                            .b = 1,
                            .V = kFormatoRegional.valores,
                            .W = kFormatoRegional.Registros()};
    const int m = TablaGrupo(out, reg, g);
    ResumenGrupo(out, reg, m, g, con_resumen);
    reg.Cerrar();
  }
}

}  // namespace talvero
