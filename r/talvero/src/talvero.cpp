// The R side of the package: data frame columns read in place by the
// library's column source, and its typed tables made into data frames.
// R is called only here, in R's thread: the library's computing threads see
// no R object.
#include <Rcpp.h>

#include <cstring>
#include <exception>
#include <limits>
#include <new>

#include "exporta/columnas.h"
#include "plataforma/rechazo.h"
#include "tablas/columnas.h"

namespace {

using talvero::CeldaMemoria;

// A column of R: integers (a factor: codes into its levels), doubles
// (bit64's integer64 as whole numbers), logicals or strings. Strings are
// read in place; only those in another encoding are translated to UTF-8
// (into R's memory of this call).
class ColumnaR : public talvero::ColumnaMemoria {
 public:
  ColumnaR(SEXP x, bool nativa_utf8) : x_(x), nativa_utf8_(nativa_utf8) {
    if (Rf_isFactor(x)) niveles_ = Rf_getAttrib(x, R_LevelsSymbol);
    entero64_ = TYPEOF(x) == REALSXP && Rf_inherits(x, "integer64");
  }
  CeldaMemoria Celda(std::size_t i) const override {
    CeldaMemoria c;
    switch (TYPEOF(x_)) {
      case INTSXP: {
        const int v = INTEGER(x_)[i];
        if (v == NA_INTEGER) return c;
        if (niveles_ != R_NilValue)  // a code outside the levels (a broken factor) is NA
          return v >= 1 && v <= Rf_xlength(niveles_) ? Texto(STRING_ELT(niveles_, v - 1)) : c;
        c.tipo = CeldaMemoria::Tipo::Entero;
        c.entero = v;
        return c;
      }
      case REALSXP: {
        const double v = REAL(x_)[i];
        if (entero64_) {
          long long e;
          std::memcpy(&e, &v, sizeof e);
          if (e == std::numeric_limits<long long>::min()) return c;  // its NA
          c.tipo = CeldaMemoria::Tipo::Entero;
          c.entero = e;
          return c;
        }
        if (ISNAN(v)) return c;
        c.tipo = CeldaMemoria::Tipo::Real;
        c.real = v;
        return c;
      }
      case LGLSXP: {
        const int v = LOGICAL(x_)[i];
        if (v == NA_LOGICAL) return c;
        c.tipo = CeldaMemoria::Tipo::Texto;
        c.texto = v ? "TRUE" : "FALSE";
        return c;
      }
      default: return Texto(STRING_ELT(x_, i));
    }
  }

 private:
  CeldaMemoria Texto(SEXP s) const {
    CeldaMemoria c;
    if (s == NA_STRING) return c;
    c.tipo = CeldaMemoria::Tipo::Texto;
    const cetype_t e = Rf_getCharCE(s);
    // bytes are taken as they are, and refused when not UTF-8
    if (e == CE_UTF8 || e == CE_BYTES || (e == CE_NATIVE && nativa_utf8_))
      c.texto = std::string_view(CHAR(s), static_cast<std::size_t>(LENGTH(s)));
    else
      c.texto = Rf_translateCharUTF8(s);
    return c;
  }

  SEXP x_;
  bool nativa_utf8_;
  SEXP niveles_ = R_NilValue;
  bool entero64_ = false;
};

const char* Tipo(SEXP x) { return Rf_type2char(TYPEOF(x)); }

SEXP Cadena(const std::string& s) { return Rf_mkCharLenCE(s.data(), static_cast<int>(s.size()), CE_UTF8); }

// A typed column as read.csv gives it: integers where every value fits,
// else doubles; NA_real_ for NA; UTF-8 strings.
SEXP VectorR(const talvero::ColumnaTipada& c, std::size_t n) {
  using Clase = talvero::ColumnaTipada::Clase;
  const R_xlen_t filas = static_cast<R_xlen_t>(n);
  if (!c.textos.empty() || c.clase == Clase::Texto) {
    Rcpp::CharacterVector v(filas);
    for (R_xlen_t i = 0; i < filas; ++i)
      SET_STRING_ELT(v, i, c.na[static_cast<std::size_t>(i)] ? NA_STRING : Cadena(c.textos[static_cast<std::size_t>(i)]));
    return v;
  }
  bool entero = c.clase != Clase::Real;
  for (double x : c.numeros) entero = entero && (ISNAN(x) || (x >= -2147483647.0 && x <= 2147483647.0));
  if (entero) {
    Rcpp::IntegerVector v(filas);
    for (R_xlen_t i = 0; i < filas; ++i) {
      const double x = c.numeros[static_cast<std::size_t>(i)];
      v[i] = ISNAN(x) ? NA_INTEGER : static_cast<int>(x);
    }
    return v;
  }
  Rcpp::NumericVector v(filas);
  for (R_xlen_t i = 0; i < filas; ++i) {
    const double x = c.numeros[static_cast<std::size_t>(i)];
    v[i] = ISNAN(x) ? NA_REAL : x;
  }
  return v;
}

Rcpp::List MarcoR(const talvero::TablaTipada& t) {
  Rcpp::List l(t.columnas.size());
  Rcpp::CharacterVector nombres(t.columnas.size());
  for (std::size_t i = 0; i < t.columnas.size(); ++i) {
    l[static_cast<R_xlen_t>(i)] = VectorR(t.columnas[i], t.filas);
    nombres[static_cast<R_xlen_t>(i)] = Cadena(t.columnas[i].nombre);
  }
  l.attr("names") = nombres;
  l.attr("class") = "data.frame";
  l.attr("row.names") = Rcpp::IntegerVector::create(NA_INTEGER, -static_cast<int>(t.filas));
  Rcpp::CharacterVector avisos(t.avisos.size());
  for (std::size_t i = 0; i < t.avisos.size(); ++i) avisos[static_cast<R_xlen_t>(i)] = Cadena(t.avisos[i]);
  l.attr("avisos") = avisos;
  return l;
}

std::string Texto(SEXP s) { return s == NA_STRING ? std::string() : std::string(CHAR(s)); }

// Every failure of the library as a message for the R wrapper's stop().
template <class F>
SEXP Proteger(F f) {
  std::string mensaje;
  try {
    return f();
  } catch (const std::bad_alloc&) {
    mensaje = "no queda memoria";
  } catch (const std::exception& e) {
    mensaje = e.what();
  }
  return Rcpp::List::create(Rcpp::Named("error") = mensaje);
}

// The data frame and how to read it, from the list the R functions make
// (tabla_de in R/talvero.R).
void Peticion(const Rcpp::List& t, talvero::PeticionTabla& p) {
  const Rcpp::List datos = t["datos"];
  const bool nativa_utf8 = Rcpp::as<bool>(t["utf8"]);
  p.nombre = "datos";
  const Rcpp::CharacterVector nombres = datos.names();
  for (R_xlen_t i = 0; i < nombres.size(); ++i) p.columnas.push_back(Texto(nombres[i]));
  p.filas = static_cast<std::size_t>(Rcpp::as<int>(t["filas"]));
  p.abrir = [datos, &p, nativa_utf8](std::size_t i) -> std::unique_ptr<talvero::ColumnaMemoria> {
    SEXP x = datos[static_cast<R_xlen_t>(i)];
    const int tipo = TYPEOF(x);
    if (tipo != INTSXP && tipo != REALSXP && tipo != LGLSXP && tipo != STRSXP)
      throw talvero::Rechazo(p.nombre, 0, static_cast<long>(i) + 1,
                             std::string("la columna no es de números ni de textos (") + Tipo(x) + ")",
                             p.columnas[i]);
    if (static_cast<std::size_t>(Rf_xlength(x)) != p.filas)
      throw talvero::Rechazo(p.nombre, 0, static_cast<long>(i) + 1, "la columna no tiene tantas filas como la tabla",
                             p.columnas[i]);
    return std::make_unique<ColumnaR>(x, nativa_utf8);
  };
  p.c.partido = Rcpp::as<std::string>(t["partido"]);
  p.c.votos = Rcpp::as<std::string>(t["votos"]);
  p.c.escanos = Rcpp::as<std::string>(t["escanos"]);
  p.escanos_dado = Rcpp::as<bool>(t["escanos_dado"]);
  const Rcpp::CharacterVector nivel = t["nivel"], codigo = t["codigo"], nombre = t["nombre"];
  for (R_xlen_t i = 0; i < nivel.size(); ++i) p.c.niveles.push_back({Texto(nivel[i]), Texto(codigo[i]), Texto(nombre[i])});
  p.c.argumento = [](const std::string& a) { return a == "sumar_duplicados" ? std::string("sumar_duplicados = TRUE") : a; };
  p.sumar_duplicados = Rcpp::as<bool>(t["sumar_duplicados"]);
}

std::vector<std::string> Textos(const Rcpp::CharacterVector& v) {
  std::vector<std::string> r;
  for (R_xlen_t i = 0; i < v.size(); ++i) r.push_back(Texto(v[i]));
  return r;
}

}  // namespace

// [[Rcpp::export(.indices)]]
SEXP Indices(Rcpp::List tabla, std::string por, Rcpp::CharacterVector etiquetas, Rcpp::NumericVector posiciones,
             std::string pais) {
  return Proteger([&]() -> SEXP {
    talvero::PeticionIndices p;
    Peticion(tabla, p);
    p.por = por;
    p.o.posiciones.por_etiqueta = talvero::PosicionesDe("posiciones", Textos(etiquetas),
                                                        std::vector<double>(posiciones.begin(), posiciones.end()));
    p.o.pais = pais;
    return MarcoR(talvero::IndicesDeColumnas(p));
  });
}

// [[Rcpp::export(.regionalismo)]]
SEXP Regionalismo(Rcpp::List tabla, Rcpp::CharacterVector par, double pane, Rcpp::Nullable<Rcpp::CharacterVector> pane_lista,
                  Rcpp::CharacterVector etiquetas, Rcpp::CharacterVector clases, std::string pais) {
  return Proteger([&]() -> SEXP {
    talvero::PeticionRegionalismo p;
    Peticion(tabla, p);
    if (par.size() == 2) p.superior = Texto(par[0]), p.inferior = Texto(par[1]);
    p.o.pane = pane;
    if (pane_lista.isNotNull()) {
      p.o.pane_lista.emplace();
      for (const std::string& e : Textos(Rcpp::CharacterVector(pane_lista))) p.o.pane_lista->por_etiqueta[e] = true;
    }
    p.o.clases.por_etiqueta = talvero::ClasesDe("clases", Textos(etiquetas), Textos(clases));
    p.o.pais = pais;
    return MarcoR(talvero::RegionalismoDeColumnas(p));
  });
}

// [[Rcpp::export(.nacionalizacion)]]
SEXP Nacionalizacion(Rcpp::List tabla, std::string unidades, std::string por, std::string pais) {
  return Proteger([&]() -> SEXP {
    talvero::PeticionNacionalizacion p;
    Peticion(tabla, p);
    p.unidades = unidades;
    p.por = por;
    p.o.pais = pais;
    const std::vector<talvero::TablaTipada> t = talvero::NacionalizacionDeColumnas(p);
    Rcpp::List l = Rcpp::List::create(Rcpp::Named("partidos") = MarcoR(t[0]), Rcpp::Named("sistema") = MarcoR(t[1]));
    l.attr("avisos") = Rcpp::as<Rcpp::List>(l[0]).attr("avisos");
    return l;
  });
}

// [[Rcpp::export(.volatilidad)]]
SEXP Volatilidad(Rcpp::List tablas, Rcpp::CharacterVector etiquetas, std::string por, std::string enlaces,
                 std::string bloques, bool solo_enlazados, std::string pais) {
  return Proteger([&]() -> SEXP {
    talvero::PeticionVolatilidad p;
    p.tablas.resize(static_cast<std::size_t>(tablas.size()));
    for (R_xlen_t k = 0; k < tablas.size(); ++k) {
      Peticion(tablas[k], p.tablas[static_cast<std::size_t>(k)]);
      p.tablas[static_cast<std::size_t>(k)].nombre = "datos " + std::to_string(k + 1);
    }
    p.por = por;
    p.o.etiquetas = Textos(etiquetas);
    p.enlaces = enlaces;
    p.bloques = bloques;
    p.o.solo_enlazados = solo_enlazados;
    p.o.pais = pais;
    return MarcoR(talvero::VolatilidadDeColumnas(p));
  });
}

// [[Rcpp::export(.escanos)]]
SEXP Escanos(Rcpp::List tabla, std::string formula, std::string por, double primer_divisor, double magnitud,
             std::string columna_magnitud, double umbral, std::string base_umbral, double umbral_total,
             std::string umbrales, double semilla, bool comparar, std::string pais) {
  return Proteger([&]() -> SEXP {
    talvero::PeticionEscanos p;
    Peticion(tabla, p);
    talvero::PonerArgumentos({formula, por, columna_magnitud, base_umbral, umbrales, pais, primer_divisor, magnitud,
                              umbral, umbral_total, semilla, comparar},
                             p);
    return MarcoR(talvero::EscanosDeColumnas(p));
  });
}

// [[Rcpp::export(.leer_directorio)]]
SEXP LeerDirectorio(std::string dir, std::string desde) {
  return Proteger([&]() -> SEXP {
    std::vector<talvero::TablaTipada> tablas = talvero::TablasDeDirectorio(dir, desde);
    Rcpp::List l(tablas.size());
    Rcpp::CharacterVector nombres(tablas.size());
    for (std::size_t i = 0; i < tablas.size(); ++i) {
      l[static_cast<R_xlen_t>(i)] = MarcoR(tablas[i]);
      nombres[static_cast<R_xlen_t>(i)] = tablas[i].nombre;
    }
    l.attr("names") = nombres;
    return l;
  });
}

// [[Rcpp::export(.valores)]]
SEXP Valores() {
  return Proteger([]() -> SEXP { return MarcoR(talvero::ATablaTipada(talvero::TablaValores())); });
}
