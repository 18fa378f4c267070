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
