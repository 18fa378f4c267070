// The report of one level in result.out: heading, item listing and the six
// index groups with their statistics.
#include "dimnivel.h"
#include "estadis/estadisticas.h"
#include "formatos/indices_nivel.h"
#include "formatos/palabras.h"
#include "plataforma/numeros.h"
#include "plataforma/real6.h"

namespace talvero {
namespace {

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

void FilaCodigos(SalidaTexto& out, std::initializer_list<const char*> codigos) {
  Etiqueta(out, "");
  for (const char* s : codigos) {
    out.Texto(s, 7);
    out.Tab();
  }
  out.FinLinea();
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
  auto grupo = [&](GrupoIndices x) {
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
  FilaNumeros(out, 9);
  FilaCodigos(out, {"SL", "R", "Rco", "LH", "MR", "Lmax", "#", "Gmc", "Lmc"});
  grupo(kDesproporcion);

  CopiarCabecera("DespRobu", out);
  out.FinLinea();
  out.FinLinea();
  out.Linea(" 2.- INDICES ROBUSTOS DE DESPROPORCIONALIDAD");
  out.FinLinea();
  FilaNumeros(out, 4);
  FilaCodigos(out, {"L1", "L2", "Loo", "#"});
  grupo(kRobustos);

  CopiarCabecera("sesgos", out);
  out.FinLinea();
  out.FinLinea();
  out.Linea(" 3.- INDICES DE SESGO");
  out.FinLinea();
  FilaCodigos(out, {"CS", "r2", "CSco", "r2", "CscF", "r2", "Robu", "RbRe", "RbRf", "Rb05"});
  dd.Posicionar(0);
  const int n = static_cast<int>(LeerCuentaBloques(dd));
  FilasSesgo(out, dd, n);
  if (n >= 1) {
    EscribirDataPares(dd, n,
                      {.S = kFormatoIndices.cabecera,
                       .b = kSesgos.primero,
                       .V = kSesgos.cuenta,
                       .W = kFormatoIndices.Registros()});
    CalcularCuantiles(7);
    CuantilesSesgo(out);
  }
  out.Vaciar();

  CopiarCabecera("fragCCcm", out);
  out.FinLinea();
  out.FinLinea();
  out.Linea(" 4.- INDICES DE FRAGMENTACION (Frag), CONCENTRACION (Cc) Y");
  out.Linea("     COMPETITIVIDAD (Cmp)");
  out.FinLinea();
  FilaNumeros(out, 6);
  FilaCodigos(out, {"Frag_e", "Frag_p", "Cc_e", "Cc_p", "Cmp_e", "Cmp_p"});
  grupo(kFragmentacion);

  CopiarCabecera("noEfecti", out);
  out.FinLinea();
  out.FinLinea();
  out.Linea(" 5.- NUMERO DE PARTIDOS");
  out.FinLinea();
  FilaNumeros(out, 9);
  FilaCodigos(out, {"N_e", "N_p", "DiN", "I_e", "I_p", "DiI", "NP_e", "NP_p", "DiNP"});
  grupo(kNumeroPartidos);

  CopiarCabecera("polariza", out);
  out.Linea(" 6.- INDICES DE POLARIZACION");
  out.FinLinea();
  FilaNumeros(out, 4);
  FilaCodigos(out, {"PSa", "PP_e", "PP_p", "DiPP"});
  grupo(kPolarizacion);
  dd.Cerrar();
}

}  // namespace talvero
