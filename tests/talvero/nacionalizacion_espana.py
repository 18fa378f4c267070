#!/usr/bin/env python3
"""talvero nacionalizacion on the four Spanish elections by province, over
Spain and within each region (--por Region): every value of both tables
against the independent computation of tests/apoyo/nacionalizacion.py, the
parties' votes and provinces against the published parties.csv, and what the
measures must show: the two large national parties near 1, the Catalan and
Basque parties low, and a party standing in one province of 52 at exactly
1/52, its weighted score its province's share of the vote.

    nacionalizacion_espana.py TALVERO DATOS_SPAIN
"""
import csv
import os
import subprocess
import sys
import tempfile
from collections import defaultdict
from fractions import Fraction

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'apoyo'))
from nacionalizacion import ambito, cerca  # noqa: E402

ELECCIONES = ['2015_12', '2016_06', '2019_04', '2019_11']
fallos = []


def leer(ruta):
    with open(ruta, encoding='utf-8', newline='') as f:
        return list(csv.DictReader(f))


def comparar(donde, fila, esperado, columnas):
    for c in columnas:
        if not cerca(fila[c], esperado[c]):
            fallos.append('%s: %s = %s, expected %s' % (
                donde, c, fila[c], 'NA' if esperado[c] is None else '%.13g' % esperado[c]))


def comprobar(filas_p, filas_s, unidades_por_ambito, clave):
    """The rows of both tables against the oracle, scope by scope, in order."""
    ambitos = sorted(unidades_por_ambito, key=int)
    if [clave(f) for f in filas_s] != ambitos:
        fallos.append('system rows for %s, expected %s' % ([clave(f) for f in filas_s], ambitos))
        return {}
    resultados = {}
    for a, fs in zip(ambitos, filas_s):
        partidos, sistema = ambito(unidades_por_ambito[a])
        resultados[a] = partidos
        comparar('system %s' % a, fs, sistema, sistema.keys())
        filas = [f for f in filas_p if clave(f) == a]
        orden = sorted(partidos, key=lambda e: (-partidos[e]['votos'], e))
        if [f['etiqueta'] for f in filas] != orden:
            fallos.append('%s: parties %s, expected %s' % (a, [f['etiqueta'] for f in filas], orden))
            continue
        for f in filas:
            comparar('%s %s' % (a, f['etiqueta']), f, partidos[f['etiqueta']], partidos[f['etiqueta']].keys())
    return resultados


def main():
    talvero, datos = sys.argv[1:3]
    publicados = defaultdict(dict)
    for p in leer(os.path.join(datos, 'parties.csv')):
        publicados[p['election']][p['party']] = p
    with tempfile.TemporaryDirectory() as tmp:
        for eleccion in ELECCIONES:
            tabla = os.path.join(datos, 'es_congreso_%s.csv' % eleccion)
            espana = defaultdict(lambda: defaultdict(int))
            regiones = defaultdict(lambda: defaultdict(lambda: defaultdict(int)))
            for r in leer(tabla):
                espana[r['district_code']][r['party']] += int(r['votes'])
                regiones[str(int(r['region_code']))][r['district_code']][r['party']] += int(r['votes'])
            for por, prefijo in (([], 'es'), (['--por', 'Region'], 'reg')):
                subprocess.run([talvero, 'nacionalizacion', tabla, '--unidades', 'Prov', *por, '-o',
                                os.path.join(tmp, prefijo)], check=True, capture_output=True)
            p = leer(os.path.join(tmp, 'es_partidos.csv'))
            s = leer(os.path.join(tmp, 'es_sistema.csv'))
            nacional = comprobar(p, s, {'1': espana}, lambda f: f['codigo_0'])['1']
            comprobar(leer(os.path.join(tmp, 'reg_partidos.csv')), leer(os.path.join(tmp, 'reg_sistema.csv')),
                      regiones, lambda f: f['codigo_1'])

            # The published national votes and provinces contested.
            por_etiqueta = {f['etiqueta']: f for f in p}
            if set(por_etiqueta) != set(publicados[eleccion]):
                fallos.append('%s: parties differ from parties.csv' % eleccion)
            for e, pub in publicados[eleccion].items():
                f = por_etiqueta.get(e)
                if f and (f['votos'] != pub['national_votes'] or f['unidades'] != pub['districts_contested']):
                    fallos.append('%s %s: %s votes in %s provinces, published %s in %s' % (
                        eleccion, e, f['votos'], f['unidades'], pub['national_votes'], pub['districts_contested']))
            # The large national parties, and the parties of one region or province.
            for e in ('PSOE', 'PP'):
                if float(por_etiqueta[e]['PNS']) < 0.75 or float(por_etiqueta[e]['PNS_s']) < 0.75:
                    fallos.append('%s %s: PNS %s' % (eleccion, e, por_etiqueta[e]['PNS']))
            for e, f in por_etiqueta.items():
                provincias = int(f['unidades'])
                if provincias <= 4 and float(f['PNS']) > provincias / 52 + 1e-12:
                    fallos.append('%s %s: in %d provinces, PNS %s' % (eleccion, e, provincias, f['PNS']))
                if provincias == 1:
                    prov = next(d for d, partidos in espana.items() if partidos.get(e))
                    peso = Fraction(sum(espana[prov].values()), sum(sum(x.values()) for x in espana.values()))
                    if not (cerca(f['PNS'], Fraction(1, 52)) and cerca(f['PNS_w'], peso)
                            and f['CV_s'] == '1'):
                        fallos.append('%s %s: one province: %s' % (eleccion, e, f))
            if float(s[0]['PSNS']) > float(nacional['PSOE']['PNS']):
                fallos.append('%s: PSNS above the PNS of PSOE' % eleccion)
    for f in fallos[:40]:
        print(f)
    sys.exit(1 if fallos else 0)


main()
