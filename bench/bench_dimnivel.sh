#!/usr/bin/env bash
# dimnivel on the largest legal working directory: wall time and peak memory.
#   bench_dimnivel.sh BIN_DIR [WORK_DIR]   (without WORK_DIR: a temporary one, removed at the end)
set -euo pipefail
bin=$1
aqui=$(cd "$(dirname "$0")" && pwd)
source "$aqui/carpeta.sh"
carpeta_de_datos "${2:-}"
dir=$datos
rm -rf "$dir" && mkdir -p "$dir"
python3 "$aqui/generar_grande.py" "$dir"
sync  # the runs timed without the write-back of the files just generated
cd "$dir"
for ronda in 1 2; do  # the second run reads level files rewritten by the first
  /usr/bin/time -f "%e %M" -o tiempo $uno "$bin/dimnivel" <<<"./" >/dev/null
  read -r seg kb <tiempo
  echo "dimnivel, ronda $ronda: ${seg} s, ${kb} KB de memoria maxima (objetivo: <= 0.20 s, <= 16384 KB)"
done
