// Names looked up without regard to case through the kept directory listings:
// the program's own changes and those of any other process (made here by
// direct system calls, which the listings never hear of) are all seen.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "apoyo/directorio.h"
#include "plataforma/ficheros.h"
#include "plataforma/texto.h"

using namespace talvero;
namespace fs = std::filesystem;

namespace {

// The lookup done afresh: the only entry equal ignoring case when the exact
// name is missing, else the name as given.
std::string SinListado(const std::string& dir, const std::string& nombre) {
  if (fs::exists(fs::symlink_status(dir + nombre))) return dir + nombre;
  std::string hallada;
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir.empty() ? "." : dir))
    if (IgualesSinCaso(e.path().filename().string(), nombre)) {
      hallada = e.path().filename().string();
      ++n;
    }
  return dir + (n == 1 ? hallada : nombre);
}

void Crear(const std::string& ruta) {
  SalidaTexto f;
  f.Crear(ruta);
  f.Linea("x");
  f.Cerrar();
}

}  // namespace

using Listados = EnDirectorio;

TEST_F(Listados, CambiosPropiosYAjenosSeVen) {
  Crear("Datos.txt");  // own creation
  EXPECT_EQ(RutaSistema("DATOS.TXT"), "Datos.txt");
  EXPECT_EQ(RutaSistema("B.OUT"), "B.OUT");
  Poner("x", "");
  ASSERT_EQ(std::rename("x", "b.out"), 0);  // another process renames
  EXPECT_EQ(RutaSistema("B.OUT"), "b.out");
  Poner("b.Out", "");  // another process creates: two candidates, none taken
  EXPECT_EQ(RutaSistema("B.OUT"), "B.OUT");
  ASSERT_EQ(std::remove("b.out"), 0);
  EXPECT_EQ(RutaSistema("B.OUT"), "b.Out");
  Renombrar("DATOS.TXT", "Otro.txt");  // own rename, then own erase
  EXPECT_EQ(RutaSistema("DATOS.TXT"), "DATOS.TXT");
  EXPECT_EQ(RutaSistema("otro.TXT"), "Otro.txt");
  Borrar("OTRO.TXT");
  EXPECT_EQ(RutaSistema("otro.TXT"), "otro.TXT");
  Poner("e", "");
  EXPECT_EQ(RutaSistema("F.TXT"), "F.TXT");
  Poner("f.txt", "");  // another process creates, then the program erases
  Borrar("e");
  EXPECT_EQ(RutaSistema("F.TXT"), "f.txt");
  fs::create_directory("sub");
  Poner("sub/Nivel.cg", "");
  EXPECT_EQ(RutaSistema("sub/NIVEL.CG"), "sub/Nivel.cg");
  EXPECT_EQ(RutaSistema("sub\\nivel.CG"), "sub/Nivel.cg");
}

// Another process's change right after one of the program's own, within the
// same tick of the system clock, is seen all the same.
TEST_F(Listados, CambioAjenoJustoTrasUnoPropio) {
  for (int i = 0; i < 300; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(RutaSistema("P" + n + ".OUT"), "P" + n + ".OUT");
    Crear("P" + n + ".OUT");
    Poner("t", "");
    ASSERT_EQ(std::rename("t", ("q" + n + ".out").c_str()), 0);
    ASSERT_EQ(RutaSistema("Q" + n + ".OUT"), "q" + n + ".out") << i;
  }
}

// Random own and foreign creates, renames and erases over a few names that
// differ only in case: every lookup equals the lookup done afresh, and a read
// gets the bytes of the file that lookup names.
TEST_F(Listados, IgualQueSinListado) {
  const std::vector<std::string> nombres = {"a.dat", "A.DAT", "A.dat", "b.out", "B.OUT", "c"};
  std::mt19937 azar(11);
  auto uno = [&] { return nombres[azar() % nombres.size()]; };
  for (int paso = 0; paso < 3000; ++paso) {
    const std::string x = uno(), y = uno();
    switch (azar() % 6) {
      case 0: Crear(x); break;
      case 1: if (fs::exists(RutaSistema(x))) Renombrar(x, y); break;
      case 2: if (fs::exists(RutaSistema(x))) Borrar(x); break;
      case 3: Poner(x, x); break;
      case 4: std::rename(x.c_str(), y.c_str()); break;
      default: std::remove(x.c_str()); break;
    }
    if (azar() % 3 == 0) continue;  // changes one after another, unlooked at
    for (const auto& n : nombres) {
      const std::string fresca = SinListado("", n);
      ASSERT_EQ(RutaSistema(n), fresca) << "paso " << paso << ", " << n;
      EntradaTexto t;
      ASSERT_EQ(t.Abrir(n), fs::exists(fresca)) << "paso " << paso << ", " << n;
      if (fs::exists(fresca)) {
        ASSERT_EQ(LeerFicheroEntero(n), Bytes(fresca)) << "paso " << paso;
      }
    }
  }
}

// A kept listing tells an entry that exists under the exact name from its
// variants in other letter case: a file only this run writes replaces the
// leftover of that name and leaves the variant alone.
TEST_F(Listados, ExactaEntreVariantesDeCaso) {
  Poner("Trabajo.aux", "variante");
  EXPECT_EQ(RutaSistema("TRABAJO.AUX"), "Trabajo.aux");
  Poner("TRABAJO.AUX", "resto de otra corrida");
  EXPECT_EQ(RutaSistema("trabajo.AUX"), "trabajo.AUX");  // two variants: read again, kept
  std::FILE* f = CrearExclusivo("TRABAJO.AUX", "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("nuevo", f);
  std::fclose(f);
  EXPECT_EQ(Bytes("TRABAJO.AUX"), "nuevo");
  EXPECT_EQ(Bytes("Trabajo.aux"), "variante");
}
