#!/usr/bin/env bash
# The result files of dimnivel, dimagreg, volagreg and volnivel are written
# under a temporary and renamed: a second run that meets a write error (a file
# size limit stands in for a full disk) ends with error 101 naming the file
# and leaves every file of the first run as it was, and no temporary.
#   resultados.sh <bin dir> <tests dir>
set -u
bin=$(cd "$1" && pwd)
pruebas=$(cd "$2" && pwd)
source "$pruebas/apoyo/caso.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fallos=0
falla() { echo "$*"; fallos=1; }

# A run of $1 on the case $2; the data changed by the command $5; a second
# run under the file size limit $3 must fail on the file $4 and leave it as
# the first run wrote it (when $6 is "borrado": erased, as volnivel erases
# its level volatility files first), and no temporary.
caso() {
  local programa=$1 c=$pruebas/$2 limite=$3 fichero=$4 cambio=$5 d=$tmp/$1_$3
  mkdir "$d" && preparar_caso "$c" "$d" || { falla "$2: set-up failed"; return; }
  (cd "$d" && "$bin/$programa" <"$c/teclado" >/dev/null 2>&1) || { falla "$programa: first run failed"; return; }
  cp "$d/$fichero" "$tmp/antes"
  (cd "$d" && eval "$cambio")
  local errores rc
  errores=$(cd "$d" && prlimit --fsize="$limite" "$bin/$programa" <"$c/teclado" 2>&1 >/dev/null)
  rc=$?
  [ "$rc" = 101 ] || falla "$programa under $limite bytes: exit $rc, expected 101"
  [[ $errores == *"Error de ejecución 101"*"$fichero)"* ]] ||
    falla "$programa under $limite bytes: «$errores», expected error 101 on $fichero"
  if [ "${6:-}" = borrado ]; then
    [ ! -e "$d/$fichero" ] || falla "$programa under $limite bytes left $fichero ($(stat -c %s "$d/$fichero") bytes)"
  else
    cmp -s "$tmp/antes" "$d/$fichero" ||
      falla "$programa under $limite bytes changed $fichero ($(stat -c %s "$d/$fichero") bytes)"
  fi
  local quedan
  quedan=$(find "$d" -name '*.tmp')
  [ -z "$quedan" ] || falla "$programa under $limite bytes left $quedan"
}

# The positions, votes, blocs or paths changed, so that the file differs.
caso dimnivel dimnivel/casos/tres_niveles 900 D2.DD "sed -i 's/^7/6/' siglapo.txt"
caso dimnivel dimnivel/casos/tres_niveles 5000 result.out "sed -i 's/^7/6/' siglapo.txt"
caso dimagreg dimagreg/casos/completo 2000 ELEC.OUT "sed -i 's/600/700/' ELEC.DAT"
caso volagreg volagreg/casos/reparto 700 R.RES "sed -i 's/31234/41234/' A.DAT"
caso volnivel volnivel/casos/pequeno 5000 trabajo/ELEC.RES "sed -i '1s/^p2/.\/p2/' trabajo/ELEC.IVO"
caso volnivel volnivel/casos/pequeno 200 p2/V1.VX "sed -i 's/^i$/d/' trabajo/ELEC.IVO" borrado

# A report replaced keeps the spelling and the permissions of the file it
# replaces.
d=$tmp/nombre && mkdir "$d" && preparar_caso "$pruebas/dimagreg/casos/completo" "$d"
(cd "$d" && "$bin/dimagreg" <"$pruebas/dimagreg/casos/completo/teclado" >/dev/null &&
  mv ELEC.OUT elec.out && chmod 604 elec.out && sed -i 's/600/700/' ELEC.DAT &&
  "$bin/dimagreg" <"$pruebas/dimagreg/casos/completo/teclado" >/dev/null) || falla "dimagreg failed"
[ "$(ls "$d" | grep -ic '^elec\.out$')" = 1 ] && [ -f "$d/elec.out" ] || falla "dimagreg: $(ls "$d" | tr '\n' ' ')"
[ "$(stat -c %a "$d/elec.out")" = 604 ] || falla "dimagreg: elec.out now $(stat -c %a "$d/elec.out")"
grep -qa $'\t       700\t' "$d/elec.out" || falla "dimagreg: elec.out not rewritten"
# Written again with the same bytes, its time says so.
touch -d '2001-01-01' "$d/elec.out"
(cd "$d" && "$bin/dimagreg" <"$pruebas/dimagreg/casos/completo/teclado" >/dev/null) || falla "dimagreg failed"
[ "$(stat -c %Y "$d/elec.out")" -gt 978307200 ] || falla "dimagreg: elec.out keeps its old time"

# A data directory that takes no new file but whose report may be written:
# the report is written in place, as before. Root writes anything: this
# needs the unprivileged user nobody.
if setpriv --reuid=nobody --regid=nogroup --clear-groups true 2>/dev/null; then
  d=$tmp/solo_lectura && mkdir -p "$d/datos" && cp "$pruebas/dimagreg/casos/completo/entrada/"* "$d/datos/"
  (cd "$d" && printf '\ndatos\nELEC\nS\n' | "$bin/dimagreg" >/dev/null) || falla "dimagreg failed"
  sed -i 's/600/700/' "$d/datos/ELEC.DAT"
  chmod 666 "$d/datos"/* && chmod 777 "$d" && chmod 755 "$tmp" && chmod 555 "$d/datos"
  (cd "$d" && printf '\ndatos\nELEC\nS\n' | setpriv --reuid=nobody --regid=nogroup --clear-groups \
    "$bin/dimagreg" >/dev/null 2>&1) || falla "dimagreg on a read-only directory failed"
  grep -qa $'\t       700\t' "$d/datos/ELEC.OUT" || falla "dimagreg on a read-only directory: ELEC.OUT not rewritten"
  chmod 755 "$d/datos"
fi
exit $fallos
