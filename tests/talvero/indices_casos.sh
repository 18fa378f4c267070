#!/usr/bin/env bash
# talvero indices on small tables: what it writes (long labels kept whole,
# the spreadsheet layout, a unit without votes left out) and what it refuses.
#   indices_casos.sh TALVERO
set -uo pipefail
talvero=$(realpath "$1")
source "$(dirname "$0")/../apoyo/guion.sh"

cat >t.csv <<'T'
zona,partido,v,e
A,Partido de nombre muy largo con tildes àéí,600,4
A,B,400,1
C,X,0,0
B,P,1,1
T
# zona A: votes 0.6/0.4, seats 0.8/0.2: Rae and Loosemore-Hanby 20, Mackie-Rose 80;
# the others as the index library's stored arithmetic gives them (N_e about 1/0.52).
"$talvero" indices t.csv --partido partido --votos v --escanos e --nivel Zona=zona --por Zona \
  --decimal , >s.csv 2>err.txt || { echo "indices failed"; cat err.txt; fallos=1; }
head -2 s.csv | cut -d';' -f1-13 >cabeza.txt
cat >esperado.txt <<'T'
nivel;nombre_nivel;codigo_0;codigo_1;nombre;nombre_corto;votos;escanos;tipo_distrito;SL;R;Rco;LH
1;Zona;1;A;A;A;1000;5;2;16,66666666666;20;20;20
T
diff esperado.txt cabeza.txt || { echo "layout differs"; fallos=1; }
[ "$(grep -c '' s.csv)" = 3 ] || { echo "expected units A and B only"; cat s.csv; fallos=1; }
grep -q 'línea 4: aviso: una unidad sin votos' err.txt || { echo "no warning"; cat err.txt; fallos=1; }
grep -q ';1,923076923074;' s.csv || { echo "N_e of A missing"; fallos=1; }
# A table without seats whose units come apart is read twice: the missing
# column is said once.
printf 'region_code,region_name,district_code,district_name,party,votes\n1,N,1,A,X,5\n1,N,2,B,X,3\n1,N,1,A,Y,4\n' >sin.csv
"$talvero" indices sin.csv --por Prov >/dev/null 2>err.txt
[ "$(grep -c 'no hay columna «seats»' err.txt)" = 1 ] || { echo "missing seats said $(grep -c seats err.txt) times"; fallos=1; }
printf 'etiqueta,posicion\n"Partido de nombre muy largo con tildes àéí",2\nB,8\n' >pos.csv
"$talvero" indices t.csv --partido partido --votos v --escanos e --nivel Zona=zona --por Zona \
  --posiciones pos.csv 2>/dev/null | awk -F, 'NR == 1 {for (i = 1; i <= NF; i++) c[$i] = i}
    NR == 2 {print $c["PSa"], $c["PP_e"], $c["PP_p"], $c["DiPP"]}' >pol.txt
# Sartori 8 - 2; PP electoral 0.6*0.4*36 = 8.64, parliamentary 0.8*0.2*36 = 5.76;
# their difference from the two stored values.
[ "$(cat pol.txt)" = "6 8.64 5.76 2.879999999997" ] || { echo "polarization: $(cat pol.txt)"; fallos=1; }

# With --sumar-duplicados a party's rows are summed wherever they come in its
# unit, and the order of the rows does not matter: each unit gives the row of
# its summed table.
cat >filas.csv <<'T'
zona,partido,v,e
A,X,300,2
A,Y,200,1
A,Z,100,0
B,X,150,1
B,Y,100,1
B,X,50,0
B,Z,100,0
C,Z,100,0
C,X,280,2
C,Y,210,1
D,Y,200,1
D,Y,5,0
D,X,300,2
T
cat >sumada.csv <<'T'
zona,partido,v,e
A,X,300,2
A,Y,200,1
A,Z,100,0
B,X,200,1
B,Y,100,1
B,Z,100,0
C,X,280,2
C,Y,210,1
C,Z,100,0
D,X,300,2
D,Y,205,1
T
for t in filas sumada; do
  "$talvero" indices $t.csv --partido partido --votos v --escanos e --nivel Zona=zona --por Zona \
    --sumar-duplicados >$t.out
done
cmp -s filas.out sumada.out || { echo "rows of a party not summed alike:"; diff filas.out sumada.out; fallos=1; }

# Rows in any order, codes with and without leading zeros: the same units, in
# the order of their codes at their level, written as numbers.
cat >ordenada.csv <<'T'
region,prov,partido,v,e
1,4,X,300,2
1,4,Y,200,1
1,12,X,100,1
2,7,Y,50,1
2,7,X,40,0
T
cat >barajada.csv <<'T'
region,prov,partido,v,e
2,007,X,40,0
01,12,X,100,1
1,004,Y,200,1
02,7,Y,50,1
1,04,X,300,2
T
for t in ordenada barajada; do
  for por in Region Prov; do
    "$talvero" indices $t.csv --partido partido --votos v --escanos e \
      --nivel Region=region --nivel Prov=prov --por $por >$t.$por.out
  done
done
for por in Region Prov; do
  cmp -s ordenada.$por.out barajada.$por.out ||
    { echo "shuffled rows give other units ($por):"; diff ordenada.$por.out barajada.$por.out; fallos=1; }
done
[ "$(cut -d, -f1-6 barajada.Prov.out)" = "nivel,nombre_nivel,codigo_0,codigo_1,codigo_2,nombre
2,Prov,1,1,4,4
2,Prov,1,2,7,7
2,Prov,1,1,12,12" ] || { echo "units of the shuffled table:"; cat barajada.Prov.out; fallos=1; }

# The whole table: level 0, named as talvero importar names it.
for p in "" "--pais España"; do
  "$talvero" indices t.csv --partido partido --votos v --escanos e --nivel Zona=zona $p 2>/dev/null |
    sed -n 2p | cut -d, -f1-5 >total.txt
  nombre=${p#--pais }
  [ "$(cat total.txt)" = "0,${nombre:-Total},1,NA,${nombre:-Total}" ] || { echo "whole table ($p): $(cat total.txt)"; fallos=1; }
done

# The names in the suite's files (nombre_corto), as talvero importar makes them: blanks
# dropped, what code page 437 lacks transliterated (Ō), cut to 15 characters; a name of
# --nombres (by level and code, 04 as 4) first; the whole table's from --pais.
printf 'reg,nreg,partido,v,e\n04,Santa Cruz de Tenerife,X,1,0\n5,Ōsaka fu,X,1,0\n' >nombres.csv
printf 'nivel,codigo_fuente,nombre\nReg,4,Tenerife\n' >propios.csv
corto() {  # expected "nombre,nombre_corto|...", then the options
  local esperado=$1; shift
  "$talvero" indices nombres.csv --partido partido --votos v --escanos e --nivel Reg=reg:nreg "$@" \
    2>/dev/null | awk -F, 'NR == 1 {for (i = 1; i <= NF; i++) c[$i] = i}
      NR > 1 {printf "%s%s,%s", (NR > 2 ? "|" : ""), $c["nombre"], $c["nombre_corto"]}' >corto.txt
  [ "$(cat corto.txt)" = "$esperado" ] || { echo "nombre_corto ($*): $(cat corto.txt)"; fallos=1; }
}
corto "Santa Cruz de Tenerife,SantaCruzdeTene|Ōsaka fu,Osakafu" --por Reg
corto "Santa Cruz de Tenerife,Tenerife|Ōsaka fu,Osakafu" --por Reg --nombres propios.csv
corto "Reino Unido,ReinoUnido" --pais "Reino Unido"

# Refusals: expected code, a text the message must hold, then the arguments.
printf 'zona,partido,v,e\nA,X,-1,0\n' >negativa.csv
printf 'zona,partido,v,e\nA,X,1,0\nA,Y,1,0\nA,X,2,0\nB,X,1,0\n' >repetida.csv
printf 'zona,sub,partido,v,e\nA,1,X,1,0\nB,1,X,1,0\n' >dos_padres.csv
printf 'etiqueta,posicion\nX,1\nX,2\n' >doble.csv
printf 'etiqueta,posicion\nX,1\nY,izquierda\n' >mala.csv
opciones=(--partido partido --votos v --escanos e --nivel Zona=zona)
subcomando=indices  # what rechazo runs
rechazo 1 "negativa.csv, línea 2" negativa.csv "${opciones[@]}"
# A unit under two units of the level above is refused, as talvero importar refuses it.
rechazo 1 "dos_padres.csv, línea 3, columna 2 (sub): la unidad «1» del nivel Sub está en dos unidades" \
  dos_padres.csv "${opciones[@]}" --nivel Sub=sub --por Zona
printf 'zona,partido,v,e\nA,X,10,1\nA,Y,0,2\n' >sin_votos.csv
rechazo 1 "sin_votos.csv, línea 3, columna 4 (e): 2 escaños sin votos" sin_votos.csv "${opciones[@]}"
# A party's second row in one unit, whether that unit is the one computed or lies below it.
rechazo 1 "repetida.csv, línea 4, columna 2 (partido): «X» se repite en la misma unidad (líneas 2 y 4)" \
  repetida.csv "${opciones[@]}" --por Zona
rechazo 1 "repetida.csv, línea 4, columna 2 (partido): «X» se repite en la misma unidad (líneas 2 y 4)" \
  repetida.csv "${opciones[@]}"
[ "$("$talvero" indices repetida.csv "${opciones[@]}" --sumar-duplicados | cut -d, -f7 | tail -1)" = 5 ] ||
  { echo "--sumar-duplicados: the rows not added up"; fallos=1; }
rechazo 1 "doble.csv, línea 3, columna 2 (posicion): «X» ya tiene la posición 1 en la línea 2" t.csv "${opciones[@]}" --posiciones doble.csv
rechazo 1 "mala.csv, línea 3, columna 2 (posicion): posición no válida" t.csv "${opciones[@]}" --posiciones mala.csv
rechazo 1 "no-existe.csv" no-existe.csv
rechazo 2 "no es un nivel de la tabla" t.csv "${opciones[@]}" --por Provincia
rechazo 2 "--decimal" t.csv "${opciones[@]}" --decimal x
[ ! -e salida.csv ] || { echo "output left behind"; fallos=1; }
rechazo 1 "negativa.csv" negativa.csv "${opciones[@]}" -o salida.csv
ls | grep -q '^salida.csv' && { echo "a refused run left salida.csv*"; fallos=1; }
exit $fallos
