// The party work file partido.aux, kept in memory for the whole run:
// RecogerRegistrosItem (bdpart.h) puts the item's 36-byte records into it,
// CargarTablaItem reads them and leaves the item's 35-byte table rows in it.
// Guardar writes it to disk; the programs call it once, at the end, and a run
// that ends early with an error report writes it on its way out (destructor).
#pragma once
#include <string>
#include <vector>

#include "indices/tabla.h"

namespace talvero {

class TrabajoPartido {
 public:
  // `carpeta`: the current directory as a path prefix ("" or ending in '/').
  // A reader that only looks (en_disco false) never writes the file.
  explicit TrabajoPartido(std::string carpeta = "", bool en_disco = true)
      : carpeta_(std::move(carpeta)), en_disco_(en_disco) {}
  TrabajoPartido(const TrabajoPartido&) = delete;
  TrabajoPartido& operator=(const TrabajoPartido&) = delete;
  ~TrabajoPartido();  // writes what is pending, without error reports

  // The first form: the item's records (36 bytes each) and their rows. Gives
  // back the rows it held before, for their room to be used again.
  TablaPartidos PonerRegistros(std::string registros, TablaPartidos filas);
  // The second form: the item's table rows, rows `orden` of the first form's
  // rows in that order.
  void ElegirFilas(std::vector<int> orden);
  bool EsTabla() const { return tabla_; }
  const TablaPartidos& Filas() const { return filas_; }  // of the first form

  // Writes partido.aux with what the last item left: its records or its rows.
  // Nothing when no item was selected in this run.
  void Guardar();

 private:
  std::string Contenido() const;
  std::string carpeta_;
  bool en_disco_;
  bool usado_ = false;
  bool pendiente_ = false;  // changed since it was last written
  bool tabla_ = false;
  std::string registros_;
  TablaPartidos filas_;
  std::vector<int> orden_;  // the second form's rows
};

}  // namespace talvero
