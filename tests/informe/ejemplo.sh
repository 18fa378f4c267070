#!/usr/bin/env bash
# talvero informe end to end, in a real browser: the working directory of the
# Spanish example (steps 30-50 of examples/pasos, run in a temporary
# directory), the one-level case of the dimnivel tests and a dimagreg report
# of the example (step 10). Each page must load
# with no console error and draw every chart with one mark per unit or party
# (counts below: 1 country, 19 regions, 52 provinces, of which 9 alone in their
# region; two bars a unit for volatility); its party data must match
# partidos.py, its headings the list of values and, with volatility, a line
# must name both periods (textos.py). The screenshots stay in ARTEFACTOS.
#   ejemplo.sh TALVERO NODE_MODULES ARTEFACTOS
set -uo pipefail
talvero=$1 modulos=$2 artefactos=$3
aqui=$(cd "$(dirname "$0")" && pwd)
raiz=$(cd "$aqui/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$artefactos"
fallos=0

"$talvero" valores -o "$tmp/valores.csv"
# pagina NAME DIR PAGE LAST-LEVEL EXPECTED [PERIOD-1 PERIOD-2]: the oracle, then
# the browser against the expected chart lines ("id marks"; the deviation bars
# of the first and the last unit as the oracle counts them), then its texts.
pagina() {
  local nombre=$1 dir=$2 html=$3 ultimo=$4 esperado=$5 n
  shift 5
  if ! n=$(python3 "$aqui/partidos.py" "$dir" "$html" "$ultimo"); then
    echo "$nombre: los datos de partidos no coinciden"; fallos=1; return
  fi
  if ! node "$aqui/navegador.cjs" "$modulos" "$html" "$artefactos/$nombre.png" "$tmp/$nombre.json" \
      >"$tmp/$nombre.graficos"; then
    echo "$nombre: la página falla en el navegador"; fallos=1
  fi
  python3 "$aqui/textos.py" "$tmp/$nombre.json" "$tmp/valores.csv" "$@" ||
    { echo "$nombre: encabezados o elecciones distintos de los esperados"; fallos=1; }
  esperado="g-desviacion ${n% *}
g-desviacion@ultima ${n#* }${esperado:+
$esperado}"
  if ! diff <(printf '%s\n' "$esperado") "$tmp/$nombre.graficos"; then
    echo "$nombre: gráficos distintos de los esperados"; fallos=1
  fi
}

# The example: Spain > 19 regions > 52 provinces, November 2019.
for paso in 30-preparacion 40-dimnivel 50-volnivel; do
  BIN=$(dirname "$talvero") EJEMPLOS="$raiz/examples" SALIDA="$tmp" \
    bash "$raiz/examples/pasos/$paso.sh" >/dev/null || { echo "paso $paso falla"; exit 1; }
done
# The README's command, run as it stands there (its build/bin is this talvero).
receta=$(grep -m1 -E '^    \.\./\.\./bin/talvero informe ' "$raiz/README.md" | sed 's|^ *\.\./\.\./bin/talvero ||')
[ -n "$receta" ] || { echo "README: falta la orden talvero informe"; exit 1; }
(cd "$tmp/niveles" && eval "\"\$talvero\" $receta" >/dev/null) ||
  { echo "talvero informe falla en el ejemplo: $receta"; exit 1; }
# The level and regionalism charts of November, from either route.
niveles="g-gmc-1 19
g-nef-1 19
g-gmc-2 52
g-nef-2 52
g-magnitud 52
g-regionalismo-0-1 19
g-regionalismo-0-2 52
g-regionalismo-1-2 43"
pagina informe_nov2019 "$tmp/niveles/nov2019" "$tmp/niveles/nov2019/informe.html" 2 "$niveles
g-volatilidad-0 2
g-volatilidad-1 38
g-volatilidad-2 104" "$(sed -n 4p "$raiz/examples/volnivel/ESP19N.IVO" | tr -d '\r')" \
  "$(sed -n 2p "$raiz/examples/volnivel/ESP19N.IVO" | tr -d '\r')"

# One level only (Pais), the page's default name in the directory.
un="$tmp/un_nivel"
cp -r "$raiz/tests/dimnivel/casos/un_nivel/entrada" "$un"
cp "$raiz"/tests/dimnivel/casos/un_nivel/esperado/* "$un/"
# Party A's acronym becomes markup: the page must show it as text and still load.
python3 - "$un/Partido.bda" <<'PY'
import sys
ruta = sys.argv[1]
bda = bytearray(open(ruta, 'rb').read())
for i in range(0, len(bda), 36):
    if bda[i + 7:i + 9] == b'\x01A':
        bda[i + 7:i + 23] = bytes([12]) + b'</script><b>' + bytes(3)
open(ruta, 'wb').write(bda)
PY
(cd "$un" && "$talvero" informe . >/dev/null) || { echo "talvero informe falla con un nivel"; exit 1; }
pagina informe_un_nivel "$un" "$un/informe.html" 0 ""

# A dimagreg report (April 2019, the last file of step 10: its DATOS.AUX).
BIN=$(dirname "$talvero") EJEMPLOS="$raiz/examples" SALIDA="$tmp" \
  bash "$raiz/examples/pasos/10-dimagreg.sh" >/dev/null || { echo "paso 10-dimagreg falla"; exit 1; }
(cd "$tmp/agregados" && "$talvero" informe ABR2019.OUT >/dev/null) ||
  { echo "talvero informe falla con un informe de dimagreg"; exit 1; }
pagina informe_dimagreg "$raiz/examples/agregados/ABR2019.DAT" "$tmp/agregados/ABR2019.html" 0 ""

# The .DAT that preparar wrote beside its siglas-importadas.csv: its parties by their labels.
mkdir -p "$tmp/dimagreg-importado"
(cd "$tmp/dimagreg-importado" && printf '\n%s\nNOV2019\nS\n' "$tmp/niveles" | "$(dirname "$talvero")/dimagreg" >/dev/null &&
  "$talvero" informe "$tmp/niveles/NOV2019.OUT" >/dev/null) ||
  { echo "talvero informe falla con el .DAT de preparar"; exit 1; }
pagina informe_dimagreg_importado "$tmp/niveles/NOV2019.DAT" "$tmp/niveles/NOV2019.html" 0 ""

# The table route's outputs of November 2019 (the indices by region and by
# province stacked, regionalism, the volatility from April by province,
# nationalization within each region, the seats under Sainte-Laguë, one of
# them in the spreadsheet layout): the page holds them as the files do
# (tablas_ruta.py, which also counts the nationalization charts' marks).
ruta="$tmp/ruta" tabla="$raiz/examples/datos/es_congreso_2019_11.csv"
mkdir -p "$ruta"
"$talvero" indices "$tabla" --por Region -o "$ruta/region.csv"
"$talvero" indices "$tabla" --por Prov --decimal , -o "$ruta/prov.csv"
"$talvero" regionalismo "$tabla" -o "$ruta/regionalismo.csv"
"$talvero" nacionalizacion "$tabla" --unidades Prov --por Region -o "$ruta/nac" 2>/dev/null
"$talvero" volatilidad "$raiz/examples/datos/es_congreso_2019_04.csv" "$tabla" --por Prov \
  --etiquetas "abril de 2019,noviembre de 2019" -o "$ruta/volatilidad.csv" 2>/dev/null
"$talvero" escanos "$tabla" --formula sainte-lague --comparar -o "$ruta/escanos.csv" 2>/dev/null
tablas=(indices="$ruta/region.csv,$ruta/prov.csv" regionalismo="$ruta/regionalismo.csv"
  volatilidad="$ruta/volatilidad.csv" nacionalizacion="$ruta/nac_partidos.csv" sistema="$ruta/nac_sistema.csv"
  escanos="$ruta/escanos.csv")
(cd "$ruta" && "$talvero" informe --tabla region.csv --tabla prov.csv --tabla regionalismo.csv \
  --tabla volatilidad.csv --tabla nac_partidos.csv --tabla nac_sistema.csv --tabla escanos.csv >/dev/null) ||
  { echo "talvero informe --tabla falla"; exit 1; }
if ! nac=$(python3 "$aqui/tablas_ruta.py" "$ruta/region.html" "${tablas[@]}"); then
  echo "informe_tablas: las tablas de la página no son las de los ficheros"; fallos=1
fi
if ! node "$aqui/navegador.cjs" "$modulos" "$ruta/region.html" "$artefactos/informe_tablas.png" \
    "$tmp/informe_tablas.json" >"$tmp/informe_tablas.graficos"; then
  echo "informe_tablas: la página falla en el navegador"; fallos=1
fi
diff <(printf '%s\n' "$niveles" "$nac") "$tmp/informe_tablas.graficos" ||
  { echo "informe_tablas: gráficos distintos de los esperados"; fallos=1; }
python3 "$aqui/textos.py" "$tmp/informe_tablas.json" "$tmp/valores.csv" "abril de 2019" "noviembre de 2019" ||
  { echo "informe_tablas: encabezados o elecciones distintos de los esperados"; fallos=1; }
# The README's recipe, as it stands there, from a checkout whose build/bin is this talvero.
receta=$(sed -n '/^`talvero informe --tabla FICHERO.csv`/,/^    build\/bin\/talvero informe --tabla /p' "$raiz/README.md" |
  grep '^    build/bin/' | sed 's/^    //')
mkdir -p "$tmp/receta/build" && ln -s "$(dirname "$talvero")" "$tmp/receta/build/bin" && ln -s "$raiz/examples" "$tmp/receta/examples"
[ "$(grep -c '' <<<"$receta")" = 3 ] && (cd "$tmp/receta" && eval "$receta" >/dev/null 2>&1) && [ -s "$tmp/receta/nov19.html" ] ||
  { echo "README: la receta de talvero informe --tabla falla: $receta"; fallos=1; }

# Refusals: exit code 1 and a message naming what is wrong.
rechazo() {  # pattern, then the arguments
  local patron=$1; shift
  (cd "$tmp/niveles" && "$talvero" informe "$@") >"$tmp/salida" 2>&1
  local rc=$?
  if [ $rc != 1 ] || ! grep -q -- "$patron" "$tmp/salida"; then
    echo "talvero informe $*: código $rc, se esperaba 1 y «$patron»:"; cat "$tmp/salida"; fallos=1
  fi
}
mkdir -p "$tmp/niveles/vacio"
rechazo "no-existe: no existe" no-existe
rechazo "vacio: no es un directorio de trabajo preparado: falta cgNivelo.aux" vacio
rechazo "no/dir/x.html" nov2019 -o no/dir/x.html
rechazo "no hay resultados: ni D<n>.DD de dimnivel" "$raiz/tests/dimnivel/casos/un_nivel/entrada"
rechazo "se espera un directorio de trabajo o un informe de dimagreg" nov2019/Partido.bda
# The work files of dimagreg belong to April's report, not to November's.
rechazo "no son de este informe" ../agregados/NOV2019.OUT
# Tables that are not the table route's, or do not stack.
rechazo "es_congreso_2019_11.csv, línea 1: no es una tabla de talvero indices" --tabla "$tabla"
sed '2s/,Andalucía,Andalucía,4221012,/,Andalucía,Andalucía,4221012x,/' "$ruta/region.csv" >"$tmp/mala.csv"
rechazo "mala.csv, línea 2, columna 8 (votos): «4221012x» no es un número" --tabla "$tmp/mala.csv"
"$talvero" indices "$tabla" --nivel Prov=district_code:district_name --por Prov -o "$tmp/un_nivel.csv"
rechazo "un_nivel.csv, línea 1: tiene otros niveles que" --tabla "$ruta/region.csv" --tabla "$tmp/un_nivel.csv"
rechazo "region.csv, línea 2: esta fila es de las mismas unidades que la línea 2 de $ruta/region.csv" \
  --tabla "$ruta/region.csv" --tabla "$ruta/prov.csv" --tabla "$ruta/region.csv"
(cd "$tmp/niveles" && "$talvero" informe nov2019 --tabla "$ruta/region.csv" >/dev/null 2>&1)
[ $? = 2 ] || { echo "talvero informe con ENTRADA y --tabla: se esperaba el código 2"; fallos=1; }

exit $fallos
