#include "informe/pagina.h"

#include <cstdio>
#include <map>

#include "estadis/estadisticas.h"
#include "recursos.h"
#include "valores/valores.h"

namespace talvero {
namespace {

// A JSON string; <, > and & escaped too, so that no text can close the script
// element that holds the data.
void Cadena(std::string& out, const std::string& s) {
  out += '"';
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

void Json(std::string& out, const Celda& c) {
  switch (c.tipo) {
    case Celda::Tipo::NA: out += "null"; break;
    case Celda::Tipo::Numero: out += TextoNumero(c.numero); break;
    case Celda::Tipo::Texto: Cadena(out, c.texto); break;
  }
}

void Json(std::string& out, const Tabla& t) {
  out += "{\"columnas\":[";
  for (std::size_t i = 0; i < t.columnas.size(); ++i) {
    out += i ? ",{\"nombre\":" : "{\"nombre\":";
    Cadena(out, t.columnas[i].nombre);
    out += ",\"etiqueta\":";
    Cadena(out, t.columnas[i].etiqueta);
    // A value's code in the level reports, from the list of values.
    if (const Valor* v = BuscarValor(t.columnas[i].nombre); v && !v->codigo.empty()) {
      out += ",\"codigo\":";
      Cadena(out, std::string(v->codigo));
    }
    out += '}';
  }
  out += "],\"filas\":[";
  for (std::size_t f = 0; f < t.filas.size(); ++f) {
    out += f ? ",[" : "[";
    for (std::size_t i = 0; i < t.filas[f].size(); ++i) {
      if (i) out += ',';
      Json(out, t.filas[f][i]);
    }
    out += ']';
  }
  out += "]}";
}

std::string Html(const std::string& s) {
  std::string r;
  for (char c : s) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      default: r += c;
    }
  }
  return r;
}

int Indice(const Tabla& t, const std::string& nombre) {
  for (std::size_t i = 0; i < t.columnas.size(); ++i)
    if (t.columnas[i].nombre == nombre) return static_cast<int>(i);
  return -1;
}

// Columns of levels, district types and codes, and values that are no
// measure (a party's row, a flag): no summary.
bool Resumible(const std::string& nombre) {
  const Valor* v = BuscarValor(nombre);
  return nombre != "nivel" && nombre != "tipo_distrito" && nombre.rfind("codigo", 0) != 0 &&
         (v == nullptr || EsMedida(v->unidad));
}

}  // namespace

Tabla EstadisticasNiveles(const Tabla& indices) {
  Tabla r{"estadisticas", {{"nivel", "Nivel", false}, {"estadistico", "Estadístico", true}}, {}};
  const int nivel = Indice(indices, "nivel");
  std::vector<int> columnas;
  for (std::size_t i = 0; i < indices.columnas.size(); ++i) {
    if (indices.columnas[i].texto || !Resumible(indices.columnas[i].nombre)) continue;
    columnas.push_back(static_cast<int>(i));
    r.columnas.push_back(indices.columnas[i]);
  }
  std::map<long double, std::vector<const Fila*>> niveles;
  for (const Fila& f : indices.filas)
    niveles[nivel < 0 ? 0 : f[nivel].numero].push_back(&f);
  static const char* const kNombres[7] = {"Min", "Q1", "Me", "Q3", "Max", "Media", "Sd"};
  for (const auto& [n, filas] : niveles) {
    std::vector<Estadisticos> e;
    for (int c : columnas) {
      std::vector<long double> x;
      for (const Fila* f : filas)
        if ((*f)[c].tipo == Celda::Tipo::Numero) x.push_back((*f)[c].numero);
      e.push_back(EstadisticosDe(std::move(x)));
    }
    for (int k = 0; k < 7; ++k) {
      Fila fila{Celda::Numero(n), Celda::Texto(kNombres[k])};
      for (const Estadisticos& s : e)
        fila.push_back(s.cuenta == 0 ? Celda::NA()
                       : k < 5       ? Celda::Numero(s.orden[k])
                       : k == 5      ? Celda::Numero(s.media)
                                     : Celda::Numero(s.sd));
      r.filas.push_back(std::move(fila));
    }
  }
  return r;
}

std::string PaginaInforme(const std::string& titulo, const std::string& origen,
                          const std::vector<Tabla>& tablas) {
  std::string datos = "{\"tablas\":{";
  for (std::size_t i = 0; i < tablas.size(); ++i) {
    if (i) datos += ',';
    Cadena(datos, tablas[i].nombre);
    datos += ':';
    Json(datos, tablas[i]);
  }
  datos += "}}";
  const std::string titulo_html = Html(titulo), origen_html = Html(origen);
  const std::map<std::string_view, std::string_view> piezas = {
      {"TITULO", titulo_html}, {"ORIGEN", origen_html}, {"ESTILO", recursos::kEstilo},
      {"DATOS", datos}, {"VEGA", recursos::kVega}, {"VEGA_LITE", recursos::kVegaLite},
      {"VEGA_EMBED", recursos::kVegaEmbed}, {"GRAFICOS", recursos::kGraficos}};
  // One pass over the template: what is put in is never searched again.
  const std::string_view p = recursos::kPlantilla;
  std::string out;
  out.reserve(p.size() + datos.size() + recursos::kVega.size() + recursos::kVegaLite.size() +
              recursos::kVegaEmbed.size() + recursos::kGraficos.size() + 4096);
  std::size_t i = 0;
  while (i < p.size()) {
    const std::size_t a = p.find('@', i);
    const std::size_t b = a == std::string_view::npos ? a : p.find('@', a + 1);
    const auto pieza =
        b == std::string_view::npos ? piezas.end() : piezas.find(p.substr(a + 1, b - a - 1));
    if (pieza == piezas.end()) {
      const std::size_t hasta = a == std::string_view::npos ? p.size() : a + 1;
      out.append(p.substr(i, hasta - i));
      i = hasta;
      continue;
    }
    out.append(p.substr(i, a - i));
    out.append(pieza->second);
    i = b + 1;
  }
  return out;
}

}  // namespace talvero
