#include "exporta/directorio.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "bdpart/bdpart.h"
#include "exporta/columnas.h"
#include "exporta/partidos.h"
#include "formatos/indices_nivel.h"
#include "formatos/niveles.h"
#include "formatos/regionalismo.h"
#include "formatos/volatilidad_nivel.h"
#include "plataforma/cerrojos.h"
#include "plataforma/ficheros.h"
#include "plataforma/rechazo.h"
#include "plataforma/texto.h"

namespace talvero {
namespace {

void Anadir(std::vector<Columna>& a, const std::vector<Columna>& b) { a.insert(a.end(), b.begin(), b.end()); }
void Anadir(Fila& a, Fila b) {
  for (Celda& c : b) a.push_back(std::move(c));
}

// The unit columns with a suffix, for the two units of a regionalism row.
std::vector<Columna> Sufijo(std::vector<Columna> c, const std::string& sufijo, const std::string& quien) {
  for (Columna& x : c) {
    x.nombre += sufijo;
    x.etiqueta += " (" + quien + ")";
  }
  return c;
}

// A block file's count of items - 1 (record 0), refused unless the file
// holds exactly that many blocks: a file cut short, or whose count was never
// written, is another run's ruin.
long CuentaEntera(const std::string& fichero, const FormatoBloques& formato, const char* programa) {
  FicheroRegistros f(kTamReal);
  f.Abrir(fichero);
  const long registros = f.Tamano();
  const long double x = registros > 0 ? f.LeerR6() : -1;
  f.Cerrar();
  const long cuenta = x >= 0 && x < 1e6 ? static_cast<long>(x) : -1;
  if (cuenta >= 0 && registros == formato.Bloque(cuenta + 1)) return cuenta;
  const long caben = registros < formato.cabecera ? 0 : (registros - formato.cabecera) / formato.Registros();
  auto unidades = [](long n) { return std::to_string(n) + (n == 1 ? " unidad" : " unidades"); };
  throw Rechazo(Utf8(fichero), 0, 0,
                "incompleto o dañado: su cabecera cuenta " +
                    (cuenta < 0 ? std::string("un valor imposible") : unidades(cuenta + 1)) +
                    " y tiene sitio para " + unidades(caben) + "; ejecute " + programa +
                    " de nuevo");
}

using Bytes32 = std::array<std::uint8_t, kTamRegItem>;
Bytes32 Registro(const RegItem& r) {
  Bytes32 b{};
  CodificarRegItem(r, b.data());
  return b;
}

// Every item of level `nivel`'s file, in file order.
std::vector<RegItem> ItemsNivel(BaseDatos& base, int nivel) {
  std::vector<RegItem> v;
  RegItem u;
  for (int p = 0; LeerItem(base, nivel, p, u); ++p) v.push_back(u);
  return v;
}

// The items of a block file against those the level file says it must hold
// (`esperados`: exactly those, in order; otherwise a part of them, in order).
void Corresponde(const std::string& fichero, const std::vector<ItemValores>& items,
                 const std::vector<RegItem>& esperados, bool todos, const std::string& nivel,
                 const char* programa) {
  std::size_t k = 0;
  for (const ItemValores& iv : items) {
    const Bytes32 b = Registro(iv.item);
    while (k < esperados.size() && !todos && Registro(esperados[k]) != b) ++k;
    if (k == esperados.size() || Registro(esperados[k]) != b)
      throw Rechazo(Utf8(fichero), 0, 0,
                    "la unidad «" + Utf8(iv.item.nombre) + "» no es la de " + Utf8(nivel) +
                        ": son de ejecuciones distintas; ejecute " + programa + " de nuevo");
    ++k;
  }
  if (todos && k != esperados.size())
    throw Rechazo(Utf8(fichero), 0, 0,
                  "tiene " + std::to_string(items.size()) + " unidades y " + Utf8(nivel) + " " +
                      std::to_string(esperados.size()) + " con votos: son de ejecuciones "
                      "distintas; ejecute " + programa + " de nuevo");
}

}  // namespace

std::vector<Columna> ColumnasTablaRegionalismo(int primero, int ultimo, Seleccion s) {
  std::vector<Columna> c = Sufijo(ColumnasUnidad(primero, ultimo), "_superior", "ámbito superior");
  Anadir(c, Sufijo(ColumnasUnidad(primero, ultimo), "_inferior", "ámbito inferior"));
  Anadir(c, ColumnasValores(s));
  return c;
}

std::vector<Columna> ColumnasUnidadItem(int primero, int ultimo) {
  std::vector<Columna> c = ColumnasUnidad(primero, ultimo);
  Anadir(c, {{"votos", "Votos", false},
             {"escanos", "Escaños", false},
             {"tipo_distrito", "Tipo de distrito (1 a 5)", false}});
  return c;
}

Fila CeldasUnidadItem(BaseDatos& base, const RegItem& item, int nivel, int primero, int ultimo,
                      const NombresImportados& nombres) {
  Fila f = CeldasUnidad(item, nivel, base.Nombre(nivel), primero, ultimo, nombres);
  Anadir(f, {Celda::Numero(item.votos), Celda::Numero(item.cuenta), Celda::Numero(item.tipo)});
  return f;
}

BaseDatos AbrirDirectorio(const std::string& dir, const std::string& configuracion, const std::string& desde) {
  namespace fs = std::filesystem;
  std::string ruta = RutaSuite(dir);
  if (!ruta.empty() && ruta.back() != '/') ruta += '/';
  if (!Existe(ruta + kIndiceNiveles))
    throw Rechazo(dir, 0, 0,
                  "no es un directorio de trabajo preparado: falta cgNivelo.aux (talvero preparar)");
  if (!configuracion.empty()) {
    if (!Existe(RutaSuite(configuracion))) throw Rechazo(configuracion, 0, 0, "no existe");
    return BaseDatos(ruta, RutaSuite(configuracion));
  }
  // Where the level programs run on it: the directory that holds it.
  const fs::path junto = fs::absolute(fs::path(dir) / "").lexically_normal().parent_path().parent_path();
  const std::string al_lado = RutaSuite((junto / "Talvero.cfg").string());
  if (Existe(al_lado)) return BaseDatos(ruta, al_lado);
  if (desde.empty() && Existe("Talvero.cfg")) return BaseDatos(ruta);
  const std::string en_desde = desde.empty() ? "" : RutaSuite((fs::path(desde) / "Talvero.cfg").string());
  if (!desde.empty() && Existe(en_desde)) return BaseDatos(ruta, en_desde);
  throw Rechazo("Talvero.cfg", 0, 0,
                "no está junto al directorio de trabajo (" + Utf8(al_lado) + ") ni en " +
                    (desde.empty() ? "el directorio actual" : desde) + "; --config lo nombra");
}

void BloquearDirectorioTalvero(const std::string& dir) {
  std::string ruta = dir.empty() ? "" : RutaSuite(dir);
  if (!ruta.empty() && ruta.back() != '/') ruta += '/';
  BloquearDirectorio(ruta, [](const std::string& linea) {
    std::fprintf(stderr, "talvero: %s\n", Utf8(linea).c_str());
  });
}

std::vector<Tabla> TablasDirectorio(BaseDatos& base, const std::string& dir, const NombresImportados& nombres) {
  std::vector<Tabla> tablas;
  for (Tabla t : {TablaIndicesDirectorio(base, nombres), TablaRegionalismoDirectorio(base, nombres),
                  TablaVolatilidadDirectorio(base, nombres)})
    if (!t.filas.empty()) tablas.push_back(std::move(t));
  if (tablas.empty())
    throw Rechazo(dir, 0, 0,
                  "no hay resultados: ni D<n>.DD de dimnivel ni V<n>.VX de volnivel");
  return tablas;
}

Tabla TablaIndicesDirectorio(BaseDatos& base, const NombresImportados& nombres) {
  int ultimo, primero;
  LeerNivelesExtremos(base.Ruta(), ultimo, primero);
  Tabla t{"indices", ColumnasUnidadItem(primero, ultimo), {}};
  Anadir(t.columnas, ColumnasValores(kIndicesFichero));
  // dimnivel stores 0 for the polarization values when it finds no positions.
  const bool con_posiciones = Existe(base.Ruta() + "siglapo.txt");
  for (int nivel = primero; nivel <= ultimo; ++nivel) {
    const std::string fichero = FicheroIndices(base.Ruta(), nivel);
    if (!Existe(fichero)) continue;
    CuentaEntera(fichero, kFormatoIndices, "dimnivel");
    const IndicesNivel d = LeerIndicesNivel(fichero);
    // dimnivel wrote a block for every item with votes, as it rewrote it in the level file.
    std::vector<RegItem> con_votos = ItemsNivel(base, nivel);
    std::erase_if(con_votos, [](const RegItem& u) { return !(u.votos > 0); });
    Corresponde(fichero, d.items, con_votos, true, base.FicheroNivel(nivel), "dimnivel");
    for (const ItemValores& iv : d.items) {
      Fila f = CeldasUnidadItem(base, iv.item, nivel, primero, ultimo, nombres);
      Anadir(f, CeldasValores(kIndicesFichero, iv.valores, {.posiciones = con_posiciones}));
      t.filas.push_back(std::move(f));
    }
  }
  return t;
}

Tabla TablaRegionalismoDirectorio(BaseDatos& base, const NombresImportados& nombres) {
  int ultimo, primero;
  LeerNivelesExtremos(base.Ruta(), ultimo, primero);
  Tabla t{"regionalismo", ColumnasTablaRegionalismo(primero, ultimo, kRegionalismoFichero), {}};
  // pane_superior comes from the file's header, the other values from its items.
  static_assert(Lugar(kRegionalismoFichero, "pane_superior") == 0 &&
                Cuenta(kRegionalismoFichero) == 1 + kFormatoRegional.valores);
  for (int i = primero; i <= ultimo; ++i) {
    if (!Existe(base.FicheroNivel(i))) continue;  // a level dimnivel skipped
    const std::vector<RegItem> superiores = ItemsNivel(base, i);
    for (int j = i + 1; j <= ultimo; ++j) {
      if (!Existe(base.FicheroNivel(j))) continue;  // dimnivel stopped before this pair
      const std::vector<RegItem> inferiores = ItemsNivel(base, j);
      // A file is named by the upper item's code alone: of two items with one
      // code, the file holds the later one's values.
      std::map<std::string, Regionalismo> leidos;
      int sin_fichero = 0;
      for (const RegItem& u : superiores) {
        const std::string fichero = FicheroRegionalismo(base.Ruta(), i, j, u.codigos[i], "REG");
        if (!Existe(fichero)) continue;
        auto [k, nuevo] = leidos.try_emplace(fichero);
        if (nuevo) {
          CuentaEntera(fichero, kFormatoRegional, "dimnivel");
          k->second = LeerRegionalismo(fichero);
          const RegItem& sup = k->second.cabecera.superior;
          if (sup.codigos[i] != u.codigos[i] ||
              std::none_of(superiores.begin(), superiores.end(),
                           [&](const RegItem& x) { return Registro(x) == Registro(sup); }))
            Corresponde(fichero, {{sup, {}}}, {}, true, base.FicheroNivel(i), "dimnivel");
          std::vector<RegItem> suyos;
          for (const RegItem& v : inferiores)
            if (v.votos > 0 && std::equal(sup.codigos.begin() + sup.primero,
                                          sup.codigos.begin() + i + 1, v.codigos.begin() + sup.primero))
              suyos.push_back(v);
          Corresponde(fichero, k->second.items, suyos, true, base.FicheroNivel(j), "dimnivel");
        }
        const Regionalismo& r = k->second;
        if (Registro(r.cabecera.superior) != Registro(u)) {
          ++sin_fichero;
          continue;
        }
        const Fila superior = CeldasUnidad(r.cabecera.superior, i, base.Nombre(i), primero, ultimo, nombres);
        for (const ItemValores& iv : r.items) {
          Fila f = superior;
          Anadir(f, CeldasUnidad(iv.item, j, base.Nombre(j), primero, ultimo, nombres));
          std::vector<long double> x = {r.cabecera.pane};
          x.insert(x.end(), iv.valores.begin(), iv.valores.end());
          Anadir(f, CeldasValores(kRegionalismoFichero, x, {}));
          t.filas.push_back(std::move(f));
        }
      }
      if (sin_fichero > 0)
        std::fprintf(stderr,
                     "talvero: aviso: %d %s de %s con el código de otra posterior de su nivel "
                     "fuera de regionalismo.csv: su fichero R%d_%d_<código>.REG guarda la de "
                     "la otra\n",
                     sin_fichero, sin_fichero == 1 ? "unidad" : "unidades",
                     Utf8(base.Nombre(i)).c_str(), i, j);
    }
  }
  return t;
}

Tabla TablaVolatilidadDirectorio(BaseDatos& base, const NombresImportados& nombres) {
  int ultimo, primero;
  LeerNivelesExtremos(base.Ruta(), ultimo, primero);
  Tabla t{"volatilidad", ColumnasUnidadItem(primero, ultimo), {}};
  Anadir(t.columnas, {{"periodo_2", "Etiqueta del periodo 2", false},
                      {"periodo_1", "Etiqueta del periodo 1", false}});
  Anadir(t.columnas, ColumnasValores(kVolatilidadFichero));
  for (int nivel = primero; nivel <= ultimo; ++nivel) {
    const std::string fichero = FicheroVolatilidad(base.Ruta(), nivel);
    if (!Existe(fichero)) continue;
    CuentaEntera(fichero, kFormatoVolatilidad, "volnivel");
    const VolatilidadNivel v = LeerVolatilidadNivel(fichero);
    // The items computed for both periods, as period 2's level file holds them.
    Corresponde(fichero, v.items, ItemsNivel(base, nivel), false, base.FicheroNivel(nivel),
                "volnivel");
    for (const ItemValores& iv : v.items) {
      Fila f = CeldasUnidadItem(base, iv.item, nivel, primero, ultimo, nombres);
      f.push_back(Celda::Numero(v.cabecera.etiqueta2));
      f.push_back(Celda::Numero(v.cabecera.etiqueta1));
      Anadir(f, CeldasValores(kVolatilidadFichero, iv.valores, {}));
      t.filas.push_back(std::move(f));
    }
  }
  return t;
}

}  // namespace talvero
