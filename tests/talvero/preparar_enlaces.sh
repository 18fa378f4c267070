#!/usr/bin/env bash
# talvero preparar --enlaces on two small elections of one zone: the
# volatility acronym files it writes (code page 437, CR LF) and simbolos.afi,
# and what it refuses (nothing written then).
#   preparar_enlaces.sh TALVERO
set -uo pipefail
talvero=$(realpath "$1")
source "$(dirname "$0")/../apoyo/guion.sh"
opciones=(--partido partido --votos v --escanos e --nivel Zona=zona)
printf 'zona,partido,v,e\n1,A,500,2\n1,B,300,1\n1,MÉS COMPROMÍS,200,1\n' >uno.csv
printf 'zona,partido,v,e\n1,A,400,1\n1,B nueva,300,2\n1,COMPROMÍS 2019,300,1\n' >dos.csv
preparar() { "$talvero" preparar "$@" "${opciones[@]}" >salida.txt 2>mensaje.txt; }
preparar uno.csv -o d --nombre UNO --trabajo uno || falla "first election: $(cat mensaje.txt)"
cp -a d d0

# B renamed, Compromís under another accented label; A is named nowhere (it
# enters neither file: the suite leaves out a party in no list).
printf 'eleccion,etiqueta,partido\n1,B,Partido B\n2,B nueva,Partido B\nuno,MÉS COMPROMÍS,Compromís\ndos,COMPROMÍS 2019,Compromís\n' \
  >e.csv
printf 'partido,bloque\nPartido B,izquierda\nCompromís,izquierda\nA,derecha\n' >b.csv
preparar dos.csv -o d --anadir --nombre DOS --trabajo dos --enlaces e.csv --bloques b.csv ||
  falla "second election: $(cat mensaje.txt)"
grep -q '2 partidos enlazados con uno: dos/VOLNIVEL.IVO (volnivel), dos/VOLAGREG.IVO (volagreg) y simbolos.afi' salida.txt ||
  falla "summary: $(cat salida.txt)"
printf 'dos\r\n2\r\nuno\r\n1\r\nEnlaces de e.csv: uno (periodo 1) y dos (periodo 2)\r\nI  Partido B\r\nBnueva\r\n\r\nB\r\n\r\n'\
'I  Comprom\xa1s\r\nCOMPROMIS2019\r\n\r\nM\x90SCOMPROMIS\r\n\r\n' >esperado.ivo
cmp -s esperado.ivo d/dos/VOLNIVEL.IVO || falla "VOLNIVEL.IVO: $(od -c d/dos/VOLNIVEL.IVO | head -20)"
# volagreg's: the data files from DIR, the earlier one there.
[ "$(head -4 d/dos/VOLAGREG.IVO | tr -d '\r' | tr '\n' ' ')" = "dos DOS  UNO " ] ||
  falla "VOLAGREG.IVO: $(head -4 d/dos/VOLAGREG.IVO)"
[ "$(tail -n +6 d/dos/VOLAGREG.IVO)" = "$(tail -n +6 d/dos/VOLNIVEL.IVO)" ] || falla "the two files' sections differ"
[ "$(tr -d '\r' <d/simbolos.afi)" = "$(printf 'I  izquierda\nD  derecha')" ] || falla "simbolos.afi: $(cat d/simbolos.afi)"
# volagreg runs on them as they are.
(cd d && printf '\ndos\nVOLAGREG\nS\n' | "$(dirname "$talvero")/volagreg" >/dev/null) && [ -s d/dos/VOLAGREG.RES ] ||
  falla "volagreg on VOLAGREG.IVO"

# Refused, and the new working directory not written.
rechazo() {
  local codigo=$1 texto=$2; shift 2
  rm -rf d && cp -a d0 d
  preparar "$@"
  local rc=$?
  if [ "$rc" != "$codigo" ] || ! grep -qF -- "$texto" mensaje.txt; then
    falla "talvero preparar $*: code $rc (expected $codigo), message: $(cat mensaje.txt)"
  fi
  [ -e d/dos ] && falla "talvero preparar $*: d/dos written"
}
printf 'eleccion,etiqueta,partido\n1,B,Partido B\n2,B-TYPO,Partido B\n' >typo.csv
rechazo 1 "typo.csv, línea 3: la etiqueta «B-TYPO» no está en la tabla de dos (dos.csv): ¿error de escritura?" \
  dos.csv -o d --anadir --trabajo dos --enlaces typo.csv
rechazo 1 "el partido «Compromís» de los enlaces no tiene bloque" \
  dos.csv -o d --anadir --trabajo dos --enlaces e.csv --bloques <(printf 'partido,bloque\nPartido B,I\nA,D\n')
rechazo 1 "3 bloques: los ficheros de la suite admiten dos" \
  dos.csv -o d --anadir --trabajo dos --enlaces e.csv --bloques <(printf 'partido,bloque\nPartido B,I\nCompromís,C\nA,D\n')
# An acronym of two labels (--siglas) cannot be linked apart.
printf 'etiqueta,sigla\nB nueva,X\nCOMPROMÍS 2019,X\n' >siglas.csv
rechazo 1 "tienen la misma sigla X y no son el mismo partido" \
  dos.csv -o d --anadir --trabajo dos --enlaces e.csv --siglas siglas.csv
rechazo 2 "--anadir" dos.csv -o otro --trabajo dos --enlaces e.csv
# With two working directories to compare with, --anterior names one.
rm -rf d && cp -a d0 d && preparar dos.csv -o d --anadir --nombre TRES --trabajo tres >/dev/null ||
  falla "third working directory: $(cat mensaje.txt)"
cp -a d d1
preparar dos.csv -o d --anadir --trabajo dos --enlaces e.csv
grep -qF -- "hay varios directorios de trabajo (tres, uno): --anterior nombra el de la elección anterior" mensaje.txt ||
  falla "two earlier directories: $(cat mensaje.txt)"
preparar dos.csv -o d --anadir --trabajo dos --enlaces e.csv --anterior uno --etiquetas uno,dos ||
  falla "--anterior: $(cat mensaje.txt)"
exit $fallos
