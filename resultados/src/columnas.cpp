#include "resultados/columnas.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "plataforma/rechazo.h"
#include "resultados/csv.h"

namespace talvero {
namespace {

class ColumnaCopiada : public ColumnaMemoria {
 public:
  ColumnaCopiada(const ColumnaMemoria& c, std::size_t filas) {
    struct Hash {
      std::size_t operator()(const CeldaMemoria& x) const {
        const std::size_t h = std::hash<std::string_view>()(x.texto);
        return h ^ (std::hash<long long>()(x.entero) + 0x9e3779b97f4a7c15ULL + (h << 6)) ^
               std::hash<double>()(x.real) ^ static_cast<std::size_t>(x.tipo);
      }
    };
    struct Igual {
      bool operator()(const CeldaMemoria& a, const CeldaMemoria& b) const {
        return a.tipo == b.tipo && a.entero == b.entero && std::memcmp(&a.real, &b.real, sizeof a.real) == 0 &&
               a.texto == b.texto;
      }
    };
    std::unordered_map<CeldaMemoria, std::uint32_t, Hash, Igual> vistas;
    codigos_.reserve(filas);
    for (std::size_t i = 0; i < filas; ++i) {
      const CeldaMemoria x = c.Celda(i);
      auto v = vistas.find(x);
      if (v == vistas.end()) {
        CeldaMemoria propia = x;
        if (!x.texto.empty()) propia.texto = textos_.emplace_back(x.texto);
        v = vistas.emplace(propia, static_cast<std::uint32_t>(distintas_.size())).first;
        distintas_.push_back(propia);
      }
      codigos_.push_back(v->second);
    }
  }
  CeldaMemoria Celda(std::size_t fila) const override { return distintas_[codigos_[fila]]; }

 private:
  std::deque<std::string> textos_;  // the texts, where they stay
  std::vector<CeldaMemoria> distintas_;
  std::vector<std::uint32_t> codigos_;
};

}  // namespace

std::unique_ptr<ColumnaMemoria> CopiarColumna(const ColumnaMemoria& c, std::size_t filas) {
  return std::make_unique<ColumnaCopiada>(c, filas);
}

std::string TextoReal(double x) {
  char b[400];
  const auto r = std::isfinite(x) && x == std::trunc(x) ? std::to_chars(b, b + sizeof b, x, std::chars_format::fixed)
                                                      : std::to_chars(b, b + sizeof b, x);
  return std::string(b, r.ptr);
}

FuenteColumnas::FuenteColumnas(std::string nombre, const std::vector<std::string>& nombres,
                               std::size_t filas, const AbrirColumna& abrir, const ColumnasResultados& c)
    : nombre_(std::move(nombre)), nombres_(nombres), filas_(filas), niveles_(c.niveles),
      argumento_(c.argumento) {
  partido_ = Buscar(c.partido, "partido", abrir);
  votos_ = Buscar(c.votos, "votos", abrir);
  if (!c.escanos.empty()) escanos_ = Buscar(c.escanos, "escanos", abrir);
  for (const ColumnasNivel& n : niveles_) {
    codigos_.push_back(Buscar(n.codigo, "niveles", abrir));
    nombres_nivel_.push_back(n.nombre.empty() ? Usada{} : Buscar(n.nombre, "niveles", abrir));
  }
  for (const auto& d : c.de_unidad) de_unidad_.push_back(Buscar(d.columna, d.opcion, abrir));
}

// As in a table file: the exact name, else the only one equal to it ignoring
// ASCII case; a name twice is refused.
FuenteColumnas::Usada FuenteColumnas::Buscar(const std::string& nombre, const std::string& argumento,
                                             const AbrirColumna& abrir) const {
  long hallada = -1;
  for (int pasada = 0; pasada < 2 && hallada < 0; ++pasada)
    for (std::size_t i = 0; i < nombres_.size(); ++i) {
      if (!(pasada == 0 ? nombres_[i] == nombre : IgualSinCaso(nombres_[i], nombre))) continue;
      if (hallada >= 0)
        throw Rechazo(nombre_, 0, static_cast<long>(i) + 1,
                      "la columna «" + nombre + "» aparece dos veces (columnas " +
                          std::to_string(hallada + 1) + " y " + std::to_string(i + 1) + ")");
      hallada = static_cast<long>(i);
    }
  Usada u;
  if (hallada < 0) {
    std::string lista;
    for (const auto& n : nombres_) lista += (lista.empty() ? "" : ", ") + n;
    throw Rechazo(nombre_, 0, 0,
                  "falta la columna «" + nombre + "» (argumento " + argumento_(argumento) +
                      "); las columnas son: " + (lista.empty() ? "ninguna" : lista));
  }
  u.numero = hallada;
  u.columna = abrir(static_cast<std::size_t>(hallada));
  return u;
}

void FuenteColumnas::Rechazar(const Usada& u, const std::string& mensaje) const {
  throw Rechazo(nombre_, static_cast<long>(fila_), u.numero + 1, mensaje, nombres_[u.numero], "fila");
}

// A count, as a table file's field would be read.
long long FuenteColumnas::Numero(Usada& u) {
  const CeldaMemoria c = u.columna->Celda(fila_ - 1);
  long long v = 0;
  MotivoEntero m = MotivoEntero::kValido;
  switch (c.tipo) {
    case CeldaMemoria::Tipo::NA: m = MotivoEntero::kFalta; break;
    case CeldaMemoria::Tipo::Entero:
      v = c.entero;
      if (v < 0 || v > kMaximoEntero) {
        numero_ = std::to_string(v);
        m = v < 0 ? MotivoEntero::kNegativo : MotivoEntero::kGrande;
      }
      break;
    case CeldaMemoria::Tipo::Real:
      if (std::isnan(c.real)) {
        m = MotivoEntero::kFalta;
      } else if (c.real >= 0 && c.real <= static_cast<double>(kMaximoEntero) && c.real == std::trunc(c.real)) {
        v = static_cast<long long>(c.real);
      } else {
        numero_ = TextoReal(c.real);
        m = LeerEntero(numero_, false, v);
      }
      break;
    case CeldaMemoria::Tipo::Texto: {
      Texto(u, numero_);
      m = LeerEntero(numero_, false, v);
      break;
    }
  }
  if (m != MotivoEntero::kValido) Rechazar(u, TextoMotivo(m, numero_));
  return v;
}

// A text, as a table file's field would be read: numbers as their text, NA
// as an empty field.
void FuenteColumnas::Texto(Usada& u, std::string& destino) {
  const CeldaMemoria c = u.columna->Celda(fila_ - 1);
  switch (c.tipo) {
    case CeldaMemoria::Tipo::NA: destino.clear(); return;
    case CeldaMemoria::Tipo::Entero: destino = std::to_string(c.entero); return;
    case CeldaMemoria::Tipo::Real:
      if (std::isnan(c.real)) destino.clear();
      else destino = TextoReal(c.real);
      return;
    case CeldaMemoria::Tipo::Texto: break;
  }
  // The owner keeps a text while the source is read: the same text as the
  // last one was checked already.
  const bool visto = c.texto.data() == u.ultimo.data() && c.texto.size() == u.ultimo.size();
  if (!visto && Utf8NoValido(c.texto) != std::string::npos) Rechazar(u, "texto que no es UTF-8");
  u.ultimo = c.texto;
  const std::string_view s = Recortar(c.texto);
  if (destino != s) destino.assign(s);
}

bool FuenteColumnas::Siguiente(FilaResultados& fila) {
  if (fila_ >= filas_) return false;
  ++fila_;
  fila.linea = static_cast<long>(fila_);
  fila.votos = Numero(votos_);
  fila.escanos = escanos_.columna ? Numero(escanos_) : 0;
  if (fila.escanos > 0 && fila.votos == 0) Rechazar(escanos_, std::to_string(fila.escanos) + " escaños sin votos");
  Texto(partido_, fila.partido);
  if (fila.partido.empty()) Rechazar(partido_, "etiqueta de partido vacía");
  fila.codigos.resize(niveles_.size());
  fila.nombres.resize(niveles_.size());
  for (std::size_t n = 0; n < niveles_.size(); ++n) {
    Texto(codigos_[n], fila.codigos[n]);
    if (fila.codigos[n].empty()) Rechazar(codigos_[n], "código vacío del nivel " + niveles_[n].nivel);
    if (nombres_nivel_[n].columna) Texto(nombres_nivel_[n], fila.nombres[n]);
    else fila.nombres[n].clear();
  }
  fila.de_unidad.resize(de_unidad_.size());
  for (std::size_t k = 0; k < de_unidad_.size(); ++k) fila.de_unidad[k] = Numero(de_unidad_[k]);
  return true;
}

}  // namespace talvero
