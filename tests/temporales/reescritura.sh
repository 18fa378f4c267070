#!/usr/bin/env bash
# Files rewritten in place are written to a temporary and renamed: a write
# error (a file size limit stands in for a full disk) is error 101 and leaves
# the old file whole, and no temporary.
#   reescritura.sh <bin dir>
set -u
bin=$(realpath "$1")
source "$(dirname "$0")/../apoyo/guion.sh"

# 200 parties in the total row (code 60) of 59 provinces: siglas.txt 5605
# bytes, siglaso.txt 3898, cgNivelo.aux 9, Pais.cg 64, Prov.cg 1920.
mkdir w
{
  printf 'prueba\r\n2\r\n1\r\n0\r\n\r\n'
  for i in $(seq 1 200); do printf '1\r\n60\r\nPARTIDO_NUM_%03d\r\n%d\r\n1\r\n\r\n' "$i" "$i"; done
} >w/e.dab
printf 'niveles\r\nPais\r\nProv\r\n' >Talvero.cfg
{
  printf '59\r\n'
  for i in $(seq 1 59); do printf '%d\r\nProv%d\r\n\r\n' "$i" "$i"; done
} >Prov.txt
printf 'w\ne\n' | "$bin/constbd" >/dev/null && printf 'w\n' | "$bin/siglaspr" >/dev/null &&
  printf 'w\n' | "$bin/estnivel" >/dev/null || { echo "preparation failed"; exit 1; }

# Program $1 with the size limit $2 must fail on the file $3 and keep it.
limite() {
  printf x >>"w/$3"  # not the bytes the run writes: it must write them
  cp "w/$3" antes
  local errores rc  # standard error through a pipe, which the limit spares
  errores=$(prlimit --fsize="$2" "$bin/$1" <<<w 2>&1 >/dev/null)
  rc=$?
  [ "$rc" = 101 ] || falla "$1 with $3 over the limit: exit $rc, expected 101"
  [[ $errores == *"Error de ejecución 101"* ]] || falla "$1: $errores"
  cmp -s antes "w/$3" || falla "$1 left $3 changed ($(stat -c %s "w/$3") bytes)"
  ls w | grep -q '\.tmp$' && falla "$1 left a temporary: $(ls w | tr '\n' ' ')"
  cp antes "w/$3" && truncate -s -1 "w/$3"
}
limite siglaspr 3000 siglas.txt
limite estnivel 5 cgNivelo.aux
limite estnivel 1000 Prov.cg
limite estnivel 3000 siglaso.txt

# A file the user may not write is refused as before (error 5), not replaced.
# Root writes anything: this needs the unprivileged user nobody.
if setpriv --reuid=nobody --regid=nogroup --clear-groups true 2>/dev/null; then
  chmod 755 "$tmp" && chmod 777 w && chmod 444 w/siglas.txt && cp w/siglas.txt antes
  setpriv --reuid=nobody --regid=nogroup --clear-groups "$bin/siglaspr" <<<w >/dev/null 2>&1
  rc=$?
  [ "$rc" = 5 ] || falla "siglaspr on a read-only siglas.txt: exit $rc, expected 5"
  cmp -s antes w/siglas.txt || falla "siglaspr replaced a read-only siglas.txt"
else
  echo "skipped: no unprivileged user to check a read-only siglas.txt"
fi
exit $fallos
