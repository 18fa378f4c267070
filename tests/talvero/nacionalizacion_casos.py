#!/usr/bin/env python3
"""talvero nacionalizacion on a small table worked out by hand, over the
whole table and within each region; the same table shuffled; its warnings,
its two outputs and its refusals of the command line.

    nacionalizacion_casos.py TALVERO
"""
import csv
import math
import os
import random
import subprocess
import sys
import tempfile
from fractions import Fraction as F

talvero = os.path.abspath(sys.argv[1])
fallos = []

# Region 1: district 1 A 50, B 50 (Z and C with 0 votes: not standing);
# district 2 A 100, C 100 (B 0). Region 2: district 3 A 25, B 25, C 50;
# district 4 without votes. Units of 100, 200, 100 votes: V = 400.
TABLA = """r,d,partido,v
1,1,A,50
1,1,B,50
1,1,Z,0
1,1,C,0
1,2,A,100
1,2,C,100
1,2,B,0
2,3,A,25
2,3,B,25
2,3,C,50
2,4,A,0
"""
OPCIONES = ['--nivel', 'Region=r', '--nivel', 'Prov=d', '--partido', 'partido', '--votos', 'v',
            '--escanos', 'v', '--unidades', 'Prov']
E = F(400 ** 2, 100 ** 2 + 200 ** 2 + 100 ** 2)  # 8/3 effective units
E1 = F(300 ** 2, 100 ** 2 + 200 ** 2)  # 9/5 in region 1


def s(pns_w, e):
    return float(pns_w) ** (1 / math.log10(e))


# Over the whole table. Shares A .5 .5 .25, B .5 0 .25, C 0 .5 .5.
# A sorted .25 .5 .5, C_k .25 .75 1.25: PNS = (.25 + 1 + 2) / (3 x 1.25) = 13/15;
# weighted, units by share (d3, d1, d2): 100x25 + 100x(50+50) + 200x(150+100)
# = 62500 over V S = 400 x 175: 25/28. Mean 5/12, deviations 1/12 1/12 -1/6:
# sd sqrt(2)/12, CV sqrt(2)/5, over sqrt(2): 1/5.
# B sorted 0 .25 .5: (0 + .25 + 1) / (3 x .75) = 5/9; weighted (d2, d3, d1)
# 100x25 + 100x(50+50) = 12500 / 30000 = 5/12; sd 1/sqrt(24), CV_s 1/sqrt(3).
# C sorted 0 .5 .5: (0 + .5 + 1.5) / 3 = 2/3; weighted, the two at .5 in either
# order: 45000 / 60000 = 3/4; sd 1/sqrt(18), CV_s 1/2.
TOTAL = {
    'A': dict(votos=175, cuota=F(7, 16), unidades=3, media=F(5, 12), desviacion=math.sqrt(2) / 12,
              PNS=F(13, 15), PNS_w=F(25, 28), PNS_s=s(F(25, 28), E), CV_s=F(1, 5)),
    'C': dict(votos=150, cuota=F(3, 8), unidades=2, media=F(1, 3), desviacion=1 / math.sqrt(18),
              PNS=F(2, 3), PNS_w=F(3, 4), PNS_s=s(F(3, 4), E), CV_s=F(1, 2)),
    'B': dict(votos=75, cuota=F(3, 16), unidades=2, media=F(1, 4), desviacion=1 / math.sqrt(24),
              PNS=F(5, 9), PNS_w=F(5, 12), PNS_s=s(F(5, 12), E), CV_s=1 / math.sqrt(3)),
}
# PSNS 7/16 x 13/15 + 3/8 x 2/3 + 3/16 x 5/9 = 11/15; PSNS_w 3/4. N: 1 / (49 + 36
# + 9)/256 = 128/47; the units' 2, 2, 8/3: mean 20/9, weighted 13/6.
SISTEMA = dict(votos=400, unidades=3, partidos=3, PSNS=F(11, 15), PSNS_w=F(3, 4),
               PSNS_s=sum(float(TOTAL[e]['cuota']) * TOTAL[e]['PNS_s'] for e in TOTAL),
               inflacion=100 * (F(128, 47) - F(13, 6)) / F(13, 6), desviacion_cox=F(128, 47) - F(20, 9),
               N_ambito=F(128, 47), N_medio=F(20, 9), N_medio_w=F(13, 6), unidades_efectivas=E)
# Within region 1: A the same share in both districts; B and C each in one of
# the two: PNS 1/2, PNS_w its district's weight, CV_s 1. Region 2 has one
# district (the other has no votes): 1 everywhere, the standardized ones NA.
REGION = {
    ('1', 'A'): dict(votos=150, cuota=F(1, 2), unidades=2, media=F(1, 2), desviacion=0, PNS=1, PNS_w=1,
                     PNS_s=1, CV_s=0),
    ('1', 'C'): dict(votos=100, cuota=F(1, 3), unidades=1, media=F(1, 4), desviacion=F(1, 4), PNS=F(1, 2),
                     PNS_w=F(2, 3), PNS_s=s(F(2, 3), E1), CV_s=1),
    ('1', 'B'): dict(votos=50, cuota=F(1, 6), unidades=1, media=F(1, 4), desviacion=F(1, 4), PNS=F(1, 2),
                     PNS_w=F(1, 3), PNS_s=s(F(1, 3), E1), CV_s=1),
    ('2', 'C'): dict(votos=50, cuota=F(1, 2), unidades=1, media=F(1, 2), desviacion=0, PNS=1, PNS_w=1,
                     PNS_s=None, CV_s=None),
    ('2', 'A'): dict(votos=25, cuota=F(1, 4), unidades=1, media=F(1, 4), desviacion=0, PNS=1, PNS_w=1,
                     PNS_s=None, CV_s=None),
    ('2', 'B'): dict(votos=25, cuota=F(1, 4), unidades=1, media=F(1, 4), desviacion=0, PNS=1, PNS_w=1,
                     PNS_s=None, CV_s=None),
}
# Region 1: PSNS 1/2 + 1/6 + 1/12 = 3/4, PSNS_w 1/2 + 2/9 + 1/18 = 7/9; N 36/14,
# both districts 2. Region 2: N 8/3 in its one district.
SISTEMA_REGION = {
    '1': dict(votos=300, unidades=2, partidos=3, PSNS=F(3, 4), PSNS_w=F(7, 9),
              PSNS_s=(s(F(2, 3), E1) + s(F(1, 3), E1) / 2) / 3 + F(1, 2), inflacion=100 * F(2, 7),
              desviacion_cox=F(4, 7), N_ambito=F(18, 7), N_medio=2, N_medio_w=2, unidades_efectivas=E1),
    '2': dict(votos=100, unidades=1, partidos=3, PSNS=1, PSNS_w=1, PSNS_s=None, inflacion=0,
              desviacion_cox=0, N_ambito=F(8, 3), N_medio=F(8, 3), N_medio_w=F(8, 3), unidades_efectivas=1),
}


def correr(*args, codigo=0):
    r = subprocess.run([talvero, 'nacionalizacion', *args], capture_output=True, text=True)
    if r.returncode != codigo:
        fallos.append('nacionalizacion %s: code %d, expected %d: %s' % (' '.join(args), r.returncode, codigo,
                                                                        r.stderr))
    return r


def filas(texto):
    return list(csv.DictReader(texto.splitlines()))


def comparar(donde, fila, esperado):
    for c, v in esperado.items():
        x = fila.get(c)
        bien = x == 'NA' if v is None else x not in (None, 'NA') and math.isclose(
            float(x), float(v), rel_tol=1e-11, abs_tol=1e-12)
        if not bien:
            fallos.append('%s: %s = %s, expected %s' % (donde, c, x, v))


with tempfile.TemporaryDirectory() as tmp:
    os.chdir(tmp)
    with open('t.csv', 'w') as f:
        f.write(TABLA)
    # The rows in another order: the rows of a district come apart.
    lineas = TABLA.splitlines(keepends=True)
    cuerpo = lineas[1:]
    random.Random(7).shuffle(cuerpo)
    with open('barajada.csv', 'w') as f:
        f.writelines([lineas[0]] + cuerpo)

    r = correr('t.csv', *OPCIONES)
    if 'línea 12: aviso: una unidad sin votos queda fuera' not in r.stderr:
        fallos.append('no warning of the district without votes: %s' % r.stderr)
    p = filas(r.stdout)
    if [f['etiqueta'] for f in p] != ['A', 'C', 'B']:
        fallos.append('parties %s' % [f['etiqueta'] for f in p])
    for f in p:
        comparar('total ' + f['etiqueta'], f, TOTAL.get(f['etiqueta'], {}))
        comparar('total ' + f['etiqueta'], f, dict(nivel=0, codigo_0=1))
        if f['nombre'] != 'Total' or f['codigo_1'] != 'NA':
            fallos.append('the whole table named %s' % f)
    sistema = filas(correr('t.csv', *OPCIONES, '--tabla', 'sistema').stdout)
    comparar('total', sistema[0], SISTEMA)

    # Within each region; both tables into files.
    correr('t.csv', *OPCIONES, '--por', 'Region', '-o', 'reg')
    with open('reg_partidos.csv') as f:
        p = filas(f.read())
    if [(f['codigo_1'], f['etiqueta']) for f in p] != list(REGION):
        fallos.append('region rows %s' % [(f['codigo_1'], f['etiqueta']) for f in p])
    for f in p:
        comparar('region %s %s' % (f['codigo_1'], f['etiqueta']), f, REGION.get((f['codigo_1'], f['etiqueta']), {}))
    with open('reg_sistema.csv') as f:
        texto_sistema = f.read()
    for f in filas(texto_sistema):
        comparar('region %s' % f['codigo_1'], f, SISTEMA_REGION[f['codigo_1']])
    if correr('t.csv', *OPCIONES, '--por', 'r', '--tabla', 'sistema').stdout != texto_sistema:
        fallos.append('--tabla sistema writes another table than -o')

    # The order of the rows changes nothing.
    for extra in ([], ['--por', 'Region'], ['--tabla', 'sistema']):
        if correr('barajada.csv', *OPCIONES, *extra).stdout != correr('t.csv', *OPCIONES, *extra).stdout:
            fallos.append('shuffled rows give another table with %s' % extra)
    # Spreadsheet layout.
    linea = correr('t.csv', *OPCIONES, '--decimal', ',').stdout.splitlines()[1]
    if not linea.startswith('0;Total;1;NA;NA;Total;Total;A;175;0,4375;3;'):
        fallos.append('--decimal ,: %s' % linea)

    # Wrong command lines.
    for args, texto in ((['--por', 'Prov'], 'no es un nivel más amplio que el de --unidades'),
                        (['--por', 'Zona'], '«Zona» no es un nivel de la tabla'),
                        (['--tabla', 'partidos', '-o', 'x'], 'opciones incompatibles'),
                        (['--tabla', 'todo'], 'valor no válido')):
        r = correr('t.csv', *OPCIONES, *args, codigo=2)
        if texto not in r.stderr:
            fallos.append('%s: %s' % (args, r.stderr))
    r = correr('t.csv', '--nivel', 'Region=r', '--partido', 'partido', '--votos', 'v', codigo=2)
    if '--unidades' not in r.stderr:
        fallos.append('without --unidades: %s' % r.stderr)
    if os.path.exists('x_partidos.csv'):
        fallos.append('a refused command line wrote a table')

for f in fallos:
    print(f)
sys.exit(1 if fallos else 0)
