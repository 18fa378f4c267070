# Oracle of the per-party data of a page of talvero informe: from the
# working directory's Partido.bda alone (or the election data file of a
# dimagreg report), the parties of every unit (records with the same codes)
# with votes, and their shares as the index library
# rounds them (6-byte reals), compared with the "partidos" table of the page;
# each party named by its label in the table importar read: the one label
# siglas-importadas.csv (in the directory, else beside it) gives its acronym.
#   python3 partidos.py DIRECTORIO|DATOS.DAT PAGINA.html ULTIMO
# The database has levels 0..2; a unit of level L has the total code (the
# highest code of a level) at the levels below L; ULTIMO is the last level
# the page shows.
# Prints the number of parties drawn (with a seat or >= 1 % of the votes) in
# the first unit and in the last one, and exits 1 on any difference.
import csv
import json
import os
import re
import sys
from fractions import Fraction

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'apoyo'))
from real6 import R6, valor

directorio, pagina = sys.argv[1], sys.argv[2]
ultimo = int(sys.argv[3])
niveles = 3

unidades = {}
if directorio.upper().endswith('.DAT'):
    # An election data file of dimagreg: title, header, then acronym, votes, seats.
    with open(directorio, encoding='cp437') as f:
        for linea in f.read().splitlines()[2:]:
            if linea.strip():
                sigla, votos, escanos = linea.split()
                unidades.setdefault((1, 99, 99), []).append((sigla, Fraction(votos), Fraction(escanos)))
else:
    with open(os.path.join(directorio, 'Partido.bda'), 'rb') as f:
        bda = f.read()
    for i in range(0, len(bda), 36):
        r = bda[i:i + 36]
        codigos = tuple(r[2:2 + niveles])
        sigla = r[8:8 + r[7]].decode('cp437')
        votos, escanos = valor(r[24:30]), valor(r[30:36])
        unidades.setdefault(codigos, []).append((sigla, votos, escanos))

# acronym -> label, None when several labels share it
etiquetas = {}
base = os.path.dirname(directorio) if directorio.upper().endswith('.DAT') else directorio
for d in [base] + ([] if base != directorio else [os.path.dirname(os.path.abspath(base))]):
    mapa = os.path.join(d, 'siglas-importadas.csv')
    if os.path.exists(mapa):
        for r in csv.DictReader(open(mapa, encoding='utf-8')):
            etiquetas[r['sigla']] = r['etiqueta'] if r['sigla'] not in etiquetas else None
        break

total = [max(c[l] for c in unidades) for l in range(niveles)]
esperado = {}
for codigos, partidos in unidades.items():
    nivel = next((l for l in range(1, niveles) if codigos[l] == total[l]), niveles) - 1
    if nivel > ultimo:
        continue
    con_votos = [p for p in partidos if p[1] > 0]
    V, S = sum(p[1] for p in con_votos), sum(p[2] for p in con_votos)
    for sigla, v, s in con_votos:
        cv = R6(v / V)
        cs = R6(s / S) if S > 0 else None
        fila = (v, s, R6(100 * cv), None if cs is None else R6(100 * cs),
                None if cs is None else R6(100 * R6(cs - cv)))
        esperado[(nivel,) + codigos[:nivel + 1] + (sigla,)] = (etiquetas.get(sigla) or sigla,) + fila

html = open(pagina, encoding='utf-8').read()
datos = re.search(r'<script type="application/json" id="datos">(.*?)</script>', html, re.S)
tabla = json.loads(datos.group(1), parse_float=Fraction, parse_int=Fraction)['tablas']['partidos']
nombres = [c['nombre'] for c in tabla['columnas']]
obtenido = {}
dibujados = {}
for f in tabla['filas']:
    d = dict(zip(nombres, f))
    nivel = int(d['nivel'])
    clave = (nivel,) + tuple(int(d.get('codigo_%d' % l, 1)) for l in range(nivel + 1))
    obtenido[clave + (d['sigla'],)] = (d['partido'],) + tuple(
        None if d[c] is None else R6(d[c])
        for c in ('votos', 'escanos', 'pct_votos', 'pct_escanos', 'desviacion'))
    dibujados.setdefault(clave, 0)
    if d['desviacion'] is not None and (d['escanos'] > 0 or d['pct_votos'] >= 1):
        dibujados[clave] += 1

fallos = 0
for k in sorted(set(esperado) | set(obtenido), key=str):
    if esperado.get(k) != obtenido.get(k):
        print('partidos %s: se esperaba %s, la página tiene %s' % (k, esperado.get(k), obtenido.get(k)),
              file=sys.stderr)
        fallos += 1
        if fallos > 10:
            break
cuentas = list(dibujados.values())
print(cuentas[0], cuentas[-1])
sys.exit(1 if fallos else 0)
