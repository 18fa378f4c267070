#!/usr/bin/env bash
# volnivel between the prepared working directories of April (period 1) and
# November 2019 (period 2), in $SALIDA/niveles (the current directory of the
# programs by levels). November's level files must carry dimnivel's values.
set -euo pipefail
dir="$SALIDA/niveles"
cd "$dir"
if [ ! -f nov2019/result.out ]; then
  if [ -x "$BIN/dimnivel" ]; then
    cp "$EJEMPLOS"/../cabeceras/*.cab .
    printf 'nov2019\n' | "$BIN/dimnivel" >nov2019/dimnivel.log
  else
    echo "volnivel: aviso: dimnivel no ha rellenado los ficheros de nivel de nov2019" >&2
  fi
fi
# The working path volnivel/ holds the volatility acronym file; simbolos.afi
# and the column header file volat.cab go to the current directory.
mkdir -p volnivel
cp "$EJEMPLOS/volnivel/ESP19N.IVO" volnivel/
cp "$EJEMPLOS/volnivel/simbolos.afi" .
cp "$EJEMPLOS/../cabeceras/volat.cab" .
# Answers: the working path and the name of the volatility acronym file.
printf 'volnivel\nESP19N\n' | "$BIN/volnivel" >volnivel/volnivel.log
final=$(tail -n 1 volnivel/volnivel.log)
case "$final" in
  *Fin*) ;;
  *) echo "volnivel: $final" >&2; exit 1 ;;
esac
echo "volnivel: informe en $dir/volnivel/ESP19N.RES, matriz en $dir/volnivel/ESP19N.Mat"
echo "  ficheros de volatilidad por nivel en $dir/nov2019/ (V0.VX, V1.VX, V2.VX)"
