#!/usr/bin/env python3
"""A results table whose N party labels share their first 15 characters (one
acronym before they are made distinct), for the benchmark of talvero
importar: 50 provinces under 5 regions, each label in one province with a
few votes, and two large parties everywhere. Reproducible.

    generar_colisiones.py FICHERO.csv N
"""
import sys

fichero, n = sys.argv[1], int(sys.argv[2])
with open(fichero, 'w', encoding='utf-8', newline='') as f:
    f.write('region_code,region_name,district_code,district_name,party,votes,seats\n')
    for p in range(50):
        for grande in ('Partido A', 'Partido B'):
            f.write('%d,Región %d,%d,Provincia %d,%s,100000,3\n' % (p // 10 + 1, p // 10 + 1, p + 1, p + 1, grande))
    for i in range(n):
        p = i % 50
        f.write('%d,Región %d,%d,Provincia %d,Agrupación de electores número %d,%d,0\n'
                % (p // 10 + 1, p // 10 + 1, p + 1, p + 1, i, 1 + i % 7))
