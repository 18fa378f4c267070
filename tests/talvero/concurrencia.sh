#!/usr/bin/env bash
# Concurrent and interrupted writers of the talvero command: two runs with
# one output each leave one whole table and both say so truthfully; two
# exports of one directory do not spoil each other; exportar and informe wait
# while a level program holds the working directory; SIGTERM or Ctrl-C
# leaves the old output and no temporary.
#   concurrencia.sh TALVERO TESTS_DIR
set -uo pipefail
talvero=$(realpath "$1")
pruebas=$(cd "$2" && pwd)
source "$(dirname "$0")/../apoyo/guion.sh"
temporales() { find . -name '.*.??????' | tr '\n' ' '; }

# Two tables of different sizes, and what each gives alone.
python3 - <<'EOF'
for nombre, n in (('a.csv', 300), ('b.csv', 700)):
    with open(nombre, 'w') as f:
        f.write('region_code,region_name,district_code,district_name,party,votes,seats\n')
        for u in range(1, n + 1):
            f.write(f'1,R,{u},P{u},A,{600 + u},3\n1,R,{u},P{u},B,{400 + n},2\n')
EOF
"$talvero" indices a.csv --por Prov -o a.esperado && "$talvero" indices b.csv --por Prov -o b.esperado ||
  falla "indices failed"
for ronda in $(seq 10); do
  "$talvero" indices a.csv --por Prov -o o.csv & pa=$!
  "$talvero" indices b.csv --por Prov -o o.csv & pb=$!
  wait $pa; ra=$?; wait $pb; rb=$?
  [ "$ra$rb" = 00 ] || falla "round $ronda: exits $ra and $rb"
  cmp -s o.csv a.esperado || cmp -s o.csv b.esperado || falla "round $ronda: o.csv is neither table"
done
[ -z "$(temporales)" ] || falla "concurrent indices left $(temporales)"

# Two exports of one working directory at once.
mkdir w && cp -a "$pruebas/dimnivel/casos/tres_niveles/entrada/." "$pruebas/dimnivel/casos/tres_niveles/esperado/." w/
cp w/Talvero.cfg .
"$talvero" exportar w >/dev/null && mkdir solo && cp w/*.csv solo/ || falla "exportar failed"
for ronda in $(seq 10); do
  "$talvero" exportar w >/dev/null 2>&1 & pa=$!
  "$talvero" exportar w >/dev/null 2>&1 & pb=$!
  wait $pa; ra=$?; wait $pb; rb=$?
  [ "$ra$rb" = 00 ] || falla "exportar round $ronda: exits $ra and $rb"
  for f in solo/*.csv; do cmp -s "$f" "w/${f#solo/}" || falla "exportar round $ronda: ${f#solo/} differs"; done
done
[ -z "$(temporales)" ] || falla "concurrent exports left $(temporales)"

# While a level program holds the working directory (flock, as they take
# it), exportar and informe wait, saying so, and read it once it is free.
for orden in "exportar w" "informe w"; do
  rm -f libre
  flock w sh -c 'while [ ! -e libre ]; do sleep 0.05; done' & cerrojo=$!
  sleep 0.2
  $talvero $orden >/dev/null 2>errores & p=$!
  for i in $(seq 200); do grep -q "Esperando" errores && break; sleep 0.05; done
  [ "$(head -1 errores)" = "talvero: Esperando a que termine otro programa en w/" ] ||
    falla "talvero $orden with the directory taken: «$(head -1 errores)»"
  kill -0 $p 2>/dev/null || falla "talvero $orden did not wait for the directory"
  touch libre
  wait $cerrojo
  wait $p || falla "talvero $orden failed after the wait"
done

# SIGTERM and Ctrl-C while indices reads its table: the old output stays,
# and no temporary.
for senal in TERM INT; do
  echo viejo >o.csv
  rm -f tubo && mkfifo tubo
  # A background job ignores SIGINT: it is given back its default first.
  python3 -c 'import os, signal, sys; signal.signal(signal.SIGINT, signal.SIG_DFL); os.execv(sys.argv[1], sys.argv[1:])' \
    "$talvero" indices tubo --por Prov -o o.csv 2>/dev/null & p=$!
  exec 3>tubo
  head -3 a.csv >&3
  for i in $(seq 200); do [ -n "$(temporales)" ] && break; sleep 0.05; done
  [ -n "$(temporales)" ] || falla "SIG$senal: indices made no temporary"
  kill -$senal $p
  wait $p
  rc=$?
  exec 3>&-
  [ "$rc" -gt 128 ] || falla "SIG$senal: exit $rc"
  [ "$(cat o.csv)" = viejo ] || falla "SIG$senal: o.csv replaced"
  [ -z "$(temporales)" ] || falla "SIG$senal left $(temporales)"
done
exit $fallos
