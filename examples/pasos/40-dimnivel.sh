#!/usr/bin/env bash
# dimnivel on the prepared working directories nov2019/ and abr2019/ (Spain >
# regions > provinces, 2019), from $SALIDA/niveles, the current directory of
# the programs by levels: Talvero.cfg is there and the column header files
# are copied there.
set -euo pipefail
dir="$SALIDA/niveles"
cd "$dir"
cp "$EJEMPLOS"/../cabeceras/*.cab .
# The only answer: the working path. Both elections are computed, so that both
# working directories are ready for volnivel (either can be period 2).
for trabajo in nov2019 abr2019; do
  printf '%s\n' "$trabajo" | "$BIN/dimnivel" >"$trabajo/dimnivel.log"
  final=$(tail -n 1 "$trabajo/dimnivel.log")
  case "$final" in
    *Fin*) ;;
    *) echo "dimnivel ($trabajo): $final" >&2; exit 1 ;;
  esac
  echo "dimnivel: informe en $dir/$trabajo/result.out"
  echo "  matrices en $dir/$trabajo/MatrizDD.txt y $dir/$trabajo/MatriReg.txt"
  echo "  indices por nivel en $dir/$trabajo/D0.DD, D1.DD, D2.DD; regionalismo en $trabajo/R*.REG"
done
