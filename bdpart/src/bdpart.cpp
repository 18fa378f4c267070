#include "bdpart/bdpart.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

#include "formatos/indice_siglas.h"
#include "formatos/palabras.h"
#include "plataforma/errores.h"
#include "plataforma/memoria_grande.h"
#include "plataforma/numeros.h"
#include "plataforma/real6.h"
#include "plataforma/texto.h"

namespace talvero {
namespace {

constexpr int kMaxRegistrosItem = 256;

// A record range: first and last level, and the record's codes at those levels.
std::uint64_t ClaveRango(int primero, int ultimo, const std::uint8_t* codigos) {
  std::uint64_t k = static_cast<std::uint64_t>(primero) | static_cast<std::uint64_t>(ultimo) << 8;
  for (int l = primero; l <= ultimo; ++l) k |= static_cast<std::uint64_t>(codigos[l]) << (16 + 8 * l);
  return k;
}

// A record of the database as a compact row, so that two databases of the
// largest size fit in little memory: the record's bytes but its acronym,
// which is an index into the database's acronyms. A record whose acronym
// field is not as CodificarSigla writes it is also kept whole.
struct FilaCompacta {
  std::array<std::uint8_t, 20> bytes;  // levels and codes (7), PANE, votes, seats (6 + 6)
  std::uint32_t sigla;
};
constexpr std::size_t kSigla = 7, kTrasSigla = 23;  // acronym field of a record: 7..22

using CampoSigla = std::array<std::uint8_t, kTrasSigla - kSigla>;

}  // namespace

struct BaseDatos::Datos {
  bool leida = false;
  std::vector<FilaCompacta, AsignadorGrande<FilaCompacta>> filas;  // each record of partido.bda
  std::unordered_map<std::uint32_t, std::array<std::uint8_t, kTamRegPartido>> enteros;
  std::vector<std::string> siglas;  // the distinct acronyms of the rows
  std::vector<CampoSigla> campos;  // each as a record's acronym field
  // Records by range: for every (first, last) pair of the database, the
  // records of each code combination, in file order.
  std::map<std::pair<int, int>, std::unordered_map<std::uint64_t, std::vector<std::uint32_t>>>
      grupos;
  std::vector<std::uint32_t> de_todos;  // records whose first level exceeds the last
  std::array<bool, 5> nivel_leido{};
  std::array<std::vector<RegistroNivel>, 5> niveles;
  NombresNiveles nombres;  // of Talvero.cfg (in the current directory unless told)
  TablaPartidos libres;    // rows of an earlier item, filled again for the next
};

BaseDatos::BaseDatos() : datos_(std::make_unique<Datos>()) {}
BaseDatos::BaseDatos(const std::string& ruta, const std::string& configuracion) : BaseDatos() {
  Cargar(ruta, configuracion);
}
BaseDatos::~BaseDatos() = default;
BaseDatos::BaseDatos(BaseDatos&&) noexcept = default;
BaseDatos& BaseDatos::operator=(BaseDatos&&) noexcept = default;

void BaseDatos::Cargar(const std::string& ruta, const std::string& configuracion) {
  ruta_ = ruta;
  datos_ = std::make_unique<Datos>();
  datos_->nombres = NombresNiveles(configuracion);
}

const std::string& BaseDatos::Nombre(int nivel) { return datos_->nombres.Nombre(nivel); }

std::string BaseDatos::FicheroNivel(int nivel) { return ruta_ + Nombre(nivel) + ".cg"; }

const std::vector<RegistroNivel>& BaseDatos::RegistrosNivel(int nivel) {
  auto& registros = datos_->niveles.at(nivel);
  if (!datos_->nivel_leido[nivel]) {
    const std::string bytes = LeerFicheroEntero(FicheroNivel(nivel));
    registros.resize(bytes.size() / kTamRegItem);
    for (std::size_t i = 0; i < registros.size(); ++i)
      std::memcpy(registros[i].data(), bytes.data() + i * kTamRegItem, kTamRegItem);
    datos_->nivel_leido[nivel] = true;
  }
  return registros;
}

void BaseDatos::OlvidarNivel(int nivel) {
  datos_->nivel_leido.at(nivel) = false;
  datos_->niveles[nivel].clear();
}

bool LeerItem(BaseDatos& base, int nivel, int p, RegItem& item) {
  const auto& registros = base.RegistrosNivel(nivel);
  if (registros.empty()) ErrorEjecucion(kLecturaTrasFin, base.FicheroNivel(nivel));
  const RegItem cabecera = DecodificarRegItem(registros[0].data());
  if (p > cabecera.cuenta) {
    item = cabecera;
    return false;
  }
  if (static_cast<std::size_t>(p) + 1 >= registros.size())
    ErrorEjecucion(kLecturaTrasFin, base.FicheroNivel(nivel));
  item = DecodificarRegItem(registros[p + 1].data());
  return true;
}

bool RecogerRegistrosItem(BaseDatos& base, TrabajoPartido& trabajo, const ClaveItem& clave,
                          int& n) {
  BaseDatos::Datos& d = *base.datos_;
  const std::string nombre = base.Ruta() + "Partido.bda";
  if (!d.leida) {
    // Each distinct acronym field is decoded once; the records of one item
    // usually follow each other, so the last group is tried first.
    std::unordered_map<std::string, std::uint32_t> indice_sigla;
    IndiceSiglas por_campo;  // by the field's 16 bytes: as `c` below
    std::uint64_t clave_previa = 0;
    std::pair<int, int> rango_previo{-1, -1};
    std::vector<std::uint32_t>* grupo_previo = nullptr;
    std::uint32_t i = 0;
    auto pieza = [&](const std::uint8_t* r, std::size_t cuenta, std::size_t todos) {
      d.filas.reserve(todos);
      for (; cuenta > 0; --cuenta, r += kTamRegPartido, ++i) {
        int c;  // 2 * acronym number, + 1 when the field is as CodificarSigla writes it
        if (const int* hallado = por_campo.BuscarForma(r + kSigla)) {
          c = *hallado;
        } else {
          const std::string sigla = DecodificarSigla(r + kSigla);
          auto [s, nueva] =
              indice_sigla.try_emplace(sigla, static_cast<std::uint32_t>(d.siglas.size()));
          if (nueva) {
            d.siglas.push_back(sigla);
            CodificarSigla(sigla, d.campos.emplace_back().data());
          }
          const bool como_se_escribe =
              std::memcmp(d.campos[s->second].data(), r + kSigla, 16) == 0;
          c = static_cast<int>(2 * s->second + como_se_escribe);
          por_campo.PonerForma(r + kSigla, c);
        }
        // Put together where it stays: a copy of it from the stack would wait on
        // the narrower stores it was made of.
        FilaCompacta& f = d.filas.emplace_back();
        std::memcpy(f.bytes.data(), r, kSigla);
        std::memcpy(f.bytes.data() + kSigla, r + kTrasSigla, kTamRegPartido - kTrasSigla);
        f.sigla = static_cast<std::uint32_t>(c >> 1);
        if (!(c & 1)) std::memcpy(d.enteros[i].data(), r, kTamRegPartido);
        const int primero = r[0], ultimo = r[1];
        if (primero > ultimo) {
          d.de_todos.push_back(i);
        } else if (ultimo > 4) {
          ErrorConMensaje(kNumeroNoValido, "Error: el registro " + std::to_string(i + 1) + " de " +
                                               nombre + " nombra un nivel fuera de 0..4");
        } else {
          const std::uint64_t clave = ClaveRango(primero, ultimo, r + 2);
          const std::pair<int, int> rango{primero, ultimo};
          if (!grupo_previo || rango != rango_previo || clave != clave_previa) {
            grupo_previo = &d.grupos[rango][clave];
            rango_previo = rango;
            clave_previa = clave;
          }
          grupo_previo->push_back(i);
        }
      }
    };
    if (LeerPorRegistros(nombre, kTamRegPartido, pieza) == 0) ErrorEjecucion(kLecturaTrasFin, nombre);
    d.leida = true;
  }
  // The item's records: those of every range whose codes equal the item's.
  std::vector<std::uint32_t> elegidos = d.de_todos;
  for (const auto& [rango, grupo] : d.grupos) {
    auto g = grupo.find(ClaveRango(rango.first, rango.second, clave.data() + 2));
    if (g != grupo.end()) elegidos.insert(elegidos.end(), g->second.begin(), g->second.end());
  }
  if (d.grupos.size() > 1 || !d.de_todos.empty()) std::sort(elegidos.begin(), elegidos.end());
  if (elegidos.size() > kMaxRegistrosItem)
    ErrorConMensaje(kSinMemoria, "Error de ejecución 203: un item tiene "_cp +
                                     std::to_string(elegidos.size()) + " registros en " + nombre +
                                     "; una tabla admite como máximo 256 partidos"_cp);
  // Each record put together where it goes, each row filled in place.
  std::string registros(elegidos.size() * kTamRegPartido, '\0');
  // Rows made anew would each be cleared whole first: those of an earlier
  // item are filled in again, every member of each.
  TablaPartidos filas = std::move(d.libres);
  filas.resize(elegidos.size());
  for (std::size_t k = 0; k < elegidos.size(); ++k) {
    const std::uint32_t i = elegidos[k];
    const FilaCompacta& f = d.filas[i];
    auto* r = reinterpret_cast<std::uint8_t*>(registros.data()) + k * kTamRegPartido;
    // The record's bytes from the PANE byte on, read where they come from:
    // a read of the bytes just copied would wait for their stores.
    const std::uint8_t* tras = f.bytes.data() + kSigla;
    auto entero = d.enteros.empty() ? d.enteros.end() : d.enteros.find(i);
    if (entero != d.enteros.end()) {
      std::memcpy(r, entero->second.data(), kTamRegPartido);
      tras = entero->second.data() + kTrasSigla;
    } else {
      std::memcpy(r, f.bytes.data(), kSigla);
      std::memcpy(r + kSigla, d.campos[f.sigla].data(), 16);
      std::memcpy(r + kTrasSigla, tras, kTamRegPartido - kTrasSigla);
    }
    FilaPartido& fila = filas[k];
    fila.sigla = d.siglas[f.sigla];
    DecodificarReal6En(tras + 1, fila.votos);
    DecodificarReal6En(tras + 7, fila.escanos);
    std::memset(&fila.desviacion, 0, sizeof fila.desviacion);  // no x87 store
    fila.pane = tras[0];
    fila.numero = f.sigla;
  }
  d.libres = trabajo.PonerRegistros(std::move(registros), std::move(filas));
  n = static_cast<int>(elegidos.size()) - 1;
  return elegidos.empty();
}

bool CargarTablaItem(TrabajoPartido& trabajo, int& n, TablaPartidos& tabla) {
  const TablaPartidos& filas = trabajo.Filas();
  if (trabajo.EsTabla() || n < 0 || filas.size() < static_cast<std::size_t>(n) + 1)
    ErrorEjecucion(kLecturaTrasFin, "partido.aux");
  const auto con_votos = static_cast<int>(std::count_if(
      filas.begin(), filas.begin() + n + 1, [](const FilaPartido& f) { return f.votos > 0; }));
  if (con_votos == 0) {
    tabla.clear();
    return true;
  }
  // Sorted by votes, the rows with votes come first: only they are copied.
  std::vector<int> orden = OrdenPorVotos(filas, n);
  orden.resize(con_votos);
  tabla.resize(con_votos);
  for (int k = 0; k < con_votos; ++k) CopiarFila(filas[orden[k]], tabla[k]);
  n = con_votos - 1;
  trabajo.ElegirFilas(std::move(orden));
  return false;
}

bool TablaDeItem(BaseDatos& base, TrabajoPartido& trabajo, const RegItem& item,
                 TablaPartidos& tabla, int& n, long double& V, long double& S) {
  if (RecogerRegistrosItem(base, trabajo, Clave(item), n)) return false;
  if (CargarTablaItem(trabajo, n, tabla)) return false;
  TotalesYCuotas(tabla, n, V, S);
  return true;
}

}  // namespace talvero
