#!/usr/bin/env bash
# The data the package tests share, into DIR: the tables outside Spain in
# the long layout (mundo/, by tests/apoyo/mundo.py) with their published
# values, the example's working directory of November 2019
# after dimnivel and volnivel (niveles/nov2019) and the example's party positions under
# the table's labels (posiciones.csv).
#   datos.sh BIN_DIR DIR
set -euo pipefail
bin=$1
dir=$2
aqui=$(cd "$(dirname "$0")" && pwd)
raiz=$(cd "$aqui/../.." && pwd)
rm -rf "$dir"
mkdir -p "$dir/mundo"
for e in uk2010 ca2011 no2009 no2013; do
  python3 "$raiz/tests/apoyo/mundo.py" $e "$raiz/tests/datos/world" "$dir/mundo/$e.csv"
done
cp "$raiz/tests/datos/world/published.csv" "$dir/mundo/"
BIN=$bin EJEMPLOS=$raiz/examples SALIDA=$dir bash "$raiz/examples/pasos/30-preparacion.sh" >/dev/null
for paso in 40-dimnivel 50-volnivel; do
  BIN=$bin EJEMPLOS=$raiz/examples SALIDA=$dir bash "$raiz/examples/pasos/$paso.sh" >/dev/null
done
python3 "$raiz/tests/talvero/indices_dimnivel.py" posiciones "$raiz/examples/agregados/siglapo.txt" \
  "$raiz/examples/datos/siglas.csv" >"$dir/posiciones.csv"
