// The entry wrapper of every program: the report of a failure on standard
// error and its number as the exit code.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "plataforma/errores.h"
#include "plataforma/texto.h"

using namespace talvero;

namespace {

struct Corrida {
  int codigo;
  std::string error;
};

Corrida Correr(int (*cuerpo)()) {
  testing::internal::CaptureStderr();
  const int codigo = Principal(cuerpo);
  return {codigo, testing::internal::GetCapturedStderr()};
}

TEST(Principal, InformaDelFalloQueTerminaLaEjecucion) {
  const struct {
    int (*cuerpo)();
    int codigo;
    std::string error;
  } casos[] = {
      {[] { return 0; }, 0, ""},
      {[] { return 7; }, 7, ""},
      {[]() -> int { ErrorEjecucion(kFicheroNoEncontrado, "datos/Partido.bda"); }, 2,
       "Error de ejecución 2: fichero no encontrado (datos/Partido.bda)\n"},
      {[]() -> int { ErrorEjecucion(kErrorEscritura); }, 101,
       "Error de ejecución 101: error de escritura\n"},
      {[]() -> int { ErrorConMensaje(kSinMemoria, "Error: más de 255 items"_cp); }, 203,
       "Error: más de 255 items\n"},
      {[]() -> int { throw std::bad_alloc(); }, 203,
       "Error de ejecución 203: memoria insuficiente para una tabla\n"},
  };
  for (const auto& c : casos) {
    const Corrida r = Correr(c.cuerpo);
    EXPECT_EQ(r.codigo, c.codigo) << c.error;
    EXPECT_EQ(r.error, c.error);
  }
}

TEST(Fallo, LlevaElCodigoElFicheroYElMensaje) {
  try {
    ErrorEjecucion(kNumeroNoValido, "Coruña.txt"_cp);
  } catch (const Fallo& f) {
    EXPECT_EQ(f.Codigo(), 106);
    EXPECT_EQ(f.Fichero(), "Coruña.txt"_cp);
    EXPECT_EQ(f.Mensaje(), "Error de ejecución 106: número no válido"_cp);
    EXPECT_STREQ(f.what(), "Error de ejecución 106: número no válido (Coruña.txt)");
    return;
  }
  ADD_FAILURE() << "no report";
}

}  // namespace
