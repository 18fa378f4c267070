#!/usr/bin/env python3
"""Writes the largest legal working directory of the level programs.

  generar_grande.py DIR [--semilla N] [--candidaturas N]

DIR receives Partido.bda, cgNivelo.aux, one level file per level (5 levels:
1, 79 and three times 255 items), siglaso.txt, siglapo.txt, Talvero.cfg and
the column header files; DIR is both the working path and the current
directory of a run. About 100 candidacies per item, drawn from 221 acronyms.
The same seed gives the same files (another seed: another period)."""
import argparse
import os
import random
import shutil
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests',
                                'apoyo'))
from real6 import codificar as real6, sigla  # noqa: E402

NIVELES = ['Estado', 'Region', 'Provin', 'Comarca', 'Municip']
TOTAL = 99  # total code of every level below the first


def items():
    """The items of every level as their codes at levels 0..4 (total codes below)."""
    niv = [[(1,)]]
    niv.append([(1, r) for r in range(1, 80)])
    niv.append([(1, i % 79 + 1, i // 79 + 1) for i in range(255)])
    niv.append([c + (1,) for c in niv[2]])
    niv.append([c + (1,) for c in niv[3]])
    return [[c + (TOTAL,) * (5 - len(c)) for c in nivel] for nivel in niv]


def reg_item(codigos, cuenta, nombre):
    return bytes([0, 4]) + bytes(codigos) + bytes([0]) + struct.pack('<H', cuenta) + \
        bytes(6) + sigla(nombre)


def escribir_texto(ruta, lineas):
    with open(ruta, 'wb') as f:
        f.write(''.join(l + '\r\n' for l in lineas).encode('cp437'))


def generar(directorio, semilla=1, candidaturas=100):
    rnd = random.Random(semilla)
    os.makedirs(directorio, exist_ok=True)
    siglas = ['P%03d' % k for k in range(221)]
    pane = {s: rnd.random() < 0.4 for s in siglas}
    niveles = items()
    with open(os.path.join(directorio, 'Partido.bda'), 'wb') as f:
        for nivel in niveles:
            for codigos in nivel:
                for s in rnd.sample(siglas, candidaturas):
                    votos = rnd.randint(0, 200000) if rnd.random() > 0.02 else 0
                    escanos = rnd.randint(0, 12) if votos > 50000 else 0
                    f.write(bytes([0, 4]) + bytes(codigos) + sigla(s) +
                            bytes([1 if pane[s] else 0]) + real6(votos) + real6(escanos))
    indice = bytes([4, 0])
    for l, nivel in enumerate(niveles):
        codigos = sorted({c[l] for n in niveles[l:] for c in n} |
                         ({TOTAL} if l > 0 else set()))
        indice += bytes([len(codigos)]) + bytes(codigos)
    with open(os.path.join(directorio, 'cgNivelo.aux'), 'wb') as f:
        f.write(indice)
    for l, nivel in enumerate(niveles):
        with open(os.path.join(directorio, NIVELES[l] + '.cg'), 'wb') as f:
            cab = (1,) + (0,) * l + (TOTAL,) * (4 - l)
            f.write(reg_item(cab, len(nivel) - 1, NIVELES[l]))
            for k, c in enumerate(nivel):
                f.write(reg_item(c, 0, NIVELES[l] if l == 0 else '%s%d' % (NIVELES[l][:4], k)))
    escribir_texto(os.path.join(directorio, 'Talvero.cfg'), ['Niveles'] + NIVELES)
    clases, k = [], 0
    while k < len(siglas):
        n = rnd.choice([1, 1, 1, 2, 3])
        clases.append(siglas[k:k + n])
        k += n
    lineas = [str(len(siglas))]
    for c in clases:
        lineas += c + ['']
    escribir_texto(os.path.join(directorio, 'siglaso.txt'), lineas)
    lineas = ['Posiciones']
    for k in range(0, 120, 6):
        lineas += ['%.1f' % rnd.uniform(0.5, 10)] + siglas[k:k + 6] + ['']
    escribir_texto(os.path.join(directorio, 'siglapo.txt'), lineas)
    cabeceras = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'cabeceras')
    for cab in os.listdir(cabeceras):
        shutil.copy(os.path.join(cabeceras, cab), directorio)


if __name__ == '__main__':
    a = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    a.add_argument('directorio')
    a.add_argument('--semilla', type=int, default=1)
    a.add_argument('--candidaturas', type=int, default=100)
    x = a.parse_args()
    generar(x.directorio, x.semilla, x.candidaturas)
