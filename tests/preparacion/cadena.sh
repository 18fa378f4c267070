#!/usr/bin/env bash
# Runs the whole preparation twice on one small directory and checks that
# every run leaves the same bytes: constbd twice, siglaspr then panebd without
# edits (the database unchanged), estnivel twice, prepcalc twice.
set -eu
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
mkdir w
printf 'cadena\r\n2\r\n1\r\n0\r\n\r\n1\r\n1\r\nA\r\n10\r\n1\r\n\r\n1\r\n99\r\nA\r\n10\r\n1\r\n\r\n1\r\n99\r\nB C\r\n4\r\n0\r\n' >w/e.dab
printf 'niveles\r\nPais\r\nRegion\r\n' >Talvero.cfg
printf '1\r\n1\r\nUna\r\n\r\n' >Region.txt
falla() { echo "$1"; exit 1; }
corre() { "$bin/$1" <<<"$2" >/dev/null || falla "$1 terminó con $?"; }

corre constbd $'w\ne'
cp w/Partido.bda bd1
corre constbd $'w\ne'
cmp -s bd1 w/Partido.bda || falla "constbd: dos construcciones difieren"

corre siglaspr w
grep -q PANE w/siglas.txt
corre panebd w
cmp -s bd1 w/Partido.bda || falla "panebd sin cambios en siglas.txt cambió Partido.bda"
[ ! -e w/Partidon.bda ] || falla "queda Partidon.bda"
cp w/siglas.txt s1
corre siglaspr w
cmp -s s1 w/siglas.txt || falla "siglaspr: dos listas difieren"

corre estnivel w
mkdir primera
cp w/cgNivelo.aux w/Pais.cg w/Region.cg w/siglaso.txt primera/
corre estnivel w
for f in primera/*; do
  cmp -s "$f" "w/${f#primera/}" || falla "estnivel: ${f#primera/} difiere"
done

salida=$(printf 'w\n' | "$bin/prepcalc")
[[ $salida == *"Fin" ]] || falla "prepcalc no terminó con Fin"
ls w/*.cg w/*.aux 2>/dev/null && falla "prepcalc dejó ficheros de trabajo"
salida=$(printf 'w\n' | "$bin/prepcalc")
[[ $salida == *"Fin" ]] || falla "prepcalc (segunda vez) no terminó con Fin"
[ -f w/Partido.bda ] && [ -f w/siglaso.txt ] || falla "prepcalc borró de más"
exit 0
