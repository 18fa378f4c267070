# Sourced by the benchmark scripts: `carpeta_de_datos [DIR]` sets $datos to DIR,
# or to a temporary folder removed when the script ends; $uno is the prefix
# that runs a timed command on processor 0, or on the one BENCH_CPU names.
carpeta_de_datos() {
  if [ -n "${1:-}" ]; then
    datos=$1
  else
    datos=$(mktemp -d)
    trap 'rm -rf "$datos"' EXIT
  fi
}
uno=""
command -v taskset >/dev/null && uno="taskset -c ${BENCH_CPU:-0}"

# tabla N [ordenada|barajada]: the path of generar_tabla.py's table of N units,
# $datos/tablaN<orden>.csv, generated unless a kept $datos holds it already.
generar_tabla=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/generar_tabla.py
tabla() {
  local orden=${2:-ordenada}
  local f=$datos/tabla$1$orden.csv
  case $orden in
    ordenada) set -- "$1" ;;
    barajada) ;;
    *) echo "tabla: «$orden» no es ordenada ni barajada" >&2; return 1 ;;
  esac
  if [ ! -f "$f" ]; then  # written aside and renamed: a cut run leaves no half table to reuse
    python3 "$generar_tabla" "$f.tmp" "$@" && mv "$f.tmp" "$f" || return 1
  fi
  echo "$f"
}
