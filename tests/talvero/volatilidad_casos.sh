#!/usr/bin/env bash
# talvero volatilidad on small tables worked out by hand: Pedersen's and
# Powell and Tucker's values, links and blocs, the NA rules, what it reports
# on standard error and what it refuses.
#   volatilidad_casos.sh TALVERO
set -uo pipefail
talvero=$(realpath "$1")
source "$(dirname "$0")/../apoyo/guion.sh"
opciones=(--partido partido --votos v --escanos e --nivel Zona=zona --por Zona)
vol() { "$talvero" volatilidad "$@" "${opciones[@]}"; }
# The values of the row of zone Z, by column name.
valores() { python3 -c '
import csv, sys
filas = [f for f in csv.DictReader(sys.stdin) if f["codigo_1"] == "Z"]
print(" ".join(filas[0][c] for c in sys.argv[1:]) if filas else "no row")' "$@"; }

# Three parties, one vanishes and one is new; the votes are powers of two so
# that every share and value is exact. Votes 512/256/256 of 1024, then
# 384/512/-/128: shares A .5 -> .375, B .25 -> .5, C .25 -> 0, D 0 -> .125.
# VT = 50 (.125 + .25 + .25 + .125) = 37.5; type A (C gone, D new) =
# 50 (.25 + .125) = 18.75, type B (A, B) = 18.75; the split-ticket index
# 10000/4 (.125² + .25² + .25² + .125²) = 390.625. Blocs {A, C} and {B, D}:
# VB = 50 (|-.125 - .25| + |.25 + .125|) = 37.5, all of VT. Seats 2/1/1 of 4,
# then 1/2/-/1: changes -.25, +.25, -.25, +.25: VT_p = VB_p = 50, both types
# 25, Esc_p 10000/4 (4 · .0625) = 625.
printf 'zona,partido,v,e\nZ,A,512,2\nZ,B,256,1\nZ,C,256,1\n' >t1.csv
printf 'zona,partido,v,e\nZ,A,384,1\nZ,B,512,2\nZ,D,128,1\n' >t2.csv
printf 'partido,bloque\nA,I\nC,I\nB,D\nD,D\n' >bloques.csv
todas=(cob_votos_2 cob_escanos_2 cob_votos_1 cob_escanos_1 VT_e VB_e VIB_e pVB_e pVIB_e Esc_e VT_p VB_p VIB_p pVB_p pVIB_p
  Esc_p PT_A_e PT_A_p PT_B_e PT_B_p)
vol t1.csv t2.csv --bloques bloques.csv >s.csv 2>err.txt || falla "hand-worked pair refused: $(cat err.txt)"
[ "$(valores "${todas[@]}" <s.csv)" = "100 100 100 100 37.5 37.5 0 100 0 390.625 50 50 0 100 0 625 18.75 25 18.75 25" ] ||
  falla "hand-worked pair: $(valores "${todas[@]}" <s.csv)"
[ "$(head -1 s.csv | cut -d, -f1-8)" = "nivel,nombre_nivel,codigo_0,codigo_1,nombre,nombre_corto,eleccion_1,eleccion_2" ] ||
  falla "unit columns: $(head -1 s.csv)"
[ "$(sed -n 2p s.csv | cut -d, -f1-8)" = "1,Zona,1,Z,Z,Z,t1,t2" ] || falla "unit cells: $(sed -n 2p s.csv)"
grep -qF 't1 → t2: «C» desaparecido, 25,00 % de los votos de t1' err.txt &&
  grep -qF 't1 → t2: «D» nuevo, 12,50 % de los votos de t2' err.txt || falla "new and gone not listed: $(cat err.txt)"
vol t1.csv t2.csv --silencioso >/dev/null 2>err.txt
[ -s err.txt ] && falla "--silencioso still lists: $(cat err.txt)"

# B under another label in the later table: on its own a party that leaves
# and one that enters (VT 50 (.125 + .25 + .5 + .25 + .125) = 62.5, type A
# 50 (.25 + .5 + .25 + .125) = 56.25); linked (long layout, elections by
# number), the pair above again, its bloc given to the key.
sed 's/,B,/,B nueva,/' t2.csv >t2b.csv
[ "$(vol t1.csv t2b.csv 2>/dev/null | valores VT_e PT_A_e PT_B_e VB_e)" = "62.5 56.25 6.25 NA" ] ||
  falla "unlinked relabel: $(vol t1.csv t2b.csv 2>/dev/null | valores VT_e PT_A_e PT_B_e VB_e)"
printf 'eleccion,etiqueta,partido\n1,B,Bloque B\n2,B nueva,Bloque B\n' >enlaces.csv
printf 'partido,bloque\nA,I\nC,I\nBloque B,D\nD,D\n' >bloques_b.csv
vol t1.csv t2b.csv --enlaces enlaces.csv --bloques bloques_b.csv --etiquetas abril,mayo 2>/dev/null | valores "${todas[@]}" >v.txt
[ "$(cat v.txt)" = "100 100 100 100 37.5 37.5 0 100 0 390.625 50 50 0 100 0 625 18.75 25 18.75 25" ] ||
  falla "linked relabel: $(cat v.txt)"
# Only the linked party: its change over all the unit's votes, coverages
# .375 and .5 of the votes; 10000 · .25² = 625 with one increment.
vol t1.csv t2b.csv --enlaces enlaces.csv --solo-enlazados --silencioso | valores cob_votos_2 cob_votos_1 VT_e PT_A_e PT_B_e Esc_e VT_p >v.txt
[ "$(cat v.txt)" = "50 25 12.5 0 12.5 625 12.5" ] || falla "--solo-enlazados: $(cat v.txt)"

# Accented labels in UTF-8, linked in the crosswalk layout by the tables' labels.
printf 'zona,partido,v,e\nZ,COMPROMÍS 2019,300,1\nZ,MÁS PAÍS,100,0\n' >c1.csv
printf 'zona,partido,v,e\nZ,MÉS COMPROMÍS,300,1\nZ,MÁS PAÍS,100,0\n' >c2.csv
printf 'pair,election,party,common_label\na->b,a,COMPROMÍS 2019,COMPROMÍS\na->b,b,MÉS COMPROMÍS,COMPROMÍS\n' >cruce.csv
[ "$(vol c1.csv c2.csv --enlaces cruce.csv --etiquetas a,b 2>err.txt | valores VT_e PT_A_e)" = "0 0" ] ||
  falla "accented labels not linked: $(cat err.txt)"
[ -s err.txt ] && falla "accented labels: $(cat err.txt)"

# NA: nothing changes (the shares of VT are not computable); no blocs; an
# election without seats (its parliamentary values).
[ "$(vol t1.csv t1.csv --etiquetas x,y --bloques bloques.csv | valores VT_e VB_e pVB_e pVIB_e VT_p pVB_p)" = "0 0 NA NA 0 NA" ] ||
  falla "VT 0: $(vol t1.csv t1.csv --etiquetas x,y --bloques bloques.csv | valores VT_e VB_e pVB_e pVIB_e VT_p pVB_p)"
[ "$(vol t1.csv t2.csv 2>/dev/null | valores VT_e VB_e VIB_e pVB_e pVIB_e VB_p)" = "37.5 NA NA NA NA NA" ] ||
  falla "no blocs: $(vol t1.csv t2.csv 2>/dev/null | valores VT_e VB_e VIB_e pVB_e pVIB_e VB_p)"
sed 's/,[0-9]$/,0/' t2.csv >sin.csv
[ "$(vol t1.csv sin.csv --bloques bloques.csv 2>/dev/null | valores VT_e VB_e cob_escanos_2 VT_p VB_p pVB_p Esc_p PT_A_p PT_B_p)" = \
  "37.5 37.5 0 NA NA NA NA NA NA" ] ||
  falla "no seats: $(vol t1.csv sin.csv --bloques bloques.csv 2>/dev/null | valores VT_e cob_escanos_2 VT_p VB_p pVB_p Esc_p PT_A_p PT_B_p)"

# A unit in one table only, and one without votes in the other, left out
# and said; three tables give two pairs; the order of the rows changes nothing.
printf 'zona,partido,v,e\nZ,A,512,2\nZ,B,256,1\nY,A,0,0\nZ,C,256,1\nX,A,5,0\n' >u1.csv
printf 'zona,partido,v,e\nZ,A,384,1\nW,A,1,0\nZ,B,512,2\nY,A,7,0\nZ,D,128,1\n' >u2.csv
vol u1.csv u2.csv t1.csv >u.csv 2>err.txt
grep -qF 'la unidad Zona=X solo está en la tabla de u1 (u1.csv, línea 6): queda fuera' err.txt &&
  grep -qF 'la unidad Zona=W solo está en la tabla de u2 (u2.csv, línea 3): queda fuera' err.txt &&
  grep -qF 'la unidad Zona=Y no tiene votos en la tabla de u1 (u1.csv, línea 4): queda fuera' err.txt ||
  falla "units left out: $(cat err.txt)"
[ "$(python3 -c 'import csv, sys; print(" ".join(",".join(f[c] for c in ("codigo_1", "eleccion_1", "eleccion_2", "VT_e"))
  for f in csv.DictReader(sys.stdin)))' <u.csv)" = "Z,u1,u2,37.5 Z,u2,t1,37.5" ] || falla "pairs: $(cat u.csv)"
(head -1 u1.csv && tail -n +2 u1.csv | sort -r) >r1.csv
(head -1 u2.csv && tail -n +2 u2.csv | sort) >r2.csv
vol r1.csv r2.csv t1.csv --etiquetas u1,u2,t1 2>/dev/null | cmp -s - u.csv || falla "rows in another order change the output"

# Refused: a label of the links that its table does not have (exit 1, the
# file, the line, the hint); an election of the links that is no table; a
# bloc for a party named nowhere; wrong command lines (exit 2).
subcomando=volatilidad  # what rechazo runs
printf 'eleccion,etiqueta,partido\n1,B,Bloque B\n2,B-TYPO,Bloque B\n' >typo.csv
rechazo 1 "typo.csv, línea 3: la etiqueta «B-TYPO» no está en la tabla de t2b (t2b.csv): ¿error de escritura?" \
  t1.csv t2b.csv --enlaces typo.csv "${opciones[@]}"
printf 'eleccion,etiqueta,partido\n3,B,X\n' >tres.csv
rechazo 1 "tres.csv, línea 2: la elección «3» no es ninguna de las tablas: t1 (1), t2 (2)" \
  t1.csv t2.csv --enlaces tres.csv "${opciones[@]}"
printf 'partido,bloque\nA,I\nZZ,D\n' >bloque_mal.csv
rechazo 1 "bloque_mal.csv, línea 3: «ZZ» no es un partido de los enlaces ni una etiqueta de las tablas" \
  t1.csv t2b.csv --enlaces enlaces.csv --bloques bloque_mal.csv "${opciones[@]}"
rechazo 1 "la etiqueta «B nueva» no está en la tabla de t2 (t2.csv)" t1.csv t2.csv --enlaces enlaces.csv "${opciones[@]}"
rechazo 2 "" t1.csv "${opciones[@]}"
rechazo 2 "--enlaces" t1.csv t2.csv --solo-enlazados "${opciones[@]}"
rechazo 2 "2 etiquetas para 3 tablas" t1.csv t2.csv t1.csv --etiquetas a,b "${opciones[@]}"
rechazo 2 "dos tablas se llaman «t1»" t1.csv t1.csv "${opciones[@]}"
exit $fallos
