#!/usr/bin/env bash
# dimnivel on the prepared working directory nov2019/ (Spain > regions >
# provinces, November 2019), from $SALIDA/niveles, the current directory of
# the programs by levels: Talvero.cfg is there and the column header files
# are copied there.
set -euo pipefail
dir="$SALIDA/niveles"
cd "$dir"
cp "$EJEMPLOS"/../cabeceras/*.cab .
# The only answer: the working path.
printf 'nov2019\n' | "$BIN/dimnivel" >nov2019/dimnivel.log
final=$(tail -n 1 nov2019/dimnivel.log)
case "$final" in
  *Fin*) ;;
  *) echo "dimnivel: $final" >&2; exit 1 ;;
esac
echo "dimnivel: informe en $dir/nov2019/result.out"
echo "  matrices en $dir/nov2019/MatrizDD.txt y $dir/nov2019/MatriReg.txt"
echo "  indices por nivel en $dir/nov2019/D0.DD, D1.DD, D2.DD; regionalismo en nov2019/R*.REG"
