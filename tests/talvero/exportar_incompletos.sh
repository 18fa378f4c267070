#!/usr/bin/env bash
# exportar and informe read only a whole and consistent working directory: a
# level index, regionalism or volatility file cut short, with its count never
# written, or whose units are not those of the level files (another run's) is
# refused naming it, and no table is written. Talvero.cfg is found beside the
# working directory, then in the current directory, or named by --config.
#   exportar_incompletos.sh TALVERO TESTS_DIR
set -uo pipefail
talvero=$(realpath "$1")
pruebas=$(cd "$2" && pwd)
source "$(dirname "$0")/../apoyo/guion.sh"

# The working directory w of dimnivel's case tres_niveles, and volnivel's p2
# in v, each as its program left it, with Talvero.cfg beside it.
nuevo() {
  rm -rf w v && mkdir w v
  cp -a "$pruebas/dimnivel/casos/tres_niveles/entrada/." "$pruebas/dimnivel/casos/tres_niveles/esperado/." w/
  cp -a "$pruebas/volnivel/casos/pequeno/entrada/." "$pruebas/volnivel/casos/pequeno/esperado/." v/
  cp w/Talvero.cfg .
}
# Bytes $3.. (hex) written at offset $2 of file $1.
poner() { printf "$(printf '\\x%s' "${@:3}")" | dd of="$1" bs=1 seek="$2" conv=notrunc 2>/dev/null; }

# Each damage: the working directory, the file, the command that makes it,
# the message.
while IFS='|' read -r dir fichero dano mensaje; do
  for orden in exportar informe; do
    nuevo
    echo viejo >w/indices.csv
    (eval "$dano")
    "$talvero" $orden "$dir" >/dev/null 2>errores
    rc=$?
    [ "$rc" = 1 ] && [ "$(cat errores)" = "talvero: $fichero: $mensaje" ] ||
      falla "$orden with $fichero ($dano): exit $rc, «$(cat errores)»; expected «$mensaje»"
    [ "$(cat w/indices.csv)" = viejo ] || falla "$orden with $fichero ($dano) replaced indices.csv"
    [ ! -e w/regionalismo.csv ] && [ ! -e w/informe.html ] && [ ! -e v/p2/volatilidad.csv ] ||
      falla "$orden with $fichero ($dano) wrote a table"
  done
done <<'T'
w|w/D2.DD|truncate -s 500 w/D2.DD|incompleto o dañado: su cabecera cuenta 3 unidades y tiene sitio para 1 unidad; ejecute dimnivel de nuevo
w|w/D2.DD|poner w/D2.DD 0 00 00 00 00 00 00|incompleto o dañado: su cabecera cuenta 1 unidad y tiene sitio para 3 unidades; ejecute dimnivel de nuevo
w|w/D2.DD|poner w/D2.DD 23 44|la unidad «Alta» no es la de w/Provin.cg: son de ejecuciones distintas; ejecute dimnivel de nuevo
w|w/D1.DD|cp w/D2.DD w/D1.DD|la unidad «Alta» no es la de w/Region.cg: son de ejecuciones distintas; ejecute dimnivel de nuevo
w|w/R1_2_1.REG|truncate -s 100 w/R1_2_1.REG|incompleto o dañado: su cabecera cuenta 2 unidades y tiene sitio para 0 unidades; ejecute dimnivel de nuevo
w|w/R1_2_2.REG|cp w/R1_2_1.REG w/R1_2_2.REG|la unidad «Norte» no es la de w/Region.cg: son de ejecuciones distintas; ejecute dimnivel de nuevo
w|w/Provin.cg|truncate -s 10 w/Provin.cg|Error de ejecución 100: lectura más allá del final del fichero
v/p2|v/p2/V1.VX|truncate -s 200 v/p2/V1.VX|incompleto o dañado: su cabecera cuenta 2 unidades y tiene sitio para 1 unidad; ejecute volnivel de nuevo
v/p2|v/p2/V1.VX|poner v/p2/V1.VX 37 44|la unidad «Norte» no es la de v/p2/REGION.cg: son de ejecuciones distintas; ejecute volnivel de nuevo
T

# Talvero.cfg beside the working directory comes first, then the current
# directory's; --config names another. The level names show in indices.csv.
nuevo
mkdir otro && printf 'Niveles\r\nPAIS\r\nREGION\r\nPROVIN\r\n' >otro/Talvero.cfg
niveles() { cut -d, -f2 "$1" | sed 1d | sort -u | tr '\n' ' '; }
(cd otro && "$talvero" exportar ../w >/dev/null) || falla "exportar from another directory failed"
[ "$(niveles w/indices.csv)" = "Pais Provin Region " ] ||
  falla "exportar from another directory: levels $(niveles w/indices.csv)"
rm Talvero.cfg
(cd otro && "$talvero" exportar ../w >/dev/null) || falla "exportar with the current directory's failed"
[ "$(niveles w/indices.csv)" = "PAIS PROVIN REGION " ] ||
  falla "exportar with the current directory's: levels $(niveles w/indices.csv)"
(cd / && "$talvero" exportar "$tmp/w" --config "$tmp/otro/Talvero.cfg" >/dev/null) ||
  falla "exportar --config failed"
[ "$(niveles w/indices.csv)" = "PAIS PROVIN REGION " ] || falla "exportar --config: levels $(niveles w/indices.csv)"
(cd / && "$talvero" informe "$tmp/w" --config "$tmp/otro/Talvero.cfg" >/dev/null) ||
  falla "informe --config failed"
(cd / && "$talvero" exportar "$tmp/w" >/dev/null 2>"$tmp/errores")
[ "$(cat errores)" = "talvero: Talvero.cfg: no está junto al directorio de trabajo ($tmp/Talvero.cfg) ni en el directorio actual; --config lo nombra" ] ||
  falla "exportar without Talvero.cfg: $(cat errores)"
exit $fallos
