// The party database reader of the level programs: the items of a level
// file, the party records of an item and its party table. The party work file
// is in trabajo.h, the matrix line writers in lineas_matriz.h.
//
// Nothing here changes during a run, so a BaseDatos reads the party database
// and each level file of its working directory once, when first needed, and
// answers from memory: the records grouped by item, the level files as read.
// Several BaseDatos (one per working directory) may be used at once.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bdpart/trabajo.h"
#include "formatos/bloques.h"
#include "formatos/niveles.h"
#include "formatos/registros.h"
#include "indices/tabla.h"
#include "plataforma/ficheros.h"

namespace talvero {

// One record of a level file as it stands on disk.
using RegistroNivel = std::array<std::uint8_t, kTamRegItem>;

// The party database and the level files of one working directory.
class BaseDatos {
 public:
  BaseDatos();
  // `configuracion`: the level names' file (Talvero.cfg of the current directory).
  explicit BaseDatos(const std::string& ruta, const std::string& configuracion = "Talvero.cfg");
  ~BaseDatos();
  BaseDatos(BaseDatos&&) noexcept;
  BaseDatos& operator=(BaseDatos&&) noexcept;

  // Takes the working directory (empty or ending in '/'); forgets what was read.
  void Cargar(const std::string& ruta, const std::string& configuracion = "Talvero.cfg");
  const std::string& Ruta() const { return ruta_; }

  // Level L's file (ruta + level name + ".cg"), read at first use: record 0 is
  // the header, then the items. Error report when it cannot be read.
  const std::vector<RegistroNivel>& RegistrosNivel(int nivel);
  // The name of level L (from the level names' file, read once) and
  // its level file, ruta + name + ".cg".
  const std::string& Nombre(int nivel);
  std::string FicheroNivel(int nivel);
  // To be called after level L's file was replaced: it is read again at next use.
  void OlvidarNivel(int nivel);

  struct Datos;  // the database grouped by item, the level files, the level names

 private:
  std::string ruta_;
  std::unique_ptr<Datos> datos_;
  friend bool RecogerRegistrosItem(BaseDatos& base, TrabajoPartido& trabajo,
                                   const ClaveItem& clave, int& n);
};

// Item p (from 0) of level L. False when p is above the header's count; the
// item then holds the header.
bool LeerItem(BaseDatos& base, int nivel, int p, RegItem& item);

// The item's records of the party database (read at first use, error report
// when missing or empty), in file order, into the party work file. True when
// there is none; otherwise n = records - 1. More than 256 records end the run
// with error 203.
bool RecogerRegistrosItem(BaseDatos& base, TrabajoPartido& trabajo, const ClaveItem& clave,
                          int& n);

// The item's party table from the party work file: the parties with votes,
// sorted by votes (counts, not shares yet). True when no party has votes;
// otherwise n = rows - 1 and the party work file holds the rows.
bool CargarTablaItem(TrabajoPartido& trabajo, int& n, TablaPartidos& tabla);

// The item's party table as shares: RecogerRegistrosItem, CargarTablaItem and
// TotalesYCuotas (V, S the totals). False when the database has no record of
// the item or none of its parties has votes; otherwise n = rows - 1.
bool TablaDeItem(BaseDatos& base, TrabajoPartido& trabajo, const RegItem& item,
                 TablaPartidos& tabla, int& n, long double& V, long double& S);

}  // namespace talvero
