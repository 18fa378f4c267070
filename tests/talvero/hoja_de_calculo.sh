#!/usr/bin/env bash
# Units and parties named like formulas (=1+1, =HYPERLINK(...), +..., -...,
# @...): exact by default, for R and pandas; neutralised for spreadsheets by
# --hoja-de-calculo and by the spreadsheet layout (--sep ';' --decimal ','
# for exportar, --decimal , for the table route's subcommands).
# hoja_comprobar.py checks each.
#   hoja_de_calculo.sh TALVERO
set -uo pipefail
talvero=$(realpath "$1")
aqui=$(cd "$(dirname "$0")" && pwd)
source "$(dirname "$0")/../apoyo/guion.sh"
comprobar() { python3 "$aqui/hoja_comprobar.py" "$@" || falla "hoja_comprobar.py $*"; }

cat >t.csv <<'EOF'
region_code,region_name,district_code,district_name,party,votes,seats
1,@Norte,1,=1+1,"=HYPERLINK(""http://x"",""y"")",600,3
1,@Norte,1,=1+1,B,400,2
1,@Norte,2,-Sur,+A,300,1
1,@Norte,2,-Sur,B,100,0
2,Este,3,+34 600,-B,500,2
2,Este,3,+34 600,C,100,1
EOF
"$talvero" indices t.csv --por Prov -o exacta.csv &&
  "$talvero" indices t.csv --por Prov --hoja-de-calculo -o hoja.csv &&
  "$talvero" indices t.csv --por Prov --decimal , -o coma.csv || falla "indices failed"
comprobar exacta.csv hoja.csv , . '=1+1' '-Sur' '+34 600'
comprobar exacta.csv coma.csv ';' , '=1+1' '-Sur' '+34 600'
"$talvero" regionalismo t.csv -o r_exacta.csv &&
  "$talvero" regionalismo t.csv --hoja-de-calculo -o r_hoja.csv &&
  "$talvero" regionalismo t.csv --decimal , -o r_coma.csv || falla "regionalismo failed"
comprobar r_exacta.csv r_hoja.csv , . '=1+1' '-Sur' '+34 600' '@Norte'
comprobar r_exacta.csv r_coma.csv ';' , '=1+1' '-Sur' '+34 600' '@Norte'
sed 's/,600,3$/,700,3/' t.csv >t2.csv
"$talvero" volatilidad t.csv t2.csv --por Prov -o v_exacta.csv 2>/dev/null &&
  "$talvero" volatilidad t.csv t2.csv --por Prov --hoja-de-calculo -o v_hoja.csv 2>/dev/null &&
  "$talvero" volatilidad t.csv t2.csv --por Prov --decimal , -o v_coma.csv 2>/dev/null || falla "volatilidad failed"
comprobar v_exacta.csv v_hoja.csv , . '=1+1' '-Sur' '+34 600'
comprobar v_exacta.csv v_coma.csv ';' , '=1+1' '-Sur' '+34 600'
# nacionalizacion's two tables, over the whole table (the party labels show)
# and by region (the region names).
for por in Total Region; do
  for forma in exacta hoja coma; do
    opciones=()
    [ $por = Region ] && opciones=(--por Region)
    [ $forma = hoja ] && opciones+=(--hoja-de-calculo)
    [ $forma = coma ] && opciones+=(--decimal ,)
    "$talvero" nacionalizacion t.csv --unidades Prov -o "n_${por}_$forma" "${opciones[@]}" ||
      falla "nacionalizacion $por $forma failed"
  done
  for t in partidos sistema; do
    comprobar "n_${por}_exacta_$t.csv" "n_${por}_hoja_$t.csv" , .
    comprobar "n_${por}_exacta_$t.csv" "n_${por}_coma_$t.csv" ';' ,
  done
done
comprobar n_Total_exacta_partidos.csv n_Total_hoja_partidos.csv , . '=HYPERLINK("http://x","y")' '+A' '-B'
comprobar n_Region_exacta_sistema.csv n_Region_hoja_sistema.csv , . '@Norte'

# exportar on a working directory of the same table, after dimnivel.
"$talvero" preparar t.csv -o w --nombre T >/dev/null 2>&1 &&
  (cd w && printf 't\n' | "$(dirname "$talvero")/dimnivel" >/dev/null) || falla "preparar or dimnivel failed"
mkdir hoja coma
(cd w && "$talvero" exportar t >/dev/null && "$talvero" exportar t -d ../hoja --hoja-de-calculo >/dev/null &&
  "$talvero" exportar t -d ../coma --sep ';' --decimal , >/dev/null) || falla "exportar failed"
for t in indices regionalismo; do
  comprobar "w/t/$t.csv" "hoja/$t.csv" , . '=1+1' '-Sur' '@Norte'
  comprobar "w/t/$t.csv" "coma/$t.csv" ';' , '=1+1' '-Sur' '@Norte'
done
# pandas reads the exact table's names as they were written.
/usr/bin/python3 -c 'import pandas as pd, sys; d = pd.read_csv(sys.argv[1]); assert {"=1+1", "-Sur", "+34 600"} <= set(d["nombre"]), list(d["nombre"])' exacta.csv ||
  falla "pandas does not read the exact names"
exit $fallos
