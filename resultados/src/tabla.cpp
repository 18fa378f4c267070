#include "resultados/tabla.h"

#include <iostream>

#include "plataforma/rechazo.h"

namespace talvero {

LectorTabla::LectorTabla(const std::string& ruta, const OpcionesTabla& o)
    : o_(o), csv_(ruta, o.sep, o.latin1) {
  // The CLEA preset names the columns the user did not name.
  bool clea = o_.clea;
  auto elegir = [&](bool dado, const std::string& valor, const char* preset) {
    return clea && !dado ? std::string(preset) : valor;
  };
  col_partido_ = csv_.Columna(elegir(o_.partido_dado, o_.partido, "pty_n"), "opción --partido", true);
  col_votos_ = csv_.Columna(elegir(o_.votos_dado, o_.votos, "vv1"), "opción --votos", true);
  col_escanos_ = csv_.Columna(elegir(o_.escanos_dado, o_.escanos, "seat"), "opción --escanos",
                              clea || o_.escanos_dado);
  if (col_escanos_ < 0 && o_.avisar)
    std::cerr << "talvero: aviso: " << ruta << ": no hay columna «" << o_.escanos
              << "»: 0 escaños en cada fila (--escanos nombra la columna)\n";
  niveles_ = clea && !o_.niveles_dados ? std::vector<ColumnasNivel>{{"Cst", "cst", "cst_n"}}
                                          : o_.niveles;
  for (const auto& n : niveles_) {
    col_codigos_.push_back(csv_.Columna(n.codigo, "opción --nivel", true));
    col_nombres_.push_back(n.nombre.empty() ? -1 : csv_.Columna(n.nombre, "opción --nivel", true));
  }
  for (const auto& c : o_.de_unidad) col_de_unidad_.push_back(csv_.Columna(c.columna, c.opcion, true));
  if (clea) {
    col_ctr_ = csv_.Columna("ctr_n", "--formato clea", true);
    col_ano_ = csv_.Columna("yr", "--formato clea", true);
  }
}

long long LectorTabla::Numero(long col, bool& faltante) const {
  auto i = static_cast<std::size_t>(col);
  long long v = csv_.Entero(i, o_.clea);
  faltante = false;
  if (v >= 0) return v;
  // CLEA's missing-value codes
  if (v == -990 || v == -992 || v == -994) {
    if (o_.omitir_faltantes) {
      faltante = true;
      return 0;
    }
    csv_.Rechazar(i, "valor ausente " + std::to_string(v) +
                         " (use --faltantes omitir para saltar estas filas)");
  }
  csv_.Rechazar(i, "número negativo: " + std::to_string(v));
}

bool LectorTabla::Siguiente(FilaResultados& fila) {
  while (csv_.Siguiente()) {
    if (col_ctr_ >= 0) {
      std::string ctr = csv_.Texto(col_ctr_), ano = csv_.Texto(col_ano_);
      if (!o_.ctr.empty() && ctr != o_.ctr) continue;
      if (!o_.ano.empty() && ano != o_.ano) continue;
      if (linea_eleccion_ == 0) {
        ctr_visto_ = ctr;
        ano_visto_ = ano;
        linea_eleccion_ = csv_.Linea();
      } else if (ctr != ctr_visto_ || ano != ano_visto_) {
        throw Rechazo(csv_.Ruta(), csv_.Linea(), 0,
                      "la tabla tiene más de una elección (" + ctr_visto_ + " " + ano_visto_ +
                          " en la línea " + std::to_string(linea_eleccion_) + ", " + ctr + " " +
                          ano + " aquí): elija una con --ctr y --ano");
      }
    }
    bool falta_votos = false, falta_escanos = false;
    fila.linea = csv_.Linea();
    fila.votos = Numero(col_votos_, falta_votos);
    fila.escanos = col_escanos_ < 0 ? 0 : Numero(col_escanos_, falta_escanos);
    if (falta_votos || falta_escanos) continue;
    // The suite's programs refuse seats without votes; the indices would drop them.
    if (fila.escanos > 0 && fila.votos == 0)
      csv_.Rechazar(static_cast<std::size_t>(col_escanos_),
                    std::to_string(fila.escanos) + " escaños sin votos");
    csv_.Texto(col_partido_, fila.partido);
    if (fila.partido.empty()) csv_.Rechazar(col_partido_, "etiqueta de partido vacía");
    fila.codigos.resize(niveles_.size());
    fila.nombres.resize(niveles_.size());
    for (std::size_t n = 0; n < niveles_.size(); ++n) {
      csv_.Texto(col_codigos_[n], fila.codigos[n]);
      if (fila.codigos[n].empty())
        csv_.Rechazar(col_codigos_[n], "código vacío del nivel " + niveles_[n].nivel);
      if (col_nombres_[n] < 0)
        fila.nombres[n].clear();
      else
        csv_.Texto(col_nombres_[n], fila.nombres[n]);
    }
    fila.de_unidad.resize(col_de_unidad_.size());
    for (std::size_t k = 0; k < col_de_unidad_.size(); ++k)
      fila.de_unidad[k] = csv_.Entero(static_cast<std::size_t>(col_de_unidad_[k]));
    ++filas_;
    return true;
  }
  // Every subcommand refuses a table without results, not only importar.
  if (filas_ == 0)
    throw Rechazo(csv_.Ruta(), 0, 0,
                  col_ctr_ >= 0 && (!o_.ctr.empty() || !o_.ano.empty())
                      ? "la tabla no tiene filas de resultados de la elección elegida (--ctr, --ano)"
                      : "la tabla no tiene filas de resultados");
  return false;
}

}  // namespace talvero
