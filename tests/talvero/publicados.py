#!/usr/bin/env python3
"""talvero indices on the elections outside Spain (shared/data/world/, in the
long layout of tests/apoyo/mundo.py) reproduces the published national values
of world/published.csv within their tolerance: least squares (Gmc), and the
effective numbers of parties by votes (N_e) and by seats (N_p); and every unit
of the 650 constituencies of the UK gets its row.

    publicados.py TALVERO DATOS_WORLD
"""
import csv
import os
import subprocess
import sys
import tempfile

aqui = os.path.dirname(os.path.abspath(__file__))
COLUMNA = {'LSq': 'Gmc', 'ENEP': 'N_e', 'ENPP': 'N_p'}
OPCIONES = {'uk2010': [], 'ca2011': ['--sumar-duplicados'],
            'no2009': ['--nivel', 'Fylke=district_code:district_name'],
            'no2013': ['--nivel', 'Fylke=district_code:district_name']}


def indices(talvero, tabla, eleccion, *mas):
    salida = subprocess.run([talvero, 'indices', tabla, *OPCIONES[eleccion], *mas], check=True,
                            capture_output=True, text=True).stdout
    return list(csv.DictReader(salida.splitlines()))


def main():
    talvero, datos = sys.argv[1:3]
    fallos = []
    with tempfile.TemporaryDirectory() as tmp:
        tablas = {}
        for eleccion in OPCIONES:
            tablas[eleccion] = os.path.join(tmp, eleccion + '.csv')
            subprocess.run([sys.executable, os.path.join(aqui, '..', 'apoyo', 'mundo.py'), eleccion,
                            datos, tablas[eleccion]], check=True)
        for p in csv.DictReader(open(os.path.join(datos, 'published.csv'), encoding='utf-8')):
            total = indices(talvero, tablas[p['election']], p['election'])[0]
            valor = float(total[COLUMNA[p['index']]])
            if abs(valor - float(p['published'])) > float(p['tolerance']):
                fallos.append('%s %s: %s, published %s' % (p['election'], p['index'], valor, p['published']))
        unidades = indices(talvero, tablas['uk2010'], 'uk2010', '--por', 'Prov')
        if len(unidades) != 650 or sum(int(u['escanos']) for u in unidades) != 650:
            fallos.append('UK: %d constituencies' % len(unidades))
    for f in fallos:
        print(f)
    return 1 if fallos else 0


if __name__ == '__main__':
    sys.exit(main())
