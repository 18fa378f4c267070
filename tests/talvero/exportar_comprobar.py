#!/usr/bin/env python3
"""Checks the CSV files `talvero exportar DIR` wrote against the binary files
they came from, read here from their record layouts: every unit of every
D<n>.DD, every pair of every R<i>_<j>_<code>.REG and every item of every
V<n>.VX has its row, each number gives back its stored 6-byte value with the
fewest digits, and NA stands exactly where the list of values' rule puts it
(a bias companion not positive; the polarization values without siglapo.txt).

    exportar_comprobar.py TALVERO DIR CSV_DIR
"""
import csv
import glob
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'apoyo'))
from exportados import (celda_esperada, de_tabla, leer_dd, leer_reg, leer_vx,  # noqa: E402
                        lista_valores, numero_exacto)

fallos = []
lista = []


def numero(texto, b, donde):
    error = numero_exacto(texto, b)
    if error:
        fallos.append('%s: %s' % (donde, error))


def leer(fichero):
    with open(fichero, encoding='utf-8', newline='') as f:
        return list(csv.DictReader(f))


def clave_unidad(fila, sufijo=''):
    return tuple(fila['codigo_%d%s' % (l, sufijo)] for l in range(5) if 'codigo_%d%s' % (l, sufijo) in fila)


def codigos(it, nivel, primero, ultimo):
    return tuple(str(it['codigos'][l]) if l <= nivel else 'NA' for l in range(primero, ultimo + 1))


def unidad(fila, it, nivel, donde, sufijo=''):
    if fila['nivel' + sufijo] != str(nivel) or fila['nombre' + sufijo] != it['nombre']:
        fallos.append('%s: level or name differ' % donde)


def valores_fila(fila, valores, crudos, donde, posiciones=True):
    """The row's value cells against the stored values, by the list's rules."""
    for k, v in enumerate(valores):
        texto = fila[v['nombre']]
        esperado = celda_esperada(valores, crudos, k, posiciones)
        if esperado is None:
            numero(texto, crudos[k], '%s %s' % (donde, v['nombre']))
        elif texto != esperado:
            fallos.append('%s %s: %s, expected %s' % (donde, v['nombre'], texto, esperado))


def fila_item(por_clave, tabla, it, nivel, primero, ultimo):
    """The row of a level item, its unit columns checked; None when missing."""
    donde = '%s %s' % (tabla, it['nombre'])
    fila = por_clave.get((str(nivel), codigos(it, nivel, primero, ultimo)))
    if fila is None:
        fallos.append('%s: no row' % donde)
        return None, donde
    unidad(fila, it, nivel, donde)
    numero(fila['votos'], it['votos'], donde + ' votos')
    if fila['escanos'] != str(it['escanos']) or fila['tipo_distrito'] != str(it['tipo']):
        fallos.append('%s: seats or district type differ' % donde)
    return fila, donde


def comprobar_indices(d, salida, primero, ultimo, posiciones):
    filas = leer(os.path.join(salida, 'indices.csv'))
    por_clave = {(f['nivel'], clave_unidad(f)): f for f in filas}
    total = 0
    for nivel in range(primero, ultimo + 1):
        dd = os.path.join(d, 'D%d.DD' % nivel)
        if not os.path.exists(dd):
            continue
        for it, valores in leer_dd(dd)[1]:
            total += 1
            fila, donde = fila_item(por_clave, 'indices.csv', it, nivel, primero, ultimo)
            if fila is None:
                continue
            valores_fila(fila, de_tabla(lista, 'indices.csv'), valores, donde, posiciones)
    if total != len(filas):
        fallos.append('indices.csv: %d rows for %d items' % (len(filas), total))
    return total


def comprobar_regionalismo(d, salida, primero, ultimo):
    ficheros = [f for f in glob.glob(os.path.join(d, '*')) if re.fullmatch(r'R\d_\d_\d+\.REG', os.path.basename(f), re.I)]
    if not ficheros:
        return 0
    filas = leer(os.path.join(salida, 'regionalismo.csv'))
    por_clave = {(clave_unidad(f, '_superior'), clave_unidad(f, '_inferior')): f for f in filas}
    total = 0
    for fichero in ficheros:
        i, sup, pane, j, items = leer_reg(fichero)
        for it, valores in items:
            total += 1
            donde = 'regionalismo.csv %s/%s' % (sup['nombre'], it['nombre'])
            fila = por_clave.get((codigos(sup, i, primero, ultimo), codigos(it, j, primero, ultimo)))
            if fila is None:
                fallos.append('%s: no row' % donde)
                continue
            unidad(fila, sup, i, donde, '_superior')
            unidad(fila, it, j, donde, '_inferior')
            # pane_superior, a header record, then the unit's values.
            valores_fila(fila, de_tabla(lista, 'regionalismo.csv'), [pane] + valores, donde)
    if total != len(filas):
        fallos.append('regionalismo.csv: %d rows for %d pairs' % (len(filas), total))
    return total


def comprobar_volatilidad(d, salida, primero, ultimo):
    ficheros = [(n, os.path.join(d, 'V%d.VX' % n)) for n in range(primero, ultimo + 1)]
    ficheros = [(n, f) for n, f in ficheros if os.path.exists(f)]
    if not ficheros:
        return 0
    filas = leer(os.path.join(salida, 'volatilidad.csv'))
    por_clave = {(f['nivel'], clave_unidad(f)): f for f in filas}
    total = 0
    for nivel, fichero in ficheros:
        nivel_vx, e2, e1, items = leer_vx(fichero)
        for it, valores in items:
            total += 1
            fila, donde = fila_item(por_clave, 'volatilidad.csv', it, nivel, primero, ultimo)
            if fila is None:
                continue
            if (fila['periodo_2'], fila['periodo_1']) != (str(e2), str(e1)):
                fallos.append('%s: period labels differ' % donde)
            valores_fila(fila, de_tabla(lista, 'volatilidad.csv'), valores, donde)
    if total != len(filas):
        fallos.append('volatilidad.csv: %d rows for %d items' % (len(filas), total))
    return total


def main():
    lista.extend(lista_valores(sys.argv[1]))
    d, salida = sys.argv[2], sys.argv[3]
    cg = open(os.path.join(d, 'cgNivelo.aux'), 'rb').read()
    ultimo, primero = cg[0], cg[1]
    posiciones = os.path.exists(os.path.join(d, 'siglapo.txt'))
    n = comprobar_indices(d, salida, primero, ultimo, posiciones) if glob.glob(os.path.join(d, 'D*.DD')) else 0
    r = comprobar_regionalismo(d, salida, primero, ultimo)
    v = comprobar_volatilidad(d, salida, primero, ultimo)
    if n + r + v == 0:
        fallos.append('nothing checked')
    for f in fallos[:40]:
        print(f)
    return 1 if fallos else 0


if __name__ == '__main__':
    sys.exit(main())
