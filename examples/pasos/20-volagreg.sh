#!/usr/bin/env bash
# volagreg on the general elections of April and November 2019 (national totals).
set -euo pipefail
dir="$SALIDA/agregados"
mkdir -p "$dir"
for f in ABR2019.DAT NOV2019.DAT ESP19.IVO simbolos.afi; do
  cp "$EJEMPLOS/agregados/$f" "$dir/"
done
# Answers: Enter at the start screen, the current directory as working path,
# the name ESP19, and S to finish.
(cd "$dir" && printf '\n\nESP19\nS\n' | "$BIN/volagreg" >/dev/null)
echo "volagreg: informe de volatilidad en $dir/ESP19.RES"
