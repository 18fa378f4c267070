#include "formatos/palabras.h"

#include <algorithm>

#include "plataforma/errores.h"
#include "plataforma/real6.h"
#include "plataforma/texto.h"

namespace talvero {

bool LeerPalabra(EntradaTexto& f, std::string& palabra, std::size_t n) {
  palabra.clear();
  for (;;) {
    int c = f.Leer();
    if (c == ' ') continue;
    if (c == '\n') break;
    if (c == '\r') {
      if (f.Ver() == '\n') f.Leer();
      break;
    }
    if (c == 26) break;  // the end of the file: the mark is no character of the word
    if (palabra.size() < n) palabra += static_cast<char>(c);
    if (f.Fin()) break;
  }
  return palabra.empty();
}

BloquesFichero LeerBloques(EntradaTexto& f, bool valorado) {
  BloquesFichero r;
  f.Reiniciar();
  f.SaltarLinea();
  bool abierto = false;  // a block has been started (its number read)
  auto nuevo = [&] {
    if (valorado) {
      f.SaltarBlancos();
      if (f.Fin()) return false;
      r.valores.push_back(f.LeerReal());
      f.SaltarLinea();
    }
    r.bloques.emplace_back();
    abierto = true;
    return true;
  };
  if (!nuevo()) return r;
  std::string w;
  while (!f.Fin()) {
    if (LeerPalabra(f, w, 15)) {
      // An empty line ends the block; a valued file gives the next number now.
      if (valorado) {
        if (!nuevo()) break;
      } else {
        abierto = false;
      }
      continue;
    }
    if (!abierto) nuevo();
    r.bloques.back().push_back(w);
  }
  return r;
}

void ClasesSiglas::Cargar(const std::string& ruta) {
  EntradaTexto f;
  f.AbrirObligatorio(ruta);
  BloquesFichero b = LeerBloques(f, false);
  bloques_de_.clear();
  for (int i = 0; i < static_cast<int>(b.bloques.size()); ++i)
    for (const auto& s : b.bloques[i]) {
      auto& v = bloques_de_[s];
      if (v.empty() || v.back() != i) v.push_back(i);
    }
  cargado_ = true;
}

bool ClasesSiglas::MismoGrupo(const std::string& a, const std::string& b) const {
  return Comparten(Bloques(a), Bloques(b));
}

const std::vector<int>& ClasesSiglas::Bloques(const std::string& sigla) const {
  static const std::vector<int> ninguno;
  auto i = bloques_de_.find(sigla);
  return i == bloques_de_.end() ? ninguno : i->second;
}

bool ClasesSiglas::Comparten(const std::vector<int>& x, const std::vector<int>& y) {
  for (std::size_t i = 0, j = 0; i < x.size() && j < y.size();) {
    if (x[i] == y[j]) return true;
    if (x[i] < y[j])
      ++i;
    else
      ++j;
  }
  return false;
}

const ClasesSiglas& ClasesBajoDemanda::Clases() {
  if (!clases_.Cargado()) clases_.Cargar(ruta_);
  return clases_;
}

bool MismoGrupo(const std::string& ruta, const std::string& a, const std::string& b) {
  ClasesSiglas c;
  c.Cargar(ruta);
  return c.MismoGrupo(a, b);
}

void ValorDeGrupo(const std::string& sigla, EntradaTexto& f, long double& valor) {
  BloquesFichero b = LeerBloques(f, true);
  for (std::size_t i = 0; i < b.bloques.size(); ++i)
    if (std::find(b.bloques[i].begin(), b.bloques[i].end(), sigla) != b.bloques[i].end()) {
      valor = R6(b.valores[i]);
      return;
    }
}

const std::string& NombresNiveles::Nombre(int nivel) {
  auto n = nombres_.find(nivel);
  if (n != nombres_.end()) return n->second;
  if (!leido_) {
    cfg_.AbrirObligatorio(fichero_);
    leido_ = true;
  }
  cfg_.Reiniciar();
  for (int i = 0; i < nivel + 1; ++i) cfg_.SaltarLinea();
  if (cfg_.Fin())
    ErrorConMensaje(kLecturaTrasFin, "Error: " + fichero_ + " no contiene el nombre del nivel "_cp +
                                         std::to_string(nivel) + " (línea "_cp +
                                         std::to_string(nivel + 2) + ")");
  std::string nombre;
  LeerPalabra(cfg_, nombre, 8);
  return nombres_[nivel] = nombre;
}

std::string NombreNivel(int nivel) { return NombresNiveles().Nombre(nivel); }

}  // namespace talvero
