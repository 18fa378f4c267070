#!/usr/bin/env bash
# The two routes of volatility on the Spanish general elections of April and
# November 2019 by province, with the shared data's crosswalk as the links:
# talvero preparar --enlaces writes the volatility acronym files, and after
# dimnivel, volnivel runs on them with nothing written by hand; talvero
# volatilidad --solo-enlazados on the tables then gives volnivel's values unit
# by unit, digit for digit (exportar's volatilidad.csv), for Spain, the regions
# and the provinces; volagreg on the .DAT files agrees with the whole table.
#   volatilidad_volnivel.sh TALVERO BIN_DIR
set -euo pipefail
talvero=$1
bin=$2
aqui=$(cd "$(dirname "$0")" && pwd)
datos=$(cd "$aqui/../datos/spain" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
printf 'partido,bloque\nUNIDAS PODEMOS,izquierda\nEN COMÚN-UNIDAS PODEMOS,izquierda\nCOMPROMÍS,izquierda\nMÁS PAÍS,izquierda\nCC-NC,derecha\n' \
  >bloques.csv
"$talvero" preparar "$datos/es_congreso_2019_04.csv" -o es --nombre ABR2019 --trabajo abr2019 >p1.log 2>&1
"$talvero" preparar "$datos/es_congreso_2019_11.csv" -o es --anadir --nombre NOV2019 --trabajo nov2019 \
  --enlaces "$datos/party_crosswalk.csv" --bloques bloques.csv --etiquetas 2019_04,2019_11 >p2.log 2>&1
grep -q '5 partidos enlazados con abr2019' p2.log || { cat p2.log; exit 1; }
[ "$(tr -d '\r' <es/simbolos.afi)" = "$(printf 'I  izquierda\nD  derecha')" ] || { cat es/simbolos.afi; exit 1; }
# The accented acronym in code page 437 (MÉS COMPROMÍS: MÉSCOMPROMIS, É is 0x90).
grep -aq $'^M\x90SCOMPROMIS\r$' es/nov2019/VOLNIVEL.IVO || { echo "MÉS COMPROMÍS not in VOLNIVEL.IVO"; exit 1; }
cd es
printf 'nov2019\n' | "$bin/dimnivel" >/dev/null
printf 'nov2019\nVOLNIVEL\n' | "$bin/volnivel" >volnivel.log
grep -q 'Fin' volnivel.log || { cat volnivel.log; exit 1; }
"$talvero" exportar nov2019 -d "$tmp" >/dev/null
printf '\nnov2019\nVOLAGREG\nS\n' | "$bin/volagreg" >/dev/null
"$talvero" exportar nov2019/VOLAGREG.RES -d "$tmp" >/dev/null
cd "$tmp"
for por in "" "--por Region" "--por Prov"; do
  # shellcheck disable=SC2086
  "$talvero" volatilidad "$datos/es_congreso_2019_04.csv" "$datos/es_congreso_2019_11.csv" --etiquetas 2019_04,2019_11 \
    --enlaces "$datos/party_crosswalk.csv" --bloques bloques.csv --solo-enlazados --silencioso $por
done >tablas.csv
python3 - "$tmp/volatilidad.csv" tablas.csv "$tmp/VOLAGREG_volatilidad.csv" <<'PY'
import csv, math, sys
suite = list(csv.DictReader(open(sys.argv[1], encoding='utf-8')))
tablas = [f for f in csv.DictReader(open(sys.argv[2], encoding='utf-8')) if f['nivel'] != 'nivel']
agregados = list(csv.DictReader(open(sys.argv[3], encoding='utf-8')))
clave = lambda f: (f['nivel'], f['codigo_1'], f['codigo_2'])
de_tabla = {clave(f): f for f in tablas}
valores = [c for c in suite[0] if c.startswith('cob_') or c[:2] in ('VT', 'VB', 'VI', 'pV')]
fallos = ['%d units in volatilidad.csv, %d from the tables' % (len(suite), len(tablas))] if len(suite) != len(tablas) else []
for f in suite:
    t = de_tabla.get(clave(f))
    for c in valores if t else []:
        if f[c] != t[c]:
            fallos.append('%s %s: volnivel %s, tables %s' % (clave(f), c, f[c], t[c]))
# volagreg sums the first election before the second: equal to the last digits.
nacional = de_tabla[('0', 'NA', 'NA')]
for c in [c for c in agregados[0] if c in nacional]:
    a, b = agregados[0][c], nacional[c]
    if (a == 'NA') != (b == 'NA') or (a != 'NA' and not math.isclose(float(a), float(b), rel_tol=1e-9, abs_tol=1e-9)):
        fallos.append('Spain %s: volagreg %s, tables %s' % (c, a, b))
print('\n'.join(fallos[:30]))
sys.exit(1 if fallos else 0)
PY
