#!/usr/bin/env python3
"""talvero indices against dimnivel on the same data: every value of every
unit of the CSV files written by `talvero indices` (whole table, by region,
by province) gives back, digit for digit, the value dimnivel stored in the
level index file of that level, with NA exactly where the list of values'
rule and the stored companion say not computable.

    indices_dimnivel.py TALVERO DIR_DIMNIVEL TOTAL.csv REGION.csv PROV.csv
    indices_dimnivel.py posiciones siglapo.txt siglas.csv > POS.csv

The second form writes the positions of a siglapo.txt under the table's
labels (siglas.csv maps the labels that are no acronyms).
"""
import csv
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'apoyo'))
from exportados import celda_esperada, de_tabla, leer_dd, lista_valores, numero_exacto  # noqa: E402


def comprobar_fila(fila, valores, crudos, donde):
    """The values of D<n>.DD (crudos, by position) against the row."""
    fallos = []
    de_fichero = [crudos[int(v['posicion']) - 1] for v in valores]
    for k, v in enumerate(valores):
        texto = fila[v['nombre']]
        esperado = celda_esperada(valores, de_fichero, k)
        if esperado is None:
            error = numero_exacto(texto, de_fichero[k])
            if error:
                fallos.append('%s %s: %s' % (donde, v['nombre'], error))
        elif texto != esperado:
            fallos.append('%s %s: %s, expected %s' % (donde, v['nombre'], texto, esperado))
    return fallos


def posiciones(siglapo, siglas):
    etiquetas = {r['sigla']: r['etiqueta'] for r in csv.DictReader(open(siglas, encoding='utf-8'))}
    out = csv.writer(sys.stdout, lineterminator='\n')
    out.writerow(['etiqueta', 'posicion'])
    posicion = None
    for linea in open(siglapo, encoding='cp437').read().splitlines()[1:]:
        linea = linea.strip()
        if not linea:
            posicion = None
        elif posicion is None:
            posicion = linea
        else:
            out.writerow([etiquetas.get(linea, linea), posicion])
    return 0


def main():
    if sys.argv[1] == 'posiciones':
        return posiciones(sys.argv[2], sys.argv[3])
    # The values of talvero indices that dimnivel stores too.
    valores = [v for v in de_tabla(lista_valores(sys.argv[1]), 'talvero indices')
               if v['fichero'] == 'D<n>.DD']
    directorio, ficheros = sys.argv[2], sys.argv[3:6]
    fallos = []
    for nivel, fichero in enumerate(ficheros):
        filas = list(csv.DictReader(open(fichero, encoding='utf-8')))
        _, items = leer_dd(os.path.join(directorio, 'D%d.DD' % nivel))
        if len(filas) != len(items):
            fallos.append('%s: %d rows, D%d.DD has %d items' % (fichero, len(filas), nivel, len(items)))
            continue
        codigos = ['codigo_1', 'codigo_2'][:nivel]
        por_clave = {tuple(int(f[c]) for c in codigos): f for f in filas}
        for it, crudos in items:
            clave = tuple(it['codigos'][1:nivel + 1])
            fila = por_clave.get(clave)
            donde = '%s %s' % (os.path.basename(fichero), it['nombre'])
            if fila is None:
                fallos.append('%s: no row' % donde)
                continue
            if int(fila['nivel']) != nivel or int(fila['escanos']) != it['escanos'] or \
                    int(fila['tipo_distrito']) != it['tipo']:
                fallos.append('%s: level, seats or type differ' % donde)
            error = numero_exacto(fila['votos'], it['votos'])
            if error:
                fallos.append('%s votos: %s' % (donde, error))
            fallos += comprobar_fila(fila, valores, crudos, donde)
    for f in fallos[:40]:
        print(f)
    print('%d differences' % len(fallos))
    return 1 if fallos else 0


if __name__ == '__main__':
    sys.exit(main())
