#!/usr/bin/env python3
"""The elections outside Spain of shared/data/world/ in the long layout of the
bundled tables, one row per unit and party:
region_code,region_name,district_code,district_name,party,votes,seats
(Norway: district_code,district_name,party,votes,seats, its 19 counties),
with the conventions that reproduce the published indices (world/README.md):

- UK 2010: a constituency's seat goes to the candidate column with most
  votes, decided before labels are merged; Ind1..Ind5 are one label
  Independent, the Speaker counts as Con. Regions numbered as they come.
- Canada 2011: one row per candidate (several Independents of one riding stay
  apart: read with --sumar-duplicados); the seat is the `elected` mark; the
  province is the first two digits of the riding number.
- Norway 2009, 2013: every list of every county, total votes and seats.

`uk2010-candidatos` is UK 2010 with every candidate column a label of its own
(Ind1..Ind5 apart, the Speaker as Speaker): one row per candidate, as the
seat is won.

    mundo.py uk2010|uk2010-candidatos|ca2011|no2009|no2013 DATOS_WORLD SALIDA.csv
"""
import csv
import os
import sys

PROVINCIAS = {10: 'Newfoundland and Labrador', 11: 'Prince Edward Island', 12: 'Nova Scotia',
              13: 'New Brunswick', 24: 'Quebec', 35: 'Ontario', 46: 'Manitoba', 47: 'Saskatchewan',
              48: 'Alberta', 59: 'British Columbia', 60: 'Yukon', 61: 'Northwest Territories',
              62: 'Nunavut'}
CABECERA = ['region_code', 'region_name', 'district_code', 'district_name', 'party', 'votes', 'seats']


def uk(datos, juntar=True):
    with open(os.path.join(datos, 'uk_ge2010_flatfile.csv'), encoding='utf-8') as f:
        filas = list(csv.reader(f))
    cab = filas[0]
    primera = cab.index('Votes') + 1
    regiones = {}
    for fila in filas[1:]:
        votos = [(cab[j], int(fila[j])) for j in range(primera, min(len(cab), len(fila))) if fila[j].strip()]
        if not votos:  # a blank line
            continue
        ganador = max(votos, key=lambda x: x[1])[0]
        suma = {}
        for partido, v in votos:
            etiqueta = partido
            if juntar:
                etiqueta = 'Independent' if partido.startswith('Ind') else 'Con' if partido == 'Speaker' else partido
            s = suma.setdefault(etiqueta, [0, 0])
            s[0] += v
            s[1] += partido == ganador
        region = regiones.setdefault(fila[2], len(regiones) + 1)
        for etiqueta, (v, e) in suma.items():
            yield [region, fila[2], fila[0], fila[1], etiqueta, v, e]


def ca(datos):
    with open(os.path.join(datos, 'ca_ge2011_candidates.csv'), encoding='utf-8') as f:
        for r in csv.DictReader(f):
            provincia = int(r['fed_num']) // 1000
            yield [provincia, PROVINCIAS[provincia], r['fed_num'], r['ed_namee'], r['party_namee'],
                   r['nb_votes'], 1 if r['elected'] == 't' else 0]


def no(datos, ano):
    with open(os.path.join(datos, 'no_st%s.csv' % ano), encoding='utf-8') as f:
        for c in csv.reader(f, delimiter=';'):
            if len(c) > 14 and c[0].strip():
                yield [c[0], c[1], c[6], int(c[12]), int(c[14])]


def main():
    eleccion, datos, salida = sys.argv[1:4]
    if eleccion.startswith('uk2010'):
        filas = uk(datos, eleccion == 'uk2010')
    else:
        filas = ca(datos) if eleccion == 'ca2011' else no(datos, eleccion[2:])
    with open(salida, 'w', encoding='utf-8', newline='') as f:
        w = csv.writer(f, lineterminator='\n')
        w.writerow(CABECERA[2:] if eleccion.startswith('no') else CABECERA)
        w.writerows(filas)
    return 0


if __name__ == '__main__':
    sys.exit(main())
