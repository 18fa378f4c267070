#include "formatos/volatilidad_nivel.h"

namespace talvero {

std::string FicheroVolatilidad(const std::string& dir2, int nivel) {
  return dir2 + "V" + std::to_string(nivel) + ".VX";
}

long LeerCabeceraVolatilidad(FicheroRegistros& f, CabeceraVolatilidad& c) {
  const long cuenta = LeerCuentaBloques(f);
  c.nivel = static_cast<int>(LeerCuentaBloques(f));
  c.etiqueta2 = LeerCuentaBloques(f);
  c.etiqueta1 = LeerCuentaBloques(f);
  return cuenta;
}

VolatilidadNivel LeerVolatilidadNivel(const std::string& fichero) {
  FicheroRegistros f(kTamReal);
  f.Abrir(fichero);
  VolatilidadNivel x;
  const long cuenta = LeerCabeceraVolatilidad(f, x.cabecera);
  x.items = LeerItemsValores(f, cuenta, kValoresVolatilidad);
  f.Cerrar();
  return x;
}

void CrearVolatilidadNivel(EscritorBloques& f, const std::string& dir2,
                           const CabeceraVolatilidad& c) {
  const long double cabecera[] = {static_cast<long double>(c.nivel),
                                  static_cast<long double>(c.etiqueta2),
                                  static_cast<long double>(c.etiqueta1)};
  f.Crear(FicheroVolatilidad(dir2, c.nivel), cabecera);
}

}  // namespace talvero
