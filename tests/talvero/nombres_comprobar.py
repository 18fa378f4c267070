#!/usr/bin/env python3
"""The names of the units in the tables of both routes, on a results table by
region and province: in exportar's tables (indices, regionalismo,
volatilidad) and in those talvero indices (whole table, by region, by
province) and talvero regionalismo write from the table itself, every unit is
named by the table's own name column (`nombre`) and by the name the suite's
files hold (`nombre_corto`: the --nombres file's name, else the table's, as
importar makes them), unit by unit; the tables of indices stack onto
exportar's indices.csv (same header, same units).

    nombres_comprobar.py TABLA.csv NOMBRES.csv PAIS EXPORTADOS_DIR \\
        TOTAL.csv REGION.csv PROV.csv REGIONALISMO.csv
"""
import csv
import os
import sys
import unicodedata

NIVELES = [('Region', 'region_code', 'region_name'), ('Prov', 'district_code', 'district_name')]


def en_suite(nombre):
    """The name as importar writes it into the suite's files: characters code
    page 437 lacks by their base letter, blanks dropped, 15 characters."""
    out = ''
    for c in nombre:
        try:
            c.encode('cp437')
        except UnicodeEncodeError:
            c = unicodedata.normalize('NFD', c)[0]
        if c not in ' \t':
            out += c
    return out[:15]


def leer(ruta):
    with open(ruta, encoding='utf-8', newline='') as f:
        filas = list(csv.reader(f))
    return filas[0], [dict(zip(filas[0], f)) for f in filas[1:]]


def main():
    tabla, nombres, pais, exportados = sys.argv[1:5]
    indices, regionalismo = sys.argv[5:8], sys.argv[8]
    # (level, codes from level 1 down) -> (full name, name in the suite's files)
    propios = {(r['nivel'], int(r['codigo_fuente'])): r['nombre'] for r in leer(nombres)[1]}
    esperado = {(0, ()): (pais, pais)}
    for r in leer(tabla)[1]:
        codigos = ()
        for l, (nivel, codigo, nombre) in enumerate(NIVELES, 1):
            codigos += (int(r[codigo]),)
            esperado[(l, codigos)] = (r[nombre], en_suite(propios.get((nivel, codigos[-1]), r[nombre])))

    fallos = []

    def unidad(fila, sufijo, donde):
        nivel = int(fila['nivel' + sufijo])
        clave = (nivel, tuple(int(fila['codigo_%d%s' % (l, sufijo)]) for l in range(1, nivel + 1)))
        nombres = (fila['nombre' + sufijo], fila['nombre_corto' + sufijo])
        if esperado.get(clave) != nombres:
            fallos.append('%s %s: %s, expected %s' % (donde, clave, nombres, esperado.get(clave)))
        return clave, nombres

    def unidades(ruta, sufijos=('',)):
        cabecera, filas = leer(ruta)
        return cabecera, [tuple(unidad(f, s, os.path.basename(ruta)) for s in sufijos) for f in filas]

    cabecera, exportadas = unidades(os.path.join(exportados, 'indices.csv'))
    apiladas = []
    for ruta in indices:
        c, u = unidades(ruta)
        if c != cabecera:
            fallos.append('%s: header differs from indices.csv' % ruta)
        apiladas += u
    if sorted(apiladas) != sorted(exportadas):
        fallos.append('talvero indices names %d units, indices.csv %d' % (len(apiladas), len(exportadas)))
    unidades(os.path.join(exportados, 'volatilidad.csv'))
    pares = ('_superior', '_inferior')
    _, de_exportar = unidades(os.path.join(exportados, 'regionalismo.csv'), pares)
    _, de_tabla = unidades(regionalismo, pares)
    if sorted(de_exportar) != sorted(de_tabla):
        fallos.append('talvero regionalismo has other pairs of units than regionalismo.csv')
    if len(exportadas) != len(esperado):
        fallos.append('indices.csv: %d units, the table has %d' % (len(exportadas), len(esperado)))
    for f in fallos[:40]:
        print(f)
    print('%d differences' % len(fallos))
    return 1 if fallos else 0


if __name__ == '__main__':
    sys.exit(main())
