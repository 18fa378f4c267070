#!/usr/bin/env bash
# talvero regionalismo on a small table worked out by hand: shares that are
# sums of powers of two, so that every 6-byte rounding is exact.
#   regionalismo_casos.sh TALVERO
set -uo pipefail
talvero=$(realpath "$1")
source "$(dirname "$0")/../apoyo/guion.sh"

# Region 1: district 1 A 6, B 2; district 2 A 2, C 6 (A 8, B 2, C 6 of 16:
# rows A .5, C .375, B .125). Region 2: district 3 A 4, B 4. The whole table:
# A 12, B 6, C 6 (rows A .5, then B and C, equal votes, by label).
# PANE (votes in fewer than 75 % of the 3 districts): B (2) and C (1).
cat >t.csv <<'T'
r,d,partido,v
1,1,A,6
1,1,B,2
2,3,B,4
1,2,A,2
1,2,C,6
2,3,A,4
T
opciones=(--nivel Region=r --nivel Prov=d --partido partido --votos v)
comprobar() {  # expected rows (upper level and code, lower level and code, pane, VRta, VRtaD, VRDe, VRD), then options
  local esperado=$1; shift
  "$talvero" regionalismo t.csv "${opciones[@]}" "$@" 2>err.txt | cut -d, -f1,4,5,8,11,12,15- | tail -n +2 >salida.txt
  if [ "$(cat salida.txt)" != "$esperado" ]; then
    echo "regionalismo $*:"; diff <(echo "$esperado") salida.txt; cat err.txt; fallos=1
  fi
}
# District 1 against region 1: a = (.75, 0, .25), |.25| + |.375| + |.125| = .75:
# VRDe 37.5; the mean of the two districts is region 1's shares, so VRD = VRDe.
# A region with one district: VRDe 0 and VRD 0. Region 1 against the whole:
# a = (.5, .125, .375), VRDe 50 x .25; the mean of the regions (.5, .3125,
# .1875) gives VRD 50 x .375.
comprobar "0,NA,NA,1,1,NA,50,50,0,12.5,18.75
0,NA,NA,1,2,NA,50,50,0,25,18.75
0,NA,NA,2,1,1,50,25,-25,25,25
0,NA,NA,2,1,2,50,75,25,50,50
0,NA,NA,2,2,3,50,50,0,25,25
1,1,NA,2,1,1,50,25,-25,37.5,37.5
1,1,NA,2,1,2,50,75,25,37.5,37.5
1,2,NA,2,2,3,50,50,0,0,0"
# One pair; the PANE parties listed (C alone); B and C one class, merged onto
# B's row of the whole table, the first of the class.
comprobar "0,NA,NA,1,1,NA,25,37.5,12.5,12.5,18.75
0,NA,NA,1,2,NA,25,0,-25,25,18.75" --niveles Total,Region --pane-lista <(printf 'etiqueta\nC\n')
printf 'etiqueta,clase\nB,X\nC,X\n' >clases.csv
comprobar "0,NA,NA,1,1,NA,50,50,0,25,0
0,NA,NA,1,2,NA,50,50,0,25,0" --niveles Total,Region --clases clases.csv
# PANE with votes in fewer than 50 % of the districts: C only.
comprobar "1,1,NA,2,1,1,37.5,0,-37.5,37.5,37.5
1,1,NA,2,1,2,37.5,75,37.5,37.5,37.5
1,2,NA,2,2,3,0,0,0,0,0" --niveles Region,Prov --pane 50

# Refusals: expected code, a text the message must hold, then the arguments.
subcomando=regionalismo  # what rechazo runs
rechazo 2 "el nivel superior va primero" t.csv "${opciones[@]}" --niveles Prov,Region
rechazo 2 "--niveles: «Zona» no es un nivel de la tabla" t.csv "${opciones[@]}" --niveles Total,Zona
rechazo 2 "SUPERIOR,INFERIOR" t.csv "${opciones[@]}" --niveles Region
printf 'etiqueta,clase\nB,X\nB,Y\n' >dos_clases.csv
rechazo 1 "dos_clases.csv, línea 3, columna 1 (etiqueta): «B» está ya en la clase «X»" \
  t.csv "${opciones[@]}" --clases dos_clases.csv
exit $fallos
