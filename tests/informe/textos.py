#!/usr/bin/env python3
"""What a page of talvero informe says of its data (written by navegador.cjs)
against the list of values (talvero valores) and the elections compared:
every table heading shows a label and a code; a value's heading its label in
the list and its code in the level reports (its column name when it has
none); with the names of the two elections a volatility section compares, a
line names both, the earlier first.

    textos.py TEXTOS.json VALORES.csv [ELECCION_1 ELECCION_2]
"""
import csv
import json
import sys

# The page's columns that are no values (a table of the party system has its
# own unidades).
OTRAS = {'nombre', 'fichero', 'tipo_distrito', 'votos', 'escanos', 'estadistico', 'etiqueta', 'unidades',
         'partidos', 'escanos_antes', 'escanos_despues'}

textos = json.load(open(sys.argv[1], encoding='utf-8'))
lista = list(csv.DictReader(open(sys.argv[2], encoding='utf-8')))
etiquetas = {}
for v in lista:
    etiquetas.setdefault(v['nombre'] if v['codigo'] == 'NA' else v['codigo'], set()).add(v['etiqueta'])
fallos = []
valores = 0
for th in textos['encabezados']:
    if not th['etiqueta'] or not th['codigo']:
        fallos.append('heading without label or code: %s' % th)
    elif th['etiqueta'] in etiquetas.get(th['codigo'], ()):
        valores += 1
    elif th['codigo'] in etiquetas and th['codigo'] not in OTRAS:
        fallos.append('heading %s: «%s», the list says %s' % (th['codigo'], th['etiqueta'],
                                                          etiquetas[th['codigo']]))
    elif th['codigo'] not in OTRAS or th['etiqueta'] == th['codigo']:
        fallos.append('heading %s: no value of the list, no column of the page' % th)
if valores == 0:
    fallos.append('no heading of a value')
if len(sys.argv) > 3:
    p1, p2 = '«%s»' % sys.argv[3], '«%s»' % sys.argv[4]
    if not any(p1 in t and p2 in t and t.index(p1) < t.index(p2) for t in textos['elecciones']):
        fallos.append('no line names %s and then %s: %s' % (p1, p2, textos['elecciones']))
for f in fallos:
    print(f, file=sys.stderr)
sys.exit(1 if fallos else 0)
