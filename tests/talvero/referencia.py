#!/usr/bin/env python3
"""Keeps docs/indices.md and the list of values (`talvero valores`) true to
what the programs write: every table's value columns are the list's values
of that table, in its order; every column of the tables `talvero exportar`,
`talvero indices`, `talvero regionalismo` and `talvero nacionalizacion`
write is described in the reference (a value column under a heading of its
own, the one its entry of the list points to), every
column a heading names is written by some table; the tables of the level
files' values at a glance are the list's positions, codes and NA rules; and
every report label the reference quotes is printed in the pinned report of a
test case.

    referencia.py TALVERO VOLAGREG
"""
import csv
import os
import re
import shutil
import subprocess
import sys
import tempfile

talvero = os.path.abspath(sys.argv[1])
volagreg = os.path.abspath(sys.argv[2])
raiz = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
casos = os.path.join(raiz, 'tests')
with open(os.path.join(raiz, 'docs', 'indices.md'), encoding='utf-8') as f:
    doc = f.read()
fallos = []


def caso(origen, destino):
    """A working directory as the case's program leaves it."""
    for parte in ('entrada', 'esperado'):
        shutil.copytree(os.path.join(casos, origen, parte), destino, dirs_exist_ok=True)


def cabecera(fichero):
    with open(fichero, encoding='utf-8', newline='') as f:
        return next(csv.reader(f))


def ejecutar(args, cwd):
    r = subprocess.run([talvero] + args, cwd=cwd, capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit('talvero %s failed: %s' % (' '.join(args), r.stderr))
    return r.stdout


def ancla(titulo):
    """The anchor of a heading, as GitHub makes it."""
    return re.sub(r'[^\w\- ]', '', titulo.strip().lower()).replace(' ', '-')


# The tables, as the commands write them; the value columns follow the unit's.
tablas = {}
with tempfile.TemporaryDirectory() as tmp:
    d = os.path.join(tmp, 'niveles')
    caso('dimnivel/casos/tres_niveles', d)
    ejecutar(['exportar', '.'], d)
    for t in ('indices', 'regionalismo'):
        tablas[t] = cabecera(os.path.join(d, t + '.csv'))
    d = os.path.join(tmp, 'volnivel')
    caso('volnivel/casos/pequeno', d)
    ejecutar(['exportar', 'p2', '-d', '.'], d)
    tablas['volatilidad'] = cabecera(os.path.join(d, 'volatilidad.csv'))
    d = os.path.join(tmp, 'dimagreg')
    caso('dimagreg/casos/completo', d)
    ejecutar(['exportar', 'ELEC.OUT'], d)
    tablas['dimagreg'] = cabecera(os.path.join(d, 'ELEC_indices.csv'))
    d = os.path.join(tmp, 'volagreg')
    shutil.copytree(os.path.join(casos, 'volagreg/casos/reparto/entrada'), d)
    with open(os.path.join(casos, 'volagreg/casos/reparto/teclado'), 'rb') as teclado:
        subprocess.run([volagreg], cwd=d, stdin=teclado, capture_output=True, check=True)
    ejecutar(['exportar', 'R.RES'], d)
    tablas['volagreg'] = cabecera(os.path.join(d, 'R_volatilidad.csv'))
    d = os.path.join(tmp, 'tabla')
    os.mkdir(d)
    with open(os.path.join(d, 't.csv'), 'w', encoding='utf-8') as f:
        f.write('zona,partido,v,e\nA,X,60,3\nA,Y,40,2\n')
    ejecutar(['indices', 't.csv', '--partido', 'partido', '--votos', 'v', '--escanos', 'e',
              '--nivel', 'Zona=zona', '--por', 'Zona', '-o', 'i.csv'], d)
    tablas['talvero indices'] = cabecera(os.path.join(d, 'i.csv'))
    ejecutar(['regionalismo', 't.csv', '--partido', 'partido', '--votos', 'v', '--escanos', 'e',
              '--nivel', 'Zona=zona', '-o', 'r.csv'], d)
    tablas['talvero regionalismo'] = cabecera(os.path.join(d, 'r.csv'))
    ejecutar(['nacionalizacion', 't.csv', '--partido', 'partido', '--votos', 'v', '--escanos', 'e',
              '--nivel', 'Zona=zona', '--unidades', 'Zona', '-o', 'n'], d)
    tablas['nacionalizacion partidos'] = cabecera(os.path.join(d, 'n_partidos.csv'))
    tablas['nacionalizacion sistema'] = cabecera(os.path.join(d, 'n_sistema.csv'))
    ejecutar(['volatilidad', 't.csv', 't.csv', '--etiquetas', 'a,b', '--partido', 'partido', '--votos', 'v',
              '--escanos', 'e', '--nivel', 'Zona=zona', '-o', 'v.csv'], d)
    tablas['talvero volatilidad'] = cabecera(os.path.join(d, 'v.csv'))
    # The list, on standard output and into a file.
    texto_lista = ejecutar(['valores'], tmp)
    ejecutar(['valores', '-o', 'valores.csv'], tmp)
    with open(os.path.join(tmp, 'valores.csv'), encoding='utf-8', newline='') as f:
        if f.read() != texto_lista:
            fallos.append('talvero valores -o writes another list')
lista = list(csv.DictReader(texto_lista.splitlines()))

# The name each table has in the list's column tablas.
en_lista = {'indices': 'indices.csv', 'dimagreg': 'NOMBRE_indices.csv',
            'talvero indices': 'talvero indices', 'volatilidad': 'volatilidad.csv',
            'volagreg': 'NOMBRE_volatilidad.csv', 'regionalismo': 'regionalismo.csv',
            'talvero regionalismo': 'talvero regionalismo',
            'nacionalizacion partidos': 'PREFIJO_partidos.csv',
            'nacionalizacion sistema': 'PREFIJO_sistema.csv',
            'talvero volatilidad': 'talvero volatilidad'}
encabezados = [l for l in doc.splitlines() if l.startswith('#')]
en_encabezado = {n for l in encabezados for n in re.findall(r'`([^`]+)`', l)}
spans = set(re.findall(r'`([^`]+)`', doc))
escritos = set()
for tabla, columnas in tablas.items():
    valores = [v['nombre'] for v in lista if en_lista[tabla] in v['tablas'].split(', ')]
    if not valores or columnas[-len(valores):] != valores:
        fallos.append('%s: the value columns are not those of the list: %s' % (tabla, columnas))
        continue
    k = len(columnas) - len(valores)
    for c in columnas[:k]:
        # codigo_0 ... as codigo_<L>; a regionalism unit's columns by their suffix.
        base = re.sub(r'_(superior|inferior)$', '', c)
        forma = re.sub(r'codigo_\d+', 'codigo_<L>', c)
        forma_base = re.sub(r'codigo_\d+', 'codigo_<L>', base)
        if not ({c, forma} & spans or (base != c and {base, forma_base} & spans
                                        and '`_' + c[len(base) + 1:] + '`' in doc)):
            fallos.append('%s: unit column %s is not described' % (tabla, c))
    for c in columnas[k:]:
        escritos.add(c)
        if c not in en_encabezado:
            fallos.append('%s: column %s has no heading' % (tabla, c))
# Every entry of the list points to the heading that names it.
anclas = {ancla(l.lstrip('#')): set(re.findall(r'`([^`]+)`', l)) for l in encabezados}
for v in lista:
    a = v['referencia'].removeprefix('indices.md#')
    if v['nombre'] not in anclas.get(a, ()):
        fallos.append('%s: its reference %s is not a heading that names it' % (v['nombre'], v['referencia']))
# The tables of the level files' values at a glance: position, name, code, NA rule.
por_fichero = {}
for v in lista:
    if v['posicion'] != 'NA':
        por_fichero.setdefault(v['fichero'], []).append(
            [v['posicion'], v['nombre'], '—' if v['codigo'] == 'NA' else v['codigo'], v['na']])
tablas_glance = re.findall(r'^\| v \| CSV name \| \w+ code \| NA \| value \|\n\|[-|]+\|\n((?:\|.*\n)+)',
                           doc, re.M)
if len(tablas_glance) != len(por_fichero):
    fallos.append('%d tables of values at a glance for %d level files' % (len(tablas_glance), len(por_fichero)))
for filas, (fichero, esperadas) in zip(tablas_glance, por_fichero.items()):
    leidas = [[c.strip() for c in f.strip('|').split('|')][:4] for f in filas.splitlines()]
    if len(leidas) != len(esperadas):
        fallos.append('%s: %d values at a glance, %d in the list' % (fichero, len(leidas), len(esperadas)))
    for leida, esperada in zip(leidas, esperadas):
        if leida != esperada:
            fallos.append('%s at a glance: %s, in the list %s' % (fichero, leida, esperada))
# A heading that names a column no table writes.
for n in sorted(en_encabezado - escritos):
    if re.fullmatch(r'[A-Za-z][A-Za-z0-9_]*', n):
        fallos.append('heading names %s, which no table writes' % n)


# The labels quoted on each "Labels:" item, program by program, against the
# pinned reports of the test cases (code page 437).
def texto(*rutas):
    t = ''
    for r in rutas:
        with open(os.path.join(casos, r), encoding='cp437') as f:
            t += f.read()
    return t


informes = {
    'dimagreg': texto('dimagreg/casos/varios/esperado/VARIOS.OUT', 'dimagreg/casos/completo/esperado/ELEC.OUT'),
    'dimnivel': texto('dimnivel/casos/tres_niveles/esperado/result.out'),
    'volnivel': texto('volnivel/casos/pequeno/esperado/trabajo/ELEC.RES'),
    'volagreg': texto('volagreg/casos/reparto/esperado/R.RES'),
}
etiquetas = re.findall(r'^\* \*\*Labels:\*\*(.*?)(?=^\* \*\*|^$)', doc, re.M | re.S)
if len(etiquetas) < 30:
    fallos.append('only %d "Labels:" items found' % len(etiquetas))
for item in etiquetas:
    for parte in re.sub(r'\s*\n\s*', ' ', item).split('·'):
        m = re.match(r'\s*(dimagreg|dimnivel|volnivel|volagreg)\b', parte)
        if not m:
            fallos.append('labels of an unknown program: %s' % parte)
            continue
        for span in re.findall(r'`([^`]+)`', parte):
            for trozo in span.split('…'):
                if trozo.strip() and trozo.strip() not in informes[m.group(1)]:
                    fallos.append('%s does not print «%s»' % (m.group(1), trozo.strip()))

for f in fallos:
    print(f)
sys.exit(1 if fallos else 0)
