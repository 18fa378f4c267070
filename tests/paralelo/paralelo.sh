#!/usr/bin/env bash
# Programs run at the same time on one directory: each waits for the other and
# every file comes out as a run alone writes it. No fixed pauses: a program is
# known to wait by the line it writes then.
#   paralelo.sh <bin dir> <tests dir> <scenario> [rounds]
# Scenarios: constbd dimnivel dos_directorios dimagreg cruce volnivel espera.
set -u
bin=$1
casos=$2
escenario=$3
vueltas=${4:-20}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
source "$(dirname "$0")/../apoyo/caso.sh"
fallos=0
falla() { echo "$*"; fallos=1; }

# Same bytes as the expected file, named by the case.
igual() { cmp -s "$1" "$2" || falla "$3: $(basename "$2") differs"; }

# Until the file exists (at most 30 s).
hasta_que_exista() {
  local i
  for ((i = 0; i < 3000; i++)); do
    [ -e "$1" ] && return 0
    sleep 0.01
  done
  return 1
}
# Whether every file named holds the line a program writes while it waits for
# a directory.
esperaron() {
  local f
  for f in "$@"; do grep -qs "^Esperando a que termine otro programa en " "$f" || return 1; done
}
# Until esperaron (at most 30 s); false when it never does.
esperando() {
  local i
  for ((i = 0; i < 3000; i++)); do
    esperaron "$@" && return 0
    sleep 0.01
  done
  return 1
}

a=$casos/preparacion/casos/constbd_ejemplo
b=$casos/preparacion/casos/constbd_k_un_nivel
t=$casos/dimnivel/casos/tres_niveles
u=$casos/dimnivel/casos/un_nivel

# constbd: four runs on one working directory with two results files; the
# database is one of the two, whole, and no temporary is left.
escenario_constbd() {
  for ((i = 0; i < vueltas; i++)); do
    d=$tmp/constbd$i
    mkdir -p "$d/w"
    cp "$a/entrada/w/e.dab" "$d/w/a.dab"
    cp "$b/entrada/w/e.dab" "$d/w/b.dab"
    for n in a b a b; do
      (cd "$d" && printf 'w\n%s\n' "$n" | timeout 30 "$bin/constbd" >/dev/null) &
    done
    wait
    if ! cmp -s "$d/w/Partido.bda" "$a/esperado/w/partido.bda" &&
       ! cmp -s "$d/w/Partido.bda" "$b/esperado/w/Partido.bda"; then
      falla "constbd round $i: Partido.bda is neither database"
    fi
    [ "$(LC_ALL=C ls "$d/w")" = "$(printf 'Partido.bda\na.dab\nb.dab')" ] ||
      falla "constbd round $i: left $(ls "$d/w" | tr '\n' ' ')"
  done
}

# dimnivel twice on one working directory (also the current one).
escenario_dimnivel() {
  for ((i = 0; i < vueltas; i++)); do
    d=$tmp/dimnivel$i
    mkdir -p "$d" && preparar_caso "$t" "$d"
    for n in 1 2; do (cd "$d" && timeout 30 "$bin/dimnivel" <"$t/teclado" >/dev/null) & done
    wait
    for f in "$t"/esperado/*; do igual "$f" "$d/$(basename "$f")" "dimnivel round $i"; done
  done
}

# Two dimnivel runs from one current directory on two working directories.
escenario_dos_directorios() {
  for ((i = 0; i < vueltas; i++)); do
    d=$tmp/dos$i
    mkdir -p "$d/t" "$d/u"
    preparar_caso "$t" "$d/t" && preparar_caso "$u" "$d/u" && cp "$d"/t/*.c?? "$d/"
    for c in t u; do (cd "$d" && echo "$c/" | timeout 30 "$bin/dimnivel" >/dev/null) & done
    wait
    for f in "$t"/esperado/*; do
      [ "$(basename "$f")" = partido.aux ] || igual "$f" "$d/t/$(basename "$f")" "dimnivel t round $i"
    done
    for f in "$u"/esperado/*; do
      [ "$(basename "$f")" = partido.aux ] || igual "$f" "$d/u/$(basename "$f")" "dimnivel u round $i"
    done
  done
}

# dimagreg twice from one current directory on two data files.
escenario_dimagreg() {
  local x=$casos/dimagreg/casos/completo y=$casos/dimagreg/casos/sin_posiciones
  for ((i = 0; i < vueltas; i++)); do
    d=$tmp/dimagreg$i
    mkdir -p "$d/x" "$d/y"
    cp -a "$x/entrada/." "$d/x/" && cp -a "$y/entrada/datos/." "$d/y/"
    for c in x y; do
      (cd "$d" && printf '\n%s\nELEC\nS\n' "$c" | timeout 30 "$bin/dimagreg" >/dev/null) &
    done
    wait
    igual "$x/esperado/ELEC.OUT" "$d/x/ELEC.OUT" "dimagreg x round $i"
    igual "$y/esperado/datos/ELEC.OUT" "$d/y/ELEC.OUT" "dimagreg y round $i"
  done
}

# Holds directories $2 and $3 until both consoles $4 and $5 say their program
# waits, then lets them go together; $1 is created once both are held.
retener() {
  (flock 8 && flock 9 && touch "$1" && esperando "$4" "$5") 8<"$2" 9<"$3"
}

# Each run's current directory is the other's working directory: both end.
# Both directories are held until both runs wait for their first: let go
# together, each run then finds its second taken by the other.
escenario_cruce() {
  for ((i = 0; i < vueltas; i++)); do
    d=$tmp/cruce$i
    mkdir -p "$d/p" "$d/q" && preparar_caso "$t" "$d/p" && preparar_caso "$t" "$d/q"
    retener "$d/tomados" "$d/p" "$d/q" "$d/p.txt" "$d/q.txt" &
    hasta_que_exista "$d/tomados"
    (cd "$d/p" && echo "../q/" | timeout 30 "$bin/dimnivel" >"$d/p.txt" || echo "p: $?" >>"$d/codigos") &
    (cd "$d/q" && echo "../p/" | timeout 30 "$bin/dimnivel" >"$d/q.txt" || echo "q: $?" >>"$d/codigos") &
    wait
    [ -e "$d/codigos" ] && falla "crossed dimnivel round $i: $(cat "$d/codigos")"
    esperaron "$d/p.txt" "$d/q.txt" || falla "crossed dimnivel round $i: a run did not wait"
  done
}

# volnivel from two current directories on one pair of periods: period 2's
# directory, where both write the level volatility files, is waited for too.
escenario_volnivel() {
  local v=$casos/volnivel/casos/pequeno
  for ((i = 0; i < vueltas; i++)); do
    d=$tmp/volnivel$i
    mkdir -p "$d/comun" && cp -a "$v/entrada/p1" "$v/entrada/p2" "$d/comun/"
    for c in a b; do
      mkdir -p "$d/$c" && cp -a "$v/entrada/." "$d/$c/" && rm -r "$d/$c/p1" "$d/$c/p2"
      sed -i '1s|^|../comun/|; 3s|^|../comun/|' "$d/$c/trabajo/ELEC.IVO"  # the two periods
    done
    retener "$d/tomados" "$d/a" "$d/b" "$d/a.txt" "$d/b.txt" &  # start together
    hasta_que_exista "$d/tomados"
    for c in a b; do
      (cd "$d/$c" && timeout 30 "$bin/volnivel" <"$v/teclado" >"$d/$c.txt" || echo "$c: $?" >>"$d/codigos") &
    done
    wait
    [ -e "$d/codigos" ] && falla "volnivel round $i: $(cat "$d/codigos")"
    esperaron "$d/a.txt" "$d/b.txt" || falla "volnivel round $i: a run did not wait"
    for f in "$v"/esperado/p2/*; do igual "$f" "$d/comun/p2/$(basename "$f")" "volnivel round $i"; done
    for c in a b; do igual "$v/esperado/trabajo/ELEC.Mat" "$d/$c/trabajo/ELEC.Mat" "volnivel $c round $i"; done
  done
}

# A program that finds a directory locked says so on a line of its own and runs
# when it is free: the working path as typed, the current directory by that name.
escenario_espera() {
  for tomado in w .; do
    d=$tmp/espera_$tomado && mkdir -p "$d/w" && cp "$b/entrada/w/e.dab" "$d/w/"
    (flock 8 && touch "$d/tomado" && esperando "$d/consola") 8<"$d/$tomado" &
    hasta_que_exista "$d/tomado"
    (cd "$d" && printf 'w\ne\n' | timeout 30 "$bin/constbd" >"$d/consola")
    wait
    nombre=w/ && [ "$tomado" = . ] && nombre="el directorio actual"
    grep -q "^Esperando a que termine otro programa en $nombre$" "$d/consola" ||
      falla "no waiting line for $nombre"
    grep -q "Fin $" "$d/consola" || falla "constbd did not end after waiting"
    igual "$b/esperado/w/Partido.bda" "$d/w/Partido.bda" "constbd after waiting"
  done
}

"escenario_$escenario"
exit $fallos
