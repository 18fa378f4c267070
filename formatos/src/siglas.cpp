#include "formatos/siglas.h"

#include <algorithm>
#include <utility>

#include "formatos/palabras.h"
#include "plataforma/errores.h"
#include "plataforma/ficheros.h"
#include "plataforma/texto.h"

namespace talvero {

bool TablaSiglas::Anadir(const std::string& sigla, std::uint8_t marca) {
  if (Cuenta() >= kMaxSiglas) return false;
  entradas.push_back({sigla, marca});
  return true;
}

int TablaSiglas::Buscar(const std::string& sigla) const {
  for (int i = 0; i < Cuenta(); ++i)
    if (entradas[i].sigla == sigla) return i;
  return -1;
}

int CompararSiglas(const std::string& a, const std::string& b) {
  std::size_t m = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < m; ++i) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

void OrdenarSiglas(TablaSiglas& t) {
  auto& e = t.entradas;
  bool cambio = true;
  while (cambio) {
    cambio = false;
    for (std::size_t i = 0; i + 1 < e.size(); ++i)
      if (CompararSiglas(e[i].sigla, e[i + 1].sigla) > 0) {
        std::swap(e[i], e[i + 1]);
        cambio = true;
      }
  }
}

std::uint8_t MarcaPane(const std::string& dos) {
  std::string m;
  for (char c : dos) m += Mayuscula(c);
  return m == "NO" ? 0 : 1;
}

void EscribirSiglas(const std::string& ruta, const TablaSiglas& t) {
  SalidaTexto f;
  f.Crear(ruta);
  f.Linea(std::to_string(t.Cuenta()));
  for (const auto& e : t.entradas) {
    f.Linea(e.sigla);
    f.Linea(e.marca != 0 ? "PANE" : "NO-PANE");
    f.Linea();
  }
  f.Cerrar();
}

void EscribirSiglaso(const std::string& ruta, const std::vector<std::vector<std::string>>& clases,
                     const std::vector<std::string>& ausentes) {
  std::size_t k = 0;
  for (const auto& c : clases) k += c.size();
  SalidaTexto f;
  f.Crear(ruta);
  f.Linea(std::to_string(k));
  for (const auto& c : clases) {
    for (const auto& s : c) f.Linea(s);
    f.Linea();
  }
  f.Linea();
  f.Linea();
  f.Linea("PARTIDOS NO PRESENTES EN RESULTADOS TOTALES");
  f.Linea("  (Se ha añadido * para distinguirlos)"_cp);
  f.Linea();
  f.Linea();
  for (const auto& s : ausentes) {
    f.Linea(" *  " + s);
    f.Linea();
  }
  f.Cerrar();
}

bool LeerSiglas(const std::string& ruta, TablaSiglas& t, std::string& error) {
  t.entradas.clear();
  error.clear();
  EntradaTexto f;
  if (!f.Abrir(ruta)) return false;
  long long n = f.LeerEntero();
  f.SaltarLinea();
  if (n < 1 || n > kMaxSiglas) {
    error = "El fichero siglas.txt declara " + std::to_string(n) +
            " siglas; deben ser de 1 a " + std::to_string(kMaxSiglas) + ".";
    return true;
  }
  std::string sigla, marca;
  for (long long i = 0; i < n; ++i) {
    // A file shorter than its N blocks is read beyond its end.
    if (f.Fin()) f.Error(kLecturaTrasFin);
    LeerPalabra(f, sigla, 15);
    if (f.Fin()) f.Error(kLecturaTrasFin);
    LeerPalabra(f, marca, 2);
    f.SaltarLinea();
    t.Anadir(sigla, MarcaPane(marca));
  }
  return true;
}

}  // namespace talvero
