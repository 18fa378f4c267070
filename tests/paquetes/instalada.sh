#!/usr/bin/env bash
# The installed library and the packages built on it: `cmake --install` into a
# fresh prefix; a C++ program built with `pkg-config talvero` alone writes
# what talvero indices writes; R CMD INSTALL and pip (in a virtual
# environment that sees Debian's packages) build against the installed
# talvero.pc from copies elsewhere; then the README's "From R" and "From
# Python" recipes run as they stand there, from the source tree.
#   instalada.sh BUILD_DIR PYTHON
set -euo pipefail
build=$(cd "$1" && pwd)
python=$2
raiz=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
p=$tmp/prefijo
cmake --install "$build" --prefix "$p" >/dev/null
export PKG_CONFIG_PATH=$(dirname "$(find "$p" -name talvero.pc)")
export PKG_CONFIG_DISABLE_UNINSTALLED=1
[ -f "$(pkg-config --variable=libdir talvero)/libtalvero.a" ] || { echo "libtalvero.a not installed"; exit 1; }

# shellcheck disable=SC2046
c++ -std=c++20 -o "$tmp/ejemplo" "$raiz/tests/paquetes/ejemplo.cpp" $(pkg-config --cflags --libs talvero)
tabla=$raiz/examples/datos/es_congreso_2019_11.csv
"$tmp/ejemplo" "$tabla" Prov >"$tmp/ejemplo.csv"
"$build/bin/talvero" indices "$tabla" --por Prov >"$tmp/talvero.csv"
cmp "$tmp/ejemplo.csv" "$tmp/talvero.csv"

cp -r "$raiz/r/talvero" "$raiz/python" "$tmp/"
(cd "$tmp/talvero" && ./cleanup && rm -rf ../python/build ../python/*.egg-info)
mkdir "$tmp/r"
R CMD INSTALL -l "$tmp/r" "$tmp/talvero" >"$tmp/r.log" 2>&1 || { cat "$tmp/r.log"; exit 1; }
"$python" -m venv --system-site-packages "$tmp/venv"
"$tmp/venv/bin/pip" install -q --no-build-isolation --no-index "$tmp/python" >"$tmp/pip.log" 2>&1 ||
  { cat "$tmp/pip.log"; exit 1; }

# The recipe of a README section: its first block of indented lines after
# the paragraph that starts with $2.
receta() {
  sed -n "/^## $1\$/,/^## /p" "$raiz/README.md" |
    awk -v p="$2" 'index($0, p) == 1 { visto = 1 } visto && /^    / { print substr($0, 5); dentro = 1; next }
                   dentro { exit }'
}
# The province with the largest Gmc, as the command gives it.
primera=$(python3 -c 'import csv, sys; f = list(csv.DictReader(open(sys.argv[1], encoding="utf-8"))); print(max(f, key=lambda r: float(r["Gmc"]))["nombre"])' "$tmp/talvero.csv")
for lenguaje in R Python; do
  if [ "$lenguaje" = R ]; then
    receta "From R" "From the source tree" >"$tmp/receta.R"
    salida=$(cd "$raiz" && R_LIBS=$tmp/r Rscript "$tmp/receta.R" 2>&1)
    lineas=$(grep -c '' "$tmp/receta.R")
  else
    receta "From Python" "From the source tree" >"$tmp/receta.py"
    salida=$(cd "$raiz" && PYTHONDONTWRITEBYTECODE=1 "$tmp/venv/bin/python" "$tmp/receta.py" 2>&1)
    lineas=$(grep -c '' "$tmp/receta.py")
  fi
  [ "$lineas" = 5 ] || { echo "README, From $lenguaje: $lineas lines, not the five of the example"; exit 1; }
  grep -q "$primera" <<<"$salida" || { echo "README, From $lenguaje:"; echo "$salida"; exit 1; }
done
