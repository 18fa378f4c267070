#!/usr/bin/env python3
"""talvero volatilidad against an independent computation, with exact
fractions, on real results turned into the long layout here:

* Norway, Storting 2009 -> 2013 by county (19 units) and for the country: a
  real pair, with lists that stand in one election only;
* the UK 2010 by constituency (650 units at one level) against a second
  "election" made from it below (some parties grow, one vanishes, a new one
  stands), with and without a links file;
* Spain April -> November 2019 for the country as tests/datos/published/
  es2019_volatility.json gives it (the national results of a peer package's
  data and its linking of the lists, with blocs I and D). The file gives no
  volatility figures: the values computed with its links and blocs are checked
  against this computation.

Every value of every row must be within 1e-9 (relative) of the exact value,
and NA exactly where the definitions say it is not computable.

    volatilidad_oraculo.py TALVERO
"""
import csv
import json
import math
import os
import subprocess
import sys
import tempfile
from fractions import Fraction

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'apoyo'))
import mundo  # noqa: E402

talvero = os.path.abspath(sys.argv[1])
datos = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'datos')
VALORES_E = ['VT_e', 'VB_e', 'VIB_e', 'pVB_e', 'pVIB_e', 'Esc_e', 'PT_A_e', 'PT_B_e']
fallos = []


def escribir(ruta, cabecera, filas):
    with open(ruta, 'w', encoding='utf-8', newline='') as f:
        w = csv.writer(f, lineterminator='\n')
        w.writerow(cabecera)
        w.writerows(filas)


def reino_unido():
    r = csv.reader(open(os.path.join(datos, 'world', 'uk_ge2010_flatfile.csv'), encoding='utf-8'))
    cabecera = next(r)
    partidos = cabecera[6:]
    distritos = []
    for c in r:
        if not c[0].strip():
            continue  # the total line at the end
        votos = {p: int(v) for p, v in zip(partidos, c[6:]) if v.strip()}
        distritos.append((c[0], c[1], votos))
    return distritos


def con_escanos(distritos):
    """One row per constituency and party; the seat to the most votes."""
    filas = []
    for cst, nombre, votos in distritos:
        ganador = max(votos, key=lambda p: votos[p])
        filas += [[cst, nombre, p, v, int(p == ganador)] for p, v in votos.items()]
    return filas


def otra_eleccion(distritos):
    """Another election of the same constituencies: Con and LD up, Lab down,
    BNP gone, a new party standing where the constituency number is even."""
    factor = {'Con': Fraction(11, 10), 'Lab': Fraction(4, 5), 'LD': Fraction(6, 5), 'UKIP': Fraction(3, 2)}
    nuevos = []
    for cst, nombre, votos in distritos:
        v = {p: int(n * factor.get(p, 1)) for p, n in votos.items() if p != 'BNP'}
        if int(cst) % 2 == 0:
            v['Nuevo partido'] = sum(votos.values()) // 20
        if int(cst) % 3 == 0 and 'LD' in v:  # the Liberal Democrats under another label
            v['Lib Dem'] = v.pop('LD')
        nuevos.append((cst, nombre, v))
    return nuevos


# --- the definitions -------------------------------------------------------

def unidades(filas, por):
    """unit -> label -> [votes, seats]; unit () for the whole table."""
    u = {}
    for codigo, _, etiqueta, v, s in filas:
        clave = (int(codigo),) if por else ()
        p = u.setdefault(clave, {}).setdefault(etiqueta, [0, 0])
        p[0] += v
        p[1] += s
    return u


def partido_de(etiqueta, lado, enlaces):
    """The party of a label of election `lado` (0 the earlier): named for its
    election, named for the other, else the party of its own name."""
    for k in (lado, 1 - lado):
        if etiqueta in enlaces[k]:
            return enlaces[k][etiqueta]
    return etiqueta


def valores(u1, u2, enlaces, claves, bloques, solo):
    cuotas, escanos = [], []
    for u in (u1, u2):
        V = sum(v for v, _ in u.values() if v > 0)
        S = sum(s for v, s in u.values() if v > 0)
        cuotas.append({e: Fraction(v, V) for e, (v, _) in u.items() if v > 0})
        escanos.append({e: Fraction(s, S) if S else Fraction(0) for e, (v, s) in u.items() if v > 0})
    hay_escanos = all(sum(u[e][1] for e in u if u[e][0] > 0) > 0 for u in (u1, u2))
    d_e, d_p, presente, cobertura = {}, {}, {}, [[Fraction(0), Fraction(0)], [Fraction(0), Fraction(0)]]
    for lado in (0, 1):
        signo = 1 if lado == 1 else -1
        for e, c in cuotas[lado].items():
            p = partido_de(e, lado, enlaces)
            if solo and p not in claves:
                continue
            d_e[p] = d_e.get(p, 0) + signo * c
            d_p[p] = d_p.get(p, 0) + signo * escanos[lado][e]
            presente.setdefault(p, set()).add(lado)
            cobertura[lado][0] += 100 * c
            cobertura[lado][1] += 100 * escanos[lado][e]
    x = {'cob_votos_1': cobertura[0][0], 'cob_escanos_1': cobertura[0][1],
         'cob_votos_2': cobertura[1][0], 'cob_escanos_2': cobertura[1][1]}
    for sufijo, d in (('_e', d_e), ('_p', d_p)):
        vt = 50 * sum(abs(v) for v in d.values())
        x['VT' + sufijo] = vt
        n = len(d)
        x['Esc' + sufijo] = Fraction(10000, n) * sum(v * v for v in d.values()) if n else Fraction(0)
        x['PT_A' + sufijo] = 50 * sum(abs(v) for p, v in d.items() if len(presente[p]) == 1)
        x['PT_B' + sufijo] = 50 * sum(abs(v) for p, v in d.items() if len(presente[p]) == 2)
        if bloques is None:
            for k in ('VB', 'VIB', 'pVB', 'pVIB'):
                x[k + sufijo] = None
            continue
        por_bloque = {}
        for p, v in d.items():
            if p in bloques:
                por_bloque[bloques[p]] = por_bloque.get(bloques[p], 0) + v
        vb = 50 * sum(abs(v) for v in por_bloque.values())
        x['VB' + sufijo], x['VIB' + sufijo] = vb, vt - vb
        x['pVB' + sufijo] = 100 * vb / vt if vt else None
        x['pVIB' + sufijo] = 100 * (vt - vb) / vt if vt else None
    if not hay_escanos:
        for k in list(x):
            if k.endswith('_p'):
                x[k] = None
    return x


def comprobar(nombre, salida, t1, t2, por, enlaces=({}, {}), bloques=None, solo=False):
    u1, u2 = unidades(t1, por), unidades(t2, por)
    claves = set(enlaces[0].values()) | set(enlaces[1].values())
    filas = list(csv.DictReader(open(salida, encoding='utf-8')))
    comunes = sorted(set(u1) & set(u2))
    if len(filas) != len(comunes):
        fallos.append('%s: %d rows for %d units' % (nombre, len(filas), len(comunes)))
        return
    for clave, fila in zip(comunes, filas):
        if por and int(fila['codigo_1']) != clave[0]:
            fallos.append('%s: unit %s where %s was due' % (nombre, fila['codigo_1'], clave))
            continue
        for k, esperado in valores(u1[clave], u2[clave], enlaces, claves, bloques, solo).items():
            escrito = fila[k]
            if esperado is None or escrito == 'NA':
                if (esperado is None) != (escrito == 'NA'):
                    fallos.append('%s %s %s: %s, expected %s' % (nombre, clave, k, escrito, esperado))
            elif not math.isclose(float(escrito), float(esperado), rel_tol=1e-9, abs_tol=1e-9):
                fallos.append('%s %s %s: %s, expected %s' % (nombre, clave, k, escrito, float(esperado)))


def ejecutar(args, cwd):
    r = subprocess.run([talvero, 'volatilidad'] + args, cwd=cwd, capture_output=True, text=True)
    if r.returncode != 0:
        fallos.append('talvero volatilidad %s: %s' % (' '.join(args), r.stderr))
    return r.stderr


with tempfile.TemporaryDirectory() as tmp:
    columnas = ['unidad', 'nombre', 'partido', 'votos', 'escanos']
    opciones = ['--nivel', 'U=unidad:nombre', '--partido', 'partido', '--votos', 'votos', '--escanos', 'escanos']
    # Norway: the country and its counties.
    n9, n13 = (list(mundo.no(os.path.join(datos, 'world'), ano)) for ano in (2009, 2013))
    escribir(os.path.join(tmp, 'no2009.csv'), columnas, n9)
    escribir(os.path.join(tmp, 'no2013.csv'), columnas, n13)
    for por in (False, True):
        salida = 'no%d.csv' % por
        errores = ejecutar(['no2009.csv', 'no2013.csv', '-o', salida] + opciones + (['--por', 'U'] if por else []), tmp)
        comprobar('Norway' + (' by county' if por else ''), os.path.join(tmp, salida), n9, n13, por)
    if 'no2009 → no2013: «PIR» nuevo' not in errores:
        fallos.append('Norway: the new Pirate list is not reported: ' + errores)
    # The UK: 650 constituencies, and the Liberal Democrats linked under their other label.
    reino = reino_unido()
    if len(reino) != 650:
        fallos.append('UK: %d constituencies' % len(reino))
    uk1, uk2 = con_escanos(reino), con_escanos(otra_eleccion(reino))
    escribir(os.path.join(tmp, 'uk1.csv'), columnas, uk1)
    escribir(os.path.join(tmp, 'uk2.csv'), columnas, uk2)
    escribir(os.path.join(tmp, 'enlaces.csv'), ['eleccion', 'etiqueta', 'partido'],
             [[2, 'Lib Dem', 'LD'], [1, 'Con', 'Conservadores'], [2, 'Con', 'Conservadores']])
    escribir(os.path.join(tmp, 'bloques.csv'), ['partido', 'bloque'],
             [['Conservadores', 'derecha'], ['UKIP', 'derecha'], ['Lab', 'izquierda'], ['LD', 'centro']])
    ejecutar(['uk1.csv', 'uk2.csv', '--por', 'U', '-o', 'uk.csv', '--silencioso'] + opciones, tmp)
    comprobar('UK', os.path.join(tmp, 'uk.csv'), uk1, uk2, True)
    ejecutar(['uk1.csv', 'uk2.csv', '--por', 'U', '-o', 'uk_enlaces.csv', '--enlaces', 'enlaces.csv',
              '--bloques', 'bloques.csv', '--silencioso'] + opciones, tmp)
    enlaces = ({'Con': 'Conservadores'}, {'Lib Dem': 'LD', 'Con': 'Conservadores'})
    bloques = {'Conservadores': 'derecha', 'UKIP': 'derecha', 'Lab': 'izquierda', 'LD': 'centro'}
    comprobar('UK linked', os.path.join(tmp, 'uk_enlaces.csv'), uk1, uk2, True, enlaces, bloques)
    ejecutar(['uk1.csv', 'uk2.csv', '-o', 'uk_solo.csv', '--enlaces', 'enlaces.csv', '--solo-enlazados',
              '--silencioso'] + opciones, tmp)
    comprobar('UK linked only', os.path.join(tmp, 'uk_solo.csv'), uk1, uk2, False, enlaces, None, True)
    # Spain 2019 for the country, with the peer package's links and blocs.
    es = json.load(open(os.path.join(datos, 'published', 'es2019_volatility.json'), encoding='utf-8'))
    tablas = [[['1', 'España', e, v, s] for e, v, s in es[m]] for m in ('april', 'november')]
    escribir(os.path.join(tmp, 'abril.csv'), columnas, tablas[0])
    escribir(os.path.join(tmp, 'noviembre.csv'), columnas, tablas[1])
    filas_enlace, enlaces, bloques = [], ({}, {}), {}
    for nombre, bloque, en_abril, en_noviembre in es['link']:
        for lado, posiciones in ((0, en_abril), (1, en_noviembre)):
            for p in posiciones:
                etiqueta = es[('april', 'november')[lado]][p - 1][0]
                filas_enlace.append([lado + 1, etiqueta, nombre])
                enlaces[lado][etiqueta] = nombre
        if bloque:
            bloques[nombre] = bloque
    escribir(os.path.join(tmp, 'es_enlaces.csv'), ['eleccion', 'etiqueta', 'partido'], filas_enlace)
    escribir(os.path.join(tmp, 'es_bloques.csv'), ['partido', 'bloque'], sorted(bloques.items()))
    for solo in (False, True):
        salida = 'es%d.csv' % solo
        ejecutar(['abril.csv', 'noviembre.csv', '-o', salida, '--enlaces', 'es_enlaces.csv', '--bloques',
                  'es_bloques.csv', '--silencioso'] + (['--solo-enlazados'] if solo else []) + opciones, tmp)
        comprobar('Spain 2019' + (' linked only' if solo else ''), os.path.join(tmp, salida), tablas[0],
                  tablas[1], False, enlaces, bloques, solo)

for f in fallos[:40]:
    print(f)
sys.exit(1 if fallos else 0)
