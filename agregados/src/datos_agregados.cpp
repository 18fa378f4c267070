#include "agregados/datos_agregados.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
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

// The line of each acronym read (of at most 15 bytes, as LeerLineaPartido
// keeps): a table of open addressing on its 16-byte form.
class LineasDeSiglas {
 public:
  // The earlier line of `sigla`, or 0 when it is new (then kept with `linea`, >= 1).
  int Anotar(const std::string& sigla, int linea) {
    if (2 * (usados_ + 1) > huecos_.size()) Agrandar();
    const Clave clave = ClaveDe(sigla);
    Hueco& h = huecos_[Buscar(clave)];
    if (h.linea != 0) return h.linea;
    h = {clave, linea};
    ++usados_;
    return 0;
  }

 private:
  using Clave = std::array<std::uint64_t, 2>;  // the length, the bytes, zeros behind
  struct Hueco {
    Clave clave{};
    int linea = 0;  // 0: empty
  };
  static Clave ClaveDe(const std::string& sigla) {
    unsigned char b[16] = {};
    b[0] = static_cast<unsigned char>(sigla.size());
    std::memcpy(b + 1, sigla.data(), std::min<std::size_t>(sigla.size(), 15));
    Clave clave;
    std::memcpy(clave.data(), b, sizeof b);
    return clave;
  }
  // The slot of `clave`, or the empty one where it goes.
  std::size_t Buscar(const Clave& clave) const {
    const std::uint64_t h = clave[0] * 0x9E3779B97F4A7C15u ^ clave[1] * 0xC2B2AE3D27D4EB4Fu;
    const std::size_t mascara = huecos_.size() - 1;
    std::size_t i = (h >> 32) & mascara;
    while (huecos_[i].linea != 0 && huecos_[i].clave != clave) i = (i + 1) & mascara;
    return i;
  }
  void Agrandar() {
    std::vector<Hueco> antes(std::max<std::size_t>(256, 2 * huecos_.size()));
    antes.swap(huecos_);
    for (const Hueco& h : antes)
      if (h.linea != 0) huecos_[Buscar(h.clave)] = h;
  }
  std::vector<Hueco> huecos_;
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
      filas.push_back(fila);  // its stored form: Real6 counts, 15 characters at most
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
