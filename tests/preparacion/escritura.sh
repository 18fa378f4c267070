#!/usr/bin/env bash
# constbd meeting a write error (a file size limit stands in for a full disk):
# the run-time error report 101, the earlier database intact, no temporary left.
set -u
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
mkdir w
{
  printf 't\r\n1\r\n1\r\n5\r\n\r\n'
  for i in $(seq 1 60); do printf 'P%d\r\n%d\r\n0\r\n\r\n' "$i" "$i"; done
} >w/e.dab
printf 'base anterior' >w/Partido.bda
(trap '' XFSZ; ulimit -f 1; printf 'w\ne\n' | "$bin/constbd" >/dev/null 2>&1)
rc=$?
[ "$rc" = 101 ] || { echo "código $rc, se esperaba 101"; exit 1; }
[ "$(cat w/Partido.bda)" = 'base anterior' ] || { echo "Partido.bda cambió"; exit 1; }
[ "$(LC_ALL=C ls w)" = "$(printf 'Partido.bda\ne.dab')" ] || { echo "quedan: $(ls w)"; exit 1; }
