#!/usr/bin/env bash
# dimagreg on the general elections of November and April 2019 (national totals),
# with illustrative party positions for the polarization section.
set -euo pipefail
dir="$SALIDA/agregados"
mkdir -p "$dir"
for f in NOV2019.DAT ABR2019.DAT siglapo.txt; do
  cp "$EJEMPLOS/agregados/$f" "$dir/"
done
# Answers: Enter at the start screen; the current directory and NOV2019; N for
# another file; the current directory and ABR2019; S to finish.
(cd "$dir" && printf '\n\nNOV2019\nN\n\nABR2019\nS\n' | "$BIN/dimagreg" >/dev/null)
echo "dimagreg: informes en $dir/NOV2019.OUT y $dir/ABR2019.OUT"
