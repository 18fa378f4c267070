#include "resultados/csv.h"

#include <csv.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "plataforma/rechazo.h"

namespace talvero {
namespace {

constexpr std::size_t kBloque = 1 << 16;

bool EnBlanco(const char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (p[i] != '\r' && p[i] != '\n' && p[i] != ' ' && p[i] != '\t') return false;
  return true;
}

}  // namespace

std::size_t Utf8NoValido(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    std::uint64_t ocho;  // eight ASCII bytes at a time
    if (i + 8 <= s.size() && (std::memcpy(&ocho, s.data() + i, 8), (ocho & 0x8080808080808080u) == 0)) {
      i += 8;
      continue;
    }
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    // The well-formed sequences of the Unicode standard: no overlong form,
    // no surrogate (U+D800..U+DFFF), nothing above U+10FFFF.
    std::size_t n = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return i;
    auto segundo = static_cast<unsigned char>(s[i + 1]);
    unsigned char menor = b == 0xE0 ? 0xA0 : b == 0xF0 ? 0x90 : 0x80;
    unsigned char mayor = b == 0xED ? 0x9F : b == 0xF4 ? 0x8F : 0xBF;
    if (segundo < menor || segundo > mayor) return i;
    for (std::size_t k = 2; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return i;
    i += n;
  }
  return std::string::npos;
}

namespace {

void Latin1AUtf8(std::string_view s, std::string& out) {
  out.clear();
  for (char c : s) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | (b >> 6));
      out += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
}

}  // namespace

std::string_view Recortar(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool IgualSinCaso(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// libcsv is fed one physical line at a time (a piece that ends in CR or LF),
// so that every field knows the line where it ends, every record the line
// where it starts, and every record ends with a piece.
struct LectorCsv::Analizador {
  csv_parser p;
  std::FILE* f = nullptr;           // the reader's file, closed with the parser
  std::vector<std::string> campos;  // kept from record to record, for their storage
  std::vector<long> lineas;
  std::size_t n = 0;                // fields of the current record
  long linea = 1, inicio = 0;       // the line being fed; where the record starts
  bool entre_filas = true, completo = false, cr = false, fin = false;
  char separador = ',';
  std::string bloque;               // bytes read
  std::size_t pos = 0;              // how far they are fed

  // Also when the reader's constructor refuses the file, whose destructor then does not run.
  ~Analizador() {
    csv_free(&p);
    if (f) std::fclose(f);
  }

  static void Campo(void* s, std::size_t len, void* datos) {
    auto* a = static_cast<Analizador*>(datos);
    if (a->n == a->campos.size()) {
      a->campos.emplace_back();
      a->lineas.push_back(0);
    }
    a->campos[a->n].assign(static_cast<const char*>(s), len);
    a->lineas[a->n] = a->linea;
    ++a->n;
  }
  static void FinFila(int, void* datos) {
    auto* a = static_cast<Analizador*>(datos);
    a->completo = true;
    a->entre_filas = true;
  }
  void Dar(const char* s, std::size_t len, const std::string& ruta) {
    if (entre_filas && !EnBlanco(s, len)) {
      entre_filas = false;
      inicio = linea;
    }
    if (csv_parse(&p, s, len, Campo, FinFila, this) != len)
      throw Rechazo(ruta, linea, 0,
                    "CSV no válido: comillas sin cerrar o texto pegado a unas comillas");
    // CR LF, LF and a lone CR each end one line
    char ultimo = s[len - 1];
    if (ultimo == '\r' || (ultimo == '\n' && !(len == 1 && cr))) ++linea;
    cr = ultimo == '\r';
  }
  // A whole line without quotes that begins a record, split at the
  // separator here: the fields the parser would give, for a fraction of its
  // cost (talvero indices on 10 000 units of 100 parties, paired: 0.70 of
  // the time sorted, 0.84 shuffled). False, and nothing taken, for any other line.
  bool LineaSencilla() {
    const char* ini = bloque.data() + pos;
    const std::size_t resto = bloque.size() - pos;
    std::size_t len = resto;
    if (const void* lf = std::memchr(ini, '\n', resto)) len = static_cast<const char*>(lf) - ini;
    if (const void* cr = std::memchr(ini, '\r', len)) len = static_cast<const char*>(cr) - ini;
    if (len == resto || len + 1 == resto || EnBlanco(ini, len) || std::memchr(ini, '"', len)) return false;
    const std::size_t fin = len + (ini[len] == '\r' && ini[len + 1] == '\n' ? 2 : 1);
    for (const char *p = ini, *e = ini + len;;) {
      const char* s = static_cast<const char*>(std::memchr(p, separador, e - p));
      Campo(const_cast<char*>(p), (s ? s : e) - p, this);
      if (!s) break;
      p = s + 1;
    }
    inicio = linea++;
    cr = false;
    completo = true;
    pos += fin;
    return true;
  }
  // Feeds the next piece of what is read.
  void DarPieza(const std::string& ruta) {
    const char* ini = bloque.data() + pos;
    std::size_t resto = bloque.size() - pos, len = resto;
    if (const void* lf = std::memchr(ini, '\n', resto)) len = static_cast<const char*>(lf) - ini;
    if (const void* cr = std::memchr(ini, '\r', len)) len = static_cast<const char*>(cr) - ini;
    if (len < resto) ++len;
    Dar(ini, len, ruta);
    pos += len;
  }
};

LectorCsv::LectorCsv(const std::string& ruta, char sep, bool latin1)
    : ruta_(ruta), latin1_(latin1), a_(std::make_unique<Analizador>()) {
  csv_init(&a_->p, CSV_STRICT | CSV_STRICT_FINI);
  a_->f = f_ = std::fopen(ruta.c_str(), "rb");
  if (!f_) throw Rechazo(ruta, 0, 0, std::string("no se puede abrir: ") + TextoErrno(errno));

  // The header line, read whole, decides the separator.
  std::string& ini = a_->bloque;
  std::vector<char> bloque(kBloque);
  bool comillas = false;
  std::size_t fin_cabecera = std::string::npos, visto = 0;
  while (fin_cabecera == std::string::npos) {
    std::size_t n = std::fread(bloque.data(), 1, bloque.size(), f_);
    if (n == 0) break;
    ini.append(bloque.data(), n);
    for (; visto < ini.size() && fin_cabecera == std::string::npos; ++visto) {
      if (ini[visto] == '"') comillas = !comillas;
      if ((ini[visto] == '\n' || ini[visto] == '\r') && !comillas) fin_cabecera = visto;
    }
  }
  if (ini.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    if (latin1_)
      throw Rechazo(ruta, 1, 0, "el fichero empieza con la marca de UTF-8: quite --codificacion latin1");
    ini.erase(0, 3);
    if (fin_cabecera != std::string::npos) fin_cabecera -= 3;
  }
  if (sep == 0) {
    std::size_t comas = 0, puntos_y_coma = 0;
    comillas = false;
    for (std::size_t i = 0; i < std::min(fin_cabecera, ini.size()); ++i) {
      if (ini[i] == '"') comillas = !comillas;
      if (!comillas && ini[i] == ',') ++comas;
      if (!comillas && ini[i] == ';') ++puntos_y_coma;
    }
    sep = puntos_y_coma > comas ? ';' : ',';
  }
  csv_set_delim(&a_->p, static_cast<unsigned char>(sep));
  a_->separador = sep;

  if (!LeerRegistro()) throw Rechazo(ruta, 1, 0, "el fichero está vacío: falta la línea de cabecera");
  for (std::size_t i = 0; i < a_->n; ++i) cabecera_.push_back(Texto(i));
}

LectorCsv::~LectorCsv() = default;

bool LectorCsv::LeerRegistro() {
  Analizador& a = *a_;
  a.n = 0;
  a.completo = false;
  while (!a.completo) {
    if (a.pos < a.bloque.size()) {
      if (!(a.entre_filas && a.LineaSencilla())) a.DarPieza(ruta_);
      continue;
    }
    if (a.fin) return false;
    a.bloque.resize(kBloque);
    a.bloque.resize(std::fread(a.bloque.data(), 1, kBloque, f_));
    a.pos = 0;
    if (a.bloque.empty()) {
      if (std::ferror(f_))
        throw Rechazo(ruta_, a.linea, 0, std::string("error de lectura: ") + TextoErrno(errno));
      if (csv_fini(&a.p, Analizador::Campo, Analizador::FinFila, &a) != 0)
        throw Rechazo(ruta_, a.inicio, 0, "CSV no válido: comillas sin cerrar al final");
      a.fin = true;
    }
  }
  linea_ = a.inicio;
  return true;
}

bool LectorCsv::Siguiente() {
  while (LeerRegistro()) {
    const Analizador& a = *a_;
    bool vacio = true;
    for (std::size_t i = 0; i < a.n && vacio; ++i)
      vacio = a.campos[i].find_first_not_of(" \t") == std::string::npos;
    if (vacio) continue;
    if (a.n != cabecera_.size())
      throw Rechazo(ruta_, linea_, 0,
                    "la fila tiene " + std::to_string(a.n) + " campos y la cabecera " +
                        std::to_string(cabecera_.size()));
    return true;
  }
  return false;
}

std::size_t LectorCsv::Campos() const { return a_->n; }
long LectorCsv::LineaCampo(std::size_t i) const { return a_->lineas[i]; }

void LectorCsv::Rechazar(std::size_t i, const std::string& mensaje) const {
  throw Rechazo(ruta_, a_->lineas[i], static_cast<long>(i) + 1, mensaje,
                i < cabecera_.size() ? cabecera_[i] : "");
}

std::string LectorCsv::Texto(std::size_t i) const {
  std::string s;
  Texto(i, s);
  return s;
}

void LectorCsv::Texto(std::size_t i, std::string& destino) const {
  const std::string_view s = Recortar(a_->campos[i]);
  if (latin1_) return Latin1AUtf8(s, destino);
  if (destino == s) return;  // as destino holds it, checked already
  if (Utf8NoValido(s) != std::string::npos)
    Rechazar(i, "texto que no es UTF-8 (¿falta --codificacion latin1?)");
  destino.assign(s);
}

std::string_view LectorCsv::Crudo(std::size_t i) const { return Recortar(a_->campos[i]); }

MotivoEntero LeerEntero(std::string_view s, bool negativos, long long& v) {
  if (s.empty()) return MotivoEntero::kFalta;
  bool negativo = s[0] == '-';
  std::size_t k = (s[0] == '-' || s[0] == '+') ? 1 : 0, cifras = 0;
  v = 0;
  bool grande = false;
  for (; k < s.size() && s[k] >= '0' && s[k] <= '9'; ++k, ++cifras) {
    v = v * 10 + (s[k] - '0');
    grande = grande || v > kMaximoEntero;
    if (grande) v = kMaximoEntero + 1;
  }
  // a fraction of zeros is allowed (1234.0)
  bool valido = cifras > 0;
  if (valido && k < s.size() && s[k] == '.')
    for (++k; k < s.size() && s[k] == '0'; ++k) {
    }
  valido = valido && k == s.size();
  if (!valido) return MotivoEntero::kNoEntero;
  if (grande) return MotivoEntero::kGrande;
  if (negativo && v != 0) {
    v = -v;
    if (!negativos) return MotivoEntero::kNegativo;
  }
  return MotivoEntero::kValido;
}

std::string TextoMotivo(MotivoEntero m, const std::string& texto) {
  switch (m) {
    case MotivoEntero::kFalta: return "falta el número";
    case MotivoEntero::kNoEntero: return "«" + texto + "» no es un número entero";
    case MotivoEntero::kGrande:
      return "«" + texto + "» es demasiado grande (a lo sumo " + std::to_string(kMaximoEntero) + ")";
    case MotivoEntero::kNegativo: return "número negativo: " + texto;
    case MotivoEntero::kValido: break;
  }
  return "";
}

long long LectorCsv::Entero(std::size_t i, bool negativos) const {
  const std::string_view s = Recortar(a_->campos[i]);
  long long v;
  const MotivoEntero m = LeerEntero(s, negativos, v);
  if (m != MotivoEntero::kValido) Rechazar(i, TextoMotivo(m, m == MotivoEntero::kNoEntero ? Texto(i) : std::string(s)));
  return v;
}

long LectorCsv::Columna(const std::string& nombre, const std::string& opcion,
                        bool obligatoria) const {
  long hallada = -1;
  for (int pasada = 0; pasada < 2 && hallada < 0; ++pasada)
    for (std::size_t i = 0; i < cabecera_.size(); ++i) {
      bool igual = pasada == 0 ? cabecera_[i] == nombre : IgualSinCaso(cabecera_[i], nombre);
      if (!igual) continue;
      if (hallada >= 0)
        throw Rechazo(ruta_, 1, static_cast<long>(i) + 1,
                      "la columna «" + nombre + "» aparece dos veces (columnas " +
                          std::to_string(hallada + 1) + " y " + std::to_string(i + 1) + ")");
      hallada = static_cast<long>(i);
    }
  if (hallada < 0 && obligatoria) {
    std::string lista;
    for (const auto& c : cabecera_) lista += (lista.empty() ? "" : ", ") + c;
    throw Rechazo(ruta_, 1, 0,
                  "falta la columna «" + nombre + "» (" + opcion + "); la cabecera tiene: " + lista);
  }
  return hallada;
}

void AnadirCampoCsv(std::string& linea, std::string_view c) {
  static constexpr auto kEspecial = [] {
    std::array<bool, 256> e{};
    for (unsigned char x : {',', '"', '\r', '\n', ';'}) e[x] = true;
    return e;
  }();
  bool comillas = false;
  for (char x : c) comillas |= kEspecial[static_cast<unsigned char>(x)];
  if (!comillas) {
    linea += c;
    return;
  }
  linea += '"';
  for (char x : c) {
    if (x == '"') linea += '"';
    linea += x;
  }
  linea += '"';
}

void EscribirCsv(std::FILE* f, const std::vector<std::string>& campos) {
  std::string linea;
  for (std::size_t i = 0; i < campos.size(); ++i) {
    if (i > 0) linea += ',';
    AnadirCampoCsv(linea, campos[i]);
  }
  linea += '\n';
  std::fwrite(linea.data(), 1, linea.size(), f);
}

}  // namespace talvero
