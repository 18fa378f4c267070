#include <algorithm>
#include <cstdint>
#include <cstring>

#include "comun/errores.h"
#include "comun/marco.h"
#include "comun/real6.h"
#include "comun/texto.h"
#include "volatil/volatilidad.h"

namespace talvero {
namespace {

// One line as a word.
std::string Palabra(EntradaTexto& f, std::size_t n) {
  std::string w;
  LeerPalabra(f, w, n);
  return w;
}

// Reads the sections that follow line 5. Each is a symbol line, the second
// election's list, a blank line, the first election's list and a blank line
// (the last one may end at the end of the file). Returns the reason for
// refusing the file, or an empty string.
std::string LeerSecciones(EntradaTexto& f, std::vector<SeccionIncremento>& secciones) {
  int estado = 0;  // 0: a symbol line comes next; 1, 2: in the first or second list
  int linea = 5;
  while (!f.Fin()) {
    ++linea;
    std::string w = Palabra(f, 15);
    if (estado == 0) {
      if (w.empty())
        return "la línea "_cp + std::to_string(linea) +
               " está en blanco y debería llevar el símbolo del bloque de un incremento"_cp;
      if (static_cast<int>(secciones.size()) == kMaxIncrementos)
        return "tiene más de "_cp + std::to_string(kMaxIncrementos) + " incrementos";
      secciones.emplace_back();
      secciones.back().simbolo = Mayuscula(w[0]);
      secciones.back().linea = linea;
      estado = 1;
    } else if (w.empty()) {
      estado = estado == 1 ? 2 : 0;
    } else {
      secciones.back().listas[estado - 1].push_back(w);
    }
  }
  if (secciones.empty()) return "no define ningún incremento a partir de la línea 6"_cp;
  if (estado == 1)
    return "el incremento de la línea "_cp + std::to_string(secciones.back().linea) +
           " acaba sin la línea en blanco que separa sus dos listas"_cp;
  return "";
}

}  // namespace

bool LeerSiglasVolatilidad(const std::string& ruta, const std::string& nombre,
                           SiglasVolatilidad& siglas, std::string& mensaje) {
  mensaje.clear();
  const std::string fichero = ruta + nombre + ".IVO";
  EntradaTexto f;
  if (!f.Abrir(fichero)) return false;
  siglas = SiglasVolatilidad{};
  siglas.dir2 = f.LeerLinea(50);
  siglas.etiqueta2 = Palabra(f, 8);
  siglas.dir1 = f.LeerLinea(50);
  siglas.etiqueta1 = Palabra(f, 8);
  ComprobarPath(siglas.dir2);
  ComprobarPath(siglas.dir1);
  f.SaltarLinea();
  std::string error = LeerSecciones(f, siglas.incrementos);
  f.Cerrar();
  if (!error.empty()) {
    mensaje = "Error en " + fichero + ": " + error;
    return false;
  }
  return true;
}

bool ComprobarIncrementos(const std::string& ruta, const std::string& nombre,
                          SiglasVolatilidad& siglas, std::string& mensaje) {
  if (!LeerSiglasVolatilidad(ruta, nombre, siglas, mensaje)) return false;
  SalidaTexto vox;
  vox.CrearTrabajo("ALafili.vox");
  vox.Linea(std::to_string(siglas.incrementos.size() - 1));
  vox.Linea(siglas.etiqueta2);
  vox.Linea(siglas.etiqueta1);
  const SimbolosBloques s = LeerSimbolos();
  if (s.s1 == ' ' || s.s2 == ' ' || s.s1 == s.s2) {
    vox.Cerrar();
    mensaje = "Error en simbolos.afi: sus dos primeras líneas deben empezar por dos "
              "símbolos de bloque distintos"_cp;
    return false;
  }
  for (const auto& inc : siglas.incrementos) {
    vox.Linea(std::string(1, inc.simbolo));
    if (inc.simbolo != s.s1 && inc.simbolo != s.s2) {
      vox.Cerrar();
      mensaje = "Error en la definición de los incrementos"_cp;
      return false;
    }
  }
  vox.Cerrar();
  return true;
}

SimbolosBloques LeerSimbolos() {
  EntradaTexto f;
  f.AbrirObligatorio("simbolos.afi");
  auto simbolo = [&f] {
    std::string l = f.LeerLinea(1);
    return l.empty() ? ' ' : Mayuscula(l[0]);
  };
  SimbolosBloques s;
  s.s1 = simbolo();
  s.s2 = simbolo();
  return s;
}

TablaIncrementos LeerIncrementos() {
  EntradaTexto f;
  f.AbrirObligatorio("ALafili.vox");
  long long N = f.LeerEntero();
  if (N < 0 || N >= kMaxIncrementos) f.Error(kNumeroNoValido);
  f.SaltarLinea();
  f.SaltarLinea();
  f.SaltarLinea();
  TablaIncrementos tabla(N + 1);
  for (auto& inc : tabla) {
    if (f.Fin()) f.Error(kLecturaTrasFin);
    std::string l = f.LeerLinea(1);
    inc.simbolo = l.empty() ? ' ' : l[0];
  }
  return tabla;
}

// Two words of the acronym (overlapping when it is shorter than 16 bytes;
// every byte when it is shorter than 8), mixed.
std::size_t HashSigla::operator()(const std::string& s) const noexcept {
  const std::size_t n = s.size();
  std::uint64_t a = 0, b = n;
  if (n >= 8) {
    std::memcpy(&a, s.data(), 8);
    std::memcpy(&b, s.data() + n - 8, 8);
    for (std::size_t i = 8; i + 8 < n; i += 8) {
      std::uint64_t w;
      std::memcpy(&w, s.data() + i, 8);
      a = (a ^ w) * 0x9E3779B97F4A7C15ULL;
    }
  } else {
    for (std::size_t i = 0; i < n; ++i) a = a << 8 | static_cast<unsigned char>(s[i]);
  }
  std::uint64_t h = (a ^ (b * 0xC2B2AE3D27D4EB4FULL) ^ n) * 0x9E3779B97F4A7C15ULL;
  return static_cast<std::size_t>(h ^ h >> 31);
}

void AcumularIncrementos(const SiglasVolatilidad& siglas, TablaIncrementos& tabla,
                         const TablaPartidos& partidos, Comicio comicio,
                         ClasesBajoDemanda* clases, Cobertura* cobertura,
                         MemoriaIncrementos* memoria) {
  const int lista = static_cast<int>(comicio);
  const long double signo = comicio == Comicio::Segundo ? 1 : -1;
  const std::size_t n = std::min(tabla.size(), siglas.incrementos.size());
  // The blocks of token k of increment j, looked up once per memory.
  std::vector<std::vector<const std::vector<int>*>> propios;
  auto& bloques = memoria ? memoria->bloques : propios;
  auto bloques_de = [&](std::size_t j, std::size_t k) {
    if (bloques.size() < n) bloques.resize(n);
    auto& b = bloques[j];
    if (b.empty()) b.assign(siglas.incrementos[j].listas[lista].size(), nullptr);
    if (!b[k]) b[k] = &clases->Bloques(siglas.incrementos[j].listas[lista][k]);
    return *b[k];
  };
  // The first increment whose list names the acronym; -1 when none does. The
  // classes are read at the first token that is not the acronym.
  auto buscar = [&](const std::string& sigla) {
    const std::vector<int>* de_sigla = nullptr;
    for (std::size_t j = 0; j < n; ++j) {
      const auto& tokens = siglas.incrementos[j].listas[lista];
      for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k] == sigla) return static_cast<int>(j);
        if (!clases) continue;
        if (!de_sigla) de_sigla = &clases->Bloques(sigla);
        if (!de_sigla->empty() && ClasesSiglas::Comparten(*de_sigla, bloques_de(j, k)))
          return static_cast<int>(j);
      }
    }
    return -1;
  };
  // The changes are Real6 values and R6(x + 0) is x for any of them: a party
  // without seats leaves the seat sums as they are.
  long double cv = 0, ce = 0;
  for (const FilaPartido& p : partidos) {
    if (!(p.votos > 0)) continue;
    int j;
    if (memoria) {
      auto m = memoria->incremento.find(p.sigla);
      if (m != memoria->incremento.end()) {
        j = m->second;
      } else {
        j = buscar(p.sigla);
        memoria->incremento.emplace(p.sigla, j);
      }
    } else {
      j = buscar(p.sigla);
    }
    if (j < 0) continue;
    tabla[j].votos = R6(tabla[j].votos + signo * p.votos);
    cv = R6(cv + p.votos);
    if (p.escanos != 0) {
      tabla[j].escanos = R6(tabla[j].escanos + signo * p.escanos);
      ce = R6(ce + p.escanos);
    }
  }
  if (cobertura) {
    cobertura->votos = R6(cv * 100);
    cobertura->escanos = R6(ce * 100);
  }
}

}  // namespace talvero
