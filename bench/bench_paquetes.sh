#!/usr/bin/env bash
# The packages on a generated table of 10 000 units of 100 parties (a million
# rows, --por Prov) already in memory as a data frame: talvero::indices in
# one R process and talvero.indices in one Python process, beside the same
# work through the command line (talvero indices, then its CSV read back by
# read.csv or pandas.read_csv); the median of five runs of each, and how much
# the process's memory grew at its peak during the in-process calls (the peak
# reset before them: 5 written to /proc/self/clear_refs).
#   bench_paquetes.sh BUILD_DIR PYTHON [WORK_DIR]
set -euo pipefail
build=$(cd "$1" && pwd)
python=$2
aqui=$(cd "$(dirname "$0")" && pwd)
raiz=$(cd "$aqui/.." && pwd)
source "$aqui/carpeta.sh"
carpeta_de_datos "${3:-}"
tabla=$(tabla 10000)
if [ ! -d "$datos/r/talvero" ]; then
  cp -r "$raiz/r/talvero" "$datos/fuente"
  (cd "$datos/fuente" && ./cleanup)
  mkdir -p "$datos/r"
  PKG_CONFIG_PATH=$build/pkgconfig R CMD INSTALL -l "$datos/r" "$datos/fuente" >"$datos/r.log" 2>&1 ||
    { cat "$datos/r.log"; exit 1; }
fi
export TABLA=$tabla TALVERO=$build/bin/talvero SALIDA=$datos/indices.csv

R_LIBS=$datos/r Rscript - <<'FIN'
library(talvero)
kb <- function(que) as.numeric(sub("[^0-9]*([0-9]+).*", "\\1", grep(que, readLines("/proc/self/status"), value = TRUE)))
d <- read.csv(Sys.getenv("TABLA"), encoding = "UTF-8")
invisible(gc())
cat("5", file = "/proc/self/clear_refs")
antes <- kb("^VmRSS")
dentro <- replicate(5, system.time(indices(d, por = "Prov"))[["elapsed"]])
crecio <- (kb("^VmHWM") - antes) / 1024
r <- indices(d, por = "Prov")
orden <- c("indices", shQuote(Sys.getenv("TABLA")), "--por", "Prov", "-o", shQuote(Sys.getenv("SALIDA")))
fuera <- replicate(5, system.time({ system2(Sys.getenv("TALVERO"), orden); c <- read.csv(Sys.getenv("SALIDA")) })[["elapsed"]])
cat(sprintf("R: talvero::indices %.3f s (mediana de 5; objetivo < 0.3 s), %d filas; memoria máxima +%.0f MB (la tabla de salida: %.0f MB)\n",
            median(dentro), nrow(r), crecio, as.numeric(object.size(r)) / 2^20))
cat(sprintf("R: talvero indices + read.csv %.3f s (mediana de 5)\n", median(fuera)))
FIN

PYTHONPATH=$build/python "$python" - <<'FIN'
import os, statistics, subprocess, time
import pandas as pd
import talvero

def kb(que):
    with open('/proc/self/status') as f:
        return next(int(l.split()[1]) for l in f if l.startswith(que))

d = pd.read_csv(os.environ['TABLA'])
with open('/proc/self/clear_refs', 'w') as f:
    f.write('5')
antes = kb('VmRSS')
dentro = []
for _ in range(5):
    t = time.perf_counter()
    r = talvero.indices(d, por='Prov')
    dentro.append(time.perf_counter() - t)
crecio = (kb('VmHWM') - antes) / 1024
fuera = []
for _ in range(5):
    t = time.perf_counter()
    subprocess.run([os.environ['TALVERO'], 'indices', os.environ['TABLA'], '--por', 'Prov', '-o', os.environ['SALIDA']],
                   check=True)
    c = pd.read_csv(os.environ['SALIDA'])
    fuera.append(time.perf_counter() - t)
print('Python: talvero.indices %.3f s (mediana de 5; objetivo < 0.3 s), %d filas; memoria máxima +%.0f MB '
      '(la tabla de salida: %.0f MB)' % (statistics.median(dentro), len(r), crecio, r.memory_usage(deep=True).sum() / 2**20))
print('Python: talvero indices + pandas.read_csv %.3f s (mediana de 5)' % statistics.median(fuera))
FIN
