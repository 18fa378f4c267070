# Sourced by the test scripts that run in a temporary directory, once their
# arguments are resolved to absolute paths: makes the directory (removed on
# exit), enters it, and sets fallos, which the script exits with.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1
fallos=0
falla() { echo "$*"; fallos=1; }

# rechazo CODE TEXT ARGS...: "$talvero" $subcomando ARGS ends with exit CODE
# and its standard error holds TEXT. Standard output goes to salida.txt.
rechazo() {
  local codigo=$1 texto=$2; shift 2
  "$talvero" "$subcomando" "$@" >salida.txt 2>mensaje.txt
  local rc=$?
  if [ "$rc" != "$codigo" ] || ! grep -qF -- "$texto" mensaje.txt; then
    falla "talvero $subcomando $*: code $rc (expected $codigo), message: $(cat mensaje.txt)"
  fi
}
