// estnivel: the level code index, the level files and the preliminary
// acronym equivalence classes (siglaso.txt) of a working directory.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "formatos/niveles.h"
#include "formatos/palabras.h"
#include "formatos/registros.h"
#include "formatos/siglas.h"
#include "plataforma/consola.h"
#include "plataforma/errores.h"
#include "plataforma/ficheros.h"
#include "plataforma/marco.h"
#include "plataforma/texto.h"

using namespace talvero;

namespace {

constexpr int kMaxItems = 255;

enum class Resultado { kFin, kError, kFaltanCodigos, kFaltaSiglas, kSinTotales };

// Step 1: the distinct codes of every level of Partido.bda, into cgNivelo.aux.
Resultado ConstruirIndice(const std::string& ruta, IndiceNiveles& x, std::string& motivo) {
  FicheroRegistros bd(kTamRegPartido);
  if (!bd.AbrirSiExiste(ruta + "Partido.bda")) return Resultado::kError;
  const bool leida = RecorrerPartidos(bd, [&](std::uint8_t*, const RegPartido& r) {
    if (r.primero > r.ultimo || r.ultimo > 4) {
      motivo = "Partido.bda contiene un registro con niveles fuera de 0 a 4.";
      return false;
    }
    for (int nivel = r.primero; nivel <= r.ultimo; ++nivel) {
      auto& lista = x.codigos[nivel];
      if (std::find(lista.begin(), lista.end(), r.codigos[nivel]) != lista.end()) continue;
      if (static_cast<int>(lista.size()) >= kMaxCodigosNivel) {
        motivo = "El nivel "_cp + std::to_string(nivel) + " tiene más de "_cp +
                 std::to_string(kMaxCodigosNivel) + " códigos distintos."_cp;
        return false;
      }
      lista.push_back(r.codigos[nivel]);
    }
    x.primero = r.primero;  // the last record's levels
    x.ultimo = r.ultimo;
    return true;
  });
  if (!leida) return Resultado::kError;
  bd.Cerrar();
  for (auto& lista : x.codigos) std::sort(lista.begin(), lista.end());
  EscribirIndiceNiveles(ruta + kIndiceNiveles, x);
  return Resultado::kFin;
}

// The record every level file starts from: codes[first] the smallest code of
// the first level, the codes of the levels below L the total codes.
RegItem Cabecera(const IndiceNiveles& x, int nivel, const std::string& nombre) {
  RegItem h;
  h.primero = x.primero;
  h.ultimo = x.ultimo;
  h.codigos[x.primero] = x.Menor(x.primero);
  for (int l = nivel + 1; l <= x.ultimo; ++l) h.codigos[l] = x.Total(l);
  h.nombre = nombre;
  return h;
}

void EscribirFicheroNivel(const std::string& ruta, const std::vector<RegItem>& registros) {
  FicheroRegistros f(kTamRegItem);
  f.Crear(ruta);
  std::uint8_t b[kTamRegItem];
  for (const auto& r : registros) {
    CodificarRegItem(r, b);
    f.Escribir(b);
  }
  f.Cerrar();
}

// The items of the code file of level L >= 1 that belong to the database's
// first-level item, after the header.
Resultado LeerCodigos(const IndiceNiveles& x, int nivel, const std::string& nombre,
                      std::vector<RegItem>& registros, std::string& motivo) {
  EntradaTexto f;
  if (!f.Abrir(nombre + ".txt")) {
    motivo = "Falta el fichero de códigos "_cp + nombre + ".txt en el directorio actual.";
    return Resultado::kFaltanCodigos;
  }
  long long n = f.LeerEntero();
  f.SaltarLinea();
  if (n < 1 || n > kMaxItems) {
    motivo = "El fichero de códigos "_cp + nombre + ".txt declara " + std::to_string(n) +
             " items; deben ser de 1 a " + std::to_string(kMaxItems) + ".";
    return Resultado::kError;
  }
  registros.push_back(Cabecera(x, nivel, nombre));
  RegItem item = registros[0];
  for (long long i = 0; i < n; ++i) {
    for (int l = nivel; l >= 1; --l) {
      long long c = f.LeerEntero();
      if (c < 0 || c > 255) f.Error(kNumeroNoValido);
      item.codigos[l] = static_cast<std::uint8_t>(c);
    }
    f.SaltarLinea();
    LeerPalabra(f, item.nombre, 15);
    f.SaltarLinea();
    if (item.codigos[x.primero] != x.Menor(x.primero)) continue;
    // Without total rows the largest code of the level is a real unit's.
    if (nivel > x.primero && item.codigos[nivel] == x.Total(nivel)) {
      motivo = "Faltan las filas de totales del nivel "_cp + std::to_string(nivel) +
               ": su código total, "_cp + std::to_string(x.Total(nivel)) + ", es el de " +
               item.nombre + " en " + f.Nombre() + ".";
      return Resultado::kSinTotales;
    }
    registros.push_back(item);
  }
  if (registros.size() > 1) registros[0].cuenta = static_cast<std::uint16_t>(registros.size() - 2);
  return Resultado::kFin;
}

// Step 2: one level file per level first..last. When a level turns out to
// have no total rows, the files written before it (which point at a real
// unit as the total) are removed again.
Resultado ConstruirNiveles(const std::string& ruta, const IndiceNiveles& x, std::string& motivo) {
  NombresNiveles nombres;
  std::vector<std::string> escritos;
  for (int nivel = x.primero; nivel <= x.ultimo; ++nivel) {
    const std::string nombre = nombres.Nombre(nivel);
    if (nombre.empty()) {
      motivo = "Talvero.cfg no da nombre al nivel "_cp + std::to_string(nivel) + " (línea "_cp +
               std::to_string(nivel + 2) + ").";
      return Resultado::kError;
    }
    std::string fichero = ruta + nombre + ".cg";
    std::vector<RegItem> registros;
    if (nivel == 0) {
      registros.assign(2, Cabecera(x, 0, nombre));
    } else {
      Resultado r = LeerCodigos(x, nivel, nombre, registros, motivo);
      if (r == Resultado::kSinTotales) {
        for (const auto& e : escritos) Borrar(e);
        return Resultado::kError;
      }
      if (r != Resultado::kFin) return r;
    }
    if (registros.size() > 1) {
      EscribirFicheroNivel(fichero, registros);
      escritos.push_back(fichero);
    } else if (Existe(fichero))
      Borrar(fichero);  // no item belongs to the database: no level file
  }
  return Resultado::kFin;
}

// siglaso.txt: every acronym marked present a class of its own, the others
// listed as absent.
void EscribirSiglaso(const std::string& ruta, const TablaSiglas& t) {
  std::vector<std::vector<std::string>> clases;
  std::vector<std::string> ausentes;
  for (const auto& e : t.entradas)
    if (e.marca)
      clases.push_back({e.sigla});
    else
      ausentes.push_back(e.sigla);
  talvero::EscribirSiglaso(ruta, clases, ausentes);
}

// Step 3: the acronyms of siglas.txt, marked when present in a total row of
// the whole database, into siglaso.txt.
Resultado ConstruirSiglaso(const std::string& ruta, const IndiceNiveles& x, std::string& motivo) {
  TablaSiglas t;
  if (!LeerSiglas(ruta + "siglas.txt", t, motivo)) return Resultado::kFaltaSiglas;
  if (!motivo.empty()) return Resultado::kError;
  for (auto& e : t.entradas) e.marca = 0;
  OrdenarSiglas(t);
  FicheroRegistros bd(kTamRegPartido);
  bd.Abrir(ruta + "Partido.bda");
  RecorrerPartidos(bd, [&](std::uint8_t*, const RegPartido& r) {
    bool total = true;
    for (int l = r.primero + 1; l <= r.ultimo; ++l) total = total && r.codigos[l] == x.Total(l);
    int i = total ? t.Buscar(r.sigla) : -1;
    if (i >= 0) t.entradas[i].marca = 1;
    return true;
  });
  bd.Cerrar();
  EscribirSiglaso(ruta + "siglaso.txt", t);
  return Resultado::kFin;
}

}  // namespace

int Estnivel() {
  std::string ruta;
  if (!ArranquePorNiveles(false,
                          {"Construcción de la estructura de niveles y  de la "_cp,
                           "versión preliminar del fichero que contiene las "_cp,
                           "clases de equivalencias de las siglas de los partidos",
                           "        (siglaso.txt) "},
                          ruta, nullptr, "Espere ...  ", 40))
    return 0;
  IndiceNiveles x;
  std::string motivo;
  Resultado r = ConstruirIndice(ruta, x, motivo);
  if (r == Resultado::kFin) r = ConstruirNiveles(ruta, x, motivo);
  if (r == Resultado::kFin) r = ConstruirSiglaso(ruta, x, motivo);
  std::string linea;
  switch (r) {
    case Resultado::kFin: linea = "Fin"; break;
    case Resultado::kError:
    case Resultado::kSinTotales: linea = "Error"; break;
    case Resultado::kFaltanCodigos:
      linea = "Error: Revisar si están los ficheros de códigos "_cp +
              "de los items de los niveles.";
      break;
    case Resultado::kFaltaSiglas: linea = "Error: No encuentro" + ruta + "siglas.txt"; break;
  }
  LineasDeCierre(linea, motivo);
  return 0;
}

int main() { return Principal(Estnivel); }
