# Independent calculation of the files dimnivel must write for tres_niveles:
# result.out, D0.DD..D2.DD, MatrizDD.txt, MatriReg.txt, the regionalism files,
# the rewritten level files and partido.aux. Written from the rules of the
# indices, the report layout and the Real6 rounding steps, not from the
# program. Run once after generar.py: python3 calcular.py
import math
import os
import sys
import struct

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'apoyo'))
from real6 import codificar, r6, sigla
from indices import CRLF, creditos, cuotas, real, vector
import generar

AQUI = os.path.dirname(os.path.abspath(__file__))
ESPERADO = os.path.join(AQUI, 'tres_niveles', 'esperado')
ENTRADA = generar.ENTRADA
NOMBRES = ['Pais', 'Region', 'Provin']
CERO = r6(1e-10)


# ---- table cells and the party table of an item ----------------------------
def celda(x):
    return real(x, 7, 2)


VACIA = ' ' * 7 + '\t'


def etiqueta(s):
    return s.rjust(15) + '\t'


def tabla(codigos):
    filas = [dict(s=s, v=float(v), e=float(e), p=p)
             for c, s, p, v, e in generar.REGISTROS if c == codigos]
    if not filas or not any(f['v'] > 0 for f in filas):
        return None
    return cuotas(filas)


POSICIONES = {'A': 3.0, 'B': 7.0, 'C': 5.0}  # siglapo.txt of generar.py


# ---- level files and index files -------------------------------------------
def tipo(m):
    return 1 if m < 2 else 2 if m < 6 else 3 if m < 9 else 4 if m < 31 else 5


def item_bytes(it):
    return (bytes([0, 2]) + generar.codigos5(it['c']) + bytes([it['t']]) +
            struct.pack('<H', it['m']) + codificar(it['v']) + sigla(it['n']))


def niveles():
    r = []
    for nivel, (cab, items) in enumerate(generar.NIVELES):
        lista = []
        for c, n in items:
            it = dict(c=c, n=n, t=0, m=0, v=0.0, tabla=None)
            x = tabla(c)
            if x:
                it['tabla'], V, S = x
                it['m'], it['v'] = math.trunc(S), V
                it['t'] = tipo(it['m'])
            lista.append(it)
        r.append(lista)
    return r


# ---- statistics over items -------------------------------------------------
def cuantil(x, p):
    n = len(x)
    if n == 1:
        return x[0]
    k = math.ceil(n * p)
    k2 = math.floor((n + 1) * p)
    k2 = max(1, min(k2, n))
    return (x[k - 1] + x[k2 - 1]) / 2


def cinco(valores):
    x = sorted(valores)
    n = len(x)
    return [x[0], cuantil(x, 0.25), (x[(n + 1) // 2 - 1] + x[(n + 2) // 2 - 1]) / 2,
            cuantil(x, 0.75), x[-1]]


def filas_cuantiles(columnas):
    q = [cinco(c) for c in columnas]
    s = CRLF
    for r, e in enumerate((' Min', 'Q1', 'Me', 'Q3', 'Max')):
        s += etiqueta(e) + ''.join(celda(q[v][r]) for v in range(len(columnas))) + CRLF
    return s


def medias_correlaciones(columnas):
    V, N = len(columnas), len(columnas[0])
    med = [sum(c) / N for c in columnas]
    cov = [[sum((columnas[i][k] - med[i]) * (columnas[j][k] - med[j]) for k in range(N)) / N
            for j in range(V)] for i in range(V)]
    s = CRLF + etiqueta('Media') + ''.join(celda(m) for m in med) + CRLF
    s += etiqueta('Sd. ') + ''.join(celda(math.sqrt(cov[v][v])) for v in range(V)) + CRLF
    s += etiqueta('% CV') + ''.join(
        VACIA if abs(med[v]) < CERO else celda(100 * math.sqrt(cov[v][v]) / abs(med[v]))
        for v in range(V)) + CRLF
    s += CRLF + 'Matriz de correlaciones al cuadrado:' + CRLF + CRLF
    s += etiqueta('') + ''.join(str(v).rjust(7) + '\t' for v in range(1, V + 1)) + CRLF
    for i in range(V):
        s += etiqueta(str(i + 1))
        for j in range(i + 1):
            if j == i:
                s += '1'.rjust(7) + '\t'
                continue
            q = cov[i][i] * cov[j][j]
            s += VACIA if abs(q) < CERO else celda(cov[i][j] ** 2 / q)
        s += CRLF
    return s + CRLF + CRLF


def resumen(columnas):
    return filas_cuantiles(columnas) + medias_correlaciones(columnas)


def resumen_por_tipo(columnas, tipos):
    s = ''
    for t in range(1, 6):
        s += CRLF + ' * Resumen estad\xedstico en distritos de TIPO %d *' % t + CRLF
        k = [i for i, x in enumerate(tipos) if x == t]
        if not k:
            s += CRLF + CRLF
            continue
        s += resumen([[c[i] for i in k] for c in columnas])
    return s


def grupo(nombres, columnas, tipos, por_tipo):
    s = ''.join(etiqueta(n) + ''.join(celda(c[k]) for c in columnas) + CRLF
                for k, n in enumerate(nombres))
    if len(nombres) > 1:
        s += resumen(columnas)
        if por_tipo:
            s += resumen_por_tipo(columnas, tipos)
    return s


# ---- result.out ------------------------------------------------------------
def cabecera(nombre):
    with open(os.path.join(generar.RAIZ, 'cabeceras', nombre + '.cab'), 'rb') as f:
        return CRLF + CRLF + f.read().decode('cp437')


def numeros(n):
    return etiqueta('') + ''.join(str(i).rjust(7) + '\t' for i in range(1, n + 1)) + CRLF


def codigos(lista):
    return etiqueta('') + ''.join(c.rjust(7) + '\t' for c in lista) + CRLF


GRUPOS = [  # header file, lines before the heading, heading lines, b, V, codes
    ('despropo', 0, [' 1.- INDICES DE DESPROPORCIONALIDAD'], 1, 9,
     'SL R Rco LH MR Lmax # Gmc Lmc'),
    ('DespRobu', 2, [' 2.- INDICES ROBUSTOS DE DESPROPORCIONALIDAD'], 10, 4, 'L1 L2 Loo #'),
    ('sesgos', 2, [' 3.- INDICES DE SESGO'], 14, 14, 'CS r2 CSco r2 CscF r2 Robu RbRe RbRf Rb05'),
    ('fragCCcm', 2, [' 4.- INDICES DE FRAGMENTACION (Frag), CONCENTRACION (Cc) Y',
                     '     COMPETITIVIDAD (Cmp)'], 28, 6, 'Frag_e Frag_p Cc_e Cc_p Cmp_e Cmp_p'),
    ('noEfecti', 2, [' 5.- NUMERO DE PARTIDOS'], 34, 9, 'N_e N_p DiN I_e I_p DiI NP_e NP_p DiNP'),
    ('polariza', 0, [' 6.- INDICES DE POLARIZACION'], 43, 4, 'PSa PP_e PP_p DiPP'),
]


def listado(nivel, items):
    nombre = NOMBRES[nivel]
    s = CRLF + 'Listado de items de ' + nombre + ' :' + CRLF + CRLF
    s += nombre.rjust(15) + '\t' + 'Votos'.rjust(13) + '\t' + 'Esca\xf1os'.rjust(9) + '\t' + CRLF
    s += '************'.rjust(15) + '\t' + '*******'.rjust(13) + '\t' + '******'.rjust(9) + '\t' + CRLF
    for it in items:
        s += it['n'].rjust(15) + '\t' + real(it['v'], 13, 0) + real(it['m'], 9, 0, fin=True)
    s += CRLF + 'SUMA'.rjust(15) + '\t' + real(sum(i['v'] for i in items), 13, 0)
    s += real(sum(i['m'] for i in items), 9, 0, fin=True) + CRLF + CRLF
    return s


def informe_nivel(nivel, items):
    s = CRLF + 'INDICES DE DESPROPORCIONALIDAD Y DIMENSIONES A' + CRLF
    s += 'NIVEL DE ' + NOMBRES[nivel] + CRLF + CRLF + listado(nivel, items)
    calc = [it for it in items if it['tabla']]
    nombres = [it['n'] for it in calc]
    tipos = [it['t'] for it in calc]
    for cab, vacias, titulo, b, V, cods in GRUPOS:
        s += cabecera(cab) + CRLF * vacias + ''.join(t + CRLF for t in titulo) + CRLF
        if cab != 'sesgos':
            s += numeros(V) + codigos(cods.split())
            s += grupo(nombres, [[it['vec'][b - 1 + v] for it in calc] for v in range(V)], tipos,
                       nivel > 1)
            continue
        s += codigos(cods.split())
        for it in calc:
            s += etiqueta(it['n'])
            for par in range(7):
                x, c = it['vec'][13 + 2 * par], it['vec'][14 + 2 * par]
                if c > 0:
                    s += celda(x) + (celda(c) if par < 3 else '')
                else:
                    s += VACIA + (VACIA if par < 3 else '')
            s += CRLF
        if len(calc) > 1:
            q = []
            for par in range(7):
                x = [it['vec'][13 + 2 * par] for it in calc if it['vec'][14 + 2 * par] > 0]
                q.append(cinco(x) if x else None)
            s += CRLF
            for r, e in enumerate((' Min', 'Q1', 'Me', 'Q3', 'Max')):
                s += etiqueta(e)
                for par in range(7):
                    s += '*'.rjust(7) + '\t' if q[par] is None else celda(q[par][r])
                    if par < 3:
                        s += VACIA
                s += CRLF
    return s


# ---- regionalism -----------------------------------------------------------
CLASES = [['A'], ['B'], ['D', 'C']]


def equivalentes(a, b):
    return any(a in c and b in c for c in CLASES)


def disimilitud(a, b):
    s = 0.0
    for x, y in zip(a, b):
        s = r6(s + abs(r6(x - y)))
    return r6(50 * s)


def pane(t):
    s = 0.0
    for f in t:
        if f['p']:
            s = r6(s + f['v'])
    return r6(100 * s)


def regionalismo(nv):
    r = {}
    for i in range(3):
        for j in range(i + 1, 3):
            for u in nv[i]:
                if not u['tabla']:
                    continue
                tu = u['tabla']
                pu = pane(tu)
                inf = []
                for v in nv[j]:
                    if v['c'][:i + 1] != u['c'][:i + 1] or not v['tabla']:
                        continue
                    a = [0.0] * len(tu)
                    for f in v['tabla']:
                        for x, g in enumerate(tu):
                            if equivalentes(g['s'], f['s']):
                                a[x] = r6(a[x] + f['v'])
                                break
                    vrta = pane(v['tabla'])
                    inf.append(dict(it=v, vrta=vrta, vrtad=r6(vrta - pu),
                                    vrde=disimilitud(a, [g['v'] for g in tu]), a=a))
                if not inf:
                    continue
                m = [0.0] * len(tu)
                for w in inf:
                    for x in range(len(tu)):
                        m[x] = r6(m[x] + w['a'][x])
                m = [r6(x / len(inf)) for x in m]
                for w in inf:
                    w['vrd'] = disimilitud(w['a'], m)
                r[(i, j, u['c'][i])] = dict(u=u, pane=pu, inf=inf)
    return r


def bloque(it):
    return item_bytes(it) + bytes(10)


def ficheros_regionalismo(reg):
    out = {}
    for (i, j, cod), x in reg.items():
        cab = (codificar(len(x['inf']) - 1) + codificar(x['pane']) + codificar(i) +
               bloque(x['u']) + codificar(j))
        aux, regf = cab, cab
        for w in x['inf']:
            comun = bloque(w['it']) + b''.join(codificar(w[k]) for k in ('vrta', 'vrtad', 'vrde'))
            aux += comun + b''.join(codificar(y) for y in w['a'])
            regf += comun + codificar(w['vrd'])
        out['R%d_%d_%d.AUX' % (i, j, cod)] = aux
        out['R%d_%d_%d.REG' % (i, j, cod)] = regf
    return out


def informe_regional(reg, i, j, con_resumen):
    s = ''
    for (a, b, cod), x in reg.items():
        if (a, b) != (i, j):
            continue
        s += CRLF + cabecera('regiona') + CRLF
        s += 'REGIONALISMO ELECTORAL'.rjust(45) + CRLF + CRLF
        s += 'Nombre \xe1mbito superior : '.rjust(25) + NOMBRES[i] + CRLF
        s += 'Ambito superior : '.rjust(25) + x['u']['n'] + CRLF + CRLF
        s += 'Nombre \xe1mbito inferior : '.rjust(25) + NOMBRES[j] + CRLF + CRLF
        s += 'Total voto PANE en \xe1mbito superior = ' + real(x['pane'], 0, 2, fin=True) + CRLF
        s += codigos(['VRta', 'VRtaD', 'VRDe', 'VRD'])
        cols = [[w[k] for w in x['inf']] for k in ('vrta', 'vrtad', 'vrde', 'vrd')]
        s += grupo([w['it']['n'] for w in x['inf']], cols, [w['it']['t'] for w in x['inf']],
                   con_resumen)
    return s


# ---- matrices --------------------------------------------------------------
def linea_item(it):
    return ''.join('%10d' % c for c in it['c']) + '%10d' % it['m'] + real(it['v'], 10, 4, fin=True)


def valores(v):
    s = ''
    for t, x in enumerate(v, 1):
        s += real(x, 10, 4, tab=False, fin=t % 10 == 9)
    return s + ('' if len(v) % 10 == 9 else CRLF)


# ---- everything ------------------------------------------------------------
def main():
    os.makedirs(ESPERADO, exist_ok=True)
    nv = niveles()
    for items in nv:
        for it in items:
            if it['tabla']:
                it['vec'] = vector(it['tabla'], POSICIONES)
    ficheros = {}
    for nivel, items in enumerate(nv):
        cab, _ = generar.NIVELES[nivel]
        raw_cab = open(os.path.join(ENTRADA, cab + '.cg'), 'rb').read()[:32]
        ficheros[cab + '.cg'] = raw_cab + b''.join(item_bytes(it) for it in items)
        calc = [it for it in items if it['tabla']]
        dd = codificar(len(calc) - 1) + codificar(nivel)
        for it in calc:
            dd += bloque(it) + b''.join(codificar(x) for x in it['vec'])
        ficheros['D%d.DD' % nivel] = dd
    reg = regionalismo(nv)
    ficheros.update(ficheros_regionalismo(reg))
    s = CREDITOS
    for nivel, items in enumerate(nv):
        s += informe_nivel(nivel, items)
    for i in range(3):
        for j in range(i + 1, 3):
            s += informe_regional(reg, i, j, i == 0 and j == 2)
    ficheros['result.out'] = s.encode('cp437')
    m = ''
    for nivel, items in enumerate(nv):
        for it in items:
            if it['tabla']:
                m += '%10d' % (nivel + 1) + CRLF + linea_item(it) + valores(it['vec'])
    ficheros['MatrizDD.txt'] = m.encode('cp437')
    m = ''
    for (i, j, cod), x in reg.items():
        for w in x['inf']:
            m += '%10d%10d' % (i + 1, j + 1) + CRLF + linea_item(x['u'])
            m += real(x['pane'], 10, 4, fin=True) + linea_item(w['it'])
            m += valores([w['vrta'], w['vrtad'], w['vrde'], w['vrd']])
    ficheros['MatriReg.txt'] = m.encode('cp437')
    # partido.aux: the rows (votes and seats as counts) of the last table
    # built, the last lower item of the last pair (Costa in Sur).
    filas = [r for r in generar.REGISTROS if r[0] == (1, 2, 3) and r[3] > 0]
    filas.sort(key=lambda r: -r[3])
    ficheros['partido.aux'] = b''.join(sigla(s) + codificar(v) + codificar(e) + bytes(6) +
                                       bytes([p]) for c, s, p, v, e in filas)
    for nombre, datos in ficheros.items():
        with open(os.path.join(ESPERADO, nombre), 'wb') as f:
            f.write(datos)
    # One level only (level 0): one level report, no regionalism, MatriReg.txt empty.
    un = os.path.join(AQUI, 'un_nivel', 'esperado')
    os.makedirs(un, exist_ok=True)
    pais = nv[0][0]
    uno = {'D0.DD': ficheros['D0.DD'], 'Pais.cg': ficheros['Pais.cg'], 'MatriReg.txt': b'',
           'result.out': (CREDITOS + informe_nivel(0, nv[0])).encode('cp437'),
           'MatrizDD.txt': ('%10d' % 1 + CRLF + linea_item(pais) + valores(pais['vec'])).encode('cp437')}
    for nombre, datos in uno.items():
        with open(os.path.join(un, nombre), 'wb') as f:
            f.write(datos)
    # A missing level file: the run stops in the regionalism step, the levels
    # before it computed.
    falta = os.path.join(AQUI, 'sin_region', 'esperado')
    os.makedirs(falta, exist_ok=True)
    for nombre in ('D0.DD', 'D2.DD', 'Pais.cg', 'Provin.cg'):
        with open(os.path.join(falta, nombre), 'wb') as f:
            f.write(ficheros[nombre])
    # partido.aux as the upper item Pais left it just before the stop.
    filas = [r for r in generar.REGISTROS if r[0] == (1, 9, 9) and r[3] > 0]
    filas.sort(key=lambda r: -r[3])
    with open(os.path.join(falta, 'partido.aux'), 'wb') as f:
        f.write(b''.join(sigla(s) + codificar(v) + codificar(e) + bytes(6) + bytes([p])
                         for c, s, p, v, e in filas))


CREDITOS = creditos('M\xf3dulo Dimensi')

if __name__ == '__main__':
    main()
