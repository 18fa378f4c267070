#!/usr/bin/env bash
# talvero importar on tables of 10 000 and 100 000 party labels that share
# their first 15 characters (--otros gathers them): wall time and peak memory,
# which must grow about linearly with the labels.
#   bench_importar.sh TALVERO [WORK_DIR]
# Without WORK_DIR the data go to a temporary directory, removed at the end.
set -euo pipefail
talvero=$1
aqui=$(cd "$(dirname "$0")" && pwd)
source "$aqui/carpeta.sh"
carpeta_de_datos "${2:-}"
base=$datos
for n in 10000 100000; do
  tabla=$base/colisiones$n.csv
  [ -f "$tabla" ] || python3 "$aqui/generar_colisiones.py" "$tabla" "$n"
  rm -rf "$base/importado$n"
  sync  # the run timed without the write-back of the table just generated
  /usr/bin/time -f "%e %M" -o "$base/tiempo" $uno "$talvero" importar "$tabla" -o "$base/importado$n" \
    --otros 1 >/dev/null 2>"$base/avisos$n"
  read -r seg kb <"$base/tiempo"
  distinguidas=$(grep -c 'darían la misma sigla' "$base/avisos$n" || true)
  echo "talvero importar, $n etiquetas de una misma sigla: ${seg} s, ${kb} KB de memoria maxima;" \
       "$distinguidas siglas distinguidas (objetivo: lineal, < 2 s con 100 000)"
done
