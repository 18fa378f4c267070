// The Python side of the package (talvero._talvero): the columns of a
// DataFrame read in place by the library's column source, and its typed
// tables handed back as NumPy arrays. Python objects are touched only here,
// holding the GIL; the library's computing threads see none.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <optional>
#include <cstring>
#include <stdexcept>

#include "exporta/columnas.h"
#include "plataforma/rechazo.h"
#include "tablas/columnas.h"

namespace py = pybind11;
using talvero::CeldaMemoria;

namespace {

// A NumPy array of numbers (a column, or the codes of a categorical).
class Numeros {
 public:
  explicit Numeros(py::array a) : a_(std::move(a)), tipo_(a_.dtype().kind()), ancho_(a_.itemsize()) {
    if (a_.ndim() != 1 || std::string("iufb").find(tipo_) == std::string::npos)
      throw std::invalid_argument("no es una columna de números");
    if (tipo_ == 'f' && ancho_ != 4 && ancho_ != 8) {  // float16, float128: as doubles
      a_ = py::array_t<double, py::array::forcecast>(a_);
      ancho_ = 8;
    }
    paso_ = a_.strides(0);
    datos_ = static_cast<const char*>(a_.data());
  }
  std::size_t Filas() const { return static_cast<std::size_t>(a_.shape(0)); }
  CeldaMemoria Celda(std::size_t i) const {
    const char* p = datos_ + static_cast<py::ssize_t>(i) * paso_;
    CeldaMemoria c;
    switch (tipo_) {
      case 'b':
        c.tipo = CeldaMemoria::Tipo::Texto;
        c.texto = *p ? "True" : "False";
        return c;
      case 'f': {
        const double x = ancho_ == 4 ? Leer<float>(p) : Leer<double>(p);
        if (std::isnan(x)) return c;
        c.tipo = CeldaMemoria::Tipo::Real;
        c.real = x;
        return c;
      }
      case 'u': {
        const unsigned long long x = ancho_ == 1 ? Leer<std::uint8_t>(p) : ancho_ == 2 ? Leer<std::uint16_t>(p)
                                     : ancho_ == 4 ? Leer<std::uint32_t>(p) : Leer<std::uint64_t>(p);
        c.tipo = CeldaMemoria::Tipo::Entero;
        c.entero = x > static_cast<unsigned long long>(talvero::kMaximoEntero) ? talvero::kMaximoEntero + 1
                                                                              : static_cast<long long>(x);
        return c;
      }
      default:
        c.tipo = CeldaMemoria::Tipo::Entero;
        c.entero = ancho_ == 1 ? Leer<std::int8_t>(p) : ancho_ == 2 ? Leer<std::int16_t>(p)
                   : ancho_ == 4 ? Leer<std::int32_t>(p) : Leer<std::int64_t>(p);
        return c;
    }
  }

 private:
  template <class T>
  static T Leer(const char* p) {
    T x;
    std::memcpy(&x, p, sizeof x);
    return x;
  }
  py::array a_;
  char tipo_;
  py::ssize_t ancho_, paso_ = 0;
  const char* datos_ = nullptr;
};

// The cell of a Python object: None, NaN, pandas' NA and NaT are NA.
CeldaMemoria CeldaObjeto(PyObject* o, const std::vector<PyObject*>& nulos, std::string& texto) {
  CeldaMemoria c;
  if (PyUnicode_Check(o)) {
    Py_ssize_t n;
    const char* s = PyUnicode_AsUTF8AndSize(o, &n);
    if (!s) {
      PyErr_Clear();
      c.tipo = CeldaMemoria::Tipo::Texto;
      c.texto = "\xFF";  // not UTF-8 (a lone surrogate): refused as such
      return c;
    }
    c.tipo = CeldaMemoria::Tipo::Texto;
    c.texto = std::string_view(s, static_cast<std::size_t>(n));
    return c;
  }
  if (o == Py_None) return c;
  for (PyObject* n : nulos)
    if (o == n) return c;
  if (PyBool_Check(o)) {
    c.tipo = CeldaMemoria::Tipo::Texto;
    c.texto = o == Py_True ? "True" : "False";
    return c;
  }
  if (PyLong_Check(o)) {
    int desborde = 0;
    const long long v = PyLong_AsLongLongAndOverflow(o, &desborde);
    c.tipo = CeldaMemoria::Tipo::Entero;
    c.entero = desborde > 0 ? talvero::kMaximoEntero + 1 : desborde < 0 ? -1 : v;
    return c;
  }
  if (PyFloat_Check(o)) {
    const double x = PyFloat_AS_DOUBLE(o);
    if (std::isnan(x)) return c;
    c.tipo = CeldaMemoria::Tipo::Real;
    c.real = x;
    return c;
  }
  texto = py::str(py::handle(o)).cast<std::string>();
  c.tipo = CeldaMemoria::Tipo::Texto;
  c.texto = texto;
  return c;
}

// A column as the Python wrapper hands it over: ("numeros", array),
// ("objetos", array of objects) or ("categorias", codes, categories).
class ColumnaPy : public talvero::ColumnaMemoria {
 public:
  ColumnaPy(const py::tuple& t, const std::vector<PyObject*>& nulos) : nulos_(nulos) {
    const std::string clase = t[0].cast<std::string>();
    if (clase == "objetos") {
      objetos_ = t[1].cast<py::array>();
      if (objetos_.dtype().kind() != 'O' || objetos_.ndim() != 1) throw std::invalid_argument("columna de objetos no válida");
      return;
    }
    numeros_ = std::make_unique<Numeros>(t[1].cast<py::array>());
    categorica_ = clase == "categorias";
    if (!categorica_) return;
    // The text of every category, once.
    const py::array categorias = t[2].cast<py::array>();
    ColumnaPy c(py::make_tuple(categorias.dtype().kind() == 'O' ? "objetos" : "numeros", categorias), nulos_);
    for (py::ssize_t k = 0; k < categorias.shape(0); ++k) {
      const CeldaMemoria x = c.Celda(static_cast<std::size_t>(k));
      categorias_.push_back(x.tipo == CeldaMemoria::Tipo::Entero ? std::to_string(x.entero)
                            : x.tipo == CeldaMemoria::Tipo::Real  ? talvero::TextoReal(x.real)
                                                                  : std::string(x.texto));
    }
  }
  CeldaMemoria Celda(std::size_t i) const override {
    if (!numeros_) {
      PyObject* o = *reinterpret_cast<PyObject* const*>(static_cast<const char*>(objetos_.data()) +
                                                        static_cast<py::ssize_t>(i) * objetos_.strides(0));
      // pandas' reader gives equal texts of neighbouring rows as one object
      if (o != ultimo_) ultimo_ = o, celda_ = CeldaObjeto(o, nulos_, texto_);
      return celda_;
    }
    const CeldaMemoria c = numeros_->Celda(i);
    if (!categorica_) return c;
    CeldaMemoria x;  // code -1: NA
    if (c.entero < 0 || c.entero >= static_cast<long long>(categorias_.size())) return x;
    x.tipo = CeldaMemoria::Tipo::Texto;
    x.texto = categorias_[static_cast<std::size_t>(c.entero)];
    return x;
  }

 private:
  std::vector<PyObject*> nulos_;
  py::array objetos_;
  std::unique_ptr<Numeros> numeros_;
  bool categorica_ = false;
  std::vector<std::string> categorias_;
  mutable std::string texto_;  // the text of an object that is no str
  mutable PyObject* ultimo_ = nullptr;
  mutable CeldaMemoria celda_;  // ultimo_'s
};

// A typed table as (name, class, values) tuples: float64 arrays (NaN for
// NA) for numbers, lists of str (None for NA) for texts.
py::list TablaPy(talvero::TablaTipada& t) {
  using Clase = talvero::ColumnaTipada::Clase;
  py::list l;
  for (talvero::ColumnaTipada& c : t.columnas) {
    const bool textos = !c.textos.empty() || c.clase == Clase::Texto;
    const char* clase = textos                        ? "texto"
                        : c.clase == Clase::Codigo    ? "codigo"
                        : c.clase == Clase::Entero    ? "entero"
                                                      : "real";
    py::object valores;
    if (textos) {
      py::list v(c.textos.size());
      for (std::size_t i = 0; i < c.textos.size(); ++i)
        v[i] = c.na[i] ? py::object(py::none()) : py::object(py::str(c.textos[i]));
      valores = v;
    } else {
      auto* datos = new std::vector<double>(std::move(c.numeros));
      py::capsule dueno(datos, [](void* p) { delete static_cast<std::vector<double>*>(p); });
      valores = py::array_t<double>(static_cast<py::ssize_t>(datos->size()), datos->data(), dueno);
    }
    l.append(py::make_tuple(c.nombre, clase, valores));
  }
  return l;
}

py::dict Resultado(talvero::TablaTipada t) {
  py::dict d;
  d["nombre"] = t.nombre;
  d["filas"] = t.filas;
  d["avisos"] = t.avisos;
  d["columnas"] = TablaPy(t);
  return d;
}

// The data frame and how to read it, from the dict the Python functions make
// (_tabla in talvero/__init__.py); it keeps what the columns are read with.
class Lectura {
 public:
  Lectura(const py::dict& t, talvero::PeticionTabla& p) : columna_(t["columna"].cast<py::function>()) {
    for (const py::handle n : t["nulos"].cast<py::tuple>()) nulos_.push_back(n.ptr());
    p.nombre = "df";
    p.columnas = t["columnas"].cast<std::vector<std::string>>();
    p.filas = t["filas"].cast<std::size_t>();
    p.abrir = [this, &p](std::size_t i) -> std::unique_ptr<talvero::ColumnaMemoria> {
      const py::tuple c = columna_(i);
      if (c.size() == 1)
        throw talvero::Rechazo(p.nombre, 0, static_cast<long>(i) + 1, c[0].cast<std::string>(), p.columnas[i]);
      return std::make_unique<ColumnaPy>(c, nulos_);
    };
    p.c.partido = t["partido"].cast<std::string>();
    p.c.votos = t["votos"].cast<std::string>();
    p.c.escanos = t["escanos"].cast<std::string>();
    p.escanos_dado = t["escanos_dado"].cast<bool>();
    for (const auto& [n, c, nn] : t["niveles"].cast<std::vector<std::tuple<std::string, std::string, std::string>>>())
      p.c.niveles.push_back({n, c, nn});
    p.c.argumento = [](const std::string& a) {
      return a == "sumar_duplicados" ? std::string("sumar_duplicados=True") : a;
    };
    p.sumar_duplicados = t["sumar_duplicados"].cast<bool>();
  }

 private:
  py::function columna_;
  std::vector<PyObject*> nulos_;
};

}  // namespace

PYBIND11_MODULE(_talvero, m) {
  m.doc() = "The C++ library of talvero: indices of a results table held in columns";
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const talvero::Rechazo& e) {
      PyErr_SetString(PyExc_ValueError, e.what());
    }
  });
  m.def("indices", [](const py::dict& tabla, const std::string& por, const std::vector<std::string>& etiquetas,
                      const std::vector<double>& posiciones, const std::string& pais) {
    talvero::PeticionIndices p;
    Lectura l(tabla, p);
    p.por = por;
    p.o.posiciones.por_etiqueta = talvero::PosicionesDe("posiciones", etiquetas, posiciones);
    p.o.pais = pais;
    return Resultado(talvero::IndicesDeColumnas(p));
  });
  m.def("regionalismo", [](const py::dict& tabla, const std::vector<std::string>& par, double pane,
                           const std::optional<std::vector<std::string>>& pane_lista,
                           const std::vector<std::string>& etiquetas, const std::vector<std::string>& clases,
                           const std::string& pais) {
    talvero::PeticionRegionalismo p;
    Lectura l(tabla, p);
    if (par.size() == 2) p.superior = par[0], p.inferior = par[1];
    p.o.pane = pane;
    if (pane_lista) {
      p.o.pane_lista.emplace();
      for (const std::string& e : *pane_lista) p.o.pane_lista->por_etiqueta[e] = true;
    }
    p.o.clases.por_etiqueta = talvero::ClasesDe("clases", etiquetas, clases);
    p.o.pais = pais;
    return Resultado(talvero::RegionalismoDeColumnas(p));
  });
  m.def("nacionalizacion", [](const py::dict& tabla, const std::string& unidades, const std::string& por,
                              const std::string& pais) {
    talvero::PeticionNacionalizacion p;
    Lectura l(tabla, p);
    p.unidades = unidades;
    p.por = por;
    p.o.pais = pais;
    py::list r;
    for (talvero::TablaTipada& t : talvero::NacionalizacionDeColumnas(p)) r.append(Resultado(std::move(t)));
    return r;
  });
  m.def("volatilidad", [](const std::vector<py::dict>& tablas, const std::vector<std::string>& etiquetas,
                          const std::string& por, const std::string& enlaces, const std::string& bloques,
                          bool solo_enlazados, const std::string& pais) {
    talvero::PeticionVolatilidad p;
    p.tablas.resize(tablas.size());
    std::vector<std::unique_ptr<Lectura>> l;
    for (std::size_t k = 0; k < tablas.size(); ++k) {
      l.push_back(std::make_unique<Lectura>(tablas[k], p.tablas[k]));
      p.tablas[k].nombre = "df " + std::to_string(k + 1);
    }
    p.por = por;
    p.o.etiquetas = etiquetas;
    p.enlaces = enlaces;
    p.bloques = bloques;
    p.o.solo_enlazados = solo_enlazados;
    p.o.pais = pais;
    return Resultado(talvero::VolatilidadDeColumnas(p));
  });
  m.def("escanos", [](const py::dict& tabla, const std::string& formula, const std::string& por, double primer_divisor,
                      double magnitud, const std::string& columna_magnitud, double umbral, const std::string& base_umbral,
                      double umbral_total, const std::string& umbrales, double semilla, bool comparar,
                      const std::string& pais) {
    talvero::PeticionEscanos p;
    Lectura l(tabla, p);
    talvero::PonerArgumentos({formula, por, columna_magnitud, base_umbral, umbrales, pais, primer_divisor, magnitud,
                              umbral, umbral_total, semilla, comparar},
                             p);
    return Resultado(talvero::EscanosDeColumnas(p));
  });
  m.def("leer_directorio", [](const std::string& dir, const std::string& desde) {
    py::list l;
    for (talvero::TablaTipada& t : talvero::TablasDeDirectorio(dir, desde)) l.append(Resultado(std::move(t)));
    return l;
  });
  m.def("valores", [] { return Resultado(talvero::ATablaTipada(talvero::TablaValores())); });
}
