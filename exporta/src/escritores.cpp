#include "exporta/escritores.h"

#include <stdexcept>
#include <string_view>

#include "plataforma/rechazo.h"

namespace talvero {

EscritorCsv::EscritorCsv(std::ostream& out, const std::vector<Columna>& columnas,
                         FormatoCsv formato)
    : out_(out), columnas_(columnas.size()), formato_(formato) {
  for (std::size_t i = 0; i < columnas.size(); ++i) {
    if (i) linea_ += formato_.separador;
    Texto(columnas[i].nombre, linea_);
  }
  linea_ += '\n';
  Poner(linea_);
}

void EscritorCsv::Poner(const std::string& linea) {
  if (!out_.write(linea.data(), static_cast<std::streamsize>(linea.size())))
    throw Rechazo("", 0, 0, "no se pudo escribir la tabla");
}

void EscritorCsv::Texto(const std::string& s, std::string& out) const {
  const bool formula = formato_.hoja_de_calculo && !s.empty() &&
                       std::string_view("=+-@\t\r").find(s[0]) != std::string_view::npos;
  if (!formula &&
      s.find_first_of(std::string{formato_.separador, '"', '\n', '\r'}) == std::string::npos) {
    out += s;
    return;
  }
  out += formula ? "\"'" : "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// The row is put together in one text and written at once.
void EscritorCsv::Escribir(const Fila& fila) {
  if (fila.size() != columnas_) throw std::logic_error("fila de otra tabla");
  std::string& linea = linea_;
  linea.clear();
  for (std::size_t i = 0; i < fila.size(); ++i) {
    if (i) linea += formato_.separador;
    const Celda& c = fila[i];
    switch (c.tipo) {
      case Celda::Tipo::NA:
        linea += "NA";
        break;
      case Celda::Tipo::Texto:
        Texto(c.texto, linea);
        break;
      case Celda::Tipo::Numero: {
        const std::size_t ini = linea.size();
        linea += TextoNumero(c.numero);
        if (formato_.decimal != '.')
          for (std::size_t k = ini; k < linea.size(); ++k)
            if (linea[k] == '.') linea[k] = formato_.decimal;
        break;
      }
    }
  }
  linea += '\n';
  Poner(linea);
}

void EscribirCsv(std::ostream& out, const Tabla& tabla, FormatoCsv formato) {
  EscritorCsv csv(out, tabla.columnas, formato);
  for (const Fila& f : tabla.filas) csv.Escribir(f);
}

namespace {

// A Stata string in compound quotes, which may hold plain quotes.
std::string Comillas(const std::string& s) { return "`\"" + s + "\"'"; }

std::string Lista(const std::vector<Columna>& columnas, bool texto) {
  std::string l;
  for (std::size_t i = 0; i < columnas.size(); ++i)
    if (columnas[i].texto == texto) {
      if (!l.empty()) l += ' ';
      l += std::to_string(i + 1);
    }
  return l;
}

}  // namespace

void EscribirDoStata(std::ostream& out, const std::vector<Columna>& columnas,
                     const std::string& csv, FormatoCsv formato) {
  out << "* " << csv << " con las etiquetas de sus columnas\n";
  // asdouble: Stata's float would keep only about 7 of the digits written.
  out << "import delimited using " << Comillas(csv) << ", clear varnames(1) case(preserve) "
      << "encoding(\"utf-8\") asdouble delimiters(";
  if (formato.separador == '\t')
    out << "tab)";
  else
    out << '"' << formato.separador << "\")";
  if (formato.decimal != '.') out << " decimalseparator(" << formato.decimal << ")";
  const std::string textos = Lista(columnas, true), numeros = Lista(columnas, false);
  if (!textos.empty()) out << " stringcols(" << textos << ")";
  if (!numeros.empty()) out << " numericcols(" << numeros << ")";
  out << "\n";
  for (const Columna& c : columnas)
    if (!c.etiqueta.empty()) {
      // Stata keeps at most 80 characters of a variable label.
      std::string e = c.etiqueta;
      if (e.size() > 80) {
        std::size_t n = 80;
        while (n > 0 && (static_cast<unsigned char>(e[n]) & 0xC0) == 0x80) --n;
        e.resize(n);
      }
      out << "label variable " << c.nombre << " " << Comillas(e) << "\n";
    }
}

}  // namespace talvero
