#include "formatos/indices_nivel.h"

namespace talvero {

std::string FicheroIndices(const std::string& ruta, int nivel) {
  return ruta + "D" + std::to_string(nivel) + ".DD";
}

void CrearIndicesNivel(EscritorBloques& f, const std::string& ruta, int nivel) {
  const long double cabecera[] = {static_cast<long double>(nivel)};
  f.Crear(FicheroIndices(ruta, nivel), cabecera);
}

IndicesNivel LeerIndicesNivel(const std::string& fichero) {
  FicheroRegistros f(kTamReal);
  f.Abrir(fichero);
  IndicesNivel x;
  const long cuenta = LeerCuentaBloques(f);
  x.nivel = static_cast<int>(LeerCuentaBloques(f));
  x.items = LeerItemsValores(f, cuenta, kValoresIndices);
  f.Cerrar();
  return x;
}

}  // namespace talvero
