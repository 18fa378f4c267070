#!/usr/bin/env python3
"""A results table of N units of 100 parties each (one row per unit and
party), for the benchmarks of the table route. Reproducible (fixed seed);
with `barajada` its rows come in a random order (also fixed); another seed
gives the results of another election of the same units and parties.

    generar_tabla.py FICHERO.csv N [barajada] [--semilla S]
"""
import random
import sys

args = sys.argv[1:]
semilla = 2019
if '--semilla' in args:
    i = args.index('--semilla')
    semilla = int(args[i + 1])
    del args[i:i + 2]
fichero, n = args[0], int(args[1])
barajada = args[2:] == ['barajada']
azar = random.Random(semilla)
filas = []
for u in range(n):
    region = u // 500 + 1
    votos = [azar.randint(1, 200000) for _ in range(100)]
    escanos = sorted(azar.randint(0, 3) for _ in range(100))[::-1]
    for p in range(100):
        filas.append('%02d,Región %d,%d,Unidad %d,Partido número %d,%d,%d\n'
                     % (region, region, u + 1, u + 1, p + 1, votos[p], escanos[p]))
if barajada:
    random.Random(2016).shuffle(filas)
with open(fichero, 'w', encoding='utf-8', newline='') as f:
    f.write('region_code,region_name,district_code,district_name,party,votes,seats\n')
    f.writelines(filas)
