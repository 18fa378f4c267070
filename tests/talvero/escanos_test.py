#!/usr/bin/env python3
"""talvero escanos end to end: the official seats of real elections
reproduced, every formula against the independent allocation of
tests/apoyo/escanos.py, and small tables worked out by hand.

    escanos_test.py TALVERO CASE
"""
import csv
import io
import os
import subprocess
import sys
import tempfile
from fractions import Fraction

TALVERO = os.path.abspath(sys.argv[1])
AQUI = os.path.dirname(os.path.abspath(__file__))
DATOS = os.path.join(AQUI, '..', 'datos')
sys.path.insert(0, os.path.join(AQUI, '..', 'apoyo'))
import escanos as oraculo  # noqa: E402

ELECCIONES = ['2015_12', '2016_06', '2019_04', '2019_11']
FORMULAS = ['dhondt', 'sainte-lague', 'sainte-lague-modificado', 'danes', 'imperiali', 'huntington-hill',
            'adams', 'hare', 'droop', 'hagenbach-bischoff', 'cuota-imperiali']
fallos = []


def correr(args, entrada=None, cwd=None):
    p = subprocess.run([TALVERO, 'escanos'] + args, capture_output=True, input=entrada, cwd=cwd, timeout=120)
    return p.returncode, p.stdout.decode('utf-8'), p.stderr.decode('utf-8')


def escanos(args, **kw):
    codigo, salida, error = correr(args, **kw)
    if codigo != 0:
        fallos.append('escanos %s: código %d: %s' % (' '.join(args), codigo, error))
    return salida


def filas(texto):
    return list(csv.reader(io.StringIO(texto)))


def igual(que, esperado, obtenido):
    if esperado != obtenido:
        fallos.append('%s:\n  esperado %r\n  obtenido %r' % (que, esperado, obtenido))


def poner(ruta, texto, codificacion='utf-8'):
    with open(ruta, 'w', encoding=codificacion, newline='') as f:
        f.write(texto)


def con_validos(tmp, eleccion):
    """The Spanish table with each province's valid votes (blank votes
    included) from district_totals.csv in a column `valid_votes`."""
    validos = {}
    with open(os.path.join(DATOS, 'spain', 'district_totals.csv'), encoding='utf-8') as f:
        for r in csv.DictReader(f):
            if r['election'] == eleccion:
                validos[r['district_code']] = r['valid_votes']
    with open(os.path.join(DATOS, 'spain', 'es_congreso_%s.csv' % eleccion), encoding='utf-8', newline='') as f:
        t = list(csv.reader(f))
    ruta = os.path.join(tmp, eleccion + '.csv')
    with open(ruta, 'w', encoding='utf-8', newline='') as f:
        w = csv.writer(f, lineterminator='\n')
        w.writerow(t[0] + ['valid_votes'])
        for r in t[1:]:
            w.writerow(r + [validos[r[2]]])
    return ruta, t


# ------------------------------------------------------------ real checks
def caso_espana(tmp):
    """D'Hondt with the 3 % threshold of the valid votes gives every
    province's official seats in the four elections, and the table comes back
    as it was read, every column as written."""
    for eleccion in ELECCIONES:
        ruta, original = con_validos(tmp, eleccion)
        salida = filas(escanos([ruta, '--formula', 'dhondt', '--umbral', '3', '--base-umbral', 'valid_votes',
                                '--comparar']))
        igual(eleccion + ': cabecera', original[0] + ['valid_votes', 'escanos_antes', 'escanos_despues'],
              salida[0])
        distintas = [r for r in salida[1:] if r[-2] != r[-1]]
        igual(eleccion + ': filas con otros escaños', [], distintas)
        igual(eleccion + ': la tabla tal como se leyó', [r for r in original[1:]], [r[:7] for r in salida[1:]])
        igual(eleccion + ': 350 escaños', 350, sum(int(r[6]) for r in salida[1:]))


# The official seats, as published: UK 2010 (the Speaker apart, Lady Hermon
# the one independent) and Canada 2011.
OFICIALES = {
    'uk2010-candidatos': {'Con': 306, 'Lab': 258, 'LD': 57, 'DUP': 8, 'SNP': 6, 'SF': 5, 'PC': 3, 'SDLP': 3,
                          'Grn': 1, 'APNI': 1, 'Speaker': 1, 'Ind': 1},
    'ca2011': {'Conservative': 166, 'NDP-New Democratic Party': 103, 'Liberal': 34, 'Bloc Québécois': 4,
               'Green Party': 1},
}


def caso_mundo(tmp):
    """Plurality, one seat a constituency, gives the 650 British and the 308
    Canadian seats: each constituency's, and the parties' totals."""
    for eleccion, mas in (('uk2010-candidatos', []), ('ca2011', ['--sumar-duplicados'])):
        tabla = os.path.join(tmp, eleccion + '.csv')
        subprocess.run([sys.executable, os.path.join(AQUI, '..', 'apoyo', 'mundo.py'), eleccion,
                        os.path.join(DATOS, 'world'), tabla], check=True)
        salida = filas(escanos([tabla, '--formula', 'dhondt', '--magnitud', '1', '--comparar'] + mas))
        igual(eleccion + ': filas con otros escaños', [], [r for r in salida[1:] if r[-2] != r[-1]])
        unidades = {r[2] for r in salida[1:]}
        igual(eleccion + ': unidades', 650 if eleccion.startswith('uk') else 308, len(unidades))
        total = {}
        for r in salida[1:]:
            etiqueta = 'Ind' if r[4].startswith('Ind') else r[4]
            total[etiqueta] = total.get(etiqueta, 0) + int(r[6])
        igual(eleccion + ': escaños por partido', OFICIALES[eleccion], {p: e for p, e in total.items() if e})


def caso_formulas(tmp):
    """Every formula on November 2019 by province, by region and for Spain
    as one district, with and without thresholds, against the oracle."""
    ruta, original = con_validos(tmp, '2019_11')
    validos = {}
    for r in original[1:]:
        validos.setdefault(r[2], 0)
    with open(ruta, encoding='utf-8') as f:
        for r in csv.DictReader(f):
            validos[r['district_code']] = int(r['valid_votes'])
    # each district's votes and seats by party, at each level
    distritos = {'Prov': {}, 'Region': {}, 'Total': {}}
    for r in original[1:]:
        for nivel, clave in (('Prov', r[2]), ('Region', r[0]), ('Total', '')):
            d = distritos[nivel].setdefault(clave, {})
            v, e = d.get(r[4], (0, 0))
            d[r[4]] = (v + int(r[5]), e + int(r[6]))
    for formula in FORMULAS + ['sainte-lague-modificado 1.2']:
        formula, *primer = formula.split()
        for nivel in ('Prov', 'Region', 'Total'):
            for umbral in ([], ['--umbral', '3', '--base-umbral', 'valid_votes'], ['--umbral-total', '2.5']):
                if nivel != 'Prov' and '--base-umbral' in umbral:
                    continue
                args = [ruta, '--formula', formula, '--por', nivel]
                if primer:
                    args += ['--primer-divisor', primer[0]]
                codigo, salida, error = correr(args + umbral)
                que = ' '.join(args[1:] + umbral)
                if codigo != 0:
                    fallos.append('%s: código %d: %s' % (que, codigo, error))
                    continue
                t = filas(salida)
                obtenido = {}
                for r in t[1:]:
                    if nivel == 'Prov':  # the table's own columns
                        obtenido.setdefault(r[2], {})[r[4]] = int(r[6])
                    else:  # the level's codes and name, party, votes, seats
                        obtenido.setdefault(r[0] if nivel == 'Region' else '', {})[r[-3]] = int(r[-1])
                nacional = {}
                for d in distritos['Prov'].values():
                    for p, (v, _) in d.items():
                        nacional[p] = nacional.get(p, 0) + v
                base_total = sum(nacional.values())
                for clave, d in distritos[nivel].items():
                    votos = {p: v for p, (v, _) in d.items()}
                    if '--umbral' in umbral:
                        votos = oraculo.admitidos(votos, 3, validos[clave])
                    if '--umbral-total' in umbral:
                        votos = {p: v if nacional[p] * 100 >= Fraction(5, 2) * base_total else 0
                                 for p, v in votos.items()}
                    m = sum(e for _, e in d.values())
                    try:
                        esperado = oraculo.repartir(votos, m, formula,
                                                    Fraction(primer[0]) if primer else Fraction(7, 5))
                    except oraculo.Empate:
                        if 'sorteo' not in error:
                            fallos.append('%s, %s: empate sin sorteo' % (que, clave))
                        continue
                    igual('%s, %s' % (que, clave or 'España'), esperado, obtenido.get(clave))


# ------------------------------------------------------ small tables by hand
# Alfa: 4 seats, 1000 valid votes; C has 30 (3 % exactly), D 29. Beta: 2 seats.
T1 = '''region_code,region_name,district_code,district_name,party,votes,seats,valid,nota
1,Norte,1,Alfa,A,600,3,1000,"uno, dos"
1,Norte,1,Alfa,B,300,1,1000,
1,Norte,1,Alfa,C,30,0,1000,"di ""x"""
1,Norte,1,Alfa,D,29,0,1000,
1,Norte,2,Beta,A,100,1,200,
1,Norte,2,Beta,B,90,1,200,
'''


def sustituir(tabla, escanos_, comparar=False):
    """The table with its seats column (7th) as given, row by row."""
    t = filas(tabla)
    salida = io.StringIO()
    w = csv.writer(salida, lineterminator='\n')
    w.writerow(t[0] + (['escanos_antes', 'escanos_despues'] if comparar else []))
    for r, e in zip(t[1:], escanos_):
        antes = r[6]
        r[6] = str(e)
        w.writerow(r + ([antes, str(e)] if comparar else []))
    return salida.getvalue()


def caso_umbrales(tmp):
    t1 = os.path.join(tmp, 't1.csv')
    poner(t1, T1)
    # Adams, 4 seats in Alfa: a first seat for every party admitted, then by
    # quotients (A's 600 / 1). 3 % of the valid votes admits C (30 of 1000)
    # and not D; 3.1 % leaves C out too, and the 4th seat is a tie of
    # quotients, A's 600 / 2 and B's 300 / 1: to A, with more votes. Of the
    # unit's own 959 votes 3 % is 28.77: D too is in.
    for args, alfa in ((['--umbral', '3', '--base-umbral', 'valid'], [2, 1, 1, 0]),
                       (['--umbral', '3.1', '--base-umbral', 'valid'], [3, 1, 0, 0]),
                       (['--umbral', '3'], [1, 1, 1, 1])):
        igual('adams ' + ' '.join(args), sustituir(T1, alfa + [1, 1], comparar=True),
              escanos([t1, '--formula', 'adams', '--comparar'] + args))
    # National thresholds (15 % of 200 votes: A and C), alone, with a local
    # one (20 % of the unit) that B reaches, and either of them.
    t3 = os.path.join(tmp, 't3.csv')
    poner(t3, 'district_code,party,votes,seats\n1,A,80,1\n1,B,20,1\n2,A,40,1\n2,C,60,1\n')
    cab = 'district_code,party,votes,seats\n'
    for args, e in ((['--umbral-total', '15'], [2, 0, 1, 1]),
                    (['--umbral', '20', '--umbral-total', '15'], [2, 0, 1, 1]),
                    (['--umbral', '20', '--umbral-total', '15', '--umbrales', 'alguno'], [1, 1, 1, 1])):
        igual('umbral total ' + ' '.join(args),
              cab + '1,A,80,%d\n1,B,20,%d\n2,A,40,%d\n2,C,60,%d\n' % tuple(e),
              escanos([t3, '--formula', 'adams', '--nivel', 'Prov=district_code'] + args))


def caso_niveles(tmp):
    t1 = os.path.join(tmp, 't1.csv')
    poner(t1, T1)
    # Norte as one district of 6 seats, Adams: four first seats, then A's
    # 700 / 1 and B's 390 / 1 (over A's 700 / 2).
    por_region = ('region_code,region_name,party,votes,seats,escanos_antes,escanos_despues\n'
                  '1,Norte,A,700,2,4,2\n1,Norte,B,390,2,2,2\n1,Norte,C,30,1,0,1\n1,Norte,D,29,1,0,1\n')
    igual('--por Region', por_region, escanos([t1, '--formula', 'adams', '--por', 'Region', '--comparar']))
    igual('--por region_code', por_region,
          escanos([t1, '--formula', 'adams', '--por', 'region_code', '--comparar']))
    nacional = 'party,votes,seats\nA,700,2\nB,390,2\nC,30,1\nD,29,1\n'
    igual('--por Total', nacional, escanos([t1, '--formula', 'adams', '--por', 'Total']))
    igual('--por España', nacional, escanos([t1, '--formula', 'adams', '--por', 'españa', '--pais', 'España']))
    igual('--por Prov', escanos([t1, '--formula', 'adams']), escanos([t1, '--formula', 'adams', '--por', 'Prov']))
    # What escanos writes, talvero indices reads as the table it came from.
    n = os.path.join(tmp, 'nacional.csv')
    escanos([t1, '--formula', 'adams', '--por', 'Total', '-o', n])
    p = subprocess.run([TALVERO, 'indices', n, '--sin-niveles'], capture_output=True, text=True)
    igual('indices --sin-niveles', (0, '6'), (p.returncode, next(csv.DictReader(io.StringIO(p.stdout)))['escanos']))
    f = os.path.join(tmp, 'filas.csv')
    escanos([t1, '--formula', 'dhondt', '--comparar', '-o', f])
    dos = [subprocess.run([TALVERO, 'indices', x, '--por', 'Prov'], capture_output=True, text=True).stdout
           for x in (t1, f)]
    igual('indices de la tabla escrita', dos[0], dos[1])


def caso_filas(tmp):
    # Rows in any order: the same seats for each row, the rows as they came.
    t1 = os.path.join(tmp, 't1.csv')
    poner(t1, T1)
    lineas = T1.splitlines(keepends=True)
    desordenada = [lineas[0]] + [lineas[i] for i in (5, 1, 4, 3, 6, 2)]
    t2 = os.path.join(tmp, 't2.csv')
    poner(t2, ''.join(desordenada))
    ordenada = escanos([t1, '--formula', 'sainte-lague', '--comparar']).splitlines(keepends=True)
    esperado = ''.join([ordenada[0]] + [ordenada[i] for i in (5, 1, 4, 3, 6, 2)])
    igual('filas desordenadas', esperado, escanos([t2, '--formula', 'sainte-lague', '--comparar']))
    with open(t2, 'rb') as f:
        igual('desde una tubería', esperado,
              escanos(['/dev/stdin', '--formula', 'sainte-lague', '--comparar'], entrada=f.read()))
    # A party's repeated rows: its seats on its row with the most votes.
    t4 = os.path.join(tmp, 't4.csv')
    poner(t4, 'district_code,party,votes,seats\n1,X,50,0\n1,Y,40,1\n1,X,70,1\n')
    igual('--sumar-duplicados', 'district_code,party,votes,seats\n1,X,50,0\n1,Y,40,0\n1,X,70,2\n',
          escanos([t4, '--formula', 'dhondt', '--nivel', 'Prov=district_code', '--sumar-duplicados']))
    # No seats column: the magnitude given, the seats added at the end; a
    # magnitude per unit from a column; Latin-1 in, UTF-8 out.
    t5 = os.path.join(tmp, 't5.csv')
    poner(t5, 'zona;partido;votos;m\nN;Unión;5000;3\nN;B;3000;3\nS;Unión;10;1\nS;B;20;1\n', 'latin-1')
    comunes = ['--formula', 'dhondt', '--nivel', 'Z=zona', '--partido', 'partido', '--votos', 'votos',
               '--codificacion', 'latin1']
    # S, 3 seats: B's 20 / 2 and Unión's 10 / 1 tie for the third, to B.
    igual('--magnitud', 'zona,partido,votos,m,seats\nN,Unión,5000,3,2\nN,B,3000,3,1\nS,Unión,10,1,1\nS,B,20,1,2\n',
          escanos([t5, '--magnitud', '3'] + comunes))
    igual('--columna-magnitud',
          'zona,partido,votos,m,seats\nN,Unión,5000,3,2\nN,B,3000,3,1\nS,Unión,10,1,0\nS,B,20,1,1\n',
          escanos([t5, '--columna-magnitud', 'm'] + comunes))


def caso_sorteos(tmp):
    # Equal votes for the last seat: a lot, reported; the seed decides it,
    # the order of the rows does not.
    t = os.path.join(tmp, 't.csv')
    r = os.path.join(tmp, 'r.csv')
    # 4 seats: C's 300 / 3 ties A's and B's 100 / 1, and goes first with more votes.
    poner(t, 'district_code,party,votes,seats\n7,A,100,1\n7,B,100,0\n7,C,300,3\n')
    poner(r, 'district_code,party,votes,seats\n7,C,300,3\n7,B,100,0\n7,A,100,1\n')
    ganadores = set()
    for semilla in range(1, 13):
        args = ['--formula', 'dhondt', '--nivel', 'Prov=district_code', '--semilla', str(semilla)]
        codigo, salida, error = correr([t] + args)
        codigo_r, salida_r, _ = correr([r] + args)
        por_partido = {f[1]: int(f[3]) for f in filas(salida)[1:]}
        igual('sorteo, semilla %d: C' % semilla, 3, por_partido.get('C'))
        igual('sorteo, semilla %d: A y B' % semilla, 1, por_partido.get('A', 0) + por_partido.get('B', 0))
        ganador = 'A' if por_partido.get('A') else 'B'
        ganadores.add(ganador)
        igual('sorteo, semilla %d: orden de las filas' % semilla, por_partido,
              {f[1]: int(f[3]) for f in filas(salida_r)[1:]})
        igual('sorteo, semilla %d: aviso' % semilla,
              (0, 'talvero: t.csv, línea 2: sorteo en la unidad Prov=7 entre «A» y «B», empatados con 100 votos: '
                  '1 escaño para «%s» (semilla %d)\n' % (ganador, semilla)),
              (codigo, error.replace(tmp + '/', '')))
    igual('sorteo: los dos ganan alguna vez', {'A', 'B'}, ganadores)


def caso_rechazos(tmp):
    t1 = os.path.join(tmp, 't1.csv')
    poner(t1, T1)
    def tabla(nombre, texto):
        ruta = os.path.join(tmp, nombre)
        poner(ruta, texto)
        return ruta
    cab = 'district_code,party,votes,seats\n'
    prov = ['--nivel', 'Prov=district_code']
    for args, mensaje in (
        ([t1, '--formula', 'dhondt', '--por', 'Region', '--umbral', '3', '--base-umbral', 'valid'],
         't1.csv, línea 6, columna 8 (valid): 200 en la unidad Region=1, que tiene 1000 en la línea 2: la '
         'columna lleva un valor por unidad, el mismo en todas sus filas'),
        ([tabla('b.csv', cab + '1,A,10,1\n'), '--formula', 'dhondt', '--umbral', '3', '--base-umbral', 'seats']
         + prov, 'b.csv, línea 2: la unidad Prov=1 tiene 10 votos, más que la base del umbral (1)'),
        ([tabla('c.csv', cab + '1,A,0,0\n1,B,0,0\n'), '--formula', 'hare', '--magnitud', '2'] + prov,
         'c.csv, línea 2: la unidad Prov=1 tiene 2 escaños y ningún voto'),
        ([t1, '--formula', 'dhondt', '--umbral', '70'],
         't1.csv, línea 2: la unidad Region=1 Prov=1 tiene 4 escaños y ningún partido que llegue al umbral'),
        ([tabla('d.csv', cab + '1,A,10,2000000\n'), '--formula', 'dhondt'] + prov,
         'd.csv, línea 2: la unidad Prov=1 tiene 2000000 escaños, más de 1000000'),
        ([tabla('e.csv', 'district_code,party,votes\n1,A,10\n'), '--formula', 'dhondt'] + prov,
         'e.csv, línea 1: la tabla no tiene columna de escaños «seats»: dé los escaños de cada unidad con '
         '--magnitud N o --columna-magnitud COL'),
        ([tabla('f.csv', cab[:-1] + ',escanos_antes\n1,A,10,1,1\n'), '--formula', 'dhondt', '--comparar'] + prov,
         'f.csv, línea 1, columna 5: la tabla ya tiene una columna «escanos_antes», la que añade --comparar'),
        ([tabla('g.csv', cab + '1,A,10,1\n1,A,5,0\n'), '--formula', 'dhondt'] + prov,
         'g.csv, línea 3, columna 2 (party): «A» se repite en la misma unidad (líneas 2 y 3); '
         '--sumar-duplicados las suma'),
    ):
        codigo, salida, error = correr(args, cwd=tmp)
        igual('rechazo %s' % ' '.join(args[1:]), (1, 'talvero: ' + mensaje + '\n'),
              (codigo, ''.join(l for l in error.replace(tmp + '/', '').splitlines(keepends=True)
                               if ': aviso: ' not in l)))
    with open(t1, 'rb') as f:
        codigo, _, error = correr(['/dev/stdin', '--formula', 'dhondt', '--umbral-total', '3'], entrada=f.read())
    igual('--umbral-total de una tubería',
          (1, 'talvero: /dev/stdin: --umbral-total lee la tabla dos veces: dé un fichero, no una tubería\n'),
          (codigo, error))
    # A wrong command line: exit code 2.
    for args in (['--formula', 'dhondt', '--umbral', '101'], ['--formula', 'dhondt', '--umbral', '3,5'],
                 ['--formula', 'dhondt', '--primer-divisor', '1.2'],
                 ['--formula', 'sainte-lague-modificado', '--primer-divisor', '0'],
                 ['--formula', 'dhondt', '--base-umbral', 'valid'], ['--formula', 'webster'],
                 ['--formula', 'dhondt', '--magnitud', '3', '--columna-magnitud', 'valid'],
                 ['--formula', 'dhondt', '--por', 'Comarca'],
                 ['--formula', 'dhondt', '--sin-niveles', '--nivel', 'P=district_code'], []):
        codigo, salida, error = correr([t1] + args)
        igual('orden %s' % ' '.join(args), (2, ''), (codigo, salida))


def main():
    with tempfile.TemporaryDirectory() as tmp:
        globals()['caso_' + sys.argv[2]](tmp)
    for f in fallos:
        print(f)
    return 1 if fallos else 0


if __name__ == '__main__':
    sys.exit(main())
