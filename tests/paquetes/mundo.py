#!/usr/bin/env python3
"""The tables of ../shared/data/world/ in the long layout of a results table
(unit code, unit name, party, votes, seats), one CSV each, by the
conventions of its README that reproduce the published values:

- UK 2010: the seat goes to the candidate column with most votes, decided
  before the labels are merged; Ind1..Ind5 become Independent, the Speaker
  counts as Con;
- Canada 2011: one row per candidate (several Independents in one riding:
  summed by sumar_duplicados), the elected mark as the seat;
- Norway 2009 and 2013: total votes and seats (district and levelling).

    mundo.py DATA_WORLD OUT_DIR

writes uk2010.csv, ca2011.csv, no2009.csv, no2013.csv (columns cst, cst_n,
party, votes, seats) and published.csv (election, index, value, tolerance).
"""
import csv
import os
import sys


def escribir(ruta, filas):
    with open(ruta, 'w', newline='', encoding='utf-8') as f:
        w = csv.writer(f, lineterminator='\n')
        w.writerow(['cst', 'cst_n', 'party', 'votes', 'seats'])
        w.writerows(filas)


def reino_unido(ruta):
    filas = []
    with open(ruta, encoding='latin-1', newline='') as f:
        lector = csv.reader(f)
        cabecera = next(lector)
        partidos = cabecera[6:]
        for r in lector:
            if not r or not r[0].strip():
                continue
            votos = {p: int(v) for p, v in zip(partidos, r[6:]) if v.strip()}
            ganador = max(votos, key=votos.get)
            for p, v in votos.items():
                etiqueta = 'Independent' if p.startswith('Ind') and p[3:].isdigit() else 'Con' if p == 'Speaker' else p
                filas.append([r[0], r[1], etiqueta, v, 1 if p == ganador else 0])
    return filas


def canada(ruta):
    with open(ruta, encoding='utf-8', newline='') as f:
        return [[r['fed_num'], r['ed_namee'], r['party_namee'], r['nb_votes'], 1 if r['elected'] == 't' else 0]
                for r in csv.DictReader(f)]


def noruega(ruta):
    filas = []
    with open(ruta, encoding='utf-8', newline='') as f:
        for r in csv.reader(f, delimiter=';'):
            if len(r) >= 15 and r[0].strip():
                filas.append([r[0], r[1], r[6], r[12], r[14]])
    return filas


def main(mundo, salida):
    escribir(os.path.join(salida, 'uk2010.csv'), reino_unido(os.path.join(mundo, 'uk_ge2010_flatfile.csv')))
    escribir(os.path.join(salida, 'ca2011.csv'), canada(os.path.join(mundo, 'ca_ge2011_candidates.csv')))
    for ano in ('2009', '2013'):
        escribir(os.path.join(salida, 'no%s.csv' % ano), noruega(os.path.join(mundo, 'no_st%s.csv' % ano)))
    columna = {'LSq': 'Gmc', 'ENEP': 'N_e', 'ENPP': 'N_p'}
    with open(os.path.join(mundo, 'published.csv'), encoding='utf-8', newline='') as f, \
            open(os.path.join(salida, 'published.csv'), 'w', newline='', encoding='utf-8') as g:
        w = csv.writer(g, lineterminator='\n')
        w.writerow(['election', 'column', 'value', 'tolerance'])
        for r in csv.DictReader(f):
            w.writerow([r['election'], columna[r['index']], r['published'], r['tolerance']])


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
