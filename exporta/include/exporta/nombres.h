// The full names talvero importar kept for the units and parties of a
// working directory (codigos-importados.csv, siglas-importadas.csv: in the
// directory, else beside it), by the suite's codes and acronyms.
#pragma once
#include <map>
#include <string>

#include "formatos/registros.h"
#include "resultados/mapas.h"

namespace talvero {

class NombresImportados {
 public:
  NombresImportados() = default;  // none: the suite's names
  // Those of the working directory `ruta` (CP437, as BaseDatos holds it),
  // or with `al_lado` false only those in it (beside a .DAT importar wrote);
  // a file that is there but malformed is refused (Rechazo).
  static NombresImportados De(const std::string& ruta, bool al_lado = true);

  // A unit's name (UTF-8): the kept one when its codes and its suite name
  // are those of `item` at level `nivel`, else the suite's name.
  std::string Unidad(const RegItem& item, int nivel) const;
  // A party's label (UTF-8): the one label of the acronym (CP437), else the
  // acronym, also when several labels share it (OTROS).
  std::string Partido(const std::string& sigla) const;

 private:
  CodigosImportados unidades_;
  std::map<std::string, std::string> etiquetas_;  // acronym -> label; "" when shared
};

}  // namespace talvero
