#!/usr/bin/env bash
# talvero indices on the November 2019 results table, and talvero
# regionalismo on both 2019 tables, against dimnivel on the example's working
# directories made from the same results; and the units' names in both
# routes' tables.
#   indices_dimnivel.sh TALVERO BIN_DIR
set -euo pipefail
talvero=$1
bin=$2
aqui=$(cd "$(dirname "$0")" && pwd)
raiz=$(cd "$aqui/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
BIN=$bin EJEMPLOS=$raiz/examples SALIDA=$tmp bash "$raiz/examples/pasos/30-preparacion.sh" >/dev/null
BIN=$bin EJEMPLOS=$raiz/examples SALIDA=$tmp bash "$raiz/examples/pasos/40-dimnivel.sh" >/dev/null
BIN=$bin EJEMPLOS=$raiz/examples SALIDA=$tmp bash "$raiz/examples/pasos/50-volnivel.sh" >/dev/null
python3 "$aqui/indices_dimnivel.py" posiciones "$raiz/examples/agregados/siglapo.txt" \
  "$raiz/examples/datos/siglas.csv" >"$tmp/pos.csv"
tabla=$raiz/examples/datos/es_congreso_2019_11.csv
"$talvero" indices "$tabla" --posiciones "$tmp/pos.csv" -o "$tmp/total.csv"
"$talvero" indices "$tabla" --por Region --posiciones "$tmp/pos.csv" -o "$tmp/region.csv"
"$talvero" indices "$tabla" --por district_code --posiciones "$tmp/pos.csv" >"$tmp/prov.csv"
python3 "$aqui/indices_dimnivel.py" "$talvero" "$tmp/niveles/nov2019" "$tmp/total.csv" "$tmp/region.csv" "$tmp/prov.csv"
# The bundled positions file names parties by acronym, as preparar read it for
# dimnivel: with the acronym map, indices gives the same values.
"$talvero" indices "$tabla" --por Prov --posiciones "$raiz/examples/datos/posiciones.csv" \
  --siglas "$raiz/examples/datos/siglas.csv" >"$tmp/prov_siglas.csv"
cmp "$tmp/prov.csv" "$tmp/prov_siglas.csv"
# Regionalism of both elections, with the classes and acronyms preparar read.
for eleccion in 2019_11:nov2019 2019_04:abr2019; do
  IFS=: read -r fecha trabajo <<<"$eleccion"
  "$talvero" regionalismo "$raiz/examples/datos/es_congreso_$fecha.csv" --pais Espana \
    --clases "$raiz/examples/datos/clases.csv" --siglas "$raiz/examples/datos/siglas.csv" \
    --nombres "$raiz/examples/datos/nombres.csv" -o "$tmp/regionalismo-$trabajo.csv"
  python3 "$aqui/regionalismo_dimnivel.py" "$tmp/niveles/$trabajo" "$tmp/regionalismo-$trabajo.csv"
done
# The names: exportar's tables of November and the table route's, with the
# names preparar was given, unit by unit.
(cd "$tmp/niveles" && "$talvero" exportar nov2019 >/dev/null)
for por in Espana Region Prov; do
  "$talvero" indices "$tabla" --pais Espana $([ $por = Espana ] || echo --por $por) \
    --nombres "$raiz/examples/datos/nombres.csv" -o "$tmp/nombres-$por.csv"
done
python3 "$aqui/nombres_comprobar.py" "$tabla" "$raiz/examples/datos/nombres.csv" Espana "$tmp/niveles/nov2019" \
  "$tmp"/nombres-{Espana,Region,Prov}.csv "$tmp/regionalismo-nov2019.csv"
