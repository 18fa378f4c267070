#!/usr/bin/env bash
# dimagreg, one scripted run over 1000 and over 10 000 data files of 100
# parties in one directory: wall time and peak memory.
#   bench_dimagreg.sh BIN_DIR [WORK_DIR]
# Without WORK_DIR the data go to a temporary directory, removed at the end.
set -euo pipefail
bin=$1
aqui=$(cd "$(dirname "$0")" && pwd)
source "$aqui/carpeta.sh"
carpeta_de_datos "${2:-}"
for n in 1000 10000; do
  objetivo=$(awk "BEGIN { print 0.25 * $n / 1000 }")
  dir=$datos/dimagreg$n
  rm -rf "$dir" && mkdir -p "$dir"
  python3 "$aqui/generar_agregados.py" "$dir" "$n"
  sync  # the run timed without the write-back of the files just generated
  (cd "$dir" && /usr/bin/time -f "%e %M" -o tiempo $uno "$bin/dimagreg" <respuestas >consola.txt)
  read -r seg kb <"$dir/tiempo"
  informes=$(find "$dir" -name '*.OUT' | wc -l)
  echo "dimagreg, $n ficheros: ${seg} s, ${kb} KB de memoria maxima" \
       "(objetivo: <= ${objetivo} s); $informes informes"
done
