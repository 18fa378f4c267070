// A CSV file (RFC 4180) read record by record over libcsv: separator given or
// detected from the header line (comma or semicolon), UTF-8 with or without a
// byte-order mark, or Latin-1. Texts come out as UTF-8; every refusal is a
// talvero::Rechazo naming the file, the line and the column.
#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace talvero {

class LectorCsv {
 public:
  // Opens the file and reads its header line.
  LectorCsv(const std::string& ruta, char sep = 0, bool latin1 = false);
  ~LectorCsv();
  LectorCsv(const LectorCsv&) = delete;
  LectorCsv& operator=(const LectorCsv&) = delete;

  // The next record that is not empty, with as many fields as the header;
  // false at the end of the file.
  bool Siguiente();

  std::size_t Campos() const;
  // Field i (0-based) as UTF-8, blanks at the ends dropped.
  std::string Texto(std::size_t i) const;
  // The same in destino's storage; destino holds a text this reader gave (a
  // field of an earlier record, as rows are read into the same strings) or
  // any other valid UTF-8, and is left as it is when the field equals it.
  void Texto(std::size_t i, std::string& destino) const;
  // Field i as read, blanks at the ends dropped and nothing checked: for a
  // field already read as a number.
  std::string_view Crudo(std::size_t i) const;
  // Field i as a whole number 0..999 999 999 999 (a fraction of zeros is
  // allowed); a negative number n is returned as -n only when `negativos`.
  long long Entero(std::size_t i, bool negativos = false) const;
  long Linea() const { return linea_; }             // where the record starts
  long LineaCampo(std::size_t i) const;
  const std::string& Ruta() const { return ruta_; }

  const std::vector<std::string>& Cabecera() const { return cabecera_; }
  // The 0-based column of a header name (exact, else ignoring ASCII case);
  // -1 when missing and not obligatoria (refused when obligatoria).
  long Columna(const std::string& nombre, const std::string& opcion, bool obligatoria) const;
  // A refusal at field i of the current record.
  [[noreturn]] void Rechazar(std::size_t i, const std::string& mensaje) const;

  struct Analizador;  // the CSV parser's state

 private:
  bool LeerRegistro();

  std::string ruta_;
  bool latin1_;
  std::FILE* f_ = nullptr;
  std::unique_ptr<Analizador> a_;
  std::vector<std::string> cabecera_;
  long linea_ = 0;
};

// The largest count a field may hold: sums of such counts stay exact in the
// suite's 6-byte reals.
constexpr long long kMaximoEntero = 999'999'999'999LL;

// Why a text is not a count of a results table (a whole number
// 0..kMaximoEntero; a fraction of zeros is allowed, 1234.0), or kValido, with
// its value in v. A negative number n is valid, as -n, only when `negativos`.
enum class MotivoEntero { kValido, kFalta, kNoEntero, kGrande, kNegativo };
MotivoEntero LeerEntero(std::string_view s, bool negativos, long long& v);
// The refusal's message, with the text as it is shown.
std::string TextoMotivo(MotivoEntero m, const std::string& texto);

// The first byte of s that is not well-formed UTF-8, or npos.
std::size_t Utf8NoValido(std::string_view s);
// s without the blanks (spaces, tabs) at its ends.
std::string_view Recortar(std::string_view s);
// Whether a and b are equal ignoring ASCII case (the rule for column names).
bool IgualSinCaso(const std::string& a, const std::string& b);

// Appends one CSV field: quoted (RFC 4180) when it holds a comma, a
// semicolon, a quote or a line end, so that either separator reads it.
void AnadirCampoCsv(std::string& linea, std::string_view campo);
// Writes one CSV line (comma-separated, fields as AnadirCampoCsv, LF end).
void EscribirCsv(std::FILE* f, const std::vector<std::string>& campos);

}  // namespace talvero
