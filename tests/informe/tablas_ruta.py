#!/usr/bin/env python3
"""Oracle of a page of talvero informe --tabla: every table of the page holds
the rows and cells of the CSV files it was given (those of one kind one after
the other; numbers as the 6-byte reals the files' digits give, NA as null),
and the marks its volatility and nationalization charts must draw, worked out
from the files: the bars of each level (VT, and VB where there are blocs),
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
for f in fallos:
    print(f, file=sys.stderr)
print('\n'.join(lineas))
sys.exit(1 if fallos else 0)
