#include <algorithm>

#include "plataforma/errores.h"
#include "plataforma/marco.h"
#include "plataforma/real6.h"
#include "plataforma/texto.h"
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

void EscribirSiglasVolatilidad(const std::string& ruta, const SiglasVolatilidad& siglas,
                               const std::string& comentario, const std::vector<std::string>& nombres) {
  SalidaTexto f;
  f.Crear(ruta);
  for (const std::string* l : {&siglas.dir2, &siglas.etiqueta2, &siglas.dir1, &siglas.etiqueta1, &comentario})
    f.Linea(*l);
  for (std::size_t j = 0; j < siglas.incrementos.size(); ++j) {
    const SeccionIncremento& s = siglas.incrementos[j];
    f.Linea(std::string(1, s.simbolo) + "  " + (j < nombres.size() ? nombres[j] : ""));
    for (const auto& lista : s.listas) {
      for (const std::string& sigla : lista) f.Linea(sigla);
      f.Linea();
    }
  }
  f.Cerrar();
}

void EscribirSimbolos(const std::string& ruta, SimbolosBloques simbolos, const std::string& comentario1,
                      const std::string& comentario2) {
  SalidaTexto f;
  f.Crear(ruta);
  f.Linea(std::string(1, simbolos.s1) + "  " + comentario1);
  f.Linea(std::string(1, simbolos.s2) + "  " + comentario2);
  f.Cerrar();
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

namespace {

// x > 0 and x == 0 read from the bits of a stored value where they tell
// (a normal value or a zero), by the x87 unit otherwise.
bool Positivo(const long double& x) {
  const auto [m, se] = Partes(x);
  const unsigned e = se & 0x7FFF;
  if (e != 0 && e != 0x7FFF && (m >> 63)) return !(se & 0x8000);
  if (e == 0 && m == 0) return false;
  return x > 0;
}

bool EsCero(const long double& x) {
  const auto [m, se] = Partes(x);
  const unsigned e = se & 0x7FFF;
  if (e != 0 && e != 0x7FFF && (m >> 63)) return false;
  if (e == 0 && m == 0) return true;
  return x == 0;
}

}  // namespace

void AcumularIncrementos(const SiglasVolatilidad& siglas, TablaIncrementos& tabla,
                         const TablaPartidos& partidos, Comicio comicio,
                         ClasesBajoDemanda* clases, Cobertura* cobertura,
                         MemoriaIncrementos* memoria, std::vector<unsigned char>* presentes) {
  const int lista = static_cast<int>(comicio);
  const bool segundo = comicio == Comicio::Segundo;
  const std::size_t n = std::min(tabla.size(), siglas.incrementos.size());
  // The first increment whose list names the acronym; -1 when none does. The
  // classes are read at the first token that is not the acronym.
  auto buscar = [&](const std::string& sigla) {
    for (std::size_t j = 0; j < n; ++j)
      for (const std::string& token : siglas.incrementos[j].listas[lista])
        if (token == sigla || (clases && clases->MismoGrupo(sigla, token)))
          return static_cast<int>(j);
    return -1;
  };
  // The same answer from the memory's indices: the first increment that names
  // the acronym or a token of one of its blocks. The classes are read unless
  // the first token of all is the acronym, as the search above reads them.
  auto buscar_indizado = [&](const std::string& sigla) {
    MemoriaIncrementos& m = *memoria;
    const std::string* primero = nullptr;
    std::size_t j_primero = 0;
    if (!m.con_tokens) {
      for (std::size_t j = 0; j < n; ++j)
        for (const std::string& token : siglas.incrementos[j].listas[lista])
          m.primero_de_token.try_emplace(token, static_cast<int>(j));
      m.con_tokens = true;
    }
    for (std::size_t j = 0; j < n && !primero; ++j)
      if (!siglas.incrementos[j].listas[lista].empty()) {
        primero = &siglas.incrementos[j].listas[lista].front();
        j_primero = j;
      }
    if (!primero) return -1;
    if (*primero == sigla) return static_cast<int>(j_primero);
    auto t = m.primero_de_token.find(sigla);
    int j = t == m.primero_de_token.end() ? -1 : t->second;
    if (!clases) return j;
    if (!m.con_bloques) {
      for (std::size_t k = 0; k < n; ++k)
        for (const std::string& token : siglas.incrementos[k].listas[lista])
          for (int b : clases->Bloques(token))
            m.primero_de_bloque.try_emplace(b, static_cast<int>(k));
      m.con_bloques = true;
    }
    for (int b : clases->Bloques(sigla)) {
      auto p = m.primero_de_bloque.find(b);
      if (p != m.primero_de_bloque.end() && (j < 0 || p->second < j)) j = p->second;
    }
    return j;
  };
  // The changes are Real6 values and R6(x + 0) is x for any of them: a party
  // without seats leaves the seat sums as they are.
  long double cv = 0, ce = 0;
  for (const FilaPartido& p : partidos) {
    if (!Positivo(p.votos)) continue;
    int j;
    if (memoria) {
      if (const int* m = memoria->Incremento(p)) {
        j = *m;
      } else {
        j = buscar_indizado(p.sigla);
        memoria->Guardar(p, j);
      }
    } else {
      j = buscar(p.sigla);
    }
    if (j < 0) continue;
    if (presentes) (*presentes)[j] |= static_cast<unsigned char>(1 << lista);
    tabla[j].votos = segundo ? R6(tabla[j].votos + p.votos) : R6(tabla[j].votos - p.votos);
    cv = R6(cv + p.votos);
    if (!EsCero(p.escanos)) {
      tabla[j].escanos = segundo ? R6(tabla[j].escanos + p.escanos) : R6(tabla[j].escanos - p.escanos);
      ce = R6(ce + p.escanos);
    }
  }
  if (cobertura) {
    cobertura->votos = R6(cv * 100);
    cobertura->escanos = R6(ce * 100);
  }
}

}  // namespace talvero
