"""Readers of the level programs' binary files, written from their record
layouts; the list of values as `talvero valores` writes it, and what a table
must hold for a stored value by the list's NA rule; and the check of a number
written by talvero against the stored 6-byte value: it must encode back to
the same bytes and no decimal with fewer significant digits may do so."""
import csv
import math
import subprocess
from fractions import Fraction

from real6 import codificar, valor


def lista_valores(talvero):
    """The list of values, one dict per value."""
    salida = subprocess.run([talvero, 'valores'], capture_output=True, check=True,
                            encoding='utf-8').stdout
    return list(csv.DictReader(salida.splitlines()))


def de_tabla(lista, tabla):
    """The values the table `tabla` (as the list's column tablas names it) carries, in order."""
    return [v for v in lista if tabla in v['tablas'].split(', ')]


def celda_esperada(valores, crudos, k, posiciones=True, escanos=True, varias_unidades=True, bloques=True):
    """What a table must write for value k of `valores`, whose stored 6-byte
    values are `crudos` in the same order: 'NA', '1' or '0', or None for the
    stored number itself."""
    regla = valores[k]['na']
    if regla == 'acompanante_no_positivo':
        return 'NA' if valor(crudos[k + 1]) <= 0 else None
    if regla == 'no_positivo':
        return 'NA' if valor(crudos[k]) <= 0 else None
    if regla == 'indicador':
        return '1' if valor(crudos[k]) > 0 else '0'
    if regla == 'sin_posiciones':
        return None if posiciones else 'NA'
    if regla == 'sin_escanos':
        return None if escanos else 'NA'
    if regla == 'una_unidad':
        return None if varias_unidades else 'NA'
    if regla in ('sin_bloques', 'sin_volatilidad'):
        nombre = valores[k]['nombre']
        hay = bloques and (escanos or not nombre.endswith('_p'))
        if regla == 'sin_volatilidad':
            total = [v['nombre'] for v in valores].index('VT_p' if nombre.endswith('_p') else 'VT_e')
            hay = hay and valor(crudos[total]) > 0
        return None if hay else 'NA'
    assert regla == 'nunca', regla
    return None


def registros(ruta):
    datos = open(ruta, 'rb').read()
    assert len(datos) % 6 == 0, ruta
    return [datos[i:i + 6] for i in range(0, len(datos), 6)]


def item(bloque):
    """A RegItem from its seven 6-byte records."""
    b = b''.join(bloque)[:32]
    n = b[16]
    return {'primero': b[0], 'ultimo': b[1], 'codigos': list(b[2:7]), 'tipo': b[7],
            'escanos': b[8] | b[9] << 8, 'votos': b[10:16],
            'nombre': b[17:17 + n].decode('cp437')}


def leer_dd(ruta):
    """Level index file: the level and, per item, its RegItem and 46 raw values."""
    r = registros(ruta)
    n = int(valor(r[0])) + 1
    assert len(r) == 2 + 53 * n, ruta
    return int(valor(r[1])), [(item(r[2 + 53 * k:9 + 53 * k]), r[9 + 53 * k:55 + 53 * k])
                              for k in range(n)]


def leer_vx(ruta):
    r = registros(ruta)
    n = int(valor(r[0])) + 1
    assert len(r) == 4 + 21 * n, ruta
    return (int(valor(r[1])), int(valor(r[2])), int(valor(r[3])),
            [(item(r[4 + 21 * k:11 + 21 * k]), r[11 + 21 * k:25 + 21 * k]) for k in range(n)])


def leer_reg(ruta):
    """Regionalism file: the upper item, its PANE vote and per lower item its 4 values."""
    r = registros(ruta)
    n = int(valor(r[0])) + 1
    assert len(r) == 11 + 11 * n, ruta
    return (int(valor(r[2])), item(r[3:10]), r[1], int(valor(r[10])),
            [(item(r[11 + 11 * k:18 + 11 * k]), r[18 + 11 * k:22 + 11 * k]) for k in range(n)])


def fraccion(texto, decimal='.'):
    return Fraction(texto.replace(decimal, '.'))


def cifras(texto):
    m = texto.lower().split('e')[0].lstrip('-').replace('.', '').lstrip('0').rstrip('0')
    return len(m)


def numero_exacto(texto, b, decimal='.'):
    """An error text, or None when texto is the shortest decimal that gives back b."""
    if codificar(fraccion(texto, decimal)) != b:
        return '%s does not give back %s' % (texto, b.hex())
    v = valor(b)
    if v == 0:
        return None if texto == '0' else '%s for 0' % texto
    d = cifras(texto)
    for k in range(1, d):
        e = math.floor(math.log10(abs(v))) - k + 1
        for esc in (Fraction(10) ** e, Fraction(10) ** (e + 1)):
            base = abs(v) // esc
            for m in (base - 1, base, base + 1, base + 2):
                if m > 0 and codificar((1 if v > 0 else -1) * m * esc) == b:
                    return '%s: %s has fewer digits' % (texto, m * esc)
    return None
