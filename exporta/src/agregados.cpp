#include "exporta/agregados.h"

#include <array>

#include "exporta/columnas.h"
#include "formatos/filas_partido.h"
#include "formatos/palabras.h"
#include "indices/indices.h"
#include "indices/vector.h"
#include "plataforma/ficheros.h"
#include "plataforma/numeros.h"
#include "plataforma/rechazo.h"
#include "plataforma/texto.h"
#include "volatil/volatilidad.h"

namespace talvero {
namespace {

// A line of the report, as its writer ends it.
std::string Linea(const std::string& s) { return "\r\n" + s + "\r\n"; }
// An index line of the report: the label and the value (width 2, 3 decimals).
std::string LineaIndice(const std::string& etiqueta, long double v) {
  return Linea(etiqueta + Ancho(FormatoReal(v, 3), 2));
}

// A report: its directory, its base name (the extension cut), its name for
// messages and its text.
struct Informe {
  std::string dir, base, nombre, texto;
};
Informe LeerInforme(const std::string& ruta) {
  Informe i;
  const std::size_t barra = ruta.find_last_of('/');
  i.dir = barra == std::string::npos ? "" : ruta.substr(0, barra + 1);
  i.base = ruta.substr(i.dir.size());
  i.base.resize(i.base.size() - 4);
  i.nombre = Utf8(ruta);
  if (!Existe(ruta)) throw Rechazo(i.nombre, 0, 0, "no existe");
  i.texto = LeerFicheroEntero(ruta);
  return i;
}

// Text as the report writer leaves it.
class Cadena : public Salida {
 public:
  void Poner(std::string_view s) override { texto.append(s); }
  void FinLinea() override { texto += "\r\n"; }
  std::string texto;
};

struct Trabajo {
  std::string dir, titulo, base;
  bool hallado = false;
};

// NOMBRES.AUX in dir: its title and base name.
Trabajo LeerNombres(const std::string& dir) {
  Trabajo t{dir, "", "", false};
  EntradaTexto f;
  if (!Existe(dir + "DATOS.AUX") || !f.Abrir(dir + "NOMBRES.AUX")) return t;
  t.titulo = f.LeerLinea(80);
  t.base = f.LeerLinea(8);
  t.hallado = true;
  return t;
}

}  // namespace

Tabla TablaInformeDimagreg(const std::string& informe, TablaPartidos* cuentas) {
  const auto [dir, base, nombre, texto] = LeerInforme(informe);

  // dimagreg leaves its work files in its current directory, which is most
  // often the report's own.
  Trabajo w;
  std::string vistos;
  for (const std::string& d : {dir, std::string()}) {
    const Trabajo t = LeerNombres(d);
    if (!t.hallado || (d.empty() && !dir.empty() && w.hallado)) continue;
    if (!vistos.empty()) vistos += "; ";
    vistos += Utf8((d.empty() ? "./" : d) + "NOMBRES.AUX") + " es de «" + Utf8(t.base) + "»";
    if (IgualesSinCaso(t.base, base) && !w.hallado) w = t;
    if (dir.empty()) break;
  }
  if (!w.hallado || !IgualesSinCaso(w.base, base))
    throw Rechazo(nombre, 0, 0,
                  vistos.empty()
                      ? "no se hallan NOMBRES.AUX y DATOS.AUX de dimagreg ni junto al informe ni "
                        "en el directorio actual"
                      : "los ficheros de trabajo de dimagreg no son de este informe (" + vistos +
                            "): vuelva a ejecutar dimagreg con " + Utf8(base) + " y exporte después");

  TablaPartidos t = LeerFilas(w.dir + "DATOS.AUX");
  int u = -1;
  for (const FilaPartido& f : t)
    if (f.votos > 0) ++u;
  auto ajeno = [&](const std::string& que) {
    return Rechazo(nombre, 0, 0,
                   Utf8(w.dir.empty() ? "./" : w.dir) + "DATOS.AUX no corresponde a este informe (" +
                       que + "): vuelva a ejecutar dimagreg con " + Utf8(base));
  };
  if (texto.find(Linea(w.titulo)) == std::string::npos) throw ajeno("el título difiere");
  if (u < 0 || texto.find(Linea(" Número de partidos políticos leidos = "_cp + Entero(t.size()))) ==
                   std::string::npos)
    throw ajeno("el número de partidos difiere");
  for (std::size_t i = 0; i < t.size(); ++i) {
    const std::string fila = "\r\n " + Entero(i + 1, 3) + "\t" + Ancho(t[i].sigla, 15) + "\t" +
                             Ancho(FormatoReal(t[i].votos, 3), 10) + "\t" +
                             Ancho(FormatoReal(t[i].escanos, 3), 10) + "\t";
    if (texto.find(fila) == std::string::npos)
      throw ajeno("el partido " + Utf8(t[i].sigla) + " difiere");
  }

  if (cuentas) *cuentas = t;
  long double V = 0, S = 0;
  TotalesYCuotas(t, u, V, S);
  const bool con_posiciones = texto.find(Linea(Ancho("INDICES DE POLARIZACION", 30))) != std::string::npos;
  BloquesFichero posiciones;
  if (con_posiciones) {
    EntradaTexto f;
    if (!f.Abrir(dir + "siglapo.txt"))
      throw Rechazo(nombre, 0, 0, "el informe tiene polarización pero falta " + Utf8(dir) + "siglapo.txt");
    posiciones = LeerBloques(f, true);
  }
  PonerPosicionesTabla poner;
  if (con_posiciones) poner = [&](TablaPartidos& tabla, int n) { PonerPosiciones(posiciones, tabla, n); };
  const VectorIndices v = CalcularVectorIndices(t, u, poner);

  // The values the report printed, with its 3 decimals.
  std::vector<std::pair<std::string, int>> impresos = {
      {" Indice de Saint Lagüe (%) = "_cp, EnVector("SL")},
      {" Indice de Rae (%) = ", EnVector("R")},
      {" Indice de Rae corregido (%) = ", EnVector("Rco")},
      {" Indice de Loosemore & Hanby (%) = ", EnVector("LH")},
      {" Indice de cuadrados mínimos de Gallagher (%) = "_cp, EnVector("Gmc")},
      {" Fragmentación electoral = "_cp, EnVector("Frag_e")},
      {" Fragmentación parlamentaria = "_cp, EnVector("Frag_p")},
      {" Competitividad electoral (%) = ", EnVector("Cmp_e")},
  };
  if (con_posiciones) {
    impresos.push_back({"  * Ind. pola. pond. electoral = ", EnVector("PP_e")});
    impresos.push_back({"  * Ind. pola. pond. parlamentaria = ", EnVector("PP_p")});
  }
  const std::vector<Columna> columnas = ColumnasValores(kIndicesCalculo);
  for (const auto& [etiqueta, k] : impresos)
    if (texto.find(LineaIndice(etiqueta, v[k])) == std::string::npos)
      throw ajeno("otro valor de " + columnas[k].nombre);

  Tabla tabla{"indices",
              {{"titulo", "Título de la elección", true},
               {"fichero", "Fichero de datos", true},
               {"partidos", "Partidos leídos", false},
               {"votos", "Votos", false},
               {"escanos", "Escaños", false}},
              {}};
  for (const Columna& c : columnas) tabla.columnas.push_back(c);
  Fila f = {Celda::Texto(Utf8(w.titulo)), Celda::Texto(Utf8(w.base)),
            Celda::Numero(static_cast<long double>(t.size())), Celda::Numero(V), Celda::Numero(S)};
  for (Celda& c : CeldasValores(kIndicesCalculo, v, {.posiciones = con_posiciones}))
    f.push_back(std::move(c));
  tabla.filas.push_back(std::move(f));
  return tabla;
}

Tabla TablaInformeVolagreg(const std::string& informe) {
  const auto [dir, base, nombre, texto] = LeerInforme(informe);
  SiglasVolatilidad siglas;
  std::string mensaje;
  if (!LeerSiglasVolatilidad(dir, base, siglas, mensaje))
    throw Rechazo(Utf8(dir + base + ".IVO"), 0, 0,
                  mensaje.empty() ? "no se puede abrir (el fichero de siglas de este informe)"
                                  : Utf8(mensaje));
  const std::string segundo = siglas.dir2 + siglas.etiqueta2 + ".DAT";
  const std::string primero = siglas.dir1 + siglas.etiqueta1 + ".DAT";
  if (texto.find(Linea("DATOS DEL SEGUNDO COMICIO: " + segundo)) == std::string::npos ||
      texto.find(Linea("DATOS DEL PRIMER COMICIO: " + primero)) == std::string::npos)
    throw Rechazo(nombre, 0, 0, "el informe no es de los ficheros de datos que nombra " +
                                    Utf8(base) + ".IVO: vuelva a ejecutar volagreg");

  // volagreg leaves DATOS1.AUX and DATOS2.AUX in its current directory: the
  // pair whose volatility is the one printed is this report's.
  const SimbolosBloques simbolos = LeerSimbolos();
  for (const std::string& d : {dir, std::string()}) {
    if (!Existe(d + "DATOS1.AUX") || !Existe(d + "DATOS2.AUX")) continue;
    TablaIncrementos tabla(siglas.incrementos.size());
    for (std::size_t j = 0; j < tabla.size(); ++j) tabla[j].simbolo = siglas.incrementos[j].simbolo;
    std::vector<unsigned char> presentes(tabla.size(), 0);
    Cobertura cobertura[2];
    bool con_escanos = true, con_votos = true;
    for (auto [fichero, comicio] : {std::pair{"DATOS1.AUX", Comicio::Primero}, {"DATOS2.AUX", Comicio::Segundo}}) {
      TablaPartidos t = LeerFilas(d + fichero);
      int u = -1;
      for (const FilaPartido& f : t)
        if (f.votos > 0) ++u;
      if (u < 0) {
        con_votos = false;
        break;
      }
      long double V = 0, S = 0;
      TotalesYCuotas(t, u, V, S);
      con_escanos = con_escanos && S > 0;
      t.resize(u + 1);
      AcumularIncrementos(siglas, tabla, t, comicio, nullptr, &cobertura[static_cast<int>(comicio)], nullptr,
                          &presentes);
    }
    if (!con_votos) continue;
    Cadena electoral, parlamentaria;
    BloqueVolatilidad(electoral, tabla, Version::Electoral);
    BloqueVolatilidad(parlamentaria, tabla, Version::Parlamentaria);
    if (texto.find(electoral.texto) == std::string::npos ||
        (con_escanos && texto.find(parlamentaria.texto) == std::string::npos))
      continue;
    Tabla r{"volatilidad",
            {{"segundo_comicio", "Datos del segundo comicio", true},
             {"primer_comicio", "Datos del primer comicio", true}},
            {}};
    for (Columna& c : ColumnasValores(kVolatilidadCalculo)) r.columnas.push_back(std::move(c));
    const char bloques[] = {simbolos.s1, simbolos.s2};
    const ValoresComparacion x = CalcularComparacion(tabla, presentes, std::string_view(bloques, 2),
                                                     cobertura[0], cobertura[1]);
    Fila f = {Celda::Texto(Utf8(segundo)), Celda::Texto(Utf8(primero))};
    for (Celda& c : CeldasValores(kVolatilidadCalculo, x, {.escanos = con_escanos}))
      f.push_back(std::move(c));
    r.filas.push_back(std::move(f));
    return r;
  }
  throw Rechazo(nombre, 0, 0,
                "DATOS1.AUX y DATOS2.AUX (junto al informe o en el directorio actual) no dan la "
                "volatilidad de este informe: vuelva a ejecutar volagreg con " + Utf8(base));
}

}  // namespace talvero
