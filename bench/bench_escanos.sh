#!/usr/bin/env bash
# talvero escanos (D'Hondt, the table written back) on generated tables of
# 1000 and 10 000 units of 100 parties, on the second with its rows shuffled,
# and with the 10 000 units allocated by their 20 regions: wall time and peak
# memory.
#   bench_escanos.sh TALVERO [WORK_DIR]
# Without WORK_DIR the data go to a temporary directory, removed at the end.
set -euo pipefail
talvero=$1
aqui=$(cd "$(dirname "$0")" && pwd)
source "$aqui/carpeta.sh"
carpeta_de_datos "${2:-}"
for caso in "1000" "10000" "10000 barajada" "10000 ordenada Region"; do
  set -- $caso
  n=$1 orden=${2:-ordenada} por=${3:-}
  tabla=$(tabla $n $orden)
  /usr/bin/time -f "%e %M" -o "$datos/tiempo" "$talvero" escanos "$tabla" --formula dhondt \
    ${por:+--por $por} -o "$datos/escanos$n.csv" 2>/dev/null
  read -r seg kb <"$datos/tiempo"
  filas=$(($(grep -c '' "$datos/escanos$n.csv") - 1))
  echo "talvero escanos, $n unidades de 100 partidos, tabla $orden${por:+, por $por}: ${seg} s, ${kb} KB" \
       "de memoria maxima; $filas filas (objetivo con 10 000 ordenada: < 0.5 s)"
done
