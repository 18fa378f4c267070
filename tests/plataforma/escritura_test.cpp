// Rewritten files: what a file holds afterwards is exactly what was written,
// whatever it held before; a run that ends early leaves the old file whole
// and no temporary.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "apoyo/directorio.h"
#include "apoyo/fallo.h"
#include "plataforma/ficheros.h"

using namespace talvero;

using Reescritura = EnDirectorio;

TEST_F(Reescritura, TextoSoloLoEscrito) {
  for (const std::string antes : {"", "una linea mucho mas larga que lo nuevo\r\n", "ab"}) {
    Poner("t.txt", antes);
    SalidaTexto f;
    f.Crear("T.TXT");
    f.Linea("nuevo");
    f.Cerrar();
    EXPECT_EQ(Bytes("t.txt"), "nuevo\r\n") << antes;
  }
  // Ended without Cerrar (an error report on the way out): the old file.
  Poner("t.txt", std::string(100000, 'v'));
  try {
    SalidaTexto f;
    f.Crear("t.txt");
    f.Texto(std::string(70000, 'p'));  // more than one piece handed to the file
    throw std::runtime_error("fin");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(Bytes("t.txt"), std::string(100000, 'v'));
  EXPECT_FALSE(std::filesystem::exists("t.txt.tmp"));
}

TEST_F(Reescritura, RegistrosSoloLoEscrito) {
  Poner("r.aux", std::string(40, 'v'));
  FicheroRegistros f(4);
  f.Crear("r.aux");
  f.Escribir("aaaa");
  f.Escribir("bbbb");
  EXPECT_EQ(f.Tamano(), 2);
  f.Posicionar(0);
  char b[4];
  f.Leer(b);
  EXPECT_EQ(std::string(b, 4), "aaaa");
  f.Posicionar(2);
  EXPECT_FALLO(f.Leer(b), 100, "r\\.aux");  // the old bytes are no longer the file's
  f.Posicionar(4);                          // beyond the end: zeros in between
  f.Escribir("cccc");
  f.Posicionar(0);
  f.Escribir("dddd");
  EXPECT_EQ(f.Tamano(), 5);
  f.Cerrar();
  EXPECT_EQ(Bytes("r.aux"), "ddddbbbb" + std::string(8, '\0') + "cccc");
  {
    FicheroRegistros g(4);  // ended without Cerrar
    g.Crear("r.aux");
    g.Escribir("eeee");
  }
  EXPECT_EQ(Bytes("r.aux"), "ddddbbbb" + std::string(8, '\0') + "cccc");
  EXPECT_FALSE(std::filesystem::exists("r.aux.tmp"));
}

// A file held in memory holds what the same writes leave in a file on disk,
// and reads, seeks and reports as that file does.
TEST_F(Reescritura, EnMemoriaComoEnDisco) {
  Poner("r.aux", std::string(40, 'v'));
  FicheroRegistros disco(4), memoria(4);
  disco.Crear("r.aux");
  memoria.EnMemoria("m.aux");
  for (FicheroRegistros* f : {&disco, &memoria}) {
    f->Escribir("aaaabbbb", 2);
    EXPECT_EQ(f->Tamano(), 2);
    f->Posicionar(1);
    char b[4];
    f->Leer(b);
    EXPECT_EQ(std::string(b, 4), "bbbb");
    EXPECT_TRUE(f->Fin());
    f->Posicionar(4);  // beyond the end: zeros in between
    f->Escribir("cccc");
    f->Posicionar(0);
    f->Escribir("dddd");
    EXPECT_EQ(f->Tamano(), 5);
    EXPECT_FALSE(f->Fin());
    f->Posicionar(5);
    EXPECT_FALLO(f->Leer(b), 100, f == &disco ? "r\\.aux" : "m\\.aux");
  }
  const auto& m = memoria.Bytes();
  EXPECT_EQ(std::string(m.begin(), m.end()), "ddddbbbb" + std::string(8, '\0') + "cccc");
  disco.Cerrar();
  EXPECT_EQ(Bytes("r.aux"), std::string(m.begin(), m.end()));
  FicheroRegistros otra(4);  // read from bytes given
  otra.EnMemoria("o.aux", m);
  otra.Posicionar(4);
  char b[4];
  otra.Leer(b);
  EXPECT_EQ(std::string(b, 4), "cccc");
  otra.Cerrar();
  EXPECT_FALLO(otra.Leer(b), 103, "o\\.aux");
}
