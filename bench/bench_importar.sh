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
for n in 10000 100000; do
  tabla=$datos/colisiones$n.csv
  [ -f "$tabla" ] || python3 "$aqui/generar_colisiones.py" "$tabla" "$n"
  rm -rf "$datos/importado$n"
  sync  # the run timed without the write-back of the table just generated
  /usr/bin/time -f "%e %M" -o "$datos/tiempo" $uno "$talvero" importar "$tabla" -o "$datos/importado$n" \
    --otros 1 >/dev/null 2>"$datos/avisos$n"
  read -r seg kb <"$datos/tiempo"
  distinguidas=$(grep -c 'darían la misma sigla' "$datos/avisos$n" || true)
  echo "talvero importar, $n etiquetas de una misma sigla: ${seg} s, ${kb} KB de memoria maxima;" \
       "$distinguidas siglas distinguidas (objetivo: lineal, < 2 s con 100 000)"
done
