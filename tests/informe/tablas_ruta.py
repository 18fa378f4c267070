#!/usr/bin/env python3
"""Oracle of a page of talvero informe --tabla: every table of the page holds
the rows and cells of the CSV files it was given (those of one kind one after
the other; numbers as the 6-byte reals the files' digits give, NA as null);
the table of a results table of talvero escanos --comparar (by region and
district, as the bundled tables) holds, per unit of each level and party, its
votes and seats before and after summed here, units in the order of their
codes and parties by votes (equal votes by label);
and the marks its volatility and nationalization charts must draw, worked out
from the files: the seats' bars of the first and the last unit with seats, the
volatility bars of each level (VT, and VB where there are blocs),
the parties with a PNS of the first and of the last ámbito of more than one
unit, and the ámbitos of more than one unit of the system table.

    tablas_ruta.py PAGINA.html KIND=FILE[,FILE...] ...

Prints the expected chart lines ("id marks") of those charts; exit 1 when a
table differs.
"""
import csv
import json
import os
import re
import sys
from fractions import Fraction

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'apoyo'))
from real6 import R6  # noqa: E402


def igual(pagina, texto):
    """A cell of the page against the file's text: NA, a number, a text."""
    if pagina is None or texto == 'NA':
        return pagina is None and texto == 'NA'
    if isinstance(pagina, Fraction):
        try:
            return R6(pagina) == R6(Fraction(texto.replace(',', '.')))
        except ValueError:
            return False
    return pagina == texto


def valor(texto):
    try:
        return None if texto == 'NA' else Fraction(texto.replace(',', '.'))
    except ValueError:
        return texto


html = open(sys.argv[1], encoding='utf-8').read()
datos = re.search(r'<script type="application/json" id="datos">(.*?)</script>', html, re.S)
tablas = json.loads(datos.group(1), parse_float=Fraction, parse_int=Fraction)['tablas']
fallos = []
leidas = {}
for arg in sys.argv[2:]:
    clase, ficheros = arg.split('=')
    if clase == 'escanos':
        continue
    filas = []
    for f in ficheros.split(','):
        with open(f, encoding='utf-8', newline='') as g:
            renglones = g.read().splitlines()
        texto = list(csv.reader(renglones, delimiter=";" if ";" in renglones[0] else ","))
        cabecera = texto[0]
        filas += texto[1:]
    t = tablas.get(clase)
    if t is None:
        fallos.append('%s: not in the page' % clase)
        continue
    if [c['nombre'] for c in t['columnas']] != cabecera:
        fallos.append('%s: the page has other columns' % clase)
    distintas = [k for k, (a, b) in enumerate(zip(t['filas'], filas))
                 if len(a) != len(b) or not all(igual(x, y) for x, y in zip(a, b))]
    if len(t['filas']) != len(filas) or distintas:
        fallos.append('%s: %d rows in the page, %d in the files; first different row %s' % (
            clase, len(t['filas']), len(filas), distintas[:1]))
    leidas[clase] = [{c: valor(x) for c, x in zip(cabecera, f)} for f in filas]


def ambito(f):
    return tuple(f[c] for c in f if c.startswith('codigo_'))


def escanos(fichero):
    """The rows of the page's table escanos: (level, codes, label, votes, before, after)."""
    suma = {}
    for r in csv.DictReader(open(fichero, encoding='utf-8')):
        codigos = (int(r['region_code']), int(r['district_code']))
        for n in range(3):
            x = suma.setdefault((n, codigos[:n]), {}).setdefault(r['party'], [0, 0, 0])
            for k, c in enumerate(('votes', 'escanos_antes', 'escanos_despues')):
                x[k] += int(r[c])
    return [(n, c, e, *x) for (n, c), partidos in sorted(suma.items())
            for e, x in sorted(partidos.items(), key=lambda p: (-p[1][0], p[0]))]


lineas = []
volatil = leidas.get('volatilidad', [])
for n in sorted({f['nivel'] for f in volatil}):
    con_vt = [f for f in volatil if f['nivel'] == n and f['VT_e'] is not None]
    lineas.append('g-volatilidad-%d %d' % (n, len(con_vt) + len([f for f in con_vt if f['VB_e'] is not None])))
partidos = leidas.get('nacionalizacion', [])
orden = []
for f in partidos:
    if ambito(f) not in orden:
        orden.append(ambito(f))
varios = [a for a in orden if any(f['unidades'] > 1 for f in partidos if ambito(f) == a)]
if varios:
    con_pns = [len([f for f in partidos if ambito(f) == a and f['PNS'] is not None and f['cuota'] > 0])
               for a in (varios[0], varios[-1])]
    lineas.append('g-nacionalizacion %d' % con_pns[0])
    if len(varios) > 1:
        lineas.append('g-nacionalizacion@ultima %d' % con_pns[1])
sistemas = leidas.get('sistema', [])
comparables = [f for f in sistemas if f['PSNS'] is not None and f['unidades'] > 1]
if len(sistemas) > 1 and comparables:
    lineas.append('g-sistema %d' % len(comparables))
for arg in sys.argv[2:]:
    clase, fichero = arg.split('=')
    if clase != 'escanos':
        continue
    esperadas = escanos(fichero)
    t = tablas.get('escanos', {'columnas': [], 'filas': []})
    cols = [c['nombre'] for c in t['columnas']]
    pagina = [dict(zip(cols, f)) for f in t['filas']]
    obtenidas = [(int(f['nivel']), tuple(int(f['codigo_%d' % l]) for l in (1, 2)[:int(f['nivel'])]), f['etiqueta'],
                  f['votos'], f['escanos_antes'], f['escanos_despues']) for f in pagina]
    if obtenidas != esperadas:
        primera = next(k for k in range(len(obtenidas) + 1) if obtenidas[k:k + 1] != esperadas[k:k + 1])
        fallos.append('escanos: %d rows, %d expected; the first different is row %d' % (
            len(obtenidas), len(esperadas), primera))
    con = [e for e in esperadas if e[4] > 0 or e[5] > 0]
    unidades = list(dict.fromkeys(e[:2] for e in con))
    lineas.append('g-escanos %d' % (2 * len([e for e in con if e[:2] == unidades[0]])))
    if len(unidades) > 1:
        lineas.append('g-escanos@ultima %d' % (2 * len([e for e in con if e[:2] == unidades[-1]])))
for f in fallos:
    print(f, file=sys.stderr)
print('\n'.join(lineas))
sys.exit(1 if fallos else 0)
