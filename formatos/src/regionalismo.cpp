#include "formatos/regionalismo.h"

namespace talvero {

std::string FicheroRegionalismo(const std::string& ruta, int i, int j, int codigo,
                                const std::string& ext) {
  std::string base(1, 'R');
  base += std::to_string(i);
  base += '_';
  base += std::to_string(j);
  base += '_';
  base += std::to_string(codigo);  // whole: codes of 100 and more stay distinct
  return ruta + base.substr(0, 8) + "." + ext;
}

void EscribirCabeceraRegional(FicheroRegistros& f, long double cuenta, const CabeceraRegional& c) {
  f.EscribirR6(cuenta);
  f.EscribirR6(c.pane);
  f.EscribirR6(c.i);
  EscribirBloqueItem(f, c.superior);
  f.EscribirR6(c.j);
}

long LeerCabeceraRegional(FicheroRegistros& f, CabeceraRegional& c) {
  f.Posicionar(0);
  const long cuenta = LeerCuentaBloques(f);
  c.pane = f.LeerR6();
  c.i = static_cast<int>(LeerCuentaBloques(f));
  c.superior = LeerBloqueItem(f);
  c.j = static_cast<int>(LeerCuentaBloques(f));
  return cuenta;
}

namespace {

// `valores` < 0: as many as the file's size gives each item.
Regionalismo Leer(const std::string& fichero, int valores) {
  FicheroRegistros f(kTamReal);
  f.Abrir(fichero);
  Regionalismo x;
  const long cuenta = LeerCabeceraRegional(f, x.cabecera);
  if (valores < 0 && cuenta >= 0)
    valores = static_cast<int>((f.Tamano() - kFormatoRegional.cabecera) / (cuenta + 1) -
                               kRegistrosBloque);
  x.items = LeerItemsValores(f, cuenta, valores < 0 ? 0 : valores);
  f.Cerrar();
  return x;
}

}  // namespace

Regionalismo LeerRegionalismo(const std::string& fichero) {
  return Leer(fichero, kFormatoRegional.valores);
}

Regionalismo LeerTrabajoRegional(const std::string& fichero) { return Leer(fichero, -1); }

}  // namespace talvero
