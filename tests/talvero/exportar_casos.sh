#!/usr/bin/env bash
# talvero exportar on the hand-made working directories of the dimnivel and
# volnivel cases and on dimagreg reports: every value checked against the
# file it came from, the tables as pandas and R read them, the README's
# recipes run as written, and the refusals.
#   exportar_casos.sh TALVERO VOLAGREG
set -uo pipefail
talvero=$1
volagreg=$2
aqui=$(cd "$(dirname "$0")" && pwd)
raiz=$(cd "$aqui/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fallos=0
falla() { echo "$*"; fallos=1; }

# A working directory as the case's program leaves it: its input, then what it wrote.
caso() {  # case folder, destination
  mkdir -p "$2"
  cp -a "$1/entrada/." "$2/"
  cp -a "$1/esperado/." "$2/"
}

for c in tres_niveles un_nivel sin_region; do
  d=$tmp/$c
  caso "$raiz/tests/dimnivel/casos/$c" "$d"
  (cd "$d" && "$talvero" exportar . >/dev/null) || falla "exportar $c failed"
  python3 "$aqui/exportar_comprobar.py" "$talvero" "$d" "$d" || falla "exportar $c: values differ"
done
# Without siglapo.txt the polarization values are NA, not 0.
d=$tmp/sin_posiciones
caso "$raiz/tests/dimnivel/casos/tres_niveles" "$d"
rm "$d/siglapo.txt"
(cd "$d" && "$talvero" exportar . --formato stata >/dev/null) || falla "exportar without positions failed"
python3 "$aqui/exportar_comprobar.py" "$talvero" "$d" "$d" || falla "exportar without positions: values differ"
grep -q '^import delimited using `"indices.csv"' "$d/indices.do" || falla "indices.do does not load indices.csv"
grep -q '^label variable PSa ' "$d/indices.do" || falla "indices.do has no labels"
# volnivel's files, in period 2's directory, exported elsewhere.
d=$tmp/volnivel
caso "$raiz/tests/volnivel/casos/pequeno" "$d"
(cd "$d" && "$talvero" exportar p2 -d . >/dev/null) || falla "exportar volnivel failed"
python3 "$aqui/exportar_comprobar.py" "$talvero" "$d/p2" "$d" || falla "exportar volnivel: values differ"

# dimagreg reports: the work files beside the report, or in the current directory.
d=$tmp/dimagreg
caso "$raiz/tests/dimagreg/casos/completo" "$d"
(cd "$d" && "$talvero" exportar ELEC.OUT >/dev/null) || falla "exportar ELEC.OUT failed"
python3 "$aqui/informe_comprobar.py" "$d/ELEC.OUT" "$d/ELEC_indices.csv" || falla "ELEC.OUT: values differ"
d=$tmp/dimagreg2
caso "$raiz/tests/dimagreg/casos/sin_posiciones" "$d"
(cd "$d" && "$talvero" exportar datos/ELEC.OUT -d . >/dev/null) || falla "exportar datos/ELEC.OUT failed"
python3 "$aqui/informe_comprobar.py" "$d/datos/ELEC.OUT" "$d/ELEC_indices.csv" || falla "datos/ELEC.OUT: values differ"

# volagreg reports: its work files are those of the last cycle (IGUAL), so
# the first report (P) is refused.
d=$tmp/volagreg
mkdir -p "$d" && cp -a "$raiz/tests/volagreg/casos/dos_ciclos/entrada/." "$d/"
(cd "$d" && "$volagreg" <"$raiz/tests/volagreg/casos/dos_ciclos/teclado" >/dev/null) || falla "volagreg failed"
(cd "$d" && "$talvero" exportar trabajo/IGUAL.RES >/dev/null) || falla "exportar IGUAL.RES failed"
python3 "$aqui/informe_comprobar.py" "$d/trabajo/IGUAL.RES" "$d/trabajo/IGUAL_volatilidad.csv" ||
  falla "IGUAL.RES: values differ"

# pandas (Debian's python3-pandas, installed by make deps) and R.
d=$tmp/tres_niveles
(cd "$d" && mkdir -p hoja && "$talvero" exportar . --sep ';' --decimal , -d hoja >/dev/null) || falla "spreadsheet layout failed"
/usr/bin/python3 "$aqui/pandas_comprobar.py" "$d/indices.csv" "$d/hoja/indices.csv" >/dev/null ||
  falla "pandas does not read indices.csv as it should"
filas=$(($(grep -c '' "$d/indices.csv") - 1))
# The README's recipes, as written there: the pandas one names Debian's interpreter.
py=$(sed -n 's|^    \(/usr/bin/python3 -c .*pd.read_csv("indices.csv").*\)$|\1|p' "$raiz/README.md")
r=$(sed -n 's/^    \(Rscript -e .*read.csv("indices.csv").*\)$/\1/p' "$raiz/README.md")
[ -n "$py" ] && [ -n "$r" ] || falla "README recipes not found"
salida=$(cd "$d" && eval "$py" 2>&1) || falla "README pandas recipe: $salida"
[ "$salida" = "($filas, 56)" ] || falla "README pandas recipe printed: $salida"
salida=$(cd "$d" && eval "$r" 2>&1) || falla "README R recipe: $salida"
[ "$(echo $salida)" = "[1] $filas 56" ] || falla "README R recipe printed: $salida"
grep -q '^    \. do indices\.do' "$raiz/README.md" || falla "README Stata recipe missing"
Rscript -e 'd <- read.csv(commandArgs(TRUE)[1]); stopifnot(is.numeric(d$SL), is.character(d$nombre),
  sum(is.na(d$PSa)) == 0, is.na(d$CSco) == (d$CSco_r2 |> is.na()))' "$d/indices.csv" >/dev/null 2>&1 ||
  falla "R reads the wrong types"

# Refusals: expected code, a text the message must hold, the directory, the arguments.
rechazo() {
  local codigo=$1 texto=$2 dir=$3; shift 3
  (cd "$dir" && "$talvero" exportar "$@") >"$tmp/salida" 2>"$tmp/mensaje"
  local rc=$?
  if [ "$rc" != "$codigo" ] || ! grep -qF -- "$texto" "$tmp/mensaje"; then
    falla "talvero exportar $*: code $rc (expected $codigo), message: $(cat "$tmp/mensaje")"
  fi
}
d=$tmp/sin_resultados
caso "$raiz/tests/dimnivel/casos/sin_resultados" "$d"
rechazo 1 "no hay resultados: ni D<n>.DD de dimnivel ni V<n>.VX de volnivel" "$d" .
rechazo 1 "Talvero.cfg: no está junto al directorio de trabajo" "$tmp" sin_resultados
mkdir -p "$tmp/vacio"
rechazo 1 "falta cgNivelo.aux" "$tmp" vacio
rechazo 1 "no existe" "$tmp" nada
rechazo 1 "se espera un directorio de trabajo, un informe de dimagreg" "$tmp/dimagreg" ELEC.DAT
rechazo 1 "el directorio de destino no existe" "$tmp/dimagreg" ELEC.OUT -d otro
cp "$tmp/dimagreg/ELEC.OUT" "$tmp/dimagreg/EL€C.OUT"
rechazo 1 "la ruta tiene caracteres que la página de códigos 437 no tiene" "$tmp/dimagreg" EL€C.OUT
rechazo 2 "la coma decimal necesita" "$tmp/dimagreg" ELEC.OUT --decimal ,
rechazo 2 "--formato" "$tmp/dimagreg" ELEC.OUT --formato parquet
# A report whose work files are another run's.
d=$tmp/ajeno
caso "$raiz/tests/dimagreg/casos/completo" "$d"
printf 'Otra elecci\xA2n\r\nOTRA\r\n' >"$d/NOMBRES.AUX"
rechazo 1 "no son de este informe (./NOMBRES.AUX es de «OTRA»)" "$d" ELEC.OUT
caso "$raiz/tests/dimagreg/casos/completo" "$d"
printf '\x84' | dd of="$d/DATOS.AUX" bs=1 seek=16 conv=notrunc 2>/dev/null  # other votes
rechazo 1 "DATOS.AUX no corresponde a este informe" "$d" ELEC.OUT
ls "$d" | grep -q '_indices' && falla "a refused export left a table"
rechazo 1 "no dan la volatilidad de este informe" "$tmp/volagreg" trabajo/P.RES
rm "$tmp/volagreg/trabajo/P.IVO"
rechazo 1 "P.IVO: no se puede abrir" "$tmp/volagreg" trabajo/P.RES
exit $fallos
