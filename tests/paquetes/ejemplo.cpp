// A program on the installed library alone: the indices of a results table
// by one level, as CSV on standard output (talvero indices TABLA --por NIVEL).
#include <iostream>

#include "exporta/escritores.h"
#include "plataforma/rechazo.h"
#include "tablas/columnas.h"
#include "tablas/indices.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string por = argv[2];
  try {
    talvero::LectorUnidades lector(argv[1], talvero::OpcionesTabla{},
                                   [&](const auto& n) { return talvero::NivelPorNombre(n, por); }, false);
    talvero::EscritorCsv csv(std::cout, talvero::ColumnasIndices(lector.Niveles().size()), {});
    talvero::CalcularIndices(lector, {}, [&](const talvero::Fila& f) { csv.Escribir(f); });
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
}
