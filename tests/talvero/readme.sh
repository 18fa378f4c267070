#!/usr/bin/env bash
# The README's quick starts with tables, run as they stand there (its build/bin
# is the one under test): dimnivel ends with "Fin" and writes its report; with
# two elections volnivel too, on the files talvero preparar --enlaces wrote.
#   readme.sh BIN_DIR
set -euo pipefail
bin=$1
raiz=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/build"
ln -s "$bin" "$tmp/build/bin"
ln -s "$raiz/examples" "$tmp/examples"
ln -s "$raiz/tests" "$tmp/tests"
recetas=$(sed -n '/^## Quick start with your own table/,/^## /p' "$raiz/README.md" | grep '^    ' | sed 's/^    //')
[ "$(grep -c '' <<<"$recetas")" = 6 ] || { echo "README: the six commands of the quick starts not found"; exit 1; }
# One election: dimnivel's report.
salida=$(cd "$tmp" && eval "$(head -2 <<<"$recetas")" 2>&1)
grep -q 'Fin$' <<<"$salida" || { echo "$salida"; exit 1; }
[ -s "$tmp/nov19/nov19/result.out" ] && [ -s "$tmp/nov19/nov19/D2.DD" ] || { echo "no report"; exit 1; }
# Two elections: volnivel with the files preparar wrote, and the table route.
salida=$(cd "$tmp" && eval "$(tail -n +3 <<<"$recetas")" 2>&1)
[ "$(grep -c 'Espere unos momentos \.\.\.  *Fin' <<<"$salida")" = 2 ] || { echo "$salida"; exit 1; }
[ -s "$tmp/es/jun2016/VOLNIVEL.RES" ] && [ -s "$tmp/es/jun2016/V2.VX" ] || { echo "no volnivel report"; exit 1; }
[ "$(grep -c '' "$tmp/vol.csv")" = 53 ] || { echo "vol.csv: not 52 provinces"; exit 1; }
