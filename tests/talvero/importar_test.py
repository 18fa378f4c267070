#!/usr/bin/env python3
"""talvero importar and preparar end to end, on small tables worked out by hand.

    importar_test.py TALVERO CASE
"""
import csv
import math
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'apoyo'))
from indices import cuotas, vector  # noqa: E402
from real6 import codificar, r6, sigla, valor  # noqa: E402

TALVERO = os.path.abspath(sys.argv[1])
BIN = os.path.dirname(os.path.abspath(TALVERO))
RAIZ = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
fallos = []


def dos(texto):
    """A file of the suite: CP437, CR LF."""
    return texto.replace('\n', '\r\n').encode('cp437')


def correr(args, cwd, programa=None, entrada=''):
    p = subprocess.run([programa or TALVERO] + args, cwd=cwd, capture_output=True,
                       input=entrada.encode(), timeout=120)
    return p.returncode, p.stdout.decode('utf-8', 'replace'), p.stderr.decode('utf-8', 'replace')


def igual(que, esperado, obtenido):
    if esperado != obtenido:
        fallos.append(f'{que}:\n  esperado {esperado!r}\n  obtenido {obtenido!r}')


def ficheros(dir_):
    return sorted(os.path.relpath(os.path.join(r, f), dir_)
                  for r, _, fs in os.walk(dir_) for f in fs)


def leer(ruta):
    with open(ruta, 'rb') as f:
        return f.read()


def poner(ruta, texto):
    with open(ruta, 'w', encoding='utf-8', newline='') as f:
        f.write(texto)


# The marker of a directory importar wrote.
MARCA = '.talvero-importar'
TEXTO_MARCA = b'Directorio escrito por talvero importar\n'


# --------------------------------------------------------------- two levels
# Regions N and S (codes that are no numbers: numbered 1, 2); provinces 1, 300
# and 2 (300 is outside 1..254: numbered within each region); accents; two
# labels that give one acronym; a name cut to 15 characters.
TABLA = '''reg,reg_nombre,prov,prov_nombre,partido,votos,escanos
N,Norte,1,Ávila,Unión Ñ,300,2
N,Norte,1,Ávila,Los Verdes,100,0
N,Norte,300,Cádiz de la Frontera Sur,LosVerdes,50,1
S,Sur,2,Sevilla,Unión Ñ,200,1
S,Sur,2,Sevilla,"Coalición, ""CC""",120,1
'''
OPCIONES = ['--nivel', 'Reg=reg:reg_nombre', '--nivel', 'Prov=prov:prov_nombre',
            '--partido', 'partido', '--votos', 'votos', '--escanos', 'escanos',
            '--pais', 'Pais', '--nombre', 'PRUEBA', '--titulo', 'Prueba a mano']


def registros(codigos, filas):
    return ''.join(f'{codigos}\n{s}\n{v}\n{e}\n\n'.replace(' ', '\n') for s, v, e in filas)


def dat(titulo, filas):
    return dos(f'{titulo}\nSiglas          Votos  Escaños\n' +
               ''.join(f'{s:<15} {v:>9} {e:>4}\n' for s, v, e in filas))


def caso_dos_niveles(tmp):
    poner(os.path.join(tmp, 'tabla.csv'), TABLA)
    rc, out, err = correr(['importar', 'tabla.csv', '-o', 'salida', '--dat-por', 'Reg'] + OPCIONES, tmp)
    igual('código', 0, rc)
    igual('avisos', 'talvero: aviso: las etiquetas «LosVerdes» y «Los Verdes» darían la misma sigla '
          'LosVerdes; «LosVerdes» queda como LosVerdes-2\n'
          'talvero: aviso: nombres de unidades cortados a 15 caracteres (sin blancos): 1; '
          'véase codigos-importados.csv\n', err)
    igual('consola', 'tabla.csv: 4 siglas, 2 unidades de Reg, 3 unidades de Prov\n'
          '  salida/PRUEBA.DAT, salida/prueba/PRUEBA.dab, salida/siglas-importadas.csv\n'
          '  salida/Talvero.cfg, los ficheros de códigos, codigos-importados.csv\n', out)
    cc = 'Coalición,"CC"'
    esperado = {
        'PRUEBA.DAT': dat('Prueba a mano', [('UniónÑ', 500, 3), (cc, 120, 1), ('LosVerdes', 100, 0),
                                             ('LosVerdes-2', 50, 1)]),
        'Reg001.DAT': dat('Prueba a mano: Norte', [('UniónÑ', 300, 2), ('LosVerdes', 100, 0),
                                                    ('LosVerdes-2', 50, 1)]),
        'Reg002.DAT': dat('Prueba a mano: Sur', [('UniónÑ', 200, 1), (cc, 120, 1)]),
        'Talvero.cfg': dos('Niveles: Pais, Reg, Prov\nPais\nReg\nProv\n'),
        'Reg.txt': dos('2\n1\nNorte\n\n2\nSur\n\n'),
        'Prov.txt': dos('3\n1 1\nAvila\n\n2 1\nCádizdelaFronte\n\n1 2\nSevilla\n\n'),
        'prueba/PRUEBA.dab': dos(
            'Prueba a mano\n3\n1\n1\nPais (código 1) > Reg (total 99) > Prov (total 99)\n' +
            registros('1 1', [('UniónÑ', 300, 2), ('LosVerdes', 100, 0)]) +
            registros('1 2', [('LosVerdes-2', 50, 1)]) +
            registros('1 99', [('UniónÑ', 300, 2), ('LosVerdes', 100, 0), ('LosVerdes-2', 50, 1)]) +
            registros('2 1', [('UniónÑ', 200, 1), (cc, 120, 1)]) +
            registros('2 99', [('UniónÑ', 200, 1), (cc, 120, 1)]) +
            registros('99 99', [('UniónÑ', 500, 3), (cc, 120, 1), ('LosVerdes', 100, 0),
                                ('LosVerdes-2', 50, 1)])),
        'siglas-importadas.csv': (
            'etiqueta,sigla,origen\nUnión Ñ,UniónÑ,automatica\nLos Verdes,LosVerdes,automatica\n'
            'LosVerdes,LosVerdes-2,distinguida\n"Coalición, ""CC""","Coalición,""CC""",automatica\n'
        ).encode(),
        'codigos-importados.csv': (
            'nivel,codigos,codigo_fuente,nombre_fuente,nombre,dat\n'
            'Reg,1,N,Norte,Norte,Reg001.DAT\nReg,2,S,Sur,Sur,Reg002.DAT\n'
            'Prov,1 1,1,Ávila,Avila,\nProv,1 2,300,Cádiz de la Frontera Sur,CádizdelaFronte,\n'
            'Prov,2 1,2,Sevilla,Sevilla,\n').encode(),
        MARCA: TEXTO_MARCA,
        'prueba/' + MARCA: TEXTO_MARCA,
    }
    salida = os.path.join(tmp, 'salida')
    cabeceras = sorted(f for f in os.listdir(os.path.join(RAIZ, 'cabeceras')) if f.endswith('.cab'))
    igual('ficheros', sorted(list(esperado) + cabeceras), ficheros(salida))
    for nombre, bytes_ in esperado.items():
        igual(nombre, bytes_, leer(os.path.join(salida, nombre)) if os.path.exists(
            os.path.join(salida, nombre)) else None)
    igual('volat.cab', leer(os.path.join(RAIZ, 'cabeceras', 'volat.cab')),
          leer(os.path.join(salida, 'volat.cab')))
    # the mappings read back: the same files, without warnings
    rc, _, err = correr(['importar', 'tabla.csv', '-o', 'otra', '--siglas', 'salida/siglas-importadas.csv',
                         '--nombres', 'salida/codigos-importados.csv', '--dat-por', 'Reg'] + OPCIONES, tmp)
    igual('con los mapas: código', 0, rc)
    igual('con los mapas: avisos', '', err)
    for nombre in esperado:
        if nombre != 'siglas-importadas.csv':
            igual('con los mapas: ' + nombre, leer(os.path.join(salida, nombre)),
                  leer(os.path.join(tmp, 'otra', nombre)))


# --------------------------------------------------------------- codes
SIN_LIMITES = ('; talvero indices, talvero volatilidad y talvero regionalismo toman la tabla tal '
               'como está')
SIN_ESCANOS = ('talvero: aviso: t.csv: no hay columna «seats»: 0 escaños en cada fila '
               '(--escanos nombra la columna)\n')


def caso_codigos(tmp):
    # 80 provinces under 2 regions: more than 79 codes at one level, numbered
    # within each region; region codes 7 and 200 kept (total 201).
    filas = ['r,p,partido,votos']
    for p in range(1, 81):
        filas.append(f'{7 if p <= 40 else 200},{p},A,{p}')
    poner(os.path.join(tmp, 't.csv'), '\n'.join(filas) + '\n')
    args = ['--nivel', 'R=r', '--nivel', 'P=p', '--partido', 'partido', '--votos', 'votos']
    rc, _, err = correr(['importar', 't.csv', '-o', 's'] + args, tmp)
    igual('80 unidades: código', 0, rc)
    igual('R.txt', dos('2\n7\n7\n\n200\n200\n\n'), leer(os.path.join(tmp, 's', 'R.txt')))
    p = leer(os.path.join(tmp, 's', 'P.txt')).decode('cp437').split('\r\n')
    igual('P.txt: cuenta', '80', p[0])
    igual('P.txt: la primera de 200', ['1 200', '41', ''], p[1 + 40 * 3:4 + 40 * 3])
    igual('P.txt: la última', ['40 200', '80', ''], p[1 + 79 * 3:4 + 79 * 3])
    dab = leer(os.path.join(tmp, 's', 't', 'T.dab')).decode('cp437').split('\r\n')
    igual('dab: totales', 'Total (código 1) > R (total 201) > P (total 99)', dab[4])
    igual('dab: total de la tabla', ['201', '99', 'A', str(sum(range(1, 81))), '0'], dab[-7:-2])
    # 80 units under one parent, 80 at level 1 and 256 at one level: refused,
    # naming the unit by its name and its code, and the way round the limit
    for n, padres, cabecera, fila, mensaje in [
            (80, 1, 'r,r_n,p', '{r},Norte,{p}',
             't.csv, línea 2, columna 3 (p): la unidad «Norte» (código 1) del nivel R tiene 80 unidades '
             'del nivel P y se admiten a lo sumo 79'),
            (80, 1, 'r,p', '{p},{p}',
             't.csv, columna 1 (r): la tabla tiene 80 unidades del nivel R y se admiten a lo sumo 79'),
            (256, 4, 'r,p', '{r},{p}',
             't.csv, línea 257, columna 2 (p): el nivel P tiene 256 unidades y un nivel admite a lo sumo '
             '255 (la 256.ª: de código «1255»)')]:
        filas = [cabecera + ',partido,votos'] + [fila.format(r=1 + i * padres // n, p=1000 + i) + ',A,1'
                                                 for i in range(n)]
        poner(os.path.join(tmp, 't.csv'), '\n'.join(filas) + '\n')
        niveles = ['--nivel', 'R=r:r_n' if 'r_n' in cabecera else 'R=r', '--nivel', 'P=p']
        rc, _, err = correr(['importar', 't.csv', '-o', 'x', '--partido', 'partido', '--votos', 'votos']
                            + niveles, tmp)
        igual(f'{n} unidades: código', 1, rc)
        igual(f'{n} unidades: mensaje', SIN_ESCANOS + f'talvero: {mensaje}{SIN_LIMITES}\n', err)
        igual(f'{n} unidades: nada escrito', ['s', 't.csv'], sorted(os.listdir(tmp)))


# --------------------------------------------------------------- OTROS
def caso_otros(tmp):
    # 230 parties in one unit: 10 with 1000 votes (one with a seat), 220 with 1 vote
    filas = ['u,partido,votos,seats', '1,P0,1000,0']
    filas += [f'1,P{i},1000,{1 if i == 1 else 0}' for i in range(1, 10)]
    filas += [f'1,Q{i},1,0' for i in range(220)]
    poner(os.path.join(tmp, 't.csv'), '\n'.join(filas) + '\n')
    base = ['importar', 't.csv', '-o', 's', '--partido', 'partido', '--votos', 'votos', '--nivel', 'U=u']
    rc, _, err = correr(base, tmp)
    igual('230 siglas: código', 1, rc)
    igual('230 siglas: mensaje', 'talvero: t.csv, columna 2 (partido): la tabla tiene 230 siglas '
          'distintas y una base de datos admite a lo sumo 221: --otros P junta en OTROS los partidos '
          'de menos del P % de los votos y sin escaños' + SIN_LIMITES + '\n', err)
    # 0.01 % of 10 220 votes is 1.022: the 220 parties of 1 vote go, P1 (a seat) stays
    rc, _, err = correr(base + ['--otros', '0.01'], tmp)
    igual('--otros: código', 0, rc)
    total = [f'P{i:<14} {1000:>9} {1 if i == 1 else 0:>4}' for i in range(10)]
    igual('--otros: DAT', dos('Resultados de t.csv\nSiglas          Votos  Escaños\n' +
                              '\n'.join(total) + f'\n{"OTROS":<15} {220:>9} {0:>4}\n'),
          leer(os.path.join(tmp, 's', 'T.DAT')))
    s = leer(os.path.join(tmp, 's', 'siglas-importadas.csv')).decode()
    igual('--otros: mapa', True, 'Q7,OTROS,otros\n' in s and 'P0,P0,automatica\n' in s)


# --------------------------------------------------------------- CLEA
def caso_clea(tmp):
    # two elections of one country: --ano picks one; a missing count skips its row
    poner(os.path.join(tmp, 'c.csv'), 'ctr_n;yr;cst;cst_n;pty;pty_n;vv1;seat\n'
          'Ruritania;2001;5;Este;1;Azul;700;2\nRuritania;2001;5;Este;2;Rojo;-992;-992\n'
          'Ruritania;2001;9;Oeste;2;Rojo;300;1\nRuritania;2005;5;Este;1;Azul;1;0\n')
    rc, _, err = correr(['importar', 'c.csv', '-o', 's', '--formato', 'clea', '--ano', '2001',
                         '--faltantes', 'omitir'], tmp)
    igual('clea: código', (0, ''), (rc, err))
    igual('clea: DAT', dat('Resultados de c.csv', [('Azul', 700, 2), ('Rojo', 300, 1)]),
          leer(os.path.join(tmp, 's', 'C.DAT')))
    igual('clea: Cst.txt', dos('2\n5\nEste\n\n9\nOeste\n\n'), leer(os.path.join(tmp, 's', 'Cst.txt')))
    rc, _, err = correr(['importar', 'c.csv', '-o', 't', '--formato', 'clea', '--ano', '2001'], tmp)
    igual('clea: ausente', (1, 'talvero: c.csv, línea 3, columna 7 (vv1): valor ausente -992 '
                               '(use --faltantes omitir para saltar estas filas)\n'), (rc, err))


# --------------------------------------------------------------- refusals
CABECERA = 'region_code,region_name,district_code,district_name,party,votes,seats\n'


def caso_rechazos(tmp):
    bien = '1,A,1,X,PSOE,10,1\n'
    for filas, mensaje, extra in [
            ('1,A,1,X,PSOE,diez,1\n', 't.csv, línea 2, columna 6 (votes): «diez» no es un número entero', []),
            ('1,A,1,X,PSOE,10,-1\n', 't.csv, línea 2, columna 7 (seats): número negativo: -1', []),
            ('1,A,1,X, ,10,1\n', 't.csv, línea 2, columna 5 (party): etiqueta de partido vacía', []),
            (bien + '1,A,1,X,PP,0,2\n', 't.csv, línea 3, columna 7 (seats): 2 escaños sin votos', []),
            (bien + '2,B,1,X,PP,5,0\n', 't.csv, línea 3, columna 3 (district_code): la unidad «1» del '
             'nivel Prov está en dos unidades del nivel Region (líneas 2 y 3)', []),
            (bien + '1,A,1,X,PSOE,5,0\n', 't.csv, línea 3, columna 5 (party): «PSOE» se repite en la '
             'misma unidad (líneas 2 y 3); --sumar-duplicados las suma', []),
            ('1,A,1,X,PSOE,70000,70000\n', 't.csv: el partido PSOE suma 70000 escaños y los ficheros de '
             'la suite admiten a lo sumo 65535' + SIN_LIMITES, []),
            ('1,A,1,X,PSOE,60000,60000\n1,A,1,X,PP,60000,60000\n', 't.csv: la tabla suma 120000 escaños y '
             'los ficheros de la suite admiten a lo sumo 65535' + SIN_LIMITES, []),
            (bien + '1,A,2,Y,PP,5,0\n', '--nombre PROV002: PROV002.DAT es el nombre del .DAT de una unidad '
             'de --dat-por Prov (Prov002.DAT); elija otro --nombre', ['--nombre', 'PROV002', '--dat-por', 'Prov']),
            (bien, 't.csv, línea 1: falta la columna «votos» (opción --votos); la cabecera tiene: '
             'region_code, region_name, district_code, district_name, party, votes, seats',
             ['--votos', 'votos']),
            (bien, 'cargos.csv, línea 2, columna 2 (sigla): «PS OE» no es una sigla: de 1 a 15 caracteres '
             'de la página de códigos 437, sin blancos', ['--siglas', 'cargos.csv']),
    ]:
        poner(os.path.join(tmp, 't.csv'), CABECERA + filas)
        poner(os.path.join(tmp, 'cargos.csv'), 'etiqueta,sigla\nPSOE,PS OE\n')
        rc, _, err = correr(['importar', 't.csv', '-o', 's'] + extra, tmp)
        igual(f'{mensaje[:40]}: código', 1, rc)
        igual('mensaje', f'talvero: {mensaje}\n', err)
        igual(f'{mensaje[:40]}: nada escrito', ['cargos.csv', 't.csv'], sorted(os.listdir(tmp)))
    # repeated rows added up; an existing directory refused, then replaced
    poner(os.path.join(tmp, 't.csv'), CABECERA + bien + '1,A,1,X,PSOE,5,0\n')
    rc, _, _ = correr(['importar', 't.csv', '-o', 's', '--sumar-duplicados'], tmp)
    igual('--sumar-duplicados', (0, 'PSOE                   15    1'),
          (rc, leer(os.path.join(tmp, 's', 'T.DAT')).decode('cp437').split('\r\n')[2]))
    # a seats column under another name: 0 seats, and said so
    poner(os.path.join(tmp, 't.csv'), CABECERA.replace('seats', 'escanos') + bien)
    rc, _, err = correr(['importar', 't.csv', '-o', 'e'], tmp)
    igual('sin columna seats', (0, SIN_ESCANOS, 'PSOE                   10    0'),
          (rc, err, leer(os.path.join(tmp, 'e', 'T.DAT')).decode('cp437').split('\r\n')[2]))
    shutil.rmtree(os.path.join(tmp, 'e'))
    poner(os.path.join(tmp, 't.csv'), CABECERA + bien)
    rc, _, err = correr(['importar', 't.csv', '-o', 's'], tmp)
    igual('directorio existente', (1, 'talvero: s: el directorio ya existe (--reemplazar lo sustituye)\n'),
          (rc, err))
    rc, out, err = correr(['importar', 't.csv', '-o', 's', '--reemplazar'], tmp)
    igual('--reemplazar', (0, 'PSOE                   10    1'),
          (rc, leer(os.path.join(tmp, 's', 'T.DAT')).decode('cp437').split('\r\n')[2]))
    igual('--reemplazar: consola', 't.csv: 1 sigla, 1 unidad de Region, 1 unidad de Prov',
          out.splitlines()[0])
    igual('--reemplazar: nada más', ['cargos.csv', 's', 't.csv'], sorted(os.listdir(tmp)))
    rc, _, err = correr(['importar', 't.csv', '-o', 'a', '--nivel', 'Provincias=x'], tmp)
    igual('nivel mal escrito: código', 2, rc)


# --------------------------------------------------------------- acronyms made distinct
def distinguidas(siglas):
    """The acronyms of labels without a mapping, in their order: each its own,
    or the first free of s-2, s-3 ..., s cut so that each has at most 15
    characters."""
    tomadas, r = set(), []
    for s in siglas:
        k = 2
        base = s
        while s in tomadas:
            sufijo = f'-{k}'
            s = base[:15 - len(sufijo)] + sufijo
            k += 1
        tomadas.add(s)
        r.append(s)
    return r


def caso_colisiones(tmp):
    # Two 15-character acronyms that share 13 (and so the cut bases of -2 ...
    # -9, -10 ... -99 and -100 ...), labels that are those acronyms already,
    # and a short one: 208 labels, past -100.
    largas = [f'ABCDEFGHIJKLMNO{i}' for i in range(150)]
    otras = [f'ABCDEFGHIJKLMNP{i}' for i in range(50)]
    etiquetas = ['ABCDEFGHIJKLM-5', 'AB', 'A B', 'AB-2']
    for i in range(150):
        etiquetas.append(largas[i])
        if i < 50:
            etiquetas.append(otras[i])
        if i == 30:
            etiquetas += ['ABCDEFGHIJKL-42', 'A  B', 'ABCDEFGHIJK-100']
    poner(os.path.join(tmp, 't.csv'), 'u,party,votes,seats\n' + ''.join(f'1,{e},1,0\n' for e in etiquetas))
    rc, _, err = correr(['importar', 't.csv', '-o', 's', '--nivel', 'U=u'], tmp)
    igual('colisiones: código', 0, rc)
    with open(os.path.join(tmp, 's', 'siglas-importadas.csv'), encoding='utf-8') as f:
        filas = list(csv.DictReader(f))
    igual('colisiones: etiquetas', etiquetas, [f['etiqueta'] for f in filas])
    propias = [e.replace(' ', '')[:15] for e in etiquetas]
    siglas = distinguidas(propias)
    igual('colisiones: siglas', siglas, [f['sigla'] for f in filas])
    igual('colisiones: avisos', sum(a != b for a, b in zip(propias, siglas)),
          err.count('darían la misma sigla'))
    igual('colisiones: pasado -100', True, 'ABCDEFGHIJK-101' in siglas)


# --------------------------------------------------------------- the directory
def caso_directorio(tmp):
    poner(os.path.join(tmp, 't.csv'), CABECERA + '1,A,1,X,PSOE,10,1\n')
    # --reemplazar replaces only a directory importar wrote
    os.makedirs(os.path.join(tmp, 'ajeno'))
    poner(os.path.join(tmp, 'ajeno', 'tesis.txt'), 'mía\n')
    rc, _, err = correr(['importar', 't.csv', '-o', 'ajeno', '--reemplazar'], tmp)
    igual('ajeno: refusal', (1, 'talvero: ajeno: no lo escribió talvero (no tiene .talvero-importar): '
                                '--reemplazar solo sustituye un directorio de talvero importar o preparar\n'),
          (rc, err))
    igual('ajeno: untouched', ['tesis.txt'], os.listdir(os.path.join(tmp, 'ajeno')))
    igual('ajeno: nothing beside it', ['ajeno', 't.csv'], sorted(os.listdir(tmp)))
    rc, _, _ = correr(['importar', 't.csv', '-o', 's'], tmp)
    igual('importar: código', 0, rc)
    # --anadir --reemplazar: the working directory too
    os.makedirs(os.path.join(tmp, 's', 'propio'))
    rc, _, err = correr(['importar', 't.csv', '-o', 's', '--anadir', '--trabajo', 'propio', '--reemplazar'], tmp)
    igual('--anadir, ajeno', (1, 'talvero: s/propio: no lo escribió talvero (no tiene .talvero-importar): '
                                 '--reemplazar solo sustituye un directorio de talvero importar o preparar\n'),
          (rc, err))
    rc, _, _ = correr(['importar', 't.csv', '-o', 's', '--anadir', '--trabajo', 'otra'], tmp)
    igual('--anadir: marked', (0, TEXTO_MARCA), (rc, leer(os.path.join(tmp, 's', 'otra', MARCA))))
    rc, _, _ = correr(['importar', 't.csv', '-o', 's', '--anadir', '--trabajo', 'otra', '--reemplazar'], tmp)
    igual('--anadir --reemplazar', 0, rc)
    rc, _, _ = correr(['importar', 't.csv', '-o', 's', '--anadir', '--trabajo', 't', '--reemplazar'], tmp)
    igual('--anadir --reemplazar, the first working directory', (0, True),
          (rc, os.path.exists(os.path.join(tmp, 's', 't', 'siglas-importadas.csv'))))

    # A run killed by SIGKILL leaves its partial directory; the next run on
    # the same target removes it, but not one a live run is building, nor a
    # directory of that name without the marker.
    fifo = os.path.join(tmp, 'lenta.csv')
    os.mkfifo(fifo)
    parciales = lambda: sorted(f for f in os.listdir(tmp) if f.startswith('n.parcial-'))
    os.makedirs(os.path.join(tmp, 'n.parcial-suyo00'))
    for senal in [signal.SIGKILL, None]:
        p = subprocess.Popen([TALVERO, 'importar', 'lenta.csv', '-o', 'n'], cwd=tmp,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(fifo, 'w') as f:  # opened once talvero opens the table
            f.write(CABECERA)
            f.flush()
            if senal:
                p.send_signal(senal)
                p.wait(timeout=30)
            else:  # another run while this one waits for its table
                viva = [x for x in parciales() if x != 'n.parcial-suyo00']
                rc, _, err = correr(['importar', 't.csv', '-o', 'n', '--reemplazar'], tmp)
                igual('while another run builds', (0, viva), (rc, [x for x in parciales() if x in viva]))
                f.write('1,A,1,X,PSOE,10,1\n')
        if senal:
            igual('SIGKILL: left', 2, len(parciales()))
    igual('other run: refused', (1, []), (p.wait(timeout=30), [x for x in parciales() if x != 'n.parcial-suyo00']))
    igual('not importar\'s', ['n.parcial-suyo00'], parciales())


# --------------------------------------------------------------- signals
def caso_senales(tmp):
    """SIGTERM while importar reads a table is acted on before the table ends:
    talvero ends by that signal and leaves nothing."""
    fifo = os.path.join(tmp, 't.csv')
    os.mkfifo(fifo)
    p = subprocess.Popen([TALVERO, 'importar', 't.csv', '-o', 's'], cwd=tmp,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    escritas = 0
    try:
        with open(fifo, 'w') as f:
            f.write(CABECERA)
            for i in range(200000):  # a row each, until talvero ends
                f.write(f'1,A,1,X,P{i},1,0\n')
                escritas += 1
                if i == 100:
                    f.flush()
                    p.send_signal(signal.SIGTERM)
    except BrokenPipeError:
        pass
    rc = p.wait(timeout=30)
    igual('SIGTERM', (-signal.SIGTERM, ['t.csv']), (rc, os.listdir(tmp)))
    igual('SIGTERM: before the end of the table', True, escritas < 200000)


# --------------------------------------------------------------- preparar
def caso_preparar(tmp):
    # party A stands in 3 of 4 provinces (75 %), B in 2, C in 1; B and C are one class
    poner(os.path.join(tmp, 't.csv'), CABECERA + ''.join([
        '1,A,1,P1,A,50,2\n', '1,A,1,P1,B,30,1\n', '1,A,2,P2,A,40,2\n', '1,A,2,P2,C,35,1\n',
        '2,B,3,P3,A,60,3\n', '2,B,3,P3,B,20,0\n', '2,B,4,P4,D,10,1\n']))
    poner(os.path.join(tmp, 'clases.csv'), 'etiqueta,clase\nB,BC\nC,BC\nZ,BC\n')
    poner(os.path.join(tmp, 'pos.csv'), 'sigla,posicion\nA,2.5\nB,7\nC,7\n')
    rc, out, err = correr(['preparar', 't.csv', '-o', 's', '--clases', 'clases.csv',
                           '--posiciones', 'pos.csv'], tmp)
    igual('preparar: código', (0, ''), (rc, err))
    igual('preparar: pasos', ['  prepcalc  Fin', '  constbd   Fin', '  siglaspr  Fin',
                              '  panebd    Fin', '  estnivel  Fin'], out.splitlines()[:5])
    t = os.path.join(tmp, 's', 't')
    igual('siglas.txt', dos('4\nA\nNO-PANE\n\nB\nPANE\n\nC\nPANE\n\nD\nPANE\n\n'),
          leer(os.path.join(t, 'siglas.txt')))
    igual('siglaso.txt', dos('4\nA\n\nB\nC\n\nD\n\n\n\nPARTIDOS NO PRESENTES EN RESULTADOS TOTALES\n'
                             '  (Se ha añadido * para distinguirlos)\n\n\n'),
          leer(os.path.join(t, 'siglaso.txt')))
    igual('siglapo.txt', dos('Posiciones de los partidos (pos.csv)\n2.5\nA\n\n7\nB\nC\n'),
          leer(os.path.join(t, 'siglapo.txt')))
    rc, out, _ = correr([], os.path.join(tmp, 's'), os.path.join(BIN, 'dimnivel'), 't\n')
    igual('dimnivel', (0, 'Fin'), (rc, out.rstrip().split()[-1]))
    # --pane 50: A and B stand in at least half of the provinces
    rc, _, _ = correr(['preparar', 't.csv', '-o', 's2', '--pane', '50'], tmp)
    igual('--pane 50', dos('4\nA\nNO-PANE\n\nB\nNO-PANE\n\nC\nPANE\n\nD\nPANE\n\n'),
          leer(os.path.join(tmp, 's2', 't', 'siglas.txt')))
    # without the suite's programs beside it: refused, nothing written
    solo = os.path.join(tmp, 'solo')
    os.makedirs(os.path.join(solo, 'bin'))
    shutil.copy(TALVERO, os.path.join(solo, 'bin'))
    shutil.copytree(os.path.join(BIN, '..', 'share'), os.path.join(solo, 'share'))
    rc, _, err = correr(['preparar', 't.csv', '-o', 's3'], tmp, os.path.join(solo, 'bin', 'talvero'))
    igual('sin programas: código', 1, rc)
    igual('sin programas: nada escrito', False, any(f.startswith('s3') for f in os.listdir(tmp)))
    # a step that ends in "Error" stops it with that text
    for programa, final in [('prepcalc', 'Fin'), ('constbd', 'Error construyendo la base de datos ')]:
        with open(os.path.join(solo, 'bin', programa), 'w') as f:
            f.write(f'#!/bin/sh\ncat >/dev/null\nprintf "\\n\\nEspere ...  {final}\\n"\n')
        os.chmod(os.path.join(solo, 'bin', programa), 0o755)
    rc, out, err = correr(['preparar', 't.csv', '-o', 's3'], tmp, os.path.join(solo, 'bin', 'talvero'))
    igual('constbd falla', (1, '  prepcalc  Fin\n', 'talvero: constbd: Error construyendo la base de datos\n'),
          (rc, out, err))
    igual('constbd falla: nada escrito', False, any(f.startswith('s3') for f in os.listdir(tmp)))
    # talvero ended by a signal during a step: it ends by that signal, and nothing is left
    with open(os.path.join(solo, 'bin', 'prepcalc'), 'w') as f:
        f.write('#!/bin/sh\ncat >/dev/null\nkill -TERM $PPID\nprintf "\\n\\nEspere ...  Fin\\n"\n')
    rc, _, _ = correr(['preparar', 't.csv', '-o', 's4'], tmp, os.path.join(solo, 'bin', 'talvero'))
    igual('SIGTERM', (-signal.SIGTERM, []), (rc, [f for f in os.listdir(tmp) if f.startswith('s4')]))
    # the same when the step that got it and every step after would succeed
    for programa in ['constbd', 'siglaspr', 'panebd', 'estnivel']:
        shutil.copy(os.path.join(BIN, programa), os.path.join(solo, 'bin'))
    with open(os.path.join(solo, 'bin', 'prepcalc'), 'w') as f:
        f.write(f'#!/bin/sh\nkill -TERM $PPID\nexec {os.path.join(BIN, "prepcalc")}\n')
    rc, _, _ = correr(['preparar', 't.csv', '-o', 's5'], tmp, os.path.join(solo, 'bin', 'talvero'))
    igual('SIGTERM, steps that succeed', (-signal.SIGTERM, []),
          (rc, [f for f in os.listdir(tmp) if f.startswith('s5')]))


# --------------------------------------------------------------- real data
def tipo_distrito(m):
    return 1 if m < 2 else 2 if m < 6 else 3 if m < 9 else 4 if m < 31 else 5


def ficheros_dd(tabla, siglas, nombres, posiciones, pais):
    """The level index files D0.DD, D1.DD and D2.DD of a table of regions and
    provinces whose source codes are kept, worked out from the table, the
    mappings and the indices of tests/apoyo: {name: (items, values)}, the
    items' records as bytes, the values as 6-byte records."""
    def leer_csv(ruta):
        with open(ruta, encoding='utf-8', newline='') as f:
            return list(csv.DictReader(f))
    sigla_de = {r['etiqueta']: r['sigla'] for r in leer_csv(siglas)}
    nombre_de = {(r['nivel'], int(r['codigo_fuente'])): r['nombre'] for r in leer_csv(nombres)}
    posicion = {r['sigla']: r6(float(r['posicion'])) for r in leer_csv(posiciones)}
    unidades = {}  # codes of levels 0..2 -> {acronym: [votes, seats]}, in order of appearance
    for r in leer_csv(tabla):
        reg, prov = int(r['region_code']), int(r['district_code'])
        s = sigla_de.get(r['party'], r['party'])  # an unmapped label has no position
        for c in ((1, 99, 99), (1, reg, 99), (1, reg, prov)):
            fila = unidades.setdefault(c, {}).setdefault(s, [0, 0])
            fila[0] += int(r['votes'])
            fila[1] += int(r['seats'])
    niveles = [[(1, 99, 99)], sorted(c for c in unidades if c[1] != 99 and c[2] == 99),
               sorted((c for c in unidades if c[2] != 99), key=lambda c: c[2])]
    salida = {}
    for n, codigos in enumerate(niveles):
        items, valores = [], []
        for c in codigos:
            t, V, S = cuotas([dict(s=s, v=float(v), e=float(e)) for s, (v, e) in unidades[c].items()])
            nombre = pais if n == 0 else nombre_de[(('Region', 'Prov')[n - 1], c[n])]
            m = math.trunc(S)
            items.append(bytes([0, 2]) + bytes(list(c) + [0, 0]) + bytes([tipo_distrito(m)]) +
                         struct.pack('<H', m) + codificar(V) + sigla(nombre[:15]) + bytes(10))
            valores.append([codificar(x) for x in vector(t, posicion)])
        salida[f'D{n}.DD'] = (items, valores)
    return salida


def igual_dd(nombre, esperado, obtenido):
    """A level index file against its items and values worked out: the items
    byte for byte, each value too or, for a value the exact rules make 0 (a
    regression on shares that are all alike), both below 1e-8: the extended
    arithmetic of the program and the doubles of the oracle leave different
    rounding noise there."""
    items, valores = esperado
    if obtenido[:12] != codificar(len(items) - 1) + codificar(int(nombre[1])):
        fallos.append(f'{nombre}: header {obtenido[:12].hex()}')
        return
    registros = [obtenido[i:i + 6] for i in range(12, len(obtenido), 6)]
    igual(f'{nombre}: records', len(items) * 53, len(registros))
    for k, (item, vs) in enumerate(zip(items, valores)):
        r = registros[53 * k:53 * k + 53]
        igual(f'{nombre} item {k}', item, b''.join(r[:7]))
        for i, (e, o) in enumerate(zip(vs, r[7:])):
            if e != o and not (abs(valor(e)) < 1e-8 and abs(valor(o)) < 1e-8):
                fallos.append(f'{nombre} item {k} value {i + 1}: {float(valor(e))!r}, got {float(valor(o))!r}')


def caso_real(tmp):
    """November 2019 by provinces, prepared with the example's mappings: the
    level index files dimnivel writes, against the same files worked out from
    the table."""
    datos = os.path.join(RAIZ, 'examples', 'datos')
    mapas = ['--pais', 'Espana', '--nombre', 'NOV2019', '--trabajo', 'nov2019',
             '--siglas', os.path.join(datos, 'siglas.csv'), '--nombres', os.path.join(datos, 'nombres.csv'),
             '--clases', os.path.join(datos, 'clases.csv'), '--posiciones', os.path.join(datos, 'posiciones.csv')]
    rc, _, err = correr(['preparar', os.path.join(datos, 'es_congreso_2019_11.csv'), '-o', 'n'] + mapas, tmp)
    igual('preparar: código', (0, ''), (rc, err))
    rc, out, _ = correr([], os.path.join(tmp, 'n'), os.path.join(BIN, 'dimnivel'), 'nov2019\n')
    igual('dimnivel', (0, 'Fin'), (rc, out.rstrip().split()[-1]))
    esperados = ficheros_dd(os.path.join(datos, 'es_congreso_2019_11.csv'), os.path.join(datos, 'siglas.csv'),
                            os.path.join(datos, 'nombres.csv'), os.path.join(datos, 'posiciones.csv'), 'Espana')
    for d, esperado in esperados.items():
        igual_dd(d, esperado, leer(os.path.join(tmp, 'n', 'nov2019', d)))
    # the aggregated example's data files are the totals of the tables
    for eleccion, nombre, mes in [('2019_11', 'NOV2019', 'noviembre'), ('2019_04', 'ABR2019', 'abril')]:
        rc, _, _ = correr(['importar', os.path.join(datos, f'es_congreso_{eleccion}.csv'), '-o', nombre,
                           '--siglas', os.path.join(datos, 'siglas.csv'), '--nombre', nombre, '--titulo',
                           f'Elecciones generales de {mes} de 2019: Congreso de los Diputados, total de España'],
                          tmp)
        igual(nombre + '.DAT', leer(os.path.join(RAIZ, 'examples', 'agregados', nombre + '.DAT')),
              leer(os.path.join(tmp, nombre, nombre + '.DAT')))


if __name__ == '__main__':
    tmp = tempfile.mkdtemp()
    try:
        globals()['caso_' + sys.argv[2]](tmp)
    finally:
        shutil.rmtree(tmp)
    for f in fallos:
        print(f)
    sys.exit(1 if fallos else 0)
