#!/usr/bin/env bash
# Every output of the talvero command checked: a write that fails (a full
# device, a file size limit, a closed standard output) is exit 1 with a
# message naming the output, and leaves the old file and no temporary; a
# closed pipe ends the run as a filter ends (SIGPIPE, 141 for the shell),
# quietly; an output that cannot be created says why; odd targets (a name
# beyond code page 437, a pipe, a link, a protected file) are written as
# named.
#   salidas.sh TALVERO TESTS_DIR
set -uo pipefail
talvero=$(realpath "$1")
pruebas=$(cd "$2" && pwd)
source "$(dirname "$0")/../apoyo/guion.sh"

# A small table, one with more output than a pipe holds, and a working
# directory of dimnivel's case.
printf 'region_code,region_name,district_code,district_name,party,votes,seats\n' >t.csv
printf '1,Norte,1,Alta,A,600,3\n1,Norte,1,Alta,B,400,2\n1,Norte,2,Baja,A,100,0\n1,Norte,2,Baja,B,300,1\n' >>t.csv
python3 - <<'EOF'
with open('grande.csv', 'w') as f:
    f.write('region_code,region_name,district_code,district_name,party,votes,seats\n')
    for u in range(1, 1001):
        f.write(f'{u},R{u},{u},P{u},A,{600 + u},3\n{u},R{u},{u},P{u},B,400,2\n')
EOF
mkdir w && cp -a "$pruebas/dimnivel/casos/tres_niveles/entrada/." "$pruebas/dimnivel/casos/tres_niveles/esperado/." w/
cp w/Talvero.cfg .  # beside the working directory
"$talvero" indices t.csv --por Prov -o esperado.csv || falla "indices failed"

# Exit code $1 and first line of standard error $2 of talvero with the rest;
# its standard output goes to $salida ("cerrada": closed), by default nowhere.
espera() {
  local codigo=$1 mensaje=$2; shift 2
  if [ "${salida:-}" = cerrada ]; then
    "$talvero" "$@" 2>errores >&-
  else
    "$talvero" "$@" 2>errores >"${salida:-/dev/null}"
  fi
  local rc=$?
  [ "$rc" = "$codigo" ] || falla "talvero $*: exit $rc, expected $codigo ($(head -1 errores))"
  [ "$(head -1 errores)" = "$mensaje" ] || falla "talvero $*: «$(head -1 errores)», expected «$mensaje»"
}
# No temporary left beside the outputs.
sin_temporales() {
  local t
  t=$(find . -name '.*.??????' -newer t.csv)
  [ -z "$t" ] || falla "$1 left a temporary: $t"
}

lleno="la salida estándar: no se pudo escribir: no queda espacio en el disco"
salida=/dev/full espera 1 "talvero: $lleno" valores
salida=/dev/full espera 1 "talvero: $lleno" indices t.csv --por Prov
salida=/dev/full espera 1 "talvero: $lleno" regionalismo t.csv
salida=/dev/full espera 1 "talvero: $lleno" nacionalizacion t.csv --unidades Prov
salida=/dev/full espera 1 "talvero: $lleno" volatilidad t.csv t.csv --etiquetas a,b --silencioso
salida=/dev/full espera 1 "talvero: $lleno" exportar w
salida=/dev/full espera 1 "talvero: $lleno" --help
salida=cerrada espera 1 "talvero: la salida estándar: no se pudo escribir: no está abierta" valores

# A file size limit stands in for a full disk: the old file stays.
echo viejo >o.csv
prlimit --fsize=2000 "$talvero" indices grande.csv --por Prov -o o.csv 2>errores
rc=$?
[ "$rc" = 1 ] || falla "indices over the size limit: exit $rc"
[ "$(cat errores)" = "talvero: o.csv: no se pudo escribir: fichero demasiado grande" ] ||
  falla "indices over the size limit: $(cat errores)"
[ "$(cat o.csv)" = viejo ] || falla "indices over the size limit replaced o.csv"
sin_temporales "indices over the size limit"
# The tables of one export are renamed together or not at all: the second
# cannot be created, and the first is not replaced either.
"$talvero" exportar w >/dev/null || falla "exportar failed"
echo viejo >w/indices.csv
rm w/regionalismo.csv && mkdir w/regionalismo.csv
espera 1 "talvero: w/regionalismo.csv: es un directorio" exportar w
[ "$(cat w/indices.csv)" = viejo ] || falla "exportar replaced indices.csv without regionalismo.csv"
rmdir w/regionalismo.csv
echo viejo >n_partidos.csv && mkdir n_sistema.csv
espera 1 "talvero: n_sistema.csv: es un directorio" nacionalizacion t.csv --unidades Prov -o n
[ "$(cat n_partidos.csv)" = viejo ] || falla "nacionalizacion replaced n_partidos.csv without n_sistema.csv"
sin_temporales "a refused export"

# A closed pipe: no message, the status of a filter killed by SIGPIPE.
"$talvero" indices grande.csv --por Prov 2>errores | head -c 10 >/dev/null
rc=${PIPESTATUS[0]}
[ "$rc" = 141 ] || falla "indices | head: exit $rc, expected 141"
[ ! -s errores ] || falla "indices | head: $(cat errores)"

# An output that cannot be created says why.
mkdir od
espera 1 "talvero: od: es un directorio" indices t.csv --por Prov -o od
espera 1 "talvero: nada/x.csv: no existe el directorio nada" indices t.csv --por Prov -o nada/x.csv
espera 1 "talvero: /proc/version: no se puede crear un fichero en /proc: no admite ficheros nuevos" \
  indices t.csv --por Prov -o /proc/version
espera 1 "talvero: t.csv/x: una parte de la ruta no es un directorio" indices t.csv --por Prov -o t.csv/x

# Names and targets as given: UTF-8 beyond code page 437, a pipe (written
# into, not replaced), a link (its file replaced, the link kept), the
# permissions of a replaced file.
espera 0 "" indices t.csv --por Prov -o 'x€.csv'
cmp -s esperado.csv 'x€.csv' || falla "-o x€.csv: $(ls)"
mkfifo tubo
timeout 20 cat tubo >de_tubo &
espera 0 "" indices t.csv --por Prov -o tubo
wait
[ -p tubo ] || falla "-o on a pipe replaced it"
cmp -s esperado.csv de_tubo || falla "-o on a pipe: what came through differs"
# A table whose units come apart after more than a block of output is
# written again from its start: on a pipe only once, the second time.
python3 - <<'EOF'
with open('apartes.csv', 'w') as f:
    f.write('region_code,region_name,district_code,district_name,party,votes,seats\n')
    for u in range(1, 30001):
        f.write(f'1,Norte,{u},Unidad {u},A,{600 + u},3\n')
    f.write('1,Norte,1,Unidad 1,B,400,2\n')
EOF
espera 0 "" escanos apartes.csv --formula dhondt -o apartes_fichero.csv
timeout 20 cat tubo >de_tubo &
espera 0 "" escanos apartes.csv --formula dhondt -o tubo
wait
cmp -s apartes_fichero.csv de_tubo || falla "escanos -o on a pipe, units apart: $(wc -l <de_tubo) lines"
# The standard output named as a file is written as it was opened: into a
# pipe, or after what a file appended to holds.
"$talvero" indices t.csv --por Prov -o /dev/stdout 2>errores | cat >de_stdout
cmp -s esperado.csv de_stdout || falla "-o /dev/stdout into a pipe: $(head -1 errores)"
echo viejo >registro && "$talvero" indices t.csv --por Prov -o /dev/stdout >>registro 2>errores
{ echo viejo; cat esperado.csv; } | cmp -s - registro || falla "-o /dev/stdout appended to a file: $(head -1 errores)"
echo viejo >destino.csv && ln -s destino.csv enlace.csv && chmod 640 destino.csv
espera 0 "" indices t.csv --por Prov -o enlace.csv
[ -L enlace.csv ] || falla "-o on a link replaced the link"
cmp -s esperado.csv destino.csv || falla "-o on a link: its file was not written"
[ "$(stat -c %a destino.csv)" = 640 ] || falla "-o on a file: permissions now $(stat -c %a destino.csv)"
# A file its owner protected from writing is refused, as a shell's > refuses
# it. Root writes anything: this needs the unprivileged user nobody.
if setpriv --reuid=nobody --regid=nogroup --clear-groups true 2>/dev/null; then
  mkdir protegido && echo viejo >protegido/o.csv && chmod 444 protegido/o.csv &&
    chmod 777 protegido && chmod 755 "$tmp"
  setpriv --reuid=nobody --regid=nogroup --clear-groups "$talvero" indices t.csv --por Prov \
    -o protegido/o.csv 2>errores
  rc=$?
  [ "$rc" = 1 ] && [ "$(cat errores)" = "talvero: protegido/o.csv: no se puede escribir: permiso denegado" ] ||
    falla "-o on a read-only file: exit $rc, $(cat errores)"
  [ "$(cat protegido/o.csv)" = viejo ] || falla "-o on a read-only file replaced it"
else
  echo "skipped: no unprivileged user to check a read-only output"
fi
sin_temporales "the outputs"
exit $fallos
