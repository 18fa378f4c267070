// volnivel on two generated periods of the largest legal size: levels 0 to 4,
// 79 regions (80 codes with the total code) and 255 items at each finer level,
// 221 acronyms in every item, 221 increments, half of them named in period 1
// under an older acronym that siglaso.txt joins to the database's. Prints the
// wall time and the peak memory of the run. Without a directory the periods
// are generated into a fresh temporary directory, removed at the end.
//
//   bench_volnivel <volnivel executable> [directory]
// volnivel runs on processor 0, or on the one BENCH_CPU names.
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formatos/registros.h"
#include "plataforma/numeros.h"

namespace fs = std::filesystem;
using talvero::RegItem;
using talvero::RegPartido;

namespace {

constexpr int kSiglas = 221;
constexpr int kTotal = 99;

void Poner(const fs::path& ruta, const std::string& bytes) {
  std::ofstream(ruta, std::ios::binary) << bytes;
}

std::string Lineas(const std::vector<std::string>& l) {
  std::string s;
  for (const auto& x : l) s += x + "\r\n";
  return s;
}

std::string Sigla(int k) { return "PARTIDO" + std::to_string(k); }
std::string Antigua(int k) { return "ANTES" + std::to_string(k); }

// The items of every level: codes of levels 0..4 (total code below the item's level).
std::vector<std::vector<std::array<std::uint8_t, 5>>> Items() {
  std::vector<std::vector<std::array<std::uint8_t, 5>>> n(5);
  n[0].push_back({1, kTotal, kTotal, kTotal, kTotal});
  for (int a = 1; a <= 79; ++a) n[1].push_back({1, std::uint8_t(a), kTotal, kTotal, kTotal});
  for (int i = 0; i < 255; ++i) {
    auto a = std::uint8_t(1 + i % 79), b = std::uint8_t(1 + i / 79);
    n[2].push_back({1, a, b, kTotal, kTotal});
    n[3].push_back({1, a, b, std::uint8_t(1 + i % 7), kTotal});
    n[4].push_back({1, a, b, std::uint8_t(1 + i % 7), std::uint8_t(1 + i % 5)});
  }
  return n;
}

void Periodo(const fs::path& dir, int periodo) {
  fs::create_directories(dir);
  const auto items = Items();
  std::string bda;
  std::vector<std::string> niveles(5);
  for (int l = 0; l <= 4; ++l) {
    std::string cg;
    for (std::size_t i = 0; i < items[l].size(); ++i) {
      double votos_item = 0, escanos_item = 0;
      for (int k = 0; k < kSiglas; ++k) {
        RegPartido r;
        r.primero = 0;
        r.ultimo = 4;
        r.codigos = items[l][i];
        r.sigla = Sigla(k);
        r.votos = 1000 + (k * 7919 + i * 104729 + periodo * 31) % 50000;
        r.escanos = k < 12 ? (k + i + periodo) % 6 : 0;
        votos_item += r.votos;
        escanos_item += r.escanos;
        std::uint8_t b[36];
        talvero::CodificarRegPartido(r, b);
        bda.append(reinterpret_cast<char*>(b), 36);
      }
      RegItem it;
      it.primero = 0;
      it.ultimo = 4;
      it.codigos = items[l][i];
      it.cuenta = static_cast<std::uint16_t>(escanos_item);
      it.tipo = periodo == 2 ? talvero::TipoDistrito(it.cuenta) : 0;
      it.votos = periodo == 2 ? votos_item : 0;
      if (periodo != 2) it.cuenta = 0;
      it.nombre = "Item" + std::to_string(l) + "_" + std::to_string(i);
      if (i == 0) {
        RegItem cab = it;
        cab.tipo = 0;
        cab.cuenta = static_cast<std::uint16_t>(items[l].size() - 1);
        cab.votos = 0;
        cab.nombre = "NIVEL" + std::to_string(l);
        std::uint8_t b[32];
        talvero::CodificarRegItem(cab, b);
        cg.append(reinterpret_cast<char*>(b), 32);
      }
      std::uint8_t b[32];
      talvero::CodificarRegItem(it, b);
      cg.append(reinterpret_cast<char*>(b), 32);
    }
    Poner(dir / ("NIVEL" + std::to_string(l) + ".cg"), cg);
  }
  Poner(dir / "Partido.bda", bda);
  Poner(dir / "cgNivelo.aux", std::string{4, 0, 0, 0, 0, 0, 0});
  // Every acronym a class of its own, except that each even acronym shares
  // its class with its older form.
  std::vector<std::string> so = {std::to_string(kSiglas)};
  for (int k = 0; k < kSiglas; ++k) {
    so.push_back(Sigla(k));
    if (k % 2 == 0) so.push_back(Antigua(k));
    so.push_back("");
  }
  Poner(dir / "siglaso.txt", Lineas(so));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "uso: bench_volnivel <volnivel> [directorio]\n");
    return 2;
  }
  const fs::path programa = fs::absolute(argv[1]);
  fs::path dir;
  if (argc > 2) {
    dir = argv[2];
    fs::remove_all(dir);
  } else {
    std::string plantilla = (fs::temp_directory_path() / "talvero_bench_volnivel.XXXXXX").string();
    if (!mkdtemp(plantilla.data())) {
      std::perror("mkdtemp");
      return 2;
    }
    dir = plantilla;
  }
  fs::create_directories(dir / "trabajo");
  Poner(dir / "Talvero.cfg", Lineas({"Niveles", "NIVEL0", "NIVEL1", "NIVEL2", "NIVEL3", "NIVEL4"}));
  Poner(dir / "simbolos.afi", Lineas({"I", "D"}));
  Poner(dir / "volat.cab", Lineas({"Volatilidad"}));
  Periodo(dir / "p1", 1);
  Periodo(dir / "p2", 2);
  std::vector<std::string> ivo = {"p2", "93", "p1", "89", "Periodos generados"};
  for (int k = 0; k < kSiglas; ++k) {
    ivo.push_back(k % 3 ? "I" : "D");
    ivo.push_back(Sigla(k));
    ivo.push_back("");
    ivo.push_back(k % 2 == 0 ? Antigua(k) : Sigla(k));
    ivo.push_back("");
  }
  Poner(dir / "trabajo" / "GRANDE.IVO", Lineas(ivo));
  Poner(dir / "respuestas", "trabajo\nGRANDE\n");

  // The periods written out first: the run is timed without the write-back
  // of the files just generated.
  sync();
  const auto inicio = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    // On one processor, as the other benchmarks: 0, or BENCH_CPU.
    cpu_set_t uno;
    CPU_ZERO(&uno);
    CPU_SET(std::getenv("BENCH_CPU") ? std::atoi(std::getenv("BENCH_CPU")) : 0, &uno);
    sched_setaffinity(0, sizeof uno, &uno);
    if (chdir(dir.c_str()) != 0) _exit(127);
    std::freopen("respuestas", "r", stdin);
    std::freopen("consola.txt", "w", stdout);
    execl(programa.c_str(), programa.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int estado = 0;
  rusage uso{};
  wait4(pid, &estado, 0, &uso);
  const double segundos =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  const double mb = uso.ru_maxrss / 1024.0;
  std::ifstream consola(dir / "consola.txt");
  std::string texto((std::istreambuf_iterator<char>(consola)), {});
  const bool fin = texto.find("Fin ") != std::string::npos;
  std::printf("volnivel: %.3f s, %.1f MB de memoria (objetivo: <= 0.06 s, <= 16 MB)%s\n",
              segundos, mb, fin ? "" : " -- la ejecucion no termino con Fin");
  std::printf("  %jd registros por periodo\n",
              static_cast<std::intmax_t>(fs::file_size(dir / "p1" / "Partido.bda") / 36));
  if (argc > 2)
    std::printf("  periodos generados en %s\n", dir.c_str());
  else
    fs::remove_all(dir);
  return WIFEXITED(estado) && WEXITSTATUS(estado) == 0 && fin ? 0 : 1;
}
