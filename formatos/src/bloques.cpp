#include "formatos/bloques.h"

#include "plataforma/numeros.h"

namespace talvero {

void EscribirBloqueItem(FicheroRegistros& f, const RegItem& item) {
  std::uint8_t b[kRegistrosBloque * kTamReal] = {};
  CodificarRegItem(item, b);
  f.Escribir(b, kRegistrosBloque);
}

RegItem LeerBloqueItem(FicheroRegistros& f) {
  std::uint8_t b[kRegistrosBloque * kTamReal];
  for (int i = 0; i < kRegistrosBloque; ++i) f.Leer(b + kTamReal * i);
  return DecodificarRegItem(b);
}

std::vector<ItemValores> LeerItemsValores(FicheroRegistros& f, long cuenta, int valores) {
  std::vector<ItemValores> items;
  for (long k = 0; k <= cuenta; ++k) {
    ItemValores x{LeerBloqueItem(f), std::vector<long double>(valores)};
    for (auto& v : x.valores) v = f.LeerR6();
    items.push_back(std::move(x));
  }
  return items;
}

void EscritorBloques::Crear(const std::string& ruta, std::span<const long double> cabecera) {
  ruta_ = ruta;
  cuenta_ = 0;
  f_.Crear(ruta);
  f_.EscribirR6(0);
  Valores(cabecera);
}

void EscritorBloques::Bloque(const RegItem& item) {
  EscribirBloqueItem(f_, item);
  ++cuenta_;
}

void EscritorBloques::Valores(std::span<const long double> valores) {
  f_.EscribirR6(valores);
}

bool EscritorBloques::Terminar() {
  if (cuenta_ == 0) {
    f_.Cerrar();
    Borrar(ruta_);
    return false;
  }
  EscribirCuentaBloques(f_, cuenta_ - 1);
  f_.Cerrar();
  return true;
}

long LeerCuentaBloques(FicheroRegistros& f) { return static_cast<long>(Truncar(f.LeerR6())); }

void EscribirCuentaBloques(FicheroRegistros& f, long double cuenta) {
  f.Posicionar(0);
  f.EscribirR6(cuenta);
}

}  // namespace talvero
