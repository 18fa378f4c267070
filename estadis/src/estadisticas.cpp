#include "estadis/estadisticas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <utility>

#include "formatos/bloques.h"
#include "formatos/palabras.h"
#include "formatos/registros.h"
#include "plataforma/errores.h"
#include "plataforma/numeros.h"
#include "plataforma/texto.h"

namespace talvero {
namespace {

constexpr char kData[] = "data.aux";
constexpr char kDatum[] = "datum.aux";
constexpr Real6 kAsterisco = {0x2A, 0, 0, 0, 0, 0x80};

using Matriz = std::vector<std::vector<long double>>;  // [variable][item]

// A mean or a product of variances below this counts as zero.
long double Umbral() {
  static const long double u = R6(1E-10L);
  return u;
}

[[noreturn]] void Rechazar(const std::string& que, long long n, int limite) {
  ErrorConMensaje(kSinMemoria, "Error de ejecución 203: resumen estadístico con "_cp +
                                   std::to_string(n) + " " + que + " (máximo "_cp +
                                   std::to_string(limite) + ")");
}

// Storage of a summary (variables x items): checked against the limits,
// refused when memory runs out.
Matriz Tomar(int filas, int columnas) {
  if (filas < 1 || filas > kMaxValoresGrupo) Rechazar("valores", filas, kMaxValoresGrupo);
  if (columnas < 1 || columnas > kMaxItemsResumen) Rechazar("items", columnas, kMaxItemsResumen);
  try {
    Matriz x(filas);
    for (auto& fila : x) fila.reserve(columnas);
    return x;
  } catch (const std::bad_alloc&) {
    ErrorEjecucion(kSinMemoria);
  }
}

// A count record (items - 1) truncated to an integer; far out of range values
// are held at a bound so that reading stops at the end of the file.
int LeerCuenta(FicheroRegistros& f) {
  long double x = std::trunc(f.LeerR6());
  if (x > 1e6L) x = 1e6L;
  if (x < -1e6L) x = -1e6L;
  return static_cast<int>(x);
}

// Reads a block file forward: records up to a short way ahead are read and
// dropped, so that a pass over the items seeks only once.
class Lector {
 public:
  explicit Lector(FicheroRegistros& f) : f_(f) {}
  void Ir(long registro) {
    if (!conocida_ || registro < pos_ || registro - pos_ > 512) {
      f_.Posicionar(registro);
      pos_ = registro;
      conocida_ = true;
    }
    for (Real6 r; pos_ < registro; ++pos_) f_.Leer(r.data());
  }
  RegItem Bloque(long registro) {
    Ir(registro);
    pos_ += kRegistrosBloque;
    return LeerBloqueItem(f_);
  }
  long double Valor() {
    ++pos_;
    return f_.LeerR6();
  }

 private:
  FicheroRegistros& f_;
  long pos_ = 0;
  bool conocida_ = false;
};

// The group's values of items 0..m, read once, with each item's district type.
struct Grupo {
  std::vector<std::uint8_t> tipo;
  Matriz x;
};

Grupo LeerGrupo(FicheroRegistros& f, int m, int S, int b, int V, int W) {
  Grupo d;
  d.x = Tomar(V, m + 1);
  d.tipo.reserve(m + 1);
  Lector l(f);
  for (int k = 0; k <= m; ++k) {
    long bloque = S + static_cast<long>(k) * W;
    d.tipo.push_back(l.Bloque(bloque).tipo);
    l.Ir(bloque + kRegistrosBloque - 1 + b);
    for (int v = 0; v < V; ++v) d.x[v].push_back(l.Valor());
  }
  return d;
}

// The columns of the items of district type t.
Matriz DeTipo(const Grupo& d, int t) {
  Matriz x = Tomar(static_cast<int>(d.x.size()), static_cast<int>(d.tipo.size()));
  for (std::size_t k = 0; k < d.tipo.size(); ++k)
    if (d.tipo[k] == t)
      for (std::size_t v = 0; v < x.size(); ++v) x[v].push_back(d.x[v][k]);
  return x;
}

// data.aux: per section its count - 1 and its values; -1.0 alone when empty.
void EscribirSecciones(const Matriz& x) {
  FicheroRegistros f(kTamReal);
  f.CrearTrabajo(kData);
  for (const auto& s : x) {
    f.EscribirR6(static_cast<long double>(s.size()) - 1);
    f.EscribirR6(s);
  }
  f.Cerrar();
}

// The order of the exchange sort that passes over the adjacent pairs,
// swapping while one is greater than the next: ascending, equal values in
// their order (a stable sort). Works on doubles, which hold every Real6 value
// exactly.
void OrdenarAscendente(std::vector<long double>& valores) {
  std::vector<double> x(valores.begin(), valores.end());
  std::stable_sort(x.begin(), x.end());
  std::copy(x.begin(), x.end(), valores.begin());
}

// The quantile for p = 0.25 or 0.75 of the sorted values.
long double Cuantil(const std::vector<long double>& x, long double p) {
  const long long n = static_cast<long long>(x.size());
  if (n == 1) return x[0];
  long double np = n * p;
  long long k = RedondearPar(np);
  if (k < np) ++k;
  if (k <= 0) return x[0];
  if (k > n) return x[n - 1];
  long double n1p = (n + 1) * p;
  long long k2 = Truncar(n1p);
  if (k2 > n1p) --k2;
  if (k2 <= 0) return x[0];
  if (k2 > n) return x[n - 1];
  return (x[k - 1] + x[k2 - 1]) / 2;
}

// Min, Q1, Me, Q3 and Max of a section that is not empty; sorts it.
std::array<long double, 5> OrdenDe(std::vector<long double>& x) {
  OrdenarAscendente(x);
  const std::size_t n = x.size();
  long double me = (x[(n + 1) / 2 - 1] + x[(n + 2) / 2 - 1]) / 2;
  return {x[0], Cuantil(x, 0.25L), me, Cuantil(x, 0.75L), x[n - 1]};
}

// The five order statistics of a section; asterisks when it is empty.
Cinco CuantilesDe(std::vector<long double> x) {
  if (x.empty()) return {kAsterisco, kAsterisco, kAsterisco, kAsterisco, kAsterisco};
  const auto o = OrdenDe(x);
  return {CodificarReal6(o[0]), CodificarReal6(o[1]), CodificarReal6(o[2]),
          CodificarReal6(o[3]), CodificarReal6(o[4])};
}

void EscribirDatum(const std::vector<Cinco>& q) {
  FicheroRegistros f(kTamReal);
  f.CrearTrabajo(kDatum);
  for (const auto& c : q)
    for (const auto& r : c) f.Escribir(r.data());
  f.Cerrar();
}

void Filas(SalidaTexto& informe, const std::vector<Cinco>& q, const ParametrosGrupo& g) {
  static const char* const kEtiquetas[5] = {" Min", "Q1", "Me", "Q3", "Max"};
  informe.FinLinea();
  for (int r = 0; r < 5; ++r) {
    informe.Texto(kEtiquetas[r], 15);
    informe.Tab();
    for (int v = 0; v < g.V; ++v) CeldaCuantil(informe, q[v][r], g.D, g.P);
    informe.FinLinea();
  }
  informe.Vaciar();
}

// One item into the running means and covariances (n = items taken so far),
// in extended precision; the first item makes the means its values and leaves
// the triangle 0.
void Acumular(MediasYCovarianzas& mc, const std::vector<long double>& x) {
  const long double n = ++mc.cuenta;
  auto& media = mc.medias;
  for (std::size_t k = 0; k < x.size(); ++k) {
    long double d = x[k] - media[k];
    media[k] = media[k] + d / n;
    for (std::size_t i = 0; i <= k; ++i) {
      long double& c = mc.c[k][i];
      c = (c - c / n) + ((x[i] - media[i]) * d) / n;
    }
  }
}

MediasYCovarianzas MomentosDe(const Matriz& x) {
  const int V = static_cast<int>(x.size());
  MediasYCovarianzas mc;
  try {
    mc.medias.assign(V, 0.0L);
    mc.c.resize(V);
    for (int i = 0; i < V; ++i) mc.c[i].assign(i + 1, 0.0L);
  } catch (const std::bad_alloc&) {
    ErrorEjecucion(kSinMemoria);
  }
  std::vector<long double> fila(V);
  const std::size_t items = V > 0 ? x[0].size() : 0;
  for (std::size_t k = 0; k < items; ++k) {
    for (int v = 0; v < V; ++v) fila[v] = x[v][k];
    Acumular(mc, fila);
  }
  return mc;
}

// Quantile rows, moments and correlations of the values in x.
void Resumen(SalidaTexto& informe, const Matriz& x, const ParametrosGrupo& g) {
  EscribirSecciones(x);
  std::vector<Cinco> q;
  q.reserve(x.size());
  for (const auto& s : x) q.push_back(CuantilesDe(s));
  EscribirDatum(q);
  Filas(informe, q, g);
  MediasYCorrelaciones(MomentosDe(x), informe, g);
}

void PorTipo(SalidaTexto& informe, const Grupo& d, const ParametrosGrupo& g) {
  for (int t = 1; t <= 5; ++t) {
    informe.FinLinea();
    informe.Linea(" * Resumen estadístico en distritos de TIPO "_cp + std::to_string(t) + " *");
    Matriz x = DeTipo(d, t);
    if (x[0].empty()) {
      informe.FinLinea();
      informe.FinLinea();
      continue;
    }
    Resumen(informe, x, g);
  }
  informe.Vaciar();
}

}  // namespace

void CopiarCabecera(const std::string& grupo, SalidaTexto& informe) {
  Cabecera(grupo).Copiar(informe);
}

void Cabecera::Copiar(SalidaTexto& informe) {
  if (bytes_.empty()) {
    const std::string nombre = grupo_.substr(0, 8) + ".cab";
    bytes_ = LeerFicheroEntero(nombre);
    if (bytes_.empty()) ErrorEjecucion(kLecturaTrasFin, nombre);
  }
  informe.FinLinea();
  informe.FinLinea();
  informe.Poner(bytes_);
  informe.Vaciar();
}

void ListadoItems(SalidaTexto& informe, const std::string& titulo, const std::string& nivel,
                  const std::vector<std::string>& extra, const std::vector<FilaListado>& filas,
                  bool sumas_r6) {
  const bool tab_final = extra.empty();
  informe.FinLinea();
  informe.Linea(titulo);
  informe.FinLinea();
  informe.Texto(nivel, 15);
  informe.Tab();
  informe.Texto("Votos", 13);
  informe.Tab();
  informe.Texto("Escaños"_cp, 9);
  for (const auto& t : extra) {
    informe.Tab();
    informe.Texto(t, 9);
  }
  if (tab_final) informe.Tab();
  informe.FinLinea();
  informe.Texto("************", 15);
  informe.Tab();
  informe.Texto("*******", 13);
  for (std::size_t i = 0; i <= extra.size(); ++i) {
    informe.Tab();
    informe.Texto("******", 9);
  }
  if (tab_final) informe.Tab();
  informe.FinLinea();
  long double votos = 0, escanos = 0;
  for (const auto& f : filas) {
    informe.Texto(f.item.nombre, 15);
    informe.Tab();
    EscribirReal(informe, f.item.votos, 13, 0, Sigue::kTab);
    EscribirReal(informe, f.item.cuenta, 9, 0, tab_final ? Sigue::kFinLinea : Sigue::kTab);
    for (std::size_t i = 0; i < f.extra.size(); ++i)
      EscribirReal(informe, f.extra[i], 9, 2,
                   i + 1 == f.extra.size() ? Sigue::kFinLinea : Sigue::kTab);
    votos = sumas_r6 ? R6(votos + f.item.votos) : votos + f.item.votos;
    escanos = sumas_r6 ? R6(escanos + f.item.cuenta) : escanos + f.item.cuenta;
  }
  SumaListado(informe, votos, escanos);
  informe.Vaciar();
}

void ListarItems(const std::string& nombre, const std::string& ruta, SalidaTexto& informe) {
  FicheroRegistros f(kTamRegItem);
  f.Abrir(ruta + nombre + ".cg");
  std::uint8_t b[kTamRegItem];
  f.Leer(b);
  const int n = DecodificarRegItem(b).cuenta;
  std::vector<FilaListado> filas(n + 1);
  for (auto& fila : filas) {
    f.Leer(b);
    fila.item = DecodificarRegItem(b);
  }
  f.Cerrar();
  ListadoItems(informe, "Listado de items de " + nombre + " :", nombre, {}, filas, false);
}

void SumaListado(SalidaTexto& informe, long double votos, long double escanos) {
  informe.FinLinea();
  informe.Texto("SUMA", 15);
  informe.Tab();
  EscribirReal(informe, votos, 13, 0, Sigue::kTab);
  EscribirReal(informe, escanos, 9, 0, Sigue::kFinLinea);
  informe.FinLinea();
  informe.FinLinea();
}

int TablaGrupo(SalidaTexto& informe, FicheroRegistros& bloques, const ParametrosGrupo& g) {
  bloques.Posicionar(0);
  const int m = LeerCuenta(bloques);
  Lector l(bloques);
  for (int k = 0; k <= m; ++k) {
    long bloque = g.S + static_cast<long>(k) * g.W;
    informe.Texto(l.Bloque(bloque).nombre, 15);
    informe.Tab();
    l.Ir(bloque + kRegistrosBloque - 1 + g.b);
    for (int v = 0; v < g.V; ++v) EscribirReal(informe, l.Valor(), g.D, g.P, Sigue::kTab);
    informe.FinLinea();
  }
  informe.Vaciar();
  return m;
}

void EscribirData(FicheroRegistros& bloques, int m, const ParametrosGrupo& g) {
  EscribirSecciones(LeerGrupo(bloques, m, g.S, g.b, g.V, g.W).x);
}

bool EscribirDataTipo(FicheroRegistros& bloques, int m, const ParametrosGrupo& g, int t) {
  Matriz x = DeTipo(LeerGrupo(bloques, m, g.S, g.b, g.V, g.W), t);
  if (x[0].empty()) return false;
  EscribirSecciones(x);
  return true;
}

void EscribirDataPares(FicheroRegistros& bloques, int m, const ParametrosGrupo& g) {
  Grupo d = LeerGrupo(bloques, m, g.S, g.b, g.V, g.W);
  Matriz x = Tomar(g.V / 2, m + 1);
  for (int j = 0; j < g.V / 2; ++j)
    for (int k = 0; k <= m; ++k)
      if (d.x[2 * j + 1][k] > 0) x[j].push_back(d.x[2 * j][k]);
  EscribirSecciones(x);
}

void CalcularCuantiles(int V) {
  FicheroRegistros data(kTamReal), datum(kTamReal);
  data.Abrir(kData);
  datum.CrearTrabajo(kDatum);
  for (int j = 0; j < V; ++j) {
    const int c = LeerCuenta(data);
    Matriz x(1);
    if (c != -1) {
      x = Tomar(1, c + 1);
      for (int k = 0; k <= c; ++k) x[0].push_back(data.LeerR6());
    }
    for (const auto& r : CuantilesDe(std::move(x[0]))) datum.Escribir(r.data());
  }
  datum.Cerrar();
  data.Cerrar();
}

void CeldaCuantil(SalidaTexto& informe, const Real6& r, int D, int P) {
  if (r[0] == '*')
    informe.Texto("*", D);
  else
    EscribirReal(informe, DecodificarReal6(r), D, P, Sigue::kNada);
  informe.Tab();
}

std::vector<Cinco> LeerCuantiles(int V) {
  FicheroRegistros f(kTamReal);
  f.Abrir(kDatum);
  std::vector<Cinco> q(V);
  for (auto& c : q)
    for (auto& r : c) f.Leer(r.data());
  f.Cerrar();
  return q;
}

void FilasCuantiles(SalidaTexto& informe, const ParametrosGrupo& g) {
  Filas(informe, LeerCuantiles(g.V), g);
}

MediasYCovarianzas Momentos(FicheroRegistros& bloques, int m, const ParametrosGrupo& g) {
  return MomentosDe(LeerGrupo(bloques, m, g.S, g.b, g.V, g.W).x);
}

MediasYCovarianzas MomentosTipo(FicheroRegistros& bloques, int m, const ParametrosGrupo& g,
                                int t) {
  return MomentosDe(DeTipo(LeerGrupo(bloques, m, g.S, g.b, g.V, g.W), t));
}

void MediasYCorrelaciones(MediasYCovarianzas mc, SalidaTexto& informe, const ParametrosGrupo& g) {
  const int V = static_cast<int>(mc.medias.size());
  auto& c = mc.c;
  informe.FinLinea();
  informe.Texto("Media", 15);
  informe.Tab();
  for (int v = 0; v < V; ++v) EscribirReal(informe, mc.medias[v], g.D, g.P, Sigue::kTab);
  informe.FinLinea();
  informe.Texto("Sd. ", 15);
  informe.Tab();
  for (int v = 0; v < V; ++v) EscribirReal(informe, std::sqrt(c[v][v]), g.D, g.P, Sigue::kTab);
  informe.FinLinea();
  informe.Texto("% CV", 15);
  informe.Tab();
  for (int v = 0; v < V; ++v) {
    long double media = std::fabs(mc.medias[v]);
    if (media < Umbral())
      informe.Texto("", g.D);
    else
      EscribirReal(informe, 100 * std::sqrt(c[v][v]) / media, g.D, g.P, Sigue::kNada);
    informe.Tab();
  }
  informe.FinLinea();
  std::vector<long double>().swap(mc.medias);
  for (int i = 1; i < V; ++i)
    for (int j = 0; j < i; ++j) {
      long double q = c[i][i] * c[j][j];
      c[i][j] = std::fabs(q) < Umbral() ? 3.0L : c[i][j] * c[i][j] / q;
    }
  informe.FinLinea();
  informe.Linea("Matriz de correlaciones al cuadrado:");
  informe.FinLinea();
  informe.Texto("", 15);
  informe.Tab();
  for (int v = 1; v <= V; ++v) {
    informe.Texto(Entero(v), g.D);
    informe.Tab();
  }
  informe.FinLinea();
  for (int i = 0; i < V; ++i) {
    informe.Texto(Entero(i + 1), 15);
    informe.Tab();
    for (int j = 0; j <= i; ++j) {
      if (j == i)
        informe.Texto("1", g.D);
      else if (c[i][j] <= 2.0L)
        EscribirReal(informe, c[i][j], g.D, g.P, Sigue::kNada);
      else
        informe.Texto("", g.D);
      informe.Tab();
    }
    informe.FinLinea();
  }
  informe.FinLinea();
  informe.FinLinea();
  Matriz().swap(c);
  informe.Vaciar();
}

void ResumenPorTipo(SalidaTexto& informe, FicheroRegistros& bloques, int m,
                    const ParametrosGrupo& g) {
  PorTipo(informe, LeerGrupo(bloques, m, g.S, g.b, g.V, g.W), g);
}

void ResumenGrupo(SalidaTexto& informe, FicheroRegistros& bloques, int m,
                  const ParametrosGrupo& g, bool porTipo) {
  if (m < 1) return;
  Grupo d = LeerGrupo(bloques, m, g.S, g.b, g.V, g.W);
  Resumen(informe, d.x, g);
  if (porTipo) PorTipo(informe, d, g);
}

Estadisticos EstadisticosDe(std::vector<long double> x) {
  Estadisticos e;
  e.cuenta = static_cast<int>(x.size());
  if (x.empty()) return e;
  const MediasYCovarianzas mc = MomentosDe(Matriz{x});
  e.media = mc.medias[0];
  e.sd = std::sqrt(mc.c[0][0]);
  e.orden = OrdenDe(x);
  return e;
}

}  // namespace talvero
