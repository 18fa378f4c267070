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


# ------------------------------------------------------------------ by levels
# Working directories niveles/nov2019 and niveles/abr2019: Spain (level 0) >
# 19 regions (level 1) > 52 provinces (level 2). Region codes 1..19 and the
# official province codes 1..52; 99 is the total code of levels 1 and 2.

NIVELES = {'2019_11': 'nov2019', '2019_04': 'abr2019'}
TOTAL = 99
NOMBRES_NIVEL = ['Espana', 'Region', 'Prov']
REGIONES = {1: 'Andaluc\u00eda', 2: 'Arag\u00f3n', 3: 'Asturias', 4: 'Baleares', 5: 'Canarias',
            6: 'Cantabria', 7: 'CastillaLe\u00f3n', 8: 'CastillaMancha', 9: 'Catalu\u00f1a',
            10: 'C.Valenciana', 11: 'Extremadura', 12: 'Galicia', 13: 'Madrid', 14: 'Murcia',
            15: 'Navarra', 16: 'Pa\u00edsVasco', 17: 'LaRioja', 18: 'Ceuta', 19: 'Melilla'}
PROVINCIAS_CORTAS = {'Santa Cruz de Tenerife': 'S.C.Tenerife'}
# Candidacies that stand in at least this many provinces are NO-PANE.
MINIMO_NO_PANE = 40
# Lists of one party under different labels in different regions.
CLASES = {'nov2019': [['PODEMOS-IU', 'PODEMOS-EU', 'ECP-GUANYEM'],
                      ['MASPAIS-EQUO', 'MASPAIS', 'MPAIS-CHA-EQUO']],
          'abr2019': [['PODEMOS-IU-EQUO', 'PODEMOS-EU-MEC', 'ECP-GUANYEM']]}


def orden_siglas(siglas):
    """The suite's acronym order: bubble sort over the common prefix."""
    def despues(a, b):
        for x, y in zip(a.encode('cp437'), b.encode('cp437')):
            if x != y:
                return x > y
        return False
    s = list(siglas)
    cambio = True
    while cambio:
        cambio = False
        for i in range(len(s) - 1):
            if despues(s[i], s[i + 1]):
                s[i], s[i + 1] = s[i + 1], s[i]
                cambio = True
    return s


def nombre_provincia(nombre):
    nombre = PROVINCIAS_CORTAS.get(nombre, nombre.split(' / ')[0])
    nombre = nombre.replace(' ', '')
    # capitals with accents that code page 437 lacks
    nombre = nombre.translate(str.maketrans('\u00c1\u00cd\u00d3\u00da', 'AIOU'))
    assert len(nombre) <= 15, nombre
    return nombre


def registros(codigo1, codigo2, votos, escanos):
    lineas = []
    for s in sorted(votos, key=lambda s: -votos[s]):
        lineas += [str(codigo1), str(codigo2), s, str(votos[s]), str(escanos[s]), '']
    return lineas


def por_niveles(carpeta):
    mapa = siglas()
    raiz = os.path.join(EJEMPLOS, 'niveles')
    provincias = {}
    with open(os.path.join(EJEMPLOS, 'agregados', 'siglapo.txt'), 'rb') as f:
        posiciones = f.read()
    for eleccion, dir_ in NIVELES.items():
        nombre, cuando = ELECCIONES[eleccion]
        # votes and seats per (region, province) and acronym, in file order
        datos, provincias_de = {}, {}
        for r in filas(carpeta, eleccion):
            reg, prov = int(r['region_code']), int(r['district_code'])
            provincias[prov] = (reg, nombre_provincia(r['district_name']))
            provincias_de.setdefault(reg, [])
            if prov not in provincias_de[reg]:
                provincias_de[reg].append(prov)
            v, e = datos.setdefault((reg, prov), ({}, {}))
            s = sigla(r['party'], mapa)
            v[s] = v.get(s, 0) + int(r['votes'])
            e[s] = e.get(s, 0) + int(r['seats'])
        lineas = [f'Elecciones generales de {cuando}: Congreso de los Diputados, por provincias',
                  '3', '1', '1', 'Espa\u00f1a (c\u00f3digo 1) > comunidades (1-19, total 99) > '
                  'provincias (1-52, total 99)']
        nacional = ({}, {})
        for reg in sorted(provincias_de):
            regional = ({}, {})
            for prov in sorted(provincias_de[reg]):
                v, e = datos[(reg, prov)]
                lineas += registros(reg, prov, v, e)
                for total in (regional, nacional):
                    for s in v:
                        total[0][s] = total[0].get(s, 0) + v[s]
                        total[1][s] = total[1].get(s, 0) + e[s]
            lineas += registros(reg, TOTAL, *regional)
        lineas += registros(TOTAL, TOTAL, *nacional)
        os.makedirs(os.path.join(raiz, dir_, 'editado'), exist_ok=True)
        escribir(os.path.join(raiz, dir_, f'{nombre}.dab'), lineas)
        with open(os.path.join(raiz, dir_, 'siglapo.txt'), 'wb') as f:
            f.write(posiciones)

        # The marks and the classes as the user edits them (editado/).
        provs = {s: sum(1 for (reg, prov), (v, e) in datos.items() if s in v)
                 for s in nacional[0]}
        orden = orden_siglas(nacional[0])
        marcas = [str(len(orden))]
        for s in orden:
            marcas += [s, 'NO-PANE' if provs[s] >= MINIMO_NO_PANE else 'PANE', '']
        escribir(os.path.join(raiz, dir_, 'editado', 'siglas.txt'), marcas)
        clases = CLASES[dir_]
        en_clase = {s for c in clases for s in c}
        assert en_clase <= set(orden), en_clase - set(orden)
        # each class where its first member stands in the order
        bloques = [[s] for s in orden if s not in en_clase] + clases
        bloques.sort(key=lambda b: min(orden.index(s) for s in b))
        lineas = [str(len(orden))]
        for b in bloques:
            lineas += b + ['']
        lineas += ['', '', 'PARTIDOS NO PRESENTES EN RESULTADOS TOTALES',
                   '  (Se ha a\u00f1adido * para distinguirlos)', '', '']
        escribir(os.path.join(raiz, dir_, 'editado', 'siglaso.txt'), lineas)

    escribir(os.path.join(raiz, 'Talvero.cfg'),
             ['Niveles: Espa\u00f1a, comunidades aut\u00f3nomas, provincias'] + NOMBRES_NIVEL)
    lineas = [str(len(REGIONES))]
    for reg, n in REGIONES.items():
        lineas += [str(reg), n, '']
    escribir(os.path.join(raiz, 'Region.txt'), lineas)
    lineas = [str(len(provincias))]
    for prov in sorted(provincias):
        reg, n = provincias[prov]
        lineas += [f'{prov} {reg}', n, '']
    escribir(os.path.join(raiz, 'Prov.txt'), lineas)


if __name__ == '__main__':
    carpeta = sys.argv[1] if len(sys.argv) > 1 else '../../../shared/data/spain'
    totales_nacionales(carpeta)
    por_niveles(carpeta)
