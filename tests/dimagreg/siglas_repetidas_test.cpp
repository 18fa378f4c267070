// The data file reader finds an acronym read twice, however many parties
// stand before it, and tells it from acronyms that differ in one byte.
#include <gtest/gtest.h>

#include "agregados/datos_agregados.h"
#include "apoyo/directorio.h"
#include "plataforma/texto.h"

namespace {

class SiglasRepetidas : public EnDirectorio {};

TEST_F(SiglasRepetidas, LaPrimeraRepeticionConSuLinea) {
  struct Caso {
    int distintas;     // parties P0, P1, ... before the repeated one
    std::string otra;  // the acronym of the last line
    std::string error;
  };
  const Caso casos[] = {
      {1, "P0", "Error: línea 4 del fichero de datos: las siglas P0 ya figuran en la línea 3"},
      {200, "P0", "Error: línea 203 del fichero de datos: las siglas P0 ya figuran en la línea 3"},
      {200, "P150",
       "Error: línea 203 del fichero de datos: las siglas P150 ya figuran en la línea 153"},
      {200, "P199",
       "Error: línea 203 del fichero de datos: las siglas P199 ya figuran en la línea 202"},
      {200, "p150", ""},
      {200, "P1500", ""},
      {200, "P15", "Error: línea 203 del fichero de datos: las siglas P15 ya figuran en la línea 18"},
      {254, "P200", "Error: línea 257 del fichero de datos: las siglas P200 ya figuran en la línea 203"},
  };
  for (const Caso& c : casos) {
    std::string datos = "titulo\r\nSiglas Votos Escanos\r\n";
    for (int i = 0; i < c.distintas; ++i) {
      datos += 'P';
      datos += std::to_string(i);
      datos += " 10 1\r\n";
    }
    datos += c.otra + " 5 0\r\n";
    Poner("e.dat", datos);
    talvero::EntradaTexto f;
    f.AbrirObligatorio("e.dat");
    f.SaltarLinea();
    f.SaltarLinea();
    int n = 0, u = 0;
    talvero::TablaPartidos filas;
    const std::string error = talvero::ConvertirDatos(f, "DATOS.AUX", 256, n, u, filas);
    if (c.error.empty()) {
      EXPECT_EQ(error, "") << c.distintas << " " << c.otra;
      EXPECT_EQ(n, c.distintas);
    } else {
      EXPECT_EQ(error, talvero::Cp437(c.error) + " (e.dat)") << c.distintas << " " << c.otra;
    }
  }
}

}  // namespace
