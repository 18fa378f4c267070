#!/usr/bin/env python3
"""Writes the end-to-end cases of dimagreg: the election data files, the
answers, and the files dimagreg must write for them (the report, DATOS.AUX,
NOMBRES.AUX) worked out here from the report layout, the rules of the indices
and the Real6 rounding steps (tests/apoyo), not from the program. The console
texts are written out literally. The folders written are committed.

    python3 generar.py
"""
import math
import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'apoyo'))
from real6 import codificar, r6, sigla  # noqa: E402
from casos import escribir_caso  # noqa: E402
from indices import CRLF, creditos, cuotas, real, umbral, vector  # noqa: E402

AQUI = os.path.dirname(os.path.abspath(__file__))

# ---------------------------------------------------------------- inputs


def texto(lineas, fin=True):
    return (CRLF.join(lineas) + (CRLF if fin else '')).encode('cp437')


def partidos(datos):
    """The party lines of an election data file: (acronym, votes, seats) in file
    order, up to the first line that does not read (None after them then)."""
    filas = []
    for linea in datos.decode('cp437').split(CRLF)[2:]:
        campos = linea.split(' ')
        campos = [c for c in campos if c]
        if not campos:
            continue
        try:
            filas.append(dict(s=campos[0][:15], v=float(campos[1]), e=float(campos[2])))
        except ValueError:
            return filas, False
    return filas, True


# ---------------------------------------------------------------- work files


def fila(f):
    """One 35-byte party row: acronym, votes and seats as read, no deviation."""
    return sigla(f['s']) + codificar(f['v']) + codificar(f['e']) + bytes(7)


def nombres(titulo, base):
    return texto([titulo[:80], base])

# ---------------------------------------------------------------- the report


def linea_indice(etiqueta, x):
    return etiqueta + real(x, 2, 3, fin=True) + CRLF


def sucesivos(t, cuadrados):
    s = (' Indices de cuadrados m\xednimos sucesivos (%)' if cuadrados else
         ' Indices de Rae sucesivos (%) ') + CRLF
    s += '   ( umbral de 0.5% votos se\xf1alado con * ) ' + CRLF
    s += 'm '.rjust(4) + '\t' + '  Indice (m) \t' + CRLF
    suma, marca = 0.0, umbral(t)
    for m in range(1, len(t) + 1):
        d = t[m - 1]['d']
        suma += d * d if cuadrados else abs(d)
        x = 50 * math.sqrt(2 * suma) if cuadrados else 100 / m * suma
        s += ' ' + str(m).rjust(2) + ' \t' + real(x, 10, 3, tab=False)
        s += ('\t * ' if m == marca + 1 else '') + CRLF
    return s + CRLF


def barra(d):
    k = round(100 * d)  # halves to even
    if abs(k) > 10:
        k = -10 if d < 0 else 10
    b = [' '] * 21
    b[10] = '|'
    for i in range(1, abs(k) + 1):
        b[10 + i if k > 0 else 10 - i] = '*'
    return ''.join(b)


def informe(titulo, leidas, posiciones):
    """The report of one data file: leidas in file order, posiciones by acronym
    (None without siglapo.txt)."""
    orden = sorted(leidas, key=lambda f: -f['v'])  # stable
    t, V, S = cuotas([dict(f) for f in orden])
    n, u = len(orden) - 1, len(t) - 1
    x = vector(t, posiciones or {})
    s = creditos('M\xf3dulo Dimensi', agregados=True) + titulo[:80] + CRLF + CRLF
    s += ' N\xfamero de partidos pol\xedticos leidos = %d' % (n + 1) + CRLF + CRLF
    # Data read and shares.
    s += CRLF + 'DATOS LEIDOS Y DISTRIBUCION DE %VOTOS Y %ESCA\xd1OS'.rjust(60) + CRLF + CRLF
    s += ''.join(c.rjust(w) + '\t' for c, w in (('No', 4), ('Partido', 15), ('Votos', 10),
                 ('Esca\xf1os', 10), ('% Votos', 10), ('% Esca\xf1os', 10))) + CRLF
    cuota = [t[i] if i <= u else orden[i] for i in range(n + 1)]  # rows behind u as loaded
    for i, f in enumerate(orden):
        s += ' ' + str(i + 1).rjust(3) + '\t' + f['s'].rjust(15) + '\t' + real(f['v'], 10, 3)
        s += real(f['e'], 10, 3) + real(100 * cuota[i]['v'], 10, 3)
        s += real(100 * cuota[i]['e'], 10, 3, fin=True)
    s += CRLF + ' Suma total-votos = %.2f' % V + CRLF + ' Suma total-esca\xf1os = %.2f' % S
    s += CRLF * 4 + 'DISTRIBUCION ACUMULADA DE VOTOS Y ESCA\xd1OS'.rjust(54) + CRLF + CRLF
    s += 'No'.rjust(4) + '\t' + '%Votos acum.'.rjust(14) + '\t' + '%Esca\xf1os acum.'.rjust(14)
    s += '\t' + CRLF
    cv = cs = 0.0
    for i in range(n + 1):
        cv, cs = r6(cv + cuota[i]['v']), r6(cs + cuota[i]['e'])
        s += ' ' + str(i + 1).rjust(3) + '\t' + real(100 * cv, 14, 3)
        s += real(100 * cs, 14, 3, fin=True)
    s += CRLF + ' N\xfamero de partidos pol\xedticos con apoyo electoral = %d' % (u + 1)
    s += CRLF * 3
    # Deviations.
    s += CRLF + 'DIAGRAMA DE DESVIACIONES: %Esca\xf1os - %Votos'.rjust(55) + CRLF + CRLF
    s += 'No'.rjust(4) + '\t' + 'Partido'.rjust(15) + '\t' + ' ' * 21 + '\t%Desviaci\xf3n\t' + CRLF
    for i, f in enumerate(t):
        s += ' ' + str(i + 1).rjust(3) + '\t' + f['s'].rjust(15) + '\t' + barra(f['d']) + '\t'
        s += real(100 * f['d'], 5, 2, fin=True)
    s += CRLF + CRLF
    # Disproportionality and bias.
    s += 'INDICES DE DESPROPORCIONALIDAD '.rjust(50) + CRLF + CRLF
    s += linea_indice(' Indice de Saint Lag\xfce (%) = ', x[0])
    s += linea_indice(' Indice de Rae (%) = ', x[1])
    s += linea_indice(' Indice de Rae corregido (%) = ', x[2])
    s += sucesivos(t, False)
    s += linea_indice(' Indice de Loosemore & Hanby (%) = ', x[3])
    s += linea_indice(' (*) Indice de proporcionalidad de Mackie y Rose (%) = ', x[4])
    s += ' Indice de Lijphart de m\xe1xima desviaci\xf3n (%) = ' + real(x[5], 2, 3, tab=False)
    s += ' (Partido = %d)' % x[6] + CRLF + CRLF
    s += linea_indice(' Indice de cuadrados m\xednimos de Gallagher (%) = ', x[7])
    s += linea_indice(' Indice de cuadrados m\xednimos corregido por Lijphart (%) = ', x[8])
    s += sucesivos(t, True)
    for etiqueta, k, siempre in ((' Indice de sesgo de Cox & Shugart = ', 13, True),
                                 (' Indice de sesgo corregido = ', 15, False),
                                 (' Indice de sesgo corregido-Fin = ', 17, False)):
        if siempre or x[k + 1] > 0:
            s += etiqueta + real(x[k], 2, 3, tab=False) + '   ( r^2 (%) = '
            s += real(x[k + 1], 2, 3, tab=False) + ' )' + CRLF + CRLF
    for etiqueta, k in ((' Indice de sesgo robusto = ', 19),
                        (' Indice de sesgo robusto-Rep = ', 21),
                        (' Indice de sesgo robusto-Rep-Fin = ', 23),
                        (' Indice de sesgo robusto-0.5% = ', 25)):
        if x[k + 1] > 0:
            s += linea_indice(etiqueta, x[k])
    # Party system.
    s += CRLF + 'DIMENSIONES DE SISTEMAS DE PARTIDOS'.rjust(50) + CRLF + CRLF
    for etiqueta, k in ((' Fragmentaci\xf3n electoral = ', 27),
                        (' Fragmentaci\xf3n parlamentaria = ', 28),
                        (' Concentraci\xf3n electoral (%)  = ', 29),
                        (' Concentraci\xf3n parlamentaria (%) = ', 30),
                        (' Competitividad electoral (%) = ', 31),
                        (' Competitividad parlamentaria (%) = ', 32)):
        s += linea_indice(etiqueta, x[k])
    s += CRLF + ' N\xfamero de partidos : ' + CRLF + CRLF
    s += 'Indices  '.rjust(20) + '\t' + ''.join(c.rjust(10) + '\t' for c in (
        'Electoral', 'Parlamen.', 'Diferen.')) + CRLF
    for nombre, k in (('Laakso & Taagepera', 33), ('Kesselman & Wildgen', 36), ('Molinar', 39)):
        s += nombre.rjust(20) + '\t' + real(x[k], 10, 2) + real(x[k + 1], 10, 2)
        s += real(x[k + 2], 10, 2, fin=True)
    s += CRLF * 2
    if posiciones is not None:
        s += CRLF + 'INDICES DE POLARIZACION'.rjust(30) + CRLF + CRLF
        s += ' Indice de polarizaci\xf3n de Sartori = ' + real(x[42], 2, 3, fin=True) + CRLF * 2
        s += ' Indices de polarizaci\xf3n ponderada (PP) : ' + CRLF
        s += linea_indice('  * Ind. pola. pond. electoral = ', x[43])
        s += linea_indice('  * Ind. pola. pond. parlamentaria = ', x[44])
        s += linea_indice(' Diferencia ind. pola. pond. = ', x[45])
    return s.encode('cp437'), b''.join(fila(f) for f in orden)

# ---------------------------------------------------------------- the console

PANTALLA = ['*' * 46, '    Talvero con datos agregados: Dimensi      ',
            ' Obtenci\u00f3n de las dimensiones para un comicio ', '*' * 46,
            '(Talvero: \u00edndices de sistemas electorales y de partidos)', '',
            'Versi\u00f3n: 1-1-2000', 'Pulse una tecla ...']
PREGUNTA = 'Path de trabajo ( <Intro> Path actual ) : ' + ' Nombre del fichero : '.rjust(42)
CALCULOS = ' Haciendo c\u00e1lculos ... '


def final(tecla):
    return ['', '\u00bf Desea finalizar (s\\n) ? ' + tecla, '', '']

# ---------------------------------------------------------------- the cases


def caso(nombre, entrada, teclado, esperado=None, consola=None, codigo=None, ausentes=(),
         errores=None):
    escribir_caso(os.path.join(AQUI, nombre), entrada, esperado,
                  ''.join(l + '\n' for l in teclado),
                  None if consola is None else ''.join(l + '\n' for l in consola), codigo, ausentes,
                  errores)


def completo():
    # Parties out of order, blanks around the numbers, text after the seats,
    # an empty line and a line of blanks after the last party.
    dat = texto(['Elecciones de prueba', 'Siglas Votos Esca\xf1os',
                 'C 100 0', '  A   600  4', 'B 300 1 resto ignorado', '', '   '])
    # Positions: A 2.5, B 7, C 0 (no position); empty lines between the blocks.
    po = texto(['Posiciones izquierda-derecha', ' 2.5', 'A', '', '', '7', 'B', '', '0', 'C'])
    leidas, _ = partidos(dat)
    out, aux = informe('Elecciones de prueba', leidas, {'A': 2.5, 'B': 7.0, 'C': 0.0})
    caso('completo', {'ELEC.DAT': dat, 'siglapo.txt': po}, ['', '', 'ELEC', 'S'],
         {'ELEC.OUT': out, 'DATOS.AUX': aux,
          'NOMBRES.AUX': nombres('Elecciones de prueba', 'ELEC')})


def sin_posiciones():
    # A data file under a path typed with a backslash, a party without votes
    # and an acronym of more than 15 characters; then a name that does not
    # exist, and an empty name.
    dat = texto(['Otra prueba', '', 'C 100 0', 'A 600 4', 'DESCONOCIDOS-Y-OTROS 0 0', 'B 300 1'])
    leidas, _ = partidos(dat)
    out, aux = informe('Otra prueba', leidas, None)
    consola = PANTALLA + [PREGUNTA, CALCULOS + ' Terminados ', '',
                          'Los c\u00e1lculos obtenidos aparecen en datos/ELEC.OUT'] + final('N')
    consola += [PREGUNTA, '        Error: Fichero mal especificado ', PREGUNTA,
                '             OK, no hago nada ']
    caso('sin_posiciones', {'datos/ELEC.DAT': dat},
         ['', 'datos\\', 'ELEC', 'n', '', 'NOEXISTE', '', '', ''],
         {'datos/ELEC.OUT': out, 'DATOS.AUX': aux, 'NOMBRES.AUX': nombres('Otra prueba', 'ELEC')},
         consola)


def numero_mal():
    # An invalid number on the second party line: error 106 naming the line;
    # DATOS.AUX holds the line read before it and no report is written.
    dat = texto(['Con un error', 'x', 'A 600 4', 'B 3O0 1', 'C 100 0'])
    leidas, bien = partidos(dat)
    assert not bien
    caso('numero_mal', {'ELEC.DAT': dat}, ['', '', 'ELEC', 'S'],
         {'DATOS.AUX': b''.join(fila(f) for f in leidas),
          'NOMBRES.AUX': nombres('Con un error', 'ELEC')}, codigo=106, ausentes=['ELEC.OUT'],
         errores='Error de ejecuci\u00f3n 106: n\u00famero no v\u00e1lido (ELEC.DAT, '
                 'l\u00ednea 4)\n')


def varios():
    # Nine parties: a seatless party between represented ones, two below the
    # 0.5 % threshold, two with equal votes (file order kept), one without
    # votes, an acronym cut to 15 characters; so that every bias line is
    # written. Positions with an acronym listed twice (the first block wins),
    # blanks inside an acronym line and a party without a position.
    lineas = ['Nueve partidos', '', 'B 3000 7', 'A 4000 10', 'D 800 0', 'C 1500 3',
              'FF 200 0', 'E 400 1', 'F 200 0', 'G 40 0', 'H 30 0', 'NINGUNO 0 0',
              'MUY-LARGO-DE-SIGLAS 20 0']
    dat = texto(lineas)
    po = texto(['Posiciones', '2', 'A', 'C', '', '8', ' B ', '', '5', 'C', 'D', '', '9.5', 'E',
                'F F'])
    leidas, _ = partidos(dat)
    out, aux = informe('Nueve partidos', leidas,
                       {'A': 2.0, 'C': 2.0, 'B': 8.0, 'D': 5.0, 'E': 9.5, 'FF': 9.5})
    caso('varios', {'VARIOS.DAT': dat, 'siglapo.txt': po}, ['', '', 'VARIOS', 'S'],
         {'VARIOS.OUT': out, 'DATOS.AUX': aux, 'NOMBRES.AUX': nombres('Nueve partidos', 'VARIOS')})


def rechazos():
    # Files refused with a message, each followed by the closing question: a
    # line without the blank after its acronym, no party with votes, and 257
    # parties. DATOS.AUX holds the rows read before the last refusal, in file
    # order.
    mal = texto(['Mal', '', 'A 600 4', 'XYZ', 'B 300 1'])
    cero = texto(['Sin votos', '', 'A 0 0', 'B 0 0'])
    muchos = texto(['Demasiados', ''] + [f'P{i} {1000 - i} 0' for i in range(257)])
    consola = PANTALLA[:]
    for fichero, error, tecla in (
            ('MAL.DAT', 'l\u00ednea 4 del fichero de datos mal formada (las siglas deben ir '
             'seguidas de un blanco, los votos y los esca\u00f1os)', 'N'),
            ('CERO.DAT', 'ning\u00fan partido del fichero de datos tiene votos', 'X'),
            ('MUCHOS.DAT', 'el fichero de datos tiene m\u00e1s de 256 partidos', 'S')):
        consola += [PREGUNTA, CALCULOS, f'Error: {error} ({fichero})'] + final(tecla)
    leidas = [dict(s=f'P{i}', v=1000 - i, e=0) for i in range(256)]
    caso('rechazos', {'MAL.DAT': mal, 'CERO.DAT': cero, 'MUCHOS.DAT': muchos},
         ['', '', 'MAL', 'n', '', 'CERO', 'x', '', 'MUCHOS'],
         {'DATOS.AUX': b''.join(fila(f) for f in leidas)}, consola=consola,
         ausentes=['MAL.OUT', 'CERO.OUT', 'MUCHOS.OUT'])


if __name__ == '__main__':
    for c in ('completo', 'sin_posiciones', 'numero_mal', 'varios', 'rechazos'):
        shutil.rmtree(os.path.join(AQUI, c), ignore_errors=True)
    completo()
    sin_posiciones()
    numero_mal()
    varios()
    rechazos()
