#!/usr/bin/env bash
# Prepares the working directories nov2019/ and abr2019/ of the example by
# levels (Spain > 19 regions > 52 provinces, general elections of November and
# April 2019): prepcalc, constbd, siglaspr, the PANE marks, panebd, estnivel
# and the edited equivalence classes. The current directory is $SALIDA/niveles
# (Talvero.cfg and the code files Region.txt and Prov.txt are there).
set -euo pipefail
dir="$SALIDA/niveles"
rm -rf "$dir"
cp -r "$EJEMPLOS/niveles" "$dir"
cd "$dir"

# Runs a program with its answers piped; its console goes to <program>.log in
# the working directory and its last line must be the success text.
correr() {
  local programa=$1 trabajo=$2 respuestas=$3
  printf '%b' "$respuestas" | "$BIN/$programa" >"$trabajo/$programa.log"
  local final
  final=$(tail -n 1 "$trabajo/$programa.log")
  case "$final" in
    *Fin*) ;;
    *) echo "$programa en $trabajo: $final" >&2; exit 1 ;;
  esac
}

# The acronyms of two siglas.txt files, without their marks.
siglas_de() { awk 'NR > 1 && NR % 3 == 2' "$1" | tr -d '\r'; }

for per in nov2019:NOV2019 abr2019:ABR2019; do
  trabajo=${per%%:*}
  nombre=${per#*:}
  correr prepcalc "$trabajo" "$trabajo\n"
  correr constbd "$trabajo" "$trabajo\n$nombre\n"
  correr siglaspr "$trabajo" "$trabajo\n"
  # The user's marks: PANE for the candidacies that do not stand nation-wide.
  if ! diff <(siglas_de "$trabajo/siglas.txt") <(siglas_de "$trabajo/editado/siglas.txt") >/dev/null; then
    echo "$trabajo: editado/siglas.txt no lista las siglas de siglas.txt" >&2
    exit 1
  fi
  cp "$trabajo/editado/siglas.txt" "$trabajo/siglas.txt"
  correr panebd "$trabajo" "$trabajo\n"
  correr estnivel "$trabajo" "$trabajo\n"
  cp "$trabajo/siglaso.txt" "$trabajo/siglaso.preliminar"
  # The user's classes: one party under different labels in one block.
  cp "$trabajo/editado/siglaso.txt" "$trabajo/siglaso.txt"
done

echo "preparacion: directorios de trabajo en $dir (directorio actual de los programas por niveles)"
for trabajo in nov2019 abr2019; do
  bd=$(stat -c %s "$trabajo/Partido.bda")
  pane=$(grep -c '^PANE' "$trabajo/siglas.txt" || true)
  echo "  $trabajo/: Partido.bda ($((bd / 36)) registros), siglas.txt ($(head -n 1 "$trabajo/siglas.txt" | tr -d '\r') siglas, $pane PANE)," \
    "cgNivelo.aux, Espana.cg, Region.cg, Prov.cg, siglaso.txt (clases editadas), siglapo.txt"
done
