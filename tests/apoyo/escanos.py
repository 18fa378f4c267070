"""Seat allocation worked out independently, for the tests: the textbook
definitions with exact fractions. A highest-averages allocation is the M
largest entries of the table of every party's quotients v / d(1) ... v / d(M);
a largest-remainder one, the whole quotas and then the largest remainders.
Ties at the last seats go to more votes; a tie of equal votes too is not
decided here (Empate): the tests leave lots to the program.

    repartir({'A': 100, 'B': 80}, 8, 'dhondt') -> {'A': 5, 'B': 3}
"""
from fractions import Fraction
import math

INFINITO = None  # a quotient over a divisor 0

DIVISORES = {
    'dhondt': lambda j, p: Fraction(j + 1),
    'sainte-lague': lambda j, p: Fraction(2 * j + 1),
    'sainte-lague-modificado': lambda j, p: p if j == 0 else Fraction(2 * j + 1),
    'danes': lambda j, p: Fraction(3 * j + 1),
    'imperiali': lambda j, p: Fraction(j + 2),
    'adams': lambda j, p: Fraction(j),
    # the square of sqrt(j (j + 1)): compared as v^2 / d^2
    'huntington-hill': lambda j, p: Fraction(j * (j + 1)),
}
CUOTAS = {'hare': 0, 'hagenbach-bischoff': 1, 'cuota-imperiali': 2}


class Empate(Exception):
    """The last seats fall on parties of equal quotient and equal votes."""


def _clave(v, d, cuadrado):
    # (0, v) sorts below (1, ...): an infinite quotient is the largest
    if d == 0:
        return (1, 0)
    return (0, Fraction(v * v if cuadrado else v) / d)


def _cocientes(votos, m, formula, primer):
    tabla = []
    for partido, v in votos.items():
        if v > 0:
            for j in range(m):
                d = DIVISORES[formula](j, primer)
                tabla.append((_clave(v, d, formula == 'huntington-hill'), v, partido))
    tabla.sort(key=lambda x: (x[0], x[1]), reverse=True)
    if len(tabla) > m and m > 0 and tabla[m - 1][:2] == tabla[m][:2]:
        raise Empate(formula)
    escanos = {p: 0 for p in votos}
    for _, _, p in tabla[:m]:
        escanos[p] += 1
    return escanos


def _restos(votos, m, formula):
    total = sum(votos.values())
    con_votos = [p for p, v in votos.items() if v > 0]
    escanos = {p: 0 for p in votos}
    if total == 0 or m == 0:
        return escanos
    if formula == 'droop':
        cuotas = [Fraction(total // (m + 1) + 1)]
    else:
        cuotas = [Fraction(total, m + k) for k in range(CUOTAS[formula], -1, -1)]
    for cuota in cuotas:
        enteros = {p: math.floor(votos[p] / cuota) for p in con_votos}
        if sum(enteros.values()) <= m:
            break
    resto = {p: votos[p] / cuota - enteros[p] for p in con_votos}
    escanos.update(enteros)
    quedan = m - sum(enteros.values())
    while quedan >= len(con_votos):
        for p in con_votos:
            escanos[p] += 1
        quedan -= len(con_votos)
    orden = sorted(con_votos, key=lambda p: (resto[p], votos[p]), reverse=True)
    if 0 < quedan < len(orden) and (resto[orden[quedan - 1]], votos[orden[quedan - 1]]) == (
            resto[orden[quedan]], votos[orden[quedan]]):
        raise Empate(formula)
    for p in orden[:quedan]:
        escanos[p] += 1
    return escanos


def admitidos(votos, umbral, base):
    """The votes of the parties that reach `umbral` percent (a Fraction) of `base`."""
    return {p: (v if v * 100 >= umbral * base else 0) for p, v in votos.items()}


def repartir(votos, m, formula, primer=Fraction(7, 5)):
    if formula in DIVISORES:
        return _cocientes(votos, m, formula, primer)
    return _restos(votos, m, formula)
