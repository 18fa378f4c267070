#!/usr/bin/env bash
# Memory that runs out, at any moment and in any thread (a thread's stack
# included): under address-space limits from little to enough, every run of
# the computing subcommands either writes what an unlimited run writes or
# ends with exit 1 and a Spanish message, never a crash of the process.
#   memoria.sh TALVERO TABLE_GENERATOR
set -uo pipefail
talvero=$(realpath "$1")
generar=$(realpath "$2")
source "$(dirname "$0")/../apoyo/guion.sh"
python3 "$generar" t1.csv 1000 && python3 "$generar" t2.csv 1000 --semilla 2020
ordenes=("volatilidad t1.csv t2.csv --por Prov --silencioso"
         "indices t1.csv --por Prov"
         "regionalismo t1.csv"
         "nacionalizacion t1.csv --unidades Prov --tabla partidos"
         "escanos t1.csv --formula sainte-lague")
for o in "${ordenes[@]}"; do
  # shellcheck disable=SC2086
  "$talvero" $o >esperado.csv 2>/dev/null || { echo "talvero $o: falla sin límite"; fallos=1; }
  for ((kb = 40000; kb <= 250000; kb += 5000)); do
    # shellcheck disable=SC2086
    (ulimit -v $kb; exec "$talvero" $o >salida.csv 2>error)
    rc=$?
    if [ $rc = 0 ]; then
      cmp -s salida.csv esperado.csv || { echo "talvero $o, $kb KB: salida distinta con código 0"; fallos=1; }
    elif [ $rc != 1 ] || ! grep -qx 'talvero: no queda memoria\|talvero: el sistema no deja crear otro hilo de ejecución' error; then
      echo "talvero $o, $kb KB: código $rc: $(head -c 200 error)"; fallos=1
    fi
  done
done
exit $fallos
