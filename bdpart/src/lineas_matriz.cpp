#include "bdpart/lineas_matriz.h"

#include "formatos/bloques.h"
#include "plataforma/numeros.h"
#include "plataforma/texto.h"

namespace talvero {

void LineaItem(Salida& f, const RegItem& item) {
  for (int l = item.primero; l <= item.ultimo && l <= 4; ++l) f.Texto(Cifras(item.codigos[l]), 10);
  f.Texto(Cifras(item.cuenta), 10);
  EscribirReal(f, item.votos, 10, 4, Sigue::kFinLinea);
}

void LineaBloqueYValores(Salida& f, FicheroRegistros& bloques, int v) {
  LineaItem(f, LeerBloqueItem(bloques));
  for (int t = 1; t <= v; ++t)
    EscribirReal(f, bloques.LeerR6(), 10, 4, t % 10 == 9 ? Sigue::kFinLinea : Sigue::kNada);
  if (v % 10 != 9) f.FinLinea();
}

}  // namespace talvero
