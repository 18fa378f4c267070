#!/usr/bin/env bash
# talvero indices on generated tables of 1000 and 10 000 units of 100 parties
# (one unit per district, --por Prov), and on the second with its rows
# shuffled: wall time and peak memory.
#   bench_indices.sh TALVERO [WORK_DIR]
# Without WORK_DIR the data go to a temporary directory, removed at the end.
set -euo pipefail
talvero=$1
aqui=$(cd "$(dirname "$0")" && pwd)
source "$aqui/carpeta.sh"
carpeta_de_datos "${2:-}"
for caso in "1000" "10000" "10000 barajada"; do
  set -- $caso
  n=$1 orden=${2:-ordenada}
  tabla=$(tabla $n $orden)
  /usr/bin/time -f "%e %M" -o "$datos/tiempo" "$talvero" indices "$tabla" --por Prov -o "$datos/indices$n.csv"
  read -r seg kb <"$datos/tiempo"
  filas=$(($(grep -c '' "$datos/indices$n.csv") - 1))
  echo "talvero indices, $n unidades de 100 partidos, tabla $orden: ${seg} s, ${kb} KB de" \
       "memoria maxima; $filas filas (objetivo con 10 000: < 0.5 s ordenada, < 1 s barajada)"
done
