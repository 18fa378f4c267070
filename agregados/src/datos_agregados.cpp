#include "agregados/datos_agregados.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "comun/real6.h"
#include "comun/texto.h"

namespace talvero {
namespace {

// True when only blanks and tabs stand before the end of the line.
bool LineaEnBlanco(EntradaTexto& f) {
  while (f.Ver() == ' ' || f.Ver() == '\t') f.Leer();
  return f.Fin() || f.Ver() == '\r' || f.Ver() == '\n';
}

// The line of each acronym read: a table of open addressing on its bytes.
class LineasDeSiglas {
 public:
  // The earlier line of `sigla`, or 0 when it is new (then kept with `linea`, >= 1).
  int Anotar(const std::string& sigla, int linea) {
    if (2 * (usados_ + 1) > huecos_.size()) Agrandar();
    std::size_t i = Hueco(sigla);
    if (huecos_[i].second != 0) return huecos_[i].second;
    huecos_[i] = {sigla, linea};
    ++usados_;
    return 0;
  }

 private:
  // The slot of `sigla`, or the empty one where it goes.
  std::size_t Hueco(const std::string& sigla) const {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (char c : sigla) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    const std::size_t mascara = huecos_.size() - 1;
    std::size_t i = h & mascara;
    while (huecos_[i].second != 0 && huecos_[i].first != sigla) i = (i + 1) & mascara;
    return i;
  }
  void Agrandar() {
    std::vector<std::pair<std::string, int>> antes(std::max<std::size_t>(256, 2 * huecos_.size()));
    antes.swap(huecos_);
    for (auto& h : antes)
      if (h.second != 0) huecos_[Hueco(h.first)] = std::move(h);
  }
  std::vector<std::pair<std::string, int>> huecos_;  // line 0: an empty slot
  std::size_t usados_ = 0;
};

// Counts no election can have: negative votes or seats, seats without votes,
// an acronym already read on an earlier line (`lineas`).
std::string CuentasImposibles(const FilaPartido& fila, int linea, LineasDeSiglas& lineas) {
  auto en = [&] { return "Error: línea "_cp + std::to_string(linea) + " del fichero de datos: "; };
  if (fila.votos < 0) return en() + "el partido " + fila.sigla + " tiene votos negativos";
  if (fila.escanos < 0) return en() + "el partido " + fila.sigla + " tiene escaños negativos"_cp;
  if (fila.escanos > 0 && fila.votos == 0)
    return en() + "el partido " + fila.sigla + " tiene escaños sin votos"_cp;
  if (const int antes = lineas.Anotar(fila.sigla, linea))
    return en() + "las siglas " + fila.sigla + " ya figuran en la línea "_cp +
           std::to_string(antes);
  return "";
}

}  // namespace

bool LeerLineaPartido(EntradaTexto& f, FilaPartido& fila, std::string& error) {
  fila = FilaPartido{};
  while (f.Ver() == ' ') f.Leer();
  int linea = f.NumeroLinea();
  fila.sigla = f.LeerHastaBlanco().substr(0, 15);
  if (f.Ver() != ' ') {
    error = "Error: línea "_cp + std::to_string(linea) +
            " del fichero de datos mal formada (las siglas deben ir seguidas de un blanco, "
            "los votos y los escaños)"_cp;
    return false;
  }
  fila.votos = R6(f.LeerReal());  // as stored, so "has votes" is decided on the stored value
  fila.escanos = R6(f.LeerReal());
  f.SaltarLinea();
  return true;
}

std::string ConvertirDatos(EntradaTexto& f, const std::string& trabajo, int maximo, int& n,
                           int& u, TablaPartidos& filas) {
  filas.clear();
  int leidos = 0, con_votos = 0;
  std::string error;
  LineasDeSiglas lineas;
  try {
    for (;;) {
      while (!f.Fin() && LineaEnBlanco(f)) f.SaltarLinea();
      if (f.Fin()) break;
      if (leidos == maximo) {
        error = "Error: el fichero de datos tiene más de "_cp + std::to_string(maximo) +
                " partidos";
        break;
      }
      const int linea = f.NumeroLinea();
      FilaPartido fila;
      if (!LeerLineaPartido(f, fila, error)) break;
      error = CuentasImposibles(fila, linea, lineas);
      if (!error.empty()) break;
      std::uint8_t b[kTamFilaPartido];
      CodificarFila(fila, b);
      filas.push_back(DecodificarFila(b));
      ++leidos;
      if (fila.votos > 0) ++con_votos;
    }
  } catch (...) {
    EscribirFilas(trabajo, filas);  // what was read before the failure
    throw;
  }
  if (error.empty() && con_votos == 0)
    error = "Error: ningún partido del fichero de datos tiene votos"_cp;
  n = leidos - 1;
  u = con_votos - 1;
  if (!error.empty()) {
    EscribirFilas(trabajo, filas);
    error += " (" + f.Nombre() + ")";
  }
  return error;
}

void PrepararTabla(const std::string& tag, int u, TablaPartidos& tabla, long double& V,
                   long double& S, TablaPartidos* cuentas) {
  OrdenarPorVotos(tabla, static_cast<int>(tabla.size()) - 1);
  EscribirFilas(tag + ".AUX", tabla);
  // The rows are in the form the file holds already (ConvertirDatos); the
  // sort only moved them.
  if (cuentas) *cuentas = tabla;
  TotalesYCuotas(tabla, u, V, S);
}

}  // namespace talvero
