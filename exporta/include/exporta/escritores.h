// The writers of tidy tables: CSV (UTF-8, a header row, NA for a missing
// value) row by row, and the Stata do-file that loads such a CSV with labels.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "exporta/tabla.h"

namespace talvero {

struct FormatoCsv {
  char separador = ',';
  char decimal = '.';
  // For spreadsheets: a text that would be taken for a formula (its first
  // character =, +, -, @, a tab or a carriage return) goes quoted, after an
  // apostrophe, as OWASP advises against CSV injection. Off, every text is
  // written exactly as it is, for R, pandas and Stata.
  bool hoja_de_calculo = false;
};

// Writes the header row at once and then one row per call: a number as
// TextoNumero with the decimal mark, a text quoted when it holds the
// separator, a quote or a line end, and line ends LF. A write that fails
// throws (a Rechazo, unless the stream throws its own error first).
class EscritorCsv {
 public:
  EscritorCsv(std::ostream& out, const std::vector<Columna>& columnas, FormatoCsv formato = {});
  void Escribir(const Fila& fila);

 private:
  void Texto(const std::string& s, std::string& out) const;
  void Poner(const std::string& linea);
  std::ostream& out_;
  std::string linea_;  // the row being written
  std::size_t columnas_;
  FormatoCsv formato_;
};

void EscribirCsv(std::ostream& out, const Tabla& tabla, FormatoCsv formato = {});

// `import delimited` of the CSV named `csv` (as the do-file names it), the
// text columns as strings, the others numeric (NA missing), names kept as
// written, then a label for every column that has one.
void EscribirDoStata(std::ostream& out, const std::vector<Columna>& columnas,
                     const std::string& csv, FormatoCsv formato = {});

}  // namespace talvero
