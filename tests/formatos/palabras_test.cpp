#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "apoyo/directorio.h"
#include "apoyo/fallo.h"
#include "formatos/palabras.h"
#include "plataforma/texto.h"

using namespace talvero;


TEST_F(EnDirectorio, LeerPalabraQuitaBlancosYCorta) {
  Poner("f.txt", "  A B C  \r\nABCDEFGHIJKLMNOPQRST\r\n\r\n   \r\nZ\nULTIMA");
  EntradaTexto f;
  f.AbrirObligatorio("f.txt");
  std::string w;
  EXPECT_FALSE(LeerPalabra(f, w, 15));
  EXPECT_EQ(w, "ABC");
  EXPECT_FALSE(LeerPalabra(f, w, 15));
  EXPECT_EQ(w, "ABCDEFGHIJKLMNO");
  EXPECT_TRUE(LeerPalabra(f, w, 15));  // empty line
  EXPECT_TRUE(LeerPalabra(f, w, 15));  // line of blanks
  EXPECT_FALSE(LeerPalabra(f, w, 15));  // lone LF ends a line too
  EXPECT_EQ(w, "Z");
  EXPECT_FALSE(LeerPalabra(f, w, 15));  // last line without its end
  EXPECT_EQ(w, "ULTIMA");
  EXPECT_TRUE(f.Fin());
}

// A last line that ends in blanks and has no line end: the end of the file
// adds nothing to the word, so the acronym still matches.
TEST_F(EnDirectorio, UltimaLineaConBlancosSinFinDeLinea) {
  Poner("f.txt", "AB  ");
  EntradaTexto f;
  f.AbrirObligatorio("f.txt");
  std::string w;
  EXPECT_FALSE(LeerPalabra(f, w, 15));
  EXPECT_EQ(w, "AB");
  EXPECT_TRUE(LeerPalabra(f, w, 15));  // read at the end: an empty word
  EXPECT_EQ(w, "");

  Poner("siglaso.txt", "3\r\nA\r\nB \x1a");
  EXPECT_TRUE(MismoGrupo("siglaso.txt", "A", "B"));
  Poner("siglapo.txt", "p\r\n4\r\nA\r\nB  ");
  EntradaTexto g;
  g.AbrirObligatorio("siglapo.txt");
  long double v = 0;
  ValorDeGrupo("B", g, v);
  EXPECT_EQ(v, 4.0L);
}

TEST_F(EnDirectorio, MismoGrupo) {
  Poner("siglaso.txt", "3\r\nA\r\n  B\r\n\r\nC\r\n");
  EXPECT_TRUE(MismoGrupo("siglaso.txt", "A", "B"));
  EXPECT_FALSE(MismoGrupo("siglaso.txt", "A", "C"));
  EXPECT_TRUE(MismoGrupo("siglaso.txt", "C", "C"));
  EXPECT_FALSE(MismoGrupo("siglaso.txt", "X", "X"));
  EXPECT_FALSE(MismoGrupo("siglaso.txt", "a", "B"));  // exact case
}

TEST_F(EnDirectorio, ValorDeGrupo) {
  Poner("siglapo.txt", "posiciones\r\n 2.5 izquierda\r\nA\r\nB\r\n\r\n\r\n7.0\r\nC\r\nA\r\n\r\n");
  EntradaTexto f;
  f.AbrirObligatorio("siglapo.txt");
  long double v = -9;
  ValorDeGrupo("B", f, v);
  EXPECT_EQ(v, 2.5L);
  ValorDeGrupo("C", f, v);
  EXPECT_EQ(v, 7.0L);
  ValorDeGrupo("A", f, v);
  EXPECT_EQ(v, 2.5L);  // the first block wins
  v = -9;
  ValorDeGrupo("Z", f, v);
  EXPECT_EQ(v, -9);
}

TEST_F(EnDirectorio, NombreNivel) {
  Poner("Talvero.cfg", "niveles\r\nPais\r\n Region\r\nProvinciasLargas\r\n");
  EXPECT_EQ(NombreNivel(0), "Pais");
  EXPECT_EQ(NombreNivel(1), "Region");
  EXPECT_EQ(NombreNivel(2), "Provinci");
  EXPECT_FALLO(NombreNivel(4), 100, "nivel 4");
  Poner("Talvero.cfg", "niveles\r\nPais\r\nRegion\r\nProv\r\nComarca\r\nDistrito\r\n");
  EXPECT_EQ(NombreNivel(4), "Distrito");  // line 6
}

// A run's names come from one reading of Talvero.cfg.
TEST_F(EnDirectorio, NombresNivelesLeeElFicheroUnaVez) {
  Poner("Talvero.cfg", "niveles\r\nPais\r\nRegion\r\n");
  NombresNiveles n;
  EXPECT_EQ(n.Nombre(1), "Region");
  std::filesystem::remove("Talvero.cfg");
  EXPECT_EQ(n.Nombre(0), "Pais");
  EXPECT_EQ(n.Nombre(1), "Region");
  EXPECT_FALLO(n.Nombre(2), 100, "nivel 2 \\(línea 4\\)");
  EXPECT_FALLO(NombresNiveles().Nombre(0), 2, "Talvero.cfg");
}
