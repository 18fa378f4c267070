#!/usr/bin/env bash
# The talvero command line: help, a wrong command line (exit 2), and every
# subcommand's own help.
set -uo pipefail
talvero=$1
fallos=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
salida=$tmp/salida
cd "$tmp"
printf 'region_code,district_code,party,votes\n1,1,A,1\n' >t.csv
espera() {  # expected exit code, then the arguments
  local codigo=$1; shift
  "$talvero" "$@" >"$salida" 2>&1
  local rc=$?
  if [ "$rc" != "$codigo" ]; then
    echo "talvero $*: código $rc, se esperaba $codigo"; cat "$salida"; fallos=1
  fi
}
espera 0 --help
espera 2
espera 2 --no-existe
espera 2 no-existe
# The messages in Spanish, by the type of the error: the command's text, the
# reason in parentheses, the user's values quoted as they were written (also
# when they hold the words of CLI11's English messages).
mensaje() {  # the expected first line, then the arguments
  local esperado=$1; shift
  "$talvero" "$@" >/dev/null 2>"$salida"
  if [ "$(head -1 "$salida")" != "talvero: $esperado" ]; then
    echo "talvero $*: $(head -1 "$salida")"; echo "  se esperaba: talvero: $esperado"; fallos=1
  fi
}
mensaje "falta un argumento obligatorio (falta el subcomando)"
mensaje "falta un argumento obligatorio (falta TABLA, --salida)" importar
mensaje "falta un argumento obligatorio (falta ENTRADA o --tabla)" informe
mensaje "valor no válido (TABLA: no existe el fichero «no-existe.csv»)" importar no-existe.csv -o x
mensaje "valor no válido (TABLA: no existe el fichero «datos to 2019 missing.csv»)" \
  importar "datos to 2019 missing.csv" -o x
mensaje "valor no válido (TABLA: «/» es un directorio)" importar / -o x
mensaje "número de valores no válido (falta el valor de --salida)" importar t.csv -o
mensaje "valor no válido (--codificacion: «x» no es ninguno de «utf8», «latin1»)" \
  importar t.csv --codificacion x
mensaje "valor no válido (--otros: «200» no está entre 0 y 100)" importar t.csv --otros 200
mensaje "valor no válido (--otros: «1 to 2» no es un número)" importar t.csv --otros "1 to 2"
mensaje "valor no válido (--sep: «Value x not in» no es ninguno de «,», «;», «tab»)" \
  exportar x --sep "Value x not in"
mensaje "argumentos no esperados (sobra «b»)" informe a b
mensaje "argumentos no esperados (sobran «b to» «c missing»)" informe a "b to" "c missing"
mensaje "subcomando desconocido («exporta»)" exporta x
mensaje "opción desconocida («--no-existe»)" --no-existe
# The index reference that exportar's help names is there.
referencia=$("$talvero" exportar --help | sed -n 's/.* están en \(.*\)\.$/\1/p')
[ -f "$referencia" ] || { echo "talvero exportar --help names «$referencia»: no such file"; fallos=1; }
for sub in $("$talvero" --help | awk '/^Subcomandos:/ {s = 1; next} s && NF {print $1}'); do
  espera 0 "$sub" --help
  if grep -E 'TEXT[^O]|FLOAT|INT|UINT| in \[' "$salida"; then echo "talvero $sub --help: words in English"; fallos=1; fi
  espera 2 "$sub" --no-existe
done
exit $fallos
