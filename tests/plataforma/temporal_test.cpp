// Temporaries: removed on every way out but confirmation; constbd's unique
// name sweeps only what dead runs left.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "apoyo/directorio.h"
#include "apoyo/fallo.h"
#include "plataforma/ficheros.h"
#include "plataforma/temporal.h"

using namespace talvero;

using Temporales = EnDirectorio;

TEST_F(Temporales, NombreUnicoBarreSoloLoDeEjecucionesMuertas) {
  std::filesystem::create_directory("w");
  for (const char* n : {"w/Partido.999999999.tmp", "w/Partido.1.tmp", "w/Partido.x1.tmp",
                        "w/Otro.999999999.tmp"})
    Poner(n, "resto");
  std::filesystem::create_symlink("Partido.1.tmp", "w/Partido.999999998.tmp");
  EXPECT_EQ(Temporal::NombreUnico("w/Partido"), "w/Partido." + std::to_string(getpid()) + ".tmp");
  EXPECT_FALSE(std::filesystem::exists("w/Partido.999999999.tmp"));  // no such process
  EXPECT_TRUE(std::filesystem::exists("w/Partido.1.tmp"));           // init is alive
  EXPECT_TRUE(std::filesystem::exists("w/Partido.x1.tmp"));
  EXPECT_TRUE(std::filesystem::exists("w/Otro.999999999.tmp"));
  EXPECT_TRUE(std::filesystem::is_symlink("w/Partido.999999998.tmp"));
}

TEST_F(Temporales, QuitadoSalvoAlConfirmar) {
  Poner("Partido.bda", "vieja");
  {
    Temporal t("Partido.bda");
    SalidaTexto f;
    f.Crear(t);
    f.Texto("a medias");
  }  // an early way out
  EXPECT_EQ(Bytes("Partido.bda"), "vieja");
  EXPECT_FALSE(std::filesystem::exists("Partido.bda.tmp"));
  {
    Temporal t("Partido.bda");
    SalidaTexto f;
    f.Crear(t);
    f.Texto("nueva");
    f.Cerrar();
    t.Confirmar();
  }
  EXPECT_EQ(Bytes("Partido.bda"), "nueva");
  EXPECT_FALSE(std::filesystem::exists("Partido.bda.tmp"));
  // A symlink at the temporary's name is refused and left alone.
  std::filesystem::create_symlink("Partido.bda", "Partido.bda.tmp");
  Temporal t("Partido.bda");
  SalidaTexto f;
  EXPECT_FALLO(f.Crear(t), 5, "");
  EXPECT_TRUE(std::filesystem::is_symlink("Partido.bda.tmp"));
  EXPECT_EQ(Bytes("Partido.bda"), "nueva");
}
