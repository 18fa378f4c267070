#!/usr/bin/env bash
# Answers read in blocks take no more than the lines the questions ask for:
# a program that reads the same input after dimagreg gets the rest, whether
# the input is a file, a pipe, or a pipe whose lines come in pieces; the
# console and the files are those of a run on the answers alone.
#   entrada.sh DIMAGREG CASE_DIR   (a case whose answers end the run with S)
set -u
programa=$1
caso=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fallos=0
resto=$'RESTO 1\nRESTO 2\n'
{ cat "$caso/teclado"; printf 'S\n%s' "$resto"; } >"$tmp/todo"

# The answers in pieces of 3 bytes, a pause between them.
a_trozos() {
  local i
  for ((i = 0; i < $(stat -c %s "$1"); i += 3)); do
    dd if="$1" bs=1 skip=$i count=3 status=none
    sleep 0.01
  done
}

for modo in solo fichero tubo trozos; do
  d=$tmp/$modo
  mkdir "$d" && cp "$caso"/entrada/* "$d/"
  case $modo in
    solo) (cd "$d" && head -c -${#resto} "$tmp/todo" | "$programa" >"$d/.consola"; : >"$d/.resto") ;;
    fichero) (cd "$d" && { "$programa" >"$d/.consola"; cat >"$d/.resto"; } <"$tmp/todo") ;;
    tubo) (cd "$d" && cat "$tmp/todo" | { "$programa" >"$d/.consola"; cat >"$d/.resto"; }) ;;
    trozos) (cd "$d" && a_trozos "$tmp/todo" | { "$programa" >"$d/.consola"; cat >"$d/.resto"; }) ;;
  esac
  for f in "$caso"/esperado/*; do
    cmp -s "$f" "$d/$(basename "$f")" || { echo "$modo: $(basename "$f") differs"; fallos=1; }
  done
  if [ $modo != solo ]; then
    cmp -s "$tmp/solo/.consola" "$d/.consola" || { echo "$modo: the console differs"; fallos=1; }
    [ "$(cat "$d/.resto"; echo .)" = "$resto." ] || { echo "$modo: the rest read after it: $(od -c "$d/.resto" | head -3)"; fallos=1; }
  fi
done
exit $fallos
