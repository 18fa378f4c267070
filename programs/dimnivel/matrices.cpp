// MatrizDD.txt and MatriReg.txt, rebuilt from the level index files and the
// regionalism files.
#include "bdpart/lineas_matriz.h"
#include "dimnivel.h"
#include "plataforma/numeros.h"
#include "plataforma/texto.h"

namespace talvero {

void MatrizIndices(Corrida& c, int primero, int ultimo) {
  SalidaTexto m;
  m.Crear(c.ruta + "MatrizDD.txt");
  for (int nivel = primero; nivel <= ultimo; ++nivel) {
    FicheroRegistros dd(kTamReal);
    dd.Abrir(FicheroIndices(c.ruta, nivel));
    const long n = LeerCuentaBloques(dd);
    dd.Posicionar(kFormatoIndices.Bloque(0));
    for (long k = 0; k <= n; ++k) {
      m.Linea(Cifras(nivel + 1), 10);
      LineaBloqueYValores(m, dd, kFormatoIndices.valores);
    }
    dd.Cerrar();
  }
  m.Cerrar();
}

void MatrizRegional(Corrida& c, int primero, int ultimo) {
  SalidaTexto m;
  m.Crear(c.ruta + "MatriReg.txt");
  RegItem u;
  for (int i = primero; i <= ultimo; ++i)
    for (int j = i + 1; j <= ultimo; ++j)
      for (int p = 0; LeerItem(c.base, i, p, u); ++p) {
        FicheroRegistros reg(kTamReal);
        if (!AbrirRegional(c, reg, FicheroRegionalismo(c.ruta, i, j, u.codigos[i], "REG")))
          continue;
        const long n = LeerCuentaBloques(reg);
        const long double pane = reg.LeerR6();
        reg.Posicionar(kFormatoRegional.Bloque(0));
        for (long k = 0; k <= n; ++k) {
          m.Texto(Cifras(i + 1), 10);
          m.Linea(Cifras(j + 1), 10);
          LineaItem(m, u);
          EscribirReal(m, pane, 10, 4, Sigue::kFinLinea);
          LineaBloqueYValores(m, reg, kFormatoRegional.valores);
        }
        reg.Cerrar();
      }
  m.Cerrar();
}

}  // namespace talvero
