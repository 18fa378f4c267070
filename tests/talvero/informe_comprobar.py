#!/usr/bin/env python3
"""Checks a one-row CSV of `talvero exportar NOMBRE.OUT` against the dimagreg
report itself: every index the report prints (3 decimals; 2 in the table of
numbers of parties) is the CSV's value rounded as the report rounds, and a
bias value the report leaves out (companion not positive) is NA, as are the
polarization values of a report without them. Every number of the CSV must
also be the shortest decimal of a 6-byte value.

    informe_comprobar.py NOMBRE.OUT NOMBRE_indices.csv
    informe_comprobar.py NOMBRE.RES NOMBRE_volatilidad.csv

A volagreg report is checked the same way: the five values of both blocks
and both split-ticket indices.
"""
import csv
import os
import re
import sys
from fractions import Fraction

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'apoyo'))
from exportados import numero_exacto  # noqa: E402
from real6 import codificar  # noqa: E402

LINEAS = [  # label of the report, CSV column
    ('Indice de Saint Lagüe (%)', 'SL'), ('Indice de Rae (%)', 'R'),
    ('Indice de Rae corregido (%)', 'Rco'), ('Indice de Loosemore & Hanby (%)', 'LH'),
    ('(*) Indice de proporcionalidad de Mackie y Rose (%)', 'MR'),
    ('Indice de cuadrados mínimos de Gallagher (%)', 'Gmc'),
    ('Indice de cuadrados mínimos corregido por Lijphart (%)', 'Lmc'),
    ('Indice de sesgo corregido', 'CSco'), ('Indice de sesgo corregido-Fin', 'CscF'),
    ('Indice de sesgo robusto', 'Robu'), ('Indice de sesgo robusto-Rep', 'RbRe'),
    ('Indice de sesgo robusto-Rep-Fin', 'RbRf'), ('Indice de sesgo robusto-0.5%', 'Rb05'),
    ('Fragmentación electoral', 'Frag_e'), ('Fragmentación parlamentaria', 'Frag_p'),
    ('Concentración electoral (%)', 'Cc_e'), ('Concentración parlamentaria (%)', 'Cc_p'),
    ('Competitividad electoral (%)', 'Cmp_e'), ('Competitividad parlamentaria (%)', 'Cmp_p'),
    ('Indice de polarización de Sartori', 'PSa'), ('* Ind. pola. pond. electoral', 'PP_e'),
    ('* Ind. pola. pond. parlamentaria', 'PP_p'), ('Diferencia ind. pola. pond.', 'DiPP'),
]
NUMEROS = {'Laakso & Taagepera': ('N_e', 'N_p', 'DiN'),
           'Kesselman & Wildgen': ('I_e', 'I_p', 'DiI'), 'Molinar': ('NP_e', 'NP_p', 'DiNP')}
SIEMPRE = {'SL', 'R', 'Rco', 'LH', 'MR', 'Gmc', 'Lmc', 'Frag_e', 'Frag_p', 'Cc_e', 'Cc_p',
           'Cmp_e', 'Cmp_p'}


def redondeo(texto, decimales):
    """The report's number: no decimals when whole, else rounded half away from zero."""
    v = Fraction(texto)
    if v.denominator == 1:
        return str(v.numerator)
    e = abs(v) * 10 ** decimales
    n = e.numerator // e.denominator
    if e - n >= Fraction(1, 2):
        n += 1
    s = '%d.%0*d' % (n // 10 ** decimales, decimales, n % 10 ** decimales)
    return ('-' if v < 0 and n else '') + s


def volagreg(informe, fila):
    fallos = []
    for version, sufijo in (('ELECTORAL', '_e'), ('PARLAMENTARIA', '_p')):
        i = informe.index('INDICES Y PORCENTAJES DE VOLATILIDAD ' + version)
        valores = informe[i + 3].split()
        escision = informe[i + 5].split(' = ')[1].strip()
        for col, texto in zip(['VT', 'VB', 'VIB', 'pVB', 'pVIB', 'Esc'], valores + [escision]):
            # the shares of VT are not computable when VT is 0, which the report prints as 0
            if col in ('pVB', 'pVIB') and valores[0] == '0':
                if fila[col + sufijo] != 'NA' or texto != '0':
                    fallos.append('%s%s: %s with VT 0, expected NA' % (col, sufijo, fila[col + sufijo]))
                continue
            if redondeo(fila[col + sufijo], 3) != texto:
                fallos.append('%s%s: %s, report %s' % (col, sufijo, fila[col + sufijo], texto))
            error = numero_exacto(fila[col + sufijo], codificar(Fraction(fila[col + sufijo])))
            if error:
                fallos.append(error)
    return fallos


def main():
    if sys.argv[1].upper().endswith('.RES'):
        informe = open(sys.argv[1], 'rb').read().decode('cp437').replace('\r\n', '\n').split('\n')
        filas = list(csv.DictReader(open(sys.argv[2], encoding='utf-8')))
        fallos = volagreg(informe, filas[0]) if len(filas) == 1 else ['%d rows' % len(filas)]
        for f in fallos:
            print(f)
        return 1 if fallos else 0
    informe = open(sys.argv[1], 'rb').read().decode('cp437').replace('\r\n', '\n').split('\n')
    fila = list(csv.DictReader(open(sys.argv[2], encoding='utf-8')))
    fallos = []
    if len(fila) != 1:
        print('%d rows' % len(fila))
        return 1
    fila = fila[0]
    impresos = {}
    for linea in informe:
        m = re.match(r'^ ?(.*?) = +(\S+)(.*)$', linea)
        if m:
            impresos[m.group(1).strip()] = (m.group(2), m.group(3))
        partes = [p.strip() for p in linea.split('\t')]
        if partes and partes[0] in NUMEROS:
            for col, texto in zip(NUMEROS[partes[0]], partes[1:4]):
                if redondeo(fila[col], 2) != texto:
                    fallos.append('%s: %s, report %s' % (col, fila[col], texto))
    for etiqueta, col in LINEAS:
        if etiqueta in impresos:
            if redondeo(fila[col], 3) != impresos[etiqueta][0]:
                fallos.append('%s: %s, report %s' % (col, fila[col], impresos[etiqueta][0]))
        elif col in SIEMPRE:
            fallos.append('%s: not in the report' % etiqueta)
        elif fila[col] != 'NA':
            fallos.append('%s: %s, the report leaves it out' % (col, fila[col]))
    cs, resto = impresos['Indice de sesgo de Cox & Shugart']
    r2 = re.search(r'r\^2 \(%\) = +(\S+)', resto).group(1)
    if Fraction(r2) > 0:
        if (redondeo(fila['CS'], 3), redondeo(fila['CS_r2'], 3)) != (cs, r2):
            fallos.append('CS: %s %s, report %s %s' % (fila['CS'], fila['CS_r2'], cs, r2))
    elif (fila['CS'], fila['CS_r2']) != ('NA', 'NA'):
        fallos.append('CS with r2 %s should be NA' % r2)
    lmax = impresos['Indice de Lijphart de máxima desviación (%)']
    if redondeo(fila['Lmax'], 3) != lmax[0] or '(Partido = %s)' % fila['Lmax_partido'] not in lmax[1]:
        fallos.append('Lmax: %s %s, report %s%s' % (fila['Lmax'], fila['Lmax_partido'], *lmax))
    for col in fila:
        if col not in ('titulo', 'fichero') and fila[col] != 'NA':
            error = numero_exacto(fila[col], codificar(Fraction(fila[col])))
            if error:
                fallos.append('%s: %s' % (col, error))
    for f in fallos:
        print(f)
    return 1 if fallos else 0


if __name__ == '__main__':
    sys.exit(main())
