// The items of one level: party table, index vector, level index file and
// the level file rewritten with each item's seats, votes and district type.
#include "dimnivel.h"
#include "formatos/indices_nivel.h"
#include "formatos/registros.h"
#include "indices/indices.h"
#include "indices/vector.h"
#include "plataforma/errores.h"
#include "plataforma/numeros.h"
#include "plataforma/real6.h"
#include "plataforma/temporal.h"
#include "plataforma/texto.h"

namespace talvero {
namespace {

constexpr int kMaxItemsNivel = 255;

// siglapo.txt is read at the first item; a file that cannot be opened leaves
// the polarization values at 0.
bool ConPosiciones(Corrida& c) {
  if (!c.posiciones_leidas) {
    EntradaTexto f;
    c.con_posiciones = f.Abrir(c.ruta + "siglapo.txt");
    if (c.con_posiciones) c.posiciones = Posiciones(LeerBloques(f, true));
    c.posiciones_leidas = true;
  }
  return c.con_posiciones;
}

}  // namespace

void EscribirVectorIndices(Corrida& c, EscritorBloques& dd, TablaPartidos& t, int u,
                           const std::vector<int>& ids) {
  PonerPosicionesTabla posiciones;
  // As Posiciones::Poner, each acronym looked up once per run (by its id).
  if (ConPosiciones(c))
    posiciones = [&c, &ids](TablaPartidos& tabla, int n) {
      for (int r = 0; r <= n; ++r) {
        const auto id = static_cast<std::size_t>(ids[r]);
        if (id >= c.posicion_de.size()) c.posicion_de.resize(id + 1, {false, nullptr});
        auto& [buscada, valor] = c.posicion_de[id];
        if (!buscada) valor = c.posiciones.Buscar(tabla[r].sigla);
        buscada = true;
        tabla[r].desviacion = valor ? R6(*valor) : 0;
      }
    };
  dd.Valores(ValoresNivel(CalcularVectorIndices(t, u, posiciones)));
}

bool CalculoItem(EscritorBloques& dd, Corrida& c, RegItem& item, int nivel) {
  const std::string unidad = "item " + item.nombre + " de " + c.base.FicheroNivel(nivel);
  try {
    int n = 0;
    TablaPartidos tabla;
    long double V = 0, S = 0;
    c.trabajo_de.reset();  // the work file follows this table
    const bool con = TablaDeItem(c.base, c.trabajo, item, tabla, n, V, S);
    const CuotasItem& cuotas = GuardarCuotas(c, item, con, tabla, n);
    if (!con) return false;
    // Tested before truncating: a sum far beyond 16 bits does not fit an integer.
    if (!(S > -1 && S < 65536))
      ErrorEjecucion(kNumeroNoValido, unidad + ": " + FormatoReal(S, 2) +
                                          " escaños, fuera de 0 a 65535"_cp);
    item.cuenta = static_cast<std::uint16_t>(Truncar(S));
    item.tipo = TipoDistrito(item.cuenta);
    item.votos = V;
    dd.Bloque(item);
    EscribirVectorIndices(c, dd, tabla, n, cuotas.ids);
  } catch (const Fallo& f) {
    // A value too large for the 6-byte real: the report names the unit.
    if (f.Codigo() != kDesbordamiento || !f.Fichero().empty()) throw;
    ErrorEjecucion(kDesbordamiento, unidad);
  }
  return true;
}

void CalculoNiveles(Corrida& c, int nivel) {
  const std::string fichero = c.base.FicheroNivel(nivel);
  {
    FicheroRegistros f(kTamRegItem);
    if (!f.AbrirSiExiste(fichero)) return;
  }
  const auto& registros = c.base.RegistrosNivel(nivel);
  if (registros.empty()) ErrorEjecucion(kLecturaTrasFin, fichero);
  const RegItem cabecera = DecodificarRegItem(registros[0].data());
  if (cabecera.cuenta >= kMaxItemsNivel)
    ErrorConMensaje(kSinMemoria, "Error: " + fichero + " declara " +
                                     std::to_string(cabecera.cuenta + 1) +
                                     " items; un nivel admite como máximo 255"_cp);
  // The level file rewritten as nivel.aux, renamed over it when the level has results.
  Temporal aux(c.ruta + "nivel.aux", fichero);
  FicheroRegistros nuevo(kTamRegItem);
  nuevo.Crear(aux);
  nuevo.Escribir(registros[0].data());
  EscritorBloques dd;
  CrearIndicesNivel(dd, c.ruta, nivel);
  RegItem item;
  for (int p = 0; LeerItem(c.base, nivel, p, item); ++p) {
    if (CalculoItem(dd, c, item, nivel)) {
      std::uint8_t b[kTamRegItem];
      CodificarRegItem(item, b);
      nuevo.Escribir(b);
    } else {
      nuevo.Escribir(registros[p + 1].data());  // unchanged
    }
  }
  nuevo.Cerrar();
  if (dd.Cuenta() > 0) {
    dd.Terminar();
    aux.Confirmar();  // one atomic rename over the old level file
    c.base.OlvidarNivel(nivel);
  } else {
    aux.Conservar();  // a copy of the unchanged level file
    dd.Terminar();    // no item with results: the level index file erased
  }
}

}  // namespace talvero
