#!/usr/bin/env bash
# Runs the suite on the bundled example data, non-interactively.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
bin="$raiz/${1:-build}/bin"
salida="$raiz/build/ejemplos"
rm -rf "$salida"
mkdir -p "$salida"
for paso in "$raiz"/examples/pasos/*.sh; do
  [ -e "$paso" ] || continue
  BIN="$bin" EJEMPLOS="$raiz/examples" SALIDA="$salida" bash "$paso"
done
