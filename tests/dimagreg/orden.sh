#!/usr/bin/env bash
# Answers read from a file, the console and the error report into one file:
# the console text comes out whole and before the report (what a run shows
# when its output streams are apart, one after the other).
#   orden.sh DIMAGREG CASE_DIR   (a case that ends with a run-time error)
set -u
programa=$1
caso=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for d in juntos aparte; do
  mkdir "$tmp/$d" && cp "$caso"/entrada/* "$tmp/$d/"
done
(cd "$tmp/juntos" && "$programa" <"$caso/teclado" >"$tmp/juntos.txt" 2>&1)
(cd "$tmp/aparte" && "$programa" <"$caso/teclado" >"$tmp/consola.txt" 2>"$tmp/errores.txt")
cat "$tmp/consola.txt" "$tmp/errores.txt" >"$tmp/aparte.txt"
test -s "$tmp/errores.txt" || { echo "the case ends with no error report"; exit 1; }
cmp "$tmp/aparte.txt" "$tmp/juntos.txt" || { diff -a "$tmp/aparte.txt" "$tmp/juntos.txt" | head -20; exit 1; }
