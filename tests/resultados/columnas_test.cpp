#include "resultados/columnas.h"

#include <cmath>
#include <regex>
#include <sstream>

#include "apoyo/directorio.h"
#include "exporta/escritores.h"
#include "plataforma/rechazo.h"
#include "tablas/columnas.h"
#include "tablas/volatilidad.h"

namespace talvero {
namespace {

// A column of cells held here.
class Celdas : public ColumnaMemoria {
 public:
  explicit Celdas(std::vector<CeldaMemoria> c) : c_(std::move(c)) {}
  CeldaMemoria Celda(std::size_t i) const override { return c_[i]; }

 private:
  std::vector<CeldaMemoria> c_;
};

// A literal's text, which lives as long as the test.
CeldaMemoria Texto(const char* s) { return {CeldaMemoria::Tipo::Texto, 0, 0, s}; }
CeldaMemoria Entero(long long v) { return {CeldaMemoria::Tipo::Entero, v, 0, {}}; }
CeldaMemoria Real(double x) { return {CeldaMemoria::Tipo::Real, 0, x, {}}; }
const CeldaMemoria kNA{};

const std::vector<std::string> kNombres = {"cst", "name", "party", "votes", "seats"};

class Columnas : public EnDirectorio {
 protected:
  // The table of columns `c` (one per name of kNombres) by cst.
  TablaTipada Indices(const std::vector<std::vector<CeldaMemoria>>& c, bool sumar = false) {
    PeticionIndices p;
    p.nombre = "datos";
    p.columnas = kNombres;
    p.filas = c[0].size();
    p.abrir = [&c](std::size_t i) { return std::make_unique<Celdas>(c[i]); };
    p.c.niveles = {{"Cst", "cst", "name"}};
    p.por = "Cst";
    p.sumar_duplicados = sumar;
    return IndicesDeColumnas(p);
  }
  // The same table as a CSV file, by talvero indices' reader.
  std::string IndicesCsv(const std::string& filas) {
    Poner("t.csv", "cst,name,party,votes,seats\n" + filas);
    OpcionesTabla o;
    o.niveles = {{"Cst", "cst", "name"}};
    LectorUnidades lector("t.csv", o, [](const auto&) { return 0; }, false);
    std::ostringstream out;
    EscritorCsv csv(out, ColumnasIndices(1));
    CalcularIndices(lector, {}, [&](const Fila& f) { csv.Escribir(f); });
    return out.str();
  }
  // The texts of a typed table, as the CSV writer would write them.
  static std::string Csv(const TablaTipada& t) {
    std::string s;
    for (std::size_t k = 0; k < t.columnas.size(); ++k) s += (k ? "," : "") + t.columnas[k].nombre;
    s += "\n";
    for (std::size_t i = 0; i < t.filas; ++i) {
      for (std::size_t k = 0; k < t.columnas.size(); ++k) {
        const ColumnaTipada& c = t.columnas[k];
        s += k ? "," : "";
        if (!c.textos.empty()) s += c.na[i] ? "NA" : c.textos[i];
        else s += std::isnan(c.numeros[i]) ? "NA" : TextoNumero(c.numeros[i]);
      }
      s += "\n";
    }
    return s;
  }
};

TEST_F(Columnas, NumerosYTextosDanLoQueLaTabla) {
  const std::vector<std::vector<CeldaMemoria>> c = {
      {Texto("07"), Entero(3), Real(7), Entero(3), Texto("7")},
      {Texto("Siete"), Texto("Tres"), Texto("Siete"), kNA, Texto(" Siete ")},
      {Texto("A"), Texto("A"), Texto("B"), Texto("B"), Texto("C")},
      {Entero(10), Real(20), Texto("30"), Real(40), Texto("5.00")},
      {Entero(1), Entero(0), Real(1), Entero(1), Entero(0)}};
  const TablaTipada t = Indices(c);
  EXPECT_EQ(Csv(t), IndicesCsv("07,Siete,A,10,1\n3,Tres,A,20,0\n7,Siete,B,30,1\n3,,B,40,1\n7, Siete ,C,5.00,0\n"));
  ASSERT_EQ(t.filas, 2u);
  EXPECT_EQ(t.columnas[3].clase, ColumnaTipada::Clase::Codigo);
  EXPECT_EQ(t.columnas[3].numeros, (std::vector<double>{3, 7}));
  EXPECT_EQ(t.columnas[4].textos, (std::vector<std::string>{"Tres", "Siete"}));
}

TEST_F(Columnas, RechazaComoUnaTabla) {
  // The row changed, the cell in memory and the field of the file.
  struct Caso {
    std::size_t columna, fila;
    CeldaMemoria celda;
    std::string campo;
  };
  const std::vector<Caso> casos = {
      {3, 1, Real(12.5), "12.5"},      {3, 2, kNA, ""},
      {3, 0, Entero(-3), "-3"},        {3, 3, Real(1e13), "10000000000000"},
      {4, 1, Entero(2), "2"},          {3, 0, Real(0), "0"},
      {2, 2, Texto(" "), " "},         {2, 1, Texto("A"), "A"},
      {0, 1, kNA, ""},                 {1, 1, Texto("otro"), "otro"},
      {2, 3, Texto("\xC3("), "\xC3("}, {3, 3, Real(-INFINITY), "-inf"},
  };
  for (const Caso& caso : casos) {
    std::vector<std::vector<CeldaMemoria>> c = {
        {Entero(1), Entero(1), Entero(2), Entero(2)},
        {Texto("a"), Texto("a"), Texto("b"), Texto("b")},
        {Texto("A"), Texto("B"), Texto("A"), Texto("B")},
        {Entero(10), Entero(0), Entero(30), Entero(40)},
        {Entero(1), Entero(0), Entero(0), Entero(1)}};
    std::vector<std::vector<std::string>> f = {{"1", "1", "2", "2"}, {"a", "a", "b", "b"},
                                               {"A", "B", "A", "B"}, {"10", "0", "30", "40"},
                                               {"1", "0", "0", "1"}};
    c[caso.columna][caso.fila] = caso.celda;
    f[caso.columna][caso.fila] = caso.campo;
    std::string filas;
    for (std::size_t i = 0; i < 4; ++i)
      filas += f[0][i] + "," + f[1][i] + "," + f[2][i] + "," + f[3][i] + "," + f[4][i] + "\n";
    std::string esperado, hallado;
    try {
      IndicesCsv(filas);
    } catch (const Rechazo& r) {
      // line N of the file is row N - 1; the options of the command are the
      // arguments of a function
      std::string m = std::regex_replace(r.Mensaje(), std::regex("--sumar-duplicados"), "sumar_duplicados");
      m = std::regex_replace(m, std::regex(" \\(¿falta --codificacion latin1\\?\\)"), "");
      std::smatch x;
      if (std::regex_search(m, x, std::regex("líneas (\\d+) y (\\d+)")))
        m = x.prefix().str() + "filas " + std::to_string(std::stol(x[1]) - 1) + " y " +
            std::to_string(std::stol(x[2]) - 1) + x.suffix().str();
      esperado = "datos, fila " + std::to_string(r.Linea() - 1) + ", columna " + std::to_string(r.Columna()) +
                 " (" + r.NombreColumna() + "): " + m;
    }
    try {
      Indices(c);
    } catch (const Rechazo& r) {
      hallado = r.what();
    }
    EXPECT_FALSE(esperado.empty()) << caso.campo;
    EXPECT_EQ(hallado, esperado) << caso.campo;
  }
}

TEST_F(Columnas, ColumnasQueFaltanYTablaVacia) {
  std::vector<std::vector<CeldaMemoria>> c(5);
  const TablaTipada t = Indices(c);
  EXPECT_EQ(t.filas, 0u);
  EXPECT_EQ(t.columnas.size(), ColumnasIndices(1).size());
  PeticionIndices p;
  p.nombre = "datos";
  p.columnas = {"Party", "votes"};
  p.abrir = [](std::size_t) { return std::make_unique<Celdas>(std::vector<CeldaMemoria>{}); };
  p.escanos_dado = true;
  try {
    IndicesDeColumnas(p);
    ADD_FAILURE() << "no se rechaza";
  } catch (const Rechazo& r) {  // "party" found ignoring case, as in a table file
    EXPECT_STREQ(r.what(), "datos: falta la columna «seats» (argumento escanos); las columnas son: Party, votes");
  }
}

// Volatility reads its tables in threads of their own: from copies of the
// columns, the same rows as from the files.
TEST_F(Columnas, VolatilidadComoDesdeFicheros) {
  const std::vector<std::string> filas = {"1,a,A,10,1\n1,a,B,20,0\n2,b,A,30,0\n2,b,B,40,1\n",
                                          "2,b,A,35,1\n1,a,A,12,1\n1,a,C,18,0\n2,b,B,33,0\n"};
  std::vector<std::vector<std::vector<std::string>>> celdas(2, std::vector<std::vector<std::string>>(5));
  std::vector<std::unique_ptr<LectorUnidades>> lectores;
  OpcionesTabla o;
  o.niveles = {{"Cst", "cst", "name"}};
  for (std::size_t k = 0; k < 2; ++k) {
    const std::string f = "t" + std::to_string(k) + ".csv";
    Poner(f, "cst,name,party,votes,seats\n" + filas[k]);
    lectores.push_back(std::make_unique<LectorUnidades>(f, o, [](const auto&) { return 0; }, false));
    std::istringstream in(filas[k]);
    for (std::string linea; std::getline(in, linea);) {
      std::istringstream campos(linea);
      std::string x;
      for (std::size_t c = 0; std::getline(campos, x, ','); ++c) celdas[k][c].push_back(x);
    }
  }
  OpcionesVolatilidad ov;
  ov.etiquetas = {"uno", "dos"};
  ov.silencioso = true;
  std::ostringstream esperado;
  EscritorCsv csv(esperado, ColumnasVolatilidadTablas(1));
  CalcularVolatilidadTablas(lectores, ov, [&](const Fila& f) { csv.Escribir(f); });

  PeticionVolatilidad p;
  p.por = "Cst";
  p.o = ov;
  p.tablas.resize(2);
  for (std::size_t k = 0; k < 2; ++k) {
    PeticionTabla& t = p.tablas[k];
    t.nombre = "datos";
    t.columnas = kNombres;
    t.filas = celdas[k][0].size();
    // the owner's cells, read by the copy only
    t.abrir = [&celdas, k](std::size_t i) {
      std::vector<CeldaMemoria> c;
      for (const std::string& x : celdas[k][i]) c.push_back({CeldaMemoria::Tipo::Texto, 0, 0, x});
      return std::make_unique<Celdas>(c);
    };
    t.c.niveles = o.niveles;
  }
  EXPECT_EQ(Csv(VolatilidadDeColumnas(p)), esperado.str());
}

}  // namespace
}  // namespace talvero
