#!/usr/bin/env bash
# dimnivel run twice on the same working directory: the second run reads the
# level files the first one rewrote and must write the same files again.
set -u
programa=$1
caso=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
source "$(dirname "$0")/../apoyo/caso.sh"
preparar_caso "$caso" "$tmp" || exit 1
cd "$tmp" || exit 1
"$programa" <"$caso/teclado" >/dev/null || exit 1
mkdir .primera && cp -p -- *.out *.txt *.DD *.REG *.AUX *.cg partido.aux .primera/
sleep 0.01 && touch .marca && sleep 0.01
"$programa" <"$caso/teclado" >/dev/null || exit 1
fallos=0
# Every file is written again, also one whose bytes stay the same (its time says so).
for f in *.out *.DD *.REG *.cg; do
  [ "$f" -nt .marca ] || { echo "not written again: $f"; fallos=1; }
done
for f in .primera/*; do
  cmp -s "$f" "${f#.primera/}" || { echo "differs after a second run: ${f#.primera/}"; fallos=1; }
done
for f in "$caso"/esperado/*; do
  cmp -s "$f" "$(basename "$f")" || { echo "differs from expected: $(basename "$f")"; fallos=1; }
done
exit $fallos
