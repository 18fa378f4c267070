#!/usr/bin/env python3
"""talvero regionalismo against dimnivel on the same data: every row of the
CSV written by `talvero regionalismo` gives back, digit for digit, the values
dimnivel stored in its regionalism files (R<i>_<j>_<code>.REG), in their
order: pairs of levels, upper items, lower items as the level files hold them.

    regionalismo_dimnivel.py DIR_DIMNIVEL REGIONALISMO.csv
"""
import csv
import glob
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'apoyo'))
from exportados import leer_dd, leer_reg, numero_exacto  # noqa: E402


def filas_esperadas(directorio):
    """(i, j, upper codes, lower codes, pane, values) in dimnivel's order."""
    regs = []
    for ruta in glob.glob(os.path.join(directorio, 'R*_*_*.REG')):
        i, superior, pane, j, inferiores = leer_reg(ruta)
        regs.append((i, j, superior, pane, inferiores))
    # pairs by upper level, then lower level; upper items as their level
    # file holds them, which is the order of the level index file
    orden = {}
    for i in {r[0] for r in regs}:
        _, items = leer_dd(os.path.join(directorio, 'D%d.DD' % i))
        orden[i] = [it['codigos'] for it, _ in items]
    filas = []
    for i, j, superior, pane, inferiores in sorted(
            regs, key=lambda r: (r[0], r[1], orden[r[0]].index(r[2]['codigos']))):
        for inferior, valores in inferiores:
            filas.append((i, j, superior['codigos'][:i + 1], inferior['codigos'][:j + 1], pane, valores))
    return filas


def main():
    directorio, fichero = sys.argv[1], sys.argv[2]
    esperadas = filas_esperadas(directorio)
    filas = list(csv.DictReader(open(fichero, encoding='utf-8')))
    fallos = []
    if len(filas) != len(esperadas):
        fallos.append('%d rows, the regionalism files have %d' % (len(filas), len(esperadas)))
    for n, (f, (i, j, cs, ci, pane, valores)) in enumerate(zip(filas, esperadas)):
        donde = 'row %d' % (n + 2)
        codigos = lambda lado, k: [int(f['codigo_%d_%s' % (m, lado)]) for m in range(k + 1)]
        if (int(f['nivel_superior']), int(f['nivel_inferior'])) != (i, j) or \
                codigos('superior', i) != cs or codigos('inferior', j) != ci:
            fallos.append('%s: units %s, expected levels %d %d, codes %s %s' % (
                donde, list(f.values())[:12], i, j, cs, ci))
            continue
        for nombre, b in [('pane_superior', pane)] + list(zip(['VRta', 'VRtaD', 'VRDe', 'VRD'], valores)):
            error = numero_exacto(f[nombre], b)
            if error:
                fallos.append('%s %s: %s' % (donde, nombre, error))
    for x in fallos[:40]:
        print(x)
    print('%d differences' % len(fallos))
    return 1 if fallos else 0


if __name__ == '__main__':
    sys.exit(main())
