// The options of the subcommands that read a results table or import one,
// added in one place.
#include "opciones.h"
#include "validadores.h"

#include <cctype>
#include <memory>
#include <stdexcept>

#include "exporta/salida.h"

#include "resultados/mapas.h"
#include "tablas/columnas.h"

namespace talvero {
namespace {

// A base name of the suite (a level's too): 1 to 8 letters, digits, _ or -;
// what is wrong with it, or "".
std::string NombreBase(const std::string& s) {
  if (s.empty() || s.size() > 8) return "de 1 a 8 caracteres";
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
      return "solo letras sin acentos, cifras, _ o -";
  return "";
}

// NOMBRE=CODIGO[:NOMBRES]
ColumnasNivel LeerNivel(const std::string& texto) {
  auto igual = texto.find('=');
  if (igual == std::string::npos)
    throw CLI::ValidationError("--nivel", "«" + texto + "»: se espera NIVEL=CODIGO[:NOMBRE]");
  ColumnasNivel n;
  n.nivel = texto.substr(0, igual);
  std::string columnas = texto.substr(igual + 1);
  auto dos_puntos = columnas.find(':');
  n.codigo = columnas.substr(0, dos_puntos);
  if (dos_puntos != std::string::npos) n.nombre = columnas.substr(dos_puntos + 1);
  if (!NombreBase(n.nivel).empty())
    throw CLI::ValidationError("--nivel", "«" + n.nivel +
                                              "»: el nombre de un nivel tiene de 1 a 8 letras, "
                                              "cifras, _ o -");
  if (n.codigo.empty()) throw CLI::ValidationError("--nivel", "«" + texto + "»: falta la columna del código");
  return n;
}

}  // namespace

void AnadirOpcionesTabla(CLI::App& sub, OpcionesTabla& o) {
  // A column named on the command line, and that it was named.
  auto columna = [&sub](const char* opcion, std::string& valor, bool& dada, const char* ayuda) {
    sub.add_option_function<std::string>(
           opcion,
           [&valor, &dada](const std::string& s) {
             valor = s;
             dada = true;
           },
           ayuda)
        ->default_str(valor);
  };
  columna("--partido", o.partido, o.partido_dado, "Columna de la etiqueta del partido");
  columna("--votos", o.votos, o.votos_dado, "Columna de los votos");
  columna("--escanos", o.escanos, o.escanos_dado, "Columna de los escaños (sin ella, 0 escaños)");
  sub.add_option_function<std::vector<std::string>>(
             "--nivel",
             [&o](const std::vector<std::string>& v) {
               o.niveles_dados = true;
               o.niveles.clear();
               for (const auto& t : v) o.niveles.push_back(LeerNivel(t));
               for (std::size_t i = 0; i < o.niveles.size(); ++i)
                 for (std::size_t j = 0; j < i; ++j)
                   if (CLI::detail::to_lower(o.niveles[i].nivel) ==
                       CLI::detail::to_lower(o.niveles[j].nivel))
                     throw CLI::ValidationError("--nivel", "el nivel «" + o.niveles[i].nivel +
                                                               "» aparece dos veces");
               if (o.niveles.size() > 4)
                 throw CLI::ValidationError("--nivel", "a lo sumo 4 niveles bajo el total");
             },
             "Un nivel, del más amplio al más fino: NIVEL=CODIGO[:NOMBRE] (por omisión "
             "Region=region_code:region_name Prov=district_code:district_name)")
          ->type_name("NIVEL=COL[:COL]")
          ->allow_extra_args(false);
  sub.add_flag_callback(
         "--sin-niveles",
         [&o] {
           o.niveles_dados = true;
           o.niveles.clear();
         },
         "La tabla no tiene columnas de nivel: es una sola unidad")
      ->excludes("--nivel");
  sub.add_option_function<std::string>(
         "--sep",
         [&o](const std::string& s) {
           if (s == "tab" || s == "\\t") o.sep = '\t';
           else if (s.size() == 1 && s != "\"" && s != "\n" && s != "\r") o.sep = s[0];
           else throw CLI::ValidationError("--sep", "«" + s + "»: un solo carácter, o tab");
         },
         "Separador de campos (por omisión, coma o punto y coma según la cabecera)")
      ->type_name("CARÁCTER");
  sub.add_option_function<std::string>(
         "--codificacion", [&o](const std::string& s) { o.latin1 = s == "latin1"; },
         "Codificación de la tabla: utf8 (con o sin BOM) o latin1")
      ->check(UnoDe({"utf8", "latin1"}))
      ->default_str("utf8");
  sub.add_option_function<std::string>(
         "--formato", [&o](const std::string& s) { o.clea = s == "clea"; },
         "clea: columnas del Constituency-Level Elections Archive (ctr_n, yr, cst, cst_n, pty, "
         "pty_n, vv1, seat)")
      ->check(UnoDe({"clea"}));
  sub.add_option_function<std::string>(
         "--faltantes", [&o](const std::string& s) { o.omitir_faltantes = s == "omitir"; },
         "Con --formato clea, filas con -990, -992 o -994: rechazar u omitir")
      ->check(UnoDe({"rechazar", "omitir"}))
      ->default_str("rechazar");
  sub.add_option("--ctr", o.ctr, "Con --formato clea, el país (ctr_n) que se lee");
  sub.add_option("--ano", o.ano, "Con --formato clea, el año (yr) que se lee");
}

void AnadirOpcionesImportar(CLI::App& sub, OpcionesImportar& o) {
  sub.add_option("--pais", o.pais, "Nombre del nivel 0, la tabla entera")
      ->capture_default_str()
      ->check(CLI::Validator(NombreBase, ""))->type_name("NOMBRE");
  sub.add_option("--nombre", o.nombre,
                 "Nombre base de los ficheros .DAT y .dab (por omisión, del nombre de la tabla)")
      ->check(CLI::Validator(NombreBase, ""))->type_name("NOMBRE");
  sub.add_option("--trabajo", o.trabajo,
                 "Directorio de trabajo dentro de DIR (por omisión, el nombre base en minúsculas)")
      ->check(CLI::Validator(NombreBase, ""))->type_name("NOMBRE");
  sub.add_option("--titulo", o.titulo, "Primera línea de los ficheros (por omisión, «Resultados de TABLA»)");
  sub.add_option("--siglas", o.siglas, "CSV etiqueta,sigla: las siglas del usuario, antes que las automáticas")
      ->check(FicheroExistente())->type_name("FICHERO");
  sub.add_option("--nombres", o.nombres, "CSV nivel,codigo_fuente,nombre: los nombres de las unidades")
      ->check(FicheroExistente())->type_name("FICHERO");
  sub.add_option("--dat-por", o.dat_por, "Un .DAT además por cada unidad de este nivel");
  sub.add_option("--otros", o.otros,
                 "Junta en OTROS los partidos de menos del P % de los votos y sin escaños")
      ->check(Entre(0, 100))
      ->type_name("P");
  sub.add_flag("--sumar-duplicados", o.sumar_duplicados,
               "Suma las filas repetidas de una unidad y un partido en vez de rechazarlas");
}

void AnadirOpcionNombres(CLI::App& sub, MapaNombres& nombres) {
  sub.add_option_function<std::string>(
         "--nombres", [&nombres](const std::string& f) { nombres = LeerMapaNombres(f); },
         "CSV nivel,codigo_fuente,nombre: los nombres de las unidades en los ficheros de la suite "
         "(columna nombre_corto), como en talvero importar")
      ->check(FicheroExistente())
      ->type_name("FICHERO");
}

void AnadirOpcionesRuta(CLI::App& sub, SalidaTabla& s, std::string& pais, const char* ayuda_pais,
                        MapaNombres& nombres, OpcionesTabla& tabla) {
  sub.add_option("-o,--salida", s.salida, "Fichero CSV de salida (por omisión, la salida estándar)")
      ->type_name("FICHERO");
  AnadirOpcionesFormato(sub, s, pais, ayuda_pais, nombres, tabla);
}

void AnadirOpcionesFormato(CLI::App& sub, SalidaTabla& s, std::string& pais, const char* ayuda_pais,
                           MapaNombres& nombres, OpcionesTabla& tabla) {
  sub.add_option("--decimal", s.decimal, "Marca decimal de la salida: «.» (separador «,») o «,» (separador «;»)")
      ->check(UnoDe({".", ","}))
      ->capture_default_str();
  AnadirOpcionHoja(sub, s.hoja, "--decimal ,");
  sub.add_option("--pais", pais, ayuda_pais)->capture_default_str()->type_name("NOMBRE");
  sub.add_flag("--sumar-duplicados", s.sumar_duplicados,
               "Suma las filas repetidas de un partido en una unidad (sin ella, se rechazan)");
  AnadirOpcionNombres(sub, nombres);
  AnadirOpcionesTabla(sub, tabla);
}

void EscribirSalida(const SalidaTabla& s, const std::function<void(std::ostream&)>& escribir) {
  FicheroSalida salida(s.salida);  // empty: the standard output
  escribir(salida.Flujo());
  salida.Confirmar();
}

int NivelPor(const std::vector<ColumnasNivel>& niveles, const std::string& por, const std::string& opcion) {
  try {
    return NivelPorNombre(niveles, por);
  } catch (const std::invalid_argument& e) {
    throw CLI::ValidationError(opcion, e.what());
  }
}

std::function<std::string(const std::string&)> SiglaDe(const std::string& siglas) {
  auto mapa = std::make_shared<MapaSiglas>();
  if (!siglas.empty()) *mapa = LeerMapaSiglas(siglas);
  return [mapa](const std::string& etiqueta) {
    auto s = mapa->sigla.find(etiqueta);
    return s != mapa->sigla.end() ? s->second : SiglaDeEtiqueta(etiqueta);
  };
}

void AnadirOpcionHoja(CLI::App& sub, bool& hoja, const std::string& implicada) {
  sub.add_flag("--hoja-de-calculo", hoja,
               "Para abrir las tablas en una hoja de cálculo: un texto que empieza por =, +, -, "
               "@, tabulador o retorno va tras un apóstrofo, para que no sea una fórmula (sin "
               "él, los textos van exactos para R, pandas y Stata); lo implica " + implicada);
}

}  // namespace talvero
