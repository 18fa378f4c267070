// The report of one level in result.out: heading, item listing and the six
// index groups with their statistics.
#include "dimnivel.h"
#include "estadis/estadisticas.h"
#include "formatos/indices_nivel.h"
#include "formatos/palabras.h"
#include "plataforma/numeros.h"
#include "plataforma/real6.h"
#include "valores/valores.h"

namespace talvero {
namespace {

constexpr Tramo kSesgos = TramoFichero(Grupo::Sesgo);  // seven (value, companion) pairs

void Etiqueta(SalidaTexto& out, const std::string& s) {
  out.Texto(s, 15);
  out.Tab();
}

void Celda(SalidaTexto& out, long double x) { EscribirReal(out, x, 7, 2, Sigue::kTab); }
void CeldaVacia(SalidaTexto& out) {
  out.Texto(std::string(7, ' '));
  out.Tab();
}

void FilaNumeros(SalidaTexto& out, int columnas) {
  Etiqueta(out, "");
  for (int i = 1; i <= columnas; ++i) {
    out.Texto(std::to_string(i), 7);
    out.Tab();
  }
  out.FinLinea();
}

// The codes of a group's columns, from the list of values.
void FilaCodigos(SalidaTexto& out, Grupo g) {
  Etiqueta(out, "");
  for (std::string_view s : CodigosGrupo(g)) {
    out.Texto(s, 7);
    out.Tab();
  }
  out.FinLinea();
}

// The numbers 1 to n over a group's n columns, then their codes.
void FilasNumerosYCodigos(SalidaTexto& out, Grupo g) {
  FilaNumeros(out, TramoFichero(g).cuenta);
  FilaCodigos(out, g);
}

// One row per item: its name, then the three regression pairs (value and r2)
// and the four robust values, blank where the companion is not positive.
void FilasSesgo(SalidaTexto& out, FicheroRegistros& dd, int n) {
  for (int k = 0; k <= n; ++k) {
    dd.Posicionar(kFormatoIndices.Bloque(k));
    Etiqueta(out, LeerBloqueItem(dd).nombre);
    dd.Posicionar(kFormatoIndices.Valor(k, kSesgos.primero));
    for (int par = 0; par < kSesgos.cuenta / 2; ++par) {
      const long double valor = dd.LeerR6();
      const long double companero = dd.LeerR6();
      if (companero > 0) {
        Celda(out, valor);
        if (par < 3) Celda(out, companero);
      } else {
        CeldaVacia(out);
        if (par < 3) CeldaVacia(out);
      }
    }
    out.FinLinea();
  }
}

// Min, Q1, Me, Q3 and Max of the seven bias values from datum.aux, with a
// blank cell under each r2 column.
void CuantilesSesgo(SalidaTexto& out) {
  const std::vector<Cinco> q = LeerCuantiles(kSesgos.cuenta / 2);
  out.FinLinea();
  const char* const etiquetas[5] = {" Min", "Q1", "Me", "Q3", "Max"};
  for (int k = 0; k < 5; ++k) {
    Etiqueta(out, etiquetas[k]);
    for (int i = 0; i < kSesgos.cuenta / 2; ++i) {
      CeldaCuantil(out, q[i][k], 7, 2);
      if (i < 3) CeldaVacia(out);
    }
    out.FinLinea();
  }
}

}  // namespace

void InformeNivel(SalidaTexto& out, Corrida& c, int nivel) {
  out.FinLinea();
  out.Linea("INDICES DE DESPROPORCIONALIDAD Y DIMENSIONES A");
  out.Linea("NIVEL DE " + c.base.Nombre(nivel));
  out.FinLinea();
  ListarItems(c.base.Nombre(nivel), c.ruta, out);
  FicheroRegistros dd(kTamReal);
  dd.Abrir(FicheroIndices(c.ruta, nivel));
  const bool por_tipo = nivel > 1;
  auto grupo = [&](Grupo gr) {
    const Tramo x = TramoFichero(gr);
    const ParametrosGrupo g{.S = kFormatoIndices.cabecera,
                            .b = x.primero,
                            .V = x.cuenta,
                            .W = kFormatoIndices.Registros()};
    const int m = TablaGrupo(out, dd, g);
    ResumenGrupo(out, dd, m, g, por_tipo);
  };

  CopiarCabecera("despropo", out);
  out.Linea(" 1.- INDICES DE DESPROPORCIONALIDAD");
  out.FinLinea();
  FilasNumerosYCodigos(out, Grupo::Desproporcion);
  grupo(Grupo::Desproporcion);

  CopiarCabecera("DespRobu", out);
  out.FinLinea();
  out.FinLinea();
  out.Linea(" 2.- INDICES ROBUSTOS DE DESPROPORCIONALIDAD");
  out.FinLinea();
  FilasNumerosYCodigos(out, Grupo::Robustos);
  grupo(Grupo::Robustos);

  CopiarCabecera("sesgos", out);
  out.FinLinea();
  out.FinLinea();
  out.Linea(" 3.- INDICES DE SESGO");
  out.FinLinea();
  FilaCodigos(out, Grupo::Sesgo);
  dd.Posicionar(0);
  const int n = static_cast<int>(LeerCuentaBloques(dd));
  FilasSesgo(out, dd, n);
  if (n >= 1) {
    EscribirDataPares(dd, n,
                      {.S = kFormatoIndices.cabecera,
                       .b = kSesgos.primero,
                       .V = kSesgos.cuenta,
                       .W = kFormatoIndices.Registros()});
    CalcularCuantiles(kSesgos.cuenta / 2);
    CuantilesSesgo(out);
  }
  out.Vaciar();

  CopiarCabecera("fragCCcm", out);
  out.FinLinea();
  out.FinLinea();
  out.Linea(" 4.- INDICES DE FRAGMENTACION (Frag), CONCENTRACION (Cc) Y");
  out.Linea("     COMPETITIVIDAD (Cmp)");
  out.FinLinea();
  FilasNumerosYCodigos(out, Grupo::Fragmentacion);
  grupo(Grupo::Fragmentacion);

  CopiarCabecera("noEfecti", out);
  out.FinLinea();
  out.FinLinea();
  out.Linea(" 5.- NUMERO DE PARTIDOS");
  out.FinLinea();
  FilasNumerosYCodigos(out, Grupo::NumeroPartidos);
  grupo(Grupo::NumeroPartidos);

  CopiarCabecera("polariza", out);
  out.Linea(" 6.- INDICES DE POLARIZACION");
  out.FinLinea();
  FilasNumerosYCodigos(out, Grupo::Polarizacion);
  grupo(Grupo::Polarizacion);
  dd.Cerrar();
}

}  // namespace talvero
