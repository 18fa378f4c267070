#!/usr/bin/env python3
"""talvero indices on the elections outside Spain (shared/data/world/, in the
long layout of tests/apoyo/mundo.py) reproduces the published national values
of world/published.csv within their tolerance: least squares (Gmc), and the
effective numbers of parties by votes (N_e) and by seats (N_p); and every unit
of the 650 constituencies of the UK gets its row, in talvero indices and in
talvero regionalismo (regions against constituencies), whose values equal
those worked out here from the table within the 6-byte reals' rounding.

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


def regionalismo(tabla):
    """Per constituency (its code): pane_superior, VRta, VRtaD, VRDe, VRD
    against its region, PANE the parties with votes in fewer than 75 % of the
    constituencies, every label its own party."""
    votos, region = {}, {}
    for r in csv.DictReader(open(tabla, encoding='utf-8')):
        c = int(r['district_code'])
        region[c] = int(r['region_code'])
        if int(r['votes']) > 0:
            votos.setdefault(c, {})[r['party']] = int(r['votes'])
    presencia = {}
    for v in votos.values():
        for p in v:
            presencia[p] = presencia.get(p, 0) + 1
    pane = {p for p, n in presencia.items() if n * 100 < 75 * len(votos)}
    cuotas = {c: {p: x / sum(v.values()) for p, x in v.items()} for c, v in votos.items()}
    esperado = {}
    for r in set(region.values()):
        cs = [c for c in votos if region[c] == r]
        total = {}
        for c in cs:
            for p, x in votos[c].items():
                total[p] = total.get(p, 0) + x
        u = {p: x / sum(total.values()) for p, x in total.items()}
        media = {p: sum(cuotas[c].get(p, 0) for c in cs) / len(cs) for p in u}
        pane_u = 100 * sum(x for p, x in u.items() if p in pane)
        for c in cs:
            a = cuotas[c]
            vrta = 100 * sum(x for p, x in a.items() if p in pane)
            esperado[c] = (pane_u, vrta, vrta - pane_u, 50 * sum(abs(a.get(p, 0) - x) for p, x in u.items()),
                           50 * sum(abs(a.get(p, 0) - x) for p, x in media.items()))
    return esperado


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
        salida = subprocess.run([talvero, 'regionalismo', tablas['uk2010'], '--niveles', 'Region,Prov'],
                                check=True, capture_output=True, text=True).stdout
        filas = list(csv.DictReader(salida.splitlines()))
        esperado = regionalismo(tablas['uk2010'])
        if sorted(int(f['codigo_2_inferior']) for f in filas) != sorted(esperado):
            fallos.append('UK regionalism: %d rows for %d constituencies' % (len(filas), len(esperado)))
        for f in filas:
            e = esperado.get(int(f['codigo_2_inferior']))
            x = [float(f[c]) for c in ('pane_superior', 'VRta', 'VRtaD', 'VRDe', 'VRD')]
            if e is None or any(abs(a - b) > 1e-7 for a, b in zip(x, e)):
                fallos.append('UK regionalism %s: %s, expected %s' % (f['nombre_inferior'], x, e))
    for f in fallos:
        print(f)
    return 1 if fallos else 0


if __name__ == '__main__':
    sys.exit(main())
