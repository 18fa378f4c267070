#!/usr/bin/env bash
# talvero volatilidad on two generated tables of 10 000 units of 100 parties
# (one unit per district, --por Prov; another seed for the second election),
# sorted and with their rows shuffled, each run in turn with talvero indices
# on the first table (one table read: the floor the reading sets); the median
# wall time and peak memory of RUNS runs of each (default 5), and the median of
# the ratios run by run, which holds when the machine's speed drifts.
#   bench_volatilidad.sh TALVERO [WORK_DIR] [RUNS]
# Without WORK_DIR the data go to a temporary directory, removed at the end.
set -euo pipefail
talvero=$1
aqui=$(cd "$(dirname "$0")" && pwd)
source "$aqui/carpeta.sh"
carpeta_de_datos "${2:-}"
veces=${3:-5}
mediana() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
medir() {  # seconds and KB of one run of "$@"
  /usr/bin/time -f "%e %M" -o "$datos/tiempo" "$@" >/dev/null
  cat "$datos/tiempo"
}
for orden in ordenada barajada; do
  extra=()
  [ "$orden" = barajada ] && extra=(barajada)
  t1=$datos/t1$orden.csv t2=$datos/t2$orden.csv
  [ -f "$t1" ] || python3 "$aqui/generar_tabla.py" "$t1" 10000 "${extra[@]}"
  [ -f "$t2" ] || python3 "$aqui/generar_tabla.py" "$t2" 10000 "${extra[@]}" --semilla 2020
  sync
  : >"$datos/v" && : >"$datos/i" && : >"$datos/r"
  for ((k = 0; k < veces; k++)); do
    read -r sv kv < <(medir "$talvero" volatilidad "$t1" "$t2" --por Prov --silencioso -o "$datos/vol.csv")
    read -r si ki < <(medir "$talvero" indices "$t1" --por Prov -o "$datos/ind.csv")
    echo "$sv $kv" >>"$datos/v"
    echo "$si $ki" >>"$datos/i"
    awk -v a="$sv" -v b="$si" 'BEGIN {print a / b}' >>"$datos/r"
  done
  filas=$(($(grep -c '' "$datos/vol.csv") - 1))
  echo "talvero volatilidad, 2 tablas de 10 000 unidades de 100 partidos, $orden, mediana de $veces:" \
       "$(cut -d' ' -f1 "$datos/v" | mediana) s, $(cut -d' ' -f2 "$datos/v" | mediana) KB de memoria maxima;" \
       "$filas filas (objetivo: < 0.5 s y < 64 MB)"
  echo "  talvero indices sobre la primera: $(cut -d' ' -f1 "$datos/i" | mediana) s," \
       "$(cut -d' ' -f2 "$datos/i" | mediana) KB; volatilidad / indices, mediana de los pares: $(mediana <"$datos/r")"
done
