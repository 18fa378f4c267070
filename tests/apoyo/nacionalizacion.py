# Party and party-system nationalization worked out for the tests from the
# published definitions, not from the program: exact fractions for the
# shares, the Gini coefficients in their mean-difference form (every pair of
# units, no sorting), floats only for the roots, logarithms and powers.
import math
from fractions import Fraction


def gini(x, w=None):
    """Gini coefficient of the values x, each weighted by w (equal weights by
    default): sum over pairs of w_i w_l |x_i - x_l|, over twice the weighted
    mean, the weights summing to 1."""
    if w is None:
        w = [Fraction(1, len(x))] * len(x)
    media = sum(wi * xi for wi, xi in zip(w, x))
    return sum(wi * wl * abs(xi - xl) for wi, xi in zip(w, x) for wl, xl in zip(w, x)) / (2 * media)


def ambito(unidades):
    """The values of one scope. `unidades` maps each unit to {label: votes};
    units without votes must be left out by the caller. Returns (parties,
    system): parties maps each label with votes to its values."""
    votos = {u: sum(p.values()) for u, p in unidades.items()}
    V = sum(votos.values())
    n = len(unidades)
    pesos = {u: Fraction(v, V) for u, v in votos.items()}
    E = 1 / sum(w * w for w in pesos.values())
    etiquetas = sorted({e for p in unidades.values() for e, v in p.items() if v > 0})
    partidos = {}
    for e in etiquetas:
        S = sum(p.get(e, 0) for p in unidades.values())
        x = [Fraction(unidades[u].get(e, 0), votos[u]) for u in unidades]
        media = sum(x) / n
        sd = math.sqrt(sum((xi - media) ** 2 for xi in x) / n)
        pns_w = 1 - gini(x, [pesos[u] for u in unidades])
        partidos[e] = {
            'votos': S,
            'cuota': Fraction(S, V),
            'unidades': sum(1 for xi in x if xi > 0),
            'media': media,
            'desviacion': sd,
            'PNS': 1 - gini(x),
            'PNS_w': pns_w,
            'PNS_s': float(pns_w) ** (1 / math.log10(E)) if n > 1 else None,
            'CV_s': sd / float(media) / math.sqrt(n - 1) if n > 1 else None,
        }
    N = 1 / sum(p['cuota'] ** 2 for p in partidos.values())
    Ns = {u: 1 / sum(Fraction(v, votos[u]) ** 2 for v in p.values()) for u, p in unidades.items()}
    medio = sum(Ns.values()) / n
    medio_w = sum(pesos[u] * Ns[u] for u in unidades)
    sistema = {
        'votos': V, 'unidades': n, 'partidos': len(partidos),
        'PSNS': sum(p['cuota'] * p['PNS'] for p in partidos.values()),
        'PSNS_w': sum(p['cuota'] * p['PNS_w'] for p in partidos.values()),
        'PSNS_s': sum(float(p['cuota']) * p['PNS_s'] for p in partidos.values()) if n > 1 else None,
        'inflacion': 100 * (N - medio_w) / medio_w,
        'desviacion_cox': N - medio,
        'N_ambito': N, 'N_medio': medio, 'N_medio_w': medio_w,
        'unidades_efectivas': E,
    }
    return partidos, sistema


def cerca(escrito, esperado, tolerancia=1e-10):
    """A CSV cell against an expected value (None: NA): the 6-byte real keeps
    about 12 significant digits."""
    if esperado is None:
        return escrito == 'NA'
    if escrito == 'NA':
        return False
    return math.isclose(float(escrito), float(esperado), rel_tol=tolerancia, abs_tol=1e-12)
