#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "apoyo/directorio.h"
#include "apoyo/fallo.h"

#include "plataforma/errores.h"
#include "plataforma/ficheros.h"
#include "plataforma/marco.h"

using namespace talvero;

TEST(ComprobarPath, Casos) {
  std::string p;
  EXPECT_TRUE(ComprobarPath(p));
  EXPECT_EQ(p, "");
  p = "C:\\DATOS";
  EXPECT_FALSE(ComprobarPath(p));
  EXPECT_EQ(p, "C:/DATOS/");
  p = "datos/";
  EXPECT_FALSE(ComprobarPath(p));
  EXPECT_EQ(p, "datos/");
  p = std::string(50, 'a');  // the separator is added beyond what can be typed
  EXPECT_FALSE(ComprobarPath(p));
  EXPECT_EQ(p, std::string(50, 'a') + "/");
}

using LeerNumeros = EnDirectorio;

TEST_F(LeerNumeros, RealesEnterosYErrores) {
  const std::string ruta = "n.txt";
  std::ofstream(ruta, std::ios::binary) << "  12 resto\r\n\t-2.5e-1\r\n\r\n 1E3\r\n7.5\r\n12x\r\n";
  EntradaTexto f;
  ASSERT_TRUE(f.Abrir(ruta));
  EXPECT_EQ(f.LeerEntero(), 12);
  f.SaltarLinea();
  EXPECT_EQ(f.LeerReal(), -0.25L);
  EXPECT_EQ(f.LeerReal(), 1000.0L);
  f.SaltarLinea();
  EXPECT_FALLO(f.LeerEntero(), 106, "106");  // 7.5
  f.SaltarLinea();
  EXPECT_FALLO(f.LeerReal(), 106, "106");
}

// Ctrl-Z ends the text wherever it stands, within a run of blanks too: what
// follows it is never read.
TEST_F(LeerNumeros, CtrlZTerminaElTexto) {
  const std::string ruta = "n.txt";
  std::ofstream(ruta, std::ios::binary) << "A          1 \t        2       \x1a                 3\r\nB 4\r\n";
  EntradaTexto f;
  ASSERT_TRUE(f.Abrir(ruta));
  EXPECT_EQ(f.LeerHastaBlanco(), "A");
  EXPECT_EQ(f.LeerReal(), 1.0L);
  EXPECT_EQ(f.LeerEntero(), 2);
  EXPECT_TRUE(f.RestoEnBlanco());
  f.SaltarBlancos();
  EXPECT_TRUE(f.Fin());
  EXPECT_EQ(f.Ver(), 26);
  EXPECT_EQ(f.LeerLinea(80), "");
  EXPECT_FALLO(f.LeerReal(), 100, "100");
  f.Reiniciar();
  EXPECT_EQ(f.LeerLinea(80), "A          1 \t        2       ");
}

// A real too large for a Real6 is error 205 at its reading, with the file and
// its line; the largest ones that fit are read as written.
TEST_F(LeerNumeros, RealFueraDeReal6) {
  const std::string ruta = "n.txt";
  const struct {
    const char* texto;
    bool cabe;
  } casos[] = {{"1.7E38", true}, {"-1.7E38", true}, {"1.71E38", false},
               {"-1E300", false}, {"1E5000", false}};
  for (const auto& c : casos) {
    std::ofstream(ruta, std::ios::binary) << "titulo\r\n" << c.texto << "\r\n";
    EntradaTexto f;
    ASSERT_TRUE(f.Abrir(ruta));
    f.SaltarLinea();
    if (c.cabe)
      EXPECT_EQ(f.LeerReal(), std::strtold(c.texto, nullptr)) << c.texto;
    else
      EXPECT_FALLO(f.LeerReal(), 205, "desbordamiento en coma flotante \\(.*n\\.txt, línea 2\\)$");
  }
}

// Every real read is the value strtold gives its text, to the last bit: the
// plain digits read without strtold too. Tokens of every kind, written one a
// line (the last one without a line end, or ended by Ctrl-Z).
TEST_F(LeerNumeros, RealesComoStrtold) {
  std::vector<std::string> textos = {
      "0", "-0", "+0", "00", "-000", "0.0", "-0.0", "1", "-1", "+7", "0007", "12345678",
      "999999999999999999", "9999999999999999999", "10000000000000000000",
      "18446744073709551615", "18446744073709551616", "123456789012345678901234",
      "0000000000000000000000001", "-9223372036854775808", "1.5", "-2.25", "0.1", "0.3",
      "3.14159265358979323846", "1.0000000000000000001", "0.000000000000000000000000001",
      "0.0000000000000000000000000001", "123456789.123456789", "9999999999.999999999",
      "1e3", "1E-3", "2.5e+10", "-7e0", "1.7E38", "5e-40", "0.5", "100.000", "1.50000000000000000000"};
  std::mt19937_64 azar(29);
  for (int i = 0; i < 3000; ++i) {
    std::string t;
    if (azar() % 3 == 0) t += azar() % 2 ? '-' : '+';
    const int enteras = 1 + static_cast<int>(azar() % 22);
    for (int k = 0; k < enteras; ++k) t += static_cast<char>('0' + azar() % (k == 0 ? 2 : 10));
    if (azar() % 2) {
      t += '.';
      const int decimales = 1 + static_cast<int>(azar() % 30);
      for (int k = 0; k < decimales; ++k) t += static_cast<char>('0' + azar() % 10);
    }
    if (azar() % 8 == 0) {
      t += 'e';
      t += std::to_string(static_cast<int>(azar() % 30) - 20);
    }
    textos.push_back(t);
  }
  const std::string ruta = "n.txt";
  for (const char* fin : {"", "\x1a", " "}) {
    std::string texto;
    for (const auto& t : textos) {
      if (!texto.empty()) texto += "\r\n";
      texto += t;
    }
    std::ofstream(ruta, std::ios::binary) << texto << fin;
    EntradaTexto f;
    ASSERT_TRUE(f.Abrir(ruta));
    for (const auto& t : textos) {
      const long double leido = f.LeerReal(), esperado = std::strtold(t.c_str(), nullptr);
      ASSERT_EQ(std::memcmp(&leido, &esperado, 10), 0) << t;
    }
    EXPECT_TRUE(f.RestoEnBlanco());
  }
}

// A file size limit (standing in for a full disk) met while writing records:
// the write error 101 whichever call meets it, never a signal or error 100.
using LimiteTamano = EnDirectorio;

TEST_F(LimiteTamano, EsErrorDeEscritura) {
  auto con_limite = [](auto escribir) {
    rlimit r{1024, 1024};
    setrlimit(RLIMIT_FSIZE, &r);
    FicheroRegistros f(512);
    f.Crear("D0.DD");
    const std::string bloque(512, 'x');
    for (int i = 0; i < 4; ++i) f.Escribir(bloque.data());  // still buffered
    try {
      escribir(f);
    } catch (const Fallo& e) {
      std::fprintf(stderr, "%s\n", e.what());
      std::_Exit(e.Codigo());
    }
  };
  EXPECT_EXIT(con_limite([](FicheroRegistros& f) { f.Posicionar(0); }),
              testing::ExitedWithCode(101), "101");
  EXPECT_EXIT(con_limite([](FicheroRegistros& f) { f.Tamano(); }),
              testing::ExitedWithCode(101), "101");
  EXPECT_EXIT(con_limite([](FicheroRegistros& f) { f.Cerrar(); }),
              testing::ExitedWithCode(101), "101");
}

// Names are matched without regard to case when the exact name is missing.
using Nombres = EnDirectorio;

TEST_F(Nombres, UnaEntradaQueSoloDifiereEnLetrasEsLaUsada) {
  Poner("PARTIDO.BDA", "x");
  EntradaTexto f;
  EXPECT_TRUE(f.Abrir("Partido.bda"));
  EXPECT_TRUE(Existe("partido.BDA"));
  SalidaTexto s;
  s.Crear("partido.bda");  // keeps the spelling of the existing entry
  s.Poner("y");
  s.Cerrar();
  EXPECT_EQ(Bytes("PARTIDO.BDA"), "y");
  EXPECT_FALSE(std::filesystem::exists("partido.bda") &&
               !std::filesystem::equivalent("partido.bda", "PARTIDO.BDA"));
}

// Two entries that differ only in case: the exact one is used; without an
// exact one neither is, so the name is not found and a file created under it
// takes the spelling it was given.
TEST_F(Nombres, DosEntradasQueSoloDifierenEnLetras) {
  Poner("Datos.txt", "a");
  Poner("DATOS.TXT", "b");
  EntradaTexto f;
  ASSERT_TRUE(f.Abrir("DATOS.TXT"));
  EXPECT_EQ(f.Leer(), 'b');
  ASSERT_TRUE(f.Abrir("Datos.txt"));
  EXPECT_EQ(f.Leer(), 'a');
  EXPECT_EQ(RutaSistema("datos.txt"), "datos.txt");
  EXPECT_FALSE(f.Abrir("datos.txt"));
  EXPECT_FALSE(Existe("datos.txt"));
  EXPECT_FALLO(f.AbrirObligatorio("datos.txt"), 2, "datos\\.txt");
  EXPECT_FALLO(Borrar("datos.txt"), 2, "datos\\.txt");
  EXPECT_FALLO(Renombrar("datos.txt", "otro.txt"), 2, "datos\\.txt");
  SalidaTexto s;
  s.Crear("datos.txt");
  s.Poner("c");
  s.Cerrar();
  EXPECT_EQ(Bytes("Datos.txt"), "a");
  EXPECT_EQ(Bytes("DATOS.TXT"), "b");
  EXPECT_EQ(Bytes("datos.txt"), "c");
}

// A path whose directory part is a regular file is a path not found (3),
// for every way a file is opened, created, erased or listed.
TEST_F(Nombres, DirectorioQueEsUnFichero) {
  Poner("w", "x");
  for (const char* ruta : {"w/Partido.bda", "w\\Partido.bda"}) {
    SCOPED_TRACE(ruta);
    EntradaTexto t;
    EXPECT_FALSE(t.Abrir(ruta));
    EXPECT_FALSE(Existe(ruta));
    EXPECT_FALLO(t.AbrirObligatorio(ruta), 3, "Partido\\.bda");
    SalidaTexto s;
    EXPECT_FALLO(s.Crear(ruta), 3, "Partido\\.bda");
    FicheroRegistros r(36);
    EXPECT_FALSE(r.AbrirSiExiste(ruta));
    EXPECT_FALLO(r.Abrir(ruta), 3, "Partido\\.bda");
    EXPECT_FALLO(r.Crear(ruta), 3, "Partido\\.bda");
    EXPECT_FALLO(Borrar(ruta), 3, "Partido\\.bda");
  }
  EXPECT_FALLO(BorrarFicheros("w/", "DD"), 3, "w/");
  EXPECT_EQ(Bytes("w"), "x");
}

// The line of the reading position, asked going forward, after a restart and
// after another file is opened.
TEST(NumeroLinea, AdelanteTrasReiniciarYOtroFichero) {
  auto dir = std::filesystem::temp_directory_path() / ("talvero_lin_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto a = (dir / "a.txt").string(), b = (dir / "b.txt").string();
  std::ofstream(a, std::ios::binary) << "uno\r\ndos\ntres\r\n\r\ncinco";
  std::ofstream(b, std::ios::binary) << "x\ny\n";
  EntradaTexto f;
  ASSERT_TRUE(f.Abrir(a));
  const int lineas[] = {1, 2, 3, 4, 5, 5};
  for (int esperada : lineas) {
    EXPECT_EQ(f.NumeroLinea(), esperada);
    f.SaltarLinea();
  }
  f.Reiniciar();
  EXPECT_EQ(f.NumeroLinea(), 1);
  f.SaltarLinea();
  f.SaltarLinea();
  EXPECT_EQ(f.NumeroLinea(), 3);
  ASSERT_TRUE(f.Abrir(b));
  EXPECT_EQ(f.NumeroLinea(), 1);
  f.SaltarLinea();
  EXPECT_EQ(f.NumeroLinea(), 2);
  std::filesystem::remove_all(dir);
}

// A work file: a regular file left by an earlier run is replaced; a symlink in
// its place is refused with error 5 and its target untouched, at the first
// creation of the run and when a link is swapped in before a later one.
using Trabajo = EnDirectorio;

TEST_F(Trabajo, NuncaAtraviesaUnEnlace) {
  Poner("ajeno", "ajeno");
  Poner("viejo.aux", "resto de otra ejecucion");
  FicheroRegistros f(1);
  f.CrearTrabajo("viejo.aux");
  f.Escribir("n");
  f.Cerrar();
  EXPECT_EQ(Bytes("viejo.aux"), "n");

  std::filesystem::create_symlink("ajeno", "enlace.aux");
  EXPECT_FALLO(f.CrearTrabajo("enlace.aux"), 5, "enlace.aux");
  SalidaTexto t;
  EXPECT_FALLO(t.CrearTrabajo("ENLACE.AUX"), 5, "ENLACE.AUX");  // found ignoring case

  t.CrearTrabajo("texto.aux");
  t.Linea("uno");
  t.Cerrar();
  std::filesystem::remove("texto.aux");
  std::filesystem::create_symlink("ajeno", "texto.aux");
  EXPECT_FALLO(t.CrearTrabajo("texto.aux"), 5, "texto.aux");
  EXPECT_EQ(Bytes("ajeno"), "ajeno");
}

// A file opened for reading is read through a window of its bytes: every
// record, wherever the seeks take the reading, is the file's, across the
// window's edges, after the file grew, and from a pipe (read as a stream).
using Lectura = EnDirectorio;

TEST_F(Lectura, CadaRegistroEsElDelFichero) {
  constexpr int kTam = 6, kRegistros = 30000;  // larger than the window
  std::string bytes;
  for (int i = 0; i < kRegistros; ++i) {
    char r[16];
    std::snprintf(r, sizeof r, "%06d", i);
    bytes.append(r, kTam);
  }
  Poner("r.dat", bytes);
  FicheroRegistros f(kTam);
  f.Abrir("r.dat");
  EXPECT_EQ(f.Tamano(), kRegistros);
  char b[kTam];
  auto leer = [&](long registro) {
    f.Posicionar(registro);
    f.Leer(b);
    EXPECT_EQ(std::string(b, kTam), bytes.substr(registro * kTam, kTam)) << registro;
  };
  for (long r : {0L, 1L, 10922L, 10921L, 10923L, 29999L, 5L, 21845L, 21844L, 0L}) leer(r);
  f.Posicionar(10920);  // forward across the window's edge without seeking
  for (long r = 10920; r < 10926; ++r) {
    f.Leer(b);
    EXPECT_EQ(std::string(b, kTam), bytes.substr(r * kTam, kTam)) << r;
  }
  f.Posicionar(kRegistros - 1);
  EXPECT_FALSE(f.Fin());
  f.Leer(b);
  EXPECT_TRUE(f.Fin());
  EXPECT_FALLO(f.Leer(b), 100, "r\\.dat");
  EXPECT_FALLO(f.Escribir(b), 101, "r\\.dat");
  {
    std::ofstream mas("r.dat", std::ios::binary | std::ios::app);
    mas << "nuevo!";
  }
  EXPECT_EQ(f.Tamano(), kRegistros + 1);
  EXPECT_FALSE(f.Fin());
  f.Posicionar(kRegistros);
  f.Leer(b);
  EXPECT_EQ(std::string(b, kTam), "nuevo!");
  f.Cerrar();

  ASSERT_EQ(mkfifo("tubo", 0600), 0);
  std::thread escritor([] { std::ofstream("tubo", std::ios::binary) << "abcdefghijkl"; });
  FicheroRegistros t(kTam);
  t.Abrir("tubo");
  t.Leer(b);
  EXPECT_EQ(std::string(b, kTam), "abcdef");
  t.Leer(b);
  EXPECT_EQ(std::string(b, kTam), "ghijkl");
  EXPECT_FALLO(t.Leer(b), 100, "tubo");
  t.Cerrar();
  escritor.join();
}
