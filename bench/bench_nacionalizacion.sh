#!/usr/bin/env bash
# talvero nacionalizacion on generated tables of 1000 and 10 000 units of 100
# parties (the districts compared, over the whole table and within each of
# their regions), and on the second with its rows shuffled: the median wall
# time of five runs and the peak memory.
#   bench_nacionalizacion.sh TALVERO [WORK_DIR]
# Without WORK_DIR the data go to a temporary directory, removed at the end.
set -euo pipefail
talvero=$1
aqui=$(cd "$(dirname "$0")" && pwd)
source "$aqui/carpeta.sh"
carpeta_de_datos "${2:-}"
for caso in "1000" "10000" "10000 barajada" "10000 ordenada --por Region"; do
  set -- $caso
  n=$1 orden=${2:-ordenada}
  shift $(($# < 2 ? $# : 2))
  tabla=$(tabla $n $orden)
  tiempos=() kb=0
  for vez in 1 2 3 4 5; do
    /usr/bin/time -f "%e %M" -o "$datos/tiempo" "$talvero" nacionalizacion "$tabla" --unidades Prov "$@" \
      -o "$datos/nac$n"
    read -r seg k <"$datos/tiempo"
    tiempos+=("$seg")
    kb=$((k > kb ? k : kb))
  done
  mediana=$(printf '%s\n' "${tiempos[@]}" | sort -n | sed -n 3p)
  filas=$(($(grep -c '' "$datos/nac${n}_partidos.csv") - 1))
  echo "talvero nacionalizacion${*:+ $*}, $n unidades de 100 partidos, tabla $orden: mediana ${mediana} s" \
       "(${tiempos[*]}), ${kb} KB de memoria maxima; $filas filas de partidos (objetivo con 10 000:" \
       "< 0.5 s ordenada, < 1 s barajada)"
done
