#!/usr/bin/env python3
"""Builds the example input files from the official results by province.

Source: Spanish general elections (Congress of Deputies), official results by province
(see README.md). Candidacy labels that are not valid acronyms (blanks, accents, more
than 15 characters) are mapped by siglas.csv; every other label is kept as it is.
The files written are committed; this script documents how they were made.

    python3 generar.py /path/to/spain-data-folder
"""
import csv
import os
import sys

AQUI = os.path.dirname(os.path.abspath(__file__))
EJEMPLOS = os.path.dirname(AQUI)
ELECCIONES = {'2019_04': ('ABR2019', 'abril de 2019'), '2019_11': ('NOV2019', 'noviembre de 2019')}


def siglas():
    with open(os.path.join(AQUI, 'siglas.csv'), encoding='utf-8') as f:
        return {r['etiqueta']: r['sigla'] for r in csv.DictReader(f)}


def sigla(etiqueta, mapa):
    s = mapa.get(etiqueta, etiqueta)
    assert ' ' not in s and len(s) <= 15 and s.isascii(), etiqueta
    return s


def filas(carpeta, eleccion):
    with open(os.path.join(carpeta, f'es_congreso_{eleccion}.csv'), encoding='utf-8') as f:
        return list(csv.DictReader(f))


def escribir(ruta, lineas):
    with open(ruta, 'wb') as f:
        for linea in lineas:
            f.write(linea.encode('cp437') + b'\r\n')


def totales_nacionales(carpeta):
    mapa = siglas()
    for eleccion, (nombre, cuando) in ELECCIONES.items():
        votos, escanos, orden = {}, {}, []
        for r in filas(carpeta, eleccion):
            s = sigla(r['party'], mapa)
            if s not in votos:
                orden.append(s)
                votos[s] = escanos[s] = 0
            votos[s] += int(r['votes'])
            escanos[s] += int(r['seats'])
        orden.sort(key=lambda s: -votos[s])
        lineas = [f'Elecciones generales de {cuando}: Congreso de los Diputados, total de Espa\u00f1a',
                  'Siglas          Votos  Esca\u00f1os']
        lineas += [f'{s:<15} {votos[s]:>9} {escanos[s]:>4}' for s in orden]
        escribir(os.path.join(EJEMPLOS, 'agregados', f'{nombre}.DAT'), lineas)


if __name__ == '__main__':
    totales_nacionales(sys.argv[1] if len(sys.argv) > 1 else '../../../shared/data/spain')
