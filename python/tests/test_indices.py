import io
import os
import re
import subprocess
import sys
import warnings

import numpy as np
import pandas as pd
import pytest

import talvero
from conftest import DATOS, RAIZ, con_cli, igual_cli, indices_cli, nov2019, rechazo_cli


@con_cli
@pytest.mark.parametrize('por', [None, 'Region', 'district_code'])
def test_valores_de_talvero_indices_en_noviembre_de_2019(por):
    pos = os.path.join(DATOS, 'posiciones.csv')
    opciones = ['--posiciones', pos] + (['--por', por] if por else [])
    r = talvero.indices(pd.read_csv(nov2019()), por=por, posiciones=pd.read_csv(pos))
    igual_cli(r, indices_cli(nov2019(), *opciones))
    assert [str(t) for t in r.dtypes[:10]] == ['int64', 'object', 'Int64', 'Int64', 'Int64', 'object', 'object',
                                               'int64', 'int64', 'int64']


COLUMNA = {'LSq': 'Gmc', 'ENEP': 'N_e', 'ENPP': 'N_p'}


@con_cli
@pytest.mark.parametrize('eleccion', ['uk2010', 'ca2011', 'no2009', 'no2013'])
def test_valores_fuera_de_espana_y_publicados(eleccion):
    mundo = os.path.join(DATOS, 'mundo')
    f = os.path.join(mundo, eleccion + '.csv')
    d = pd.read_csv(f)
    # Norway: its counties only
    noruega = eleccion.startswith('no')
    niveles = {'Prov': ('district_code', 'district_name')} if noruega else talvero._NIVELES
    opciones = (['--nivel', 'Prov=district_code:district_name'] if noruega else []) + ['--sumar-duplicados']
    total = talvero.indices(d, niveles=niveles, sumar_duplicados=True)
    igual_cli(total, indices_cli(f, *opciones))
    igual_cli(talvero.indices(d, por='Prov', niveles=niveles, sumar_duplicados=True),
              indices_cli(f, *opciones, '--por', 'Prov'))
    publicados = pd.read_csv(os.path.join(mundo, 'published.csv'))
    for _, p in publicados[publicados.election == eleccion].iterrows():
        assert abs(total[COLUMNA[p['index']]][0] - p.published) <= p.tolerance, p['index']


@con_cli
def test_categoricas_diccionario_y_orden_de_las_filas_dan_lo_mismo():
    d = pd.read_csv(nov2019())
    r = talvero.indices(d, por='Prov')
    c = d.copy()
    for n in ['party', 'region_name', 'district_name', 'district_code']:
        c[n] = c[n].astype('category')
    c['votes'] = c['votes'].astype('float64')
    c['seats'] = c['seats'].astype('Int64')
    pd.testing.assert_frame_equal(talvero.indices(c, por='Prov'), r)
    pd.testing.assert_frame_equal(talvero.indices(d.sample(frac=1, random_state=3), por='Prov'), r)
    pd.testing.assert_frame_equal(talvero.indices({k: d[k].tolist() for k in d.columns}, por='Prov'), r)
    s = d.astype({'party': 'string', 'district_name': 'string'})
    pd.testing.assert_frame_equal(talvero.indices(s, por='Prov'), r)


def test_numeros_de_cualquier_anchura_dan_lo_mismo():
    d = pd.DataFrame({'prov': [1, 1, 2, 2], 'party': ['A', 'B', 'A', 'B'], 'votes': [600, 400, 900, 100],
                      'seats': [2, 1, 3, 0]})
    r = talvero.indices(d, por='Prov', niveles={'Prov': 'prov'})
    for tipo in ['float16', 'float32', 'int8', 'uint16']:
        c = d.astype({'prov': tipo, 'seats': tipo})
        pd.testing.assert_frame_equal(talvero.indices(c, por='Prov', niveles={'Prov': 'prov'}), r, obj=tipo)


def test_codigos_que_no_son_numeros_son_textos():
    d = {'cst': ['E01', 'E01', 'S02', 'S02'], 'party': ['A', 'B', 'A', 'B'], 'votes': [10, 20, 30, 5],
         'seats': [0, 1, 1, 0]}
    r = talvero.indices(d, por='Cst', niveles={'Cst': 'cst'})
    assert r['codigo_1'].tolist() == ['E01', 'S02']
    assert r['codigo_0'].dtype == 'Int64'
    assert r['votos'].tolist() == [30, 35]


@con_cli
def test_tabla_vacia_da_una_tabla_sin_filas_con_todas_las_columnas():
    d = pd.read_csv(nov2019())
    r = talvero.indices(d.iloc[:0], por='Prov')
    c = talvero.indices(d, por='Prov')
    assert len(r) == 0
    pd.testing.assert_series_equal(r.dtypes, c.dtypes)
    with pytest.raises(ValueError, match='falta la columna «party»'):
        talvero.indices(d.iloc[:0].drop(columns='party'))


@con_cli
def test_mil_unidades_como_talvero_indices(tmp_path):
    g = np.random.default_rng(5)
    n = 1000
    votos = g.integers(0, 50000, size=(n, 5))
    escanos = np.zeros((n, 5), dtype=int)
    orden = np.argsort(-votos, axis=1, kind='stable')
    escanos[np.arange(n), orden[:, 0]] = 2
    escanos[np.arange(n), orden[:, 1]] = 1
    d = pd.DataFrame({'cst': np.repeat(np.arange(1, n + 1), 5), 'party': list('ABCDE') * n,
                      'votes': votos.ravel(), 'seats': escanos.ravel()}).sample(frac=1, random_state=1)
    f = tmp_path / 'mil.csv'
    d.to_csv(f, index=False)
    r = talvero.indices(d, por='Cst', niveles={'Cst': 'cst'})
    assert len(r) == 1000
    igual_cli(r, indices_cli(str(f), '--nivel', 'Cst=cst', '--por', 'Cst'))


BASE = {'cst': [1, 1, 2, 2], 'name': ['a', 'a', 'b', 'b'], 'party': ['A', 'B', 'A', 'B'],
        'votes': [10.0, 20.0, 30.0, 40.0], 'seats': [1, 0, 0, 1]}
RECHAZOS = [('votes', 1, 12.5), ('votes', 2, None), ('votes', 0, -3), ('votes', 3, 10 ** 13), ('votes', 0, 0.0),
            ('seats', 1, -1), ('party', 2, ''), ('party', 2, None), ('party', 1, 'A'), ('cst', 1, None),
            ('name', 1, 'otro'), ('votes', 1, '12a')]


@con_cli
@pytest.mark.parametrize('columna,fila,valor', RECHAZOS)
def test_entrada_rechazada_con_el_mensaje_de_talvero_indices(tmp_path, columna, fila, valor):
    d = pd.DataFrame(BASE)
    d[columna] = d[columna].astype(object)
    d.loc[fila, columna] = valor
    f = tmp_path / 'd.csv'
    d.to_csv(f, index=False)
    esperado = rechazo_cli(str(f), '--nivel', 'Cst=cst:name', '--por', 'Cst')
    # the file's line N is the frame's row N - 1 counted from 1
    m = re.match(r'.*?, líneas? (\d+), columna (\d+) \(([^)]*)\): (.*)$', esperado)
    mensaje = re.sub(r'líneas (\d+) y (\d+)', lambda x: 'filas %d y %d' % (int(x[1]) - 1, int(x[2]) - 1), m[4])
    mensaje = mensaje.replace('--sumar-duplicados', 'sumar_duplicados=True')
    with pytest.raises(ValueError) as e:
        talvero.indices(d, por='Cst', niveles={'Cst': 'cst:name'})
    assert str(e.value) == 'df, fila %d, columna %s (%s): %s' % (int(m[1]) - 1, m[2], m[3], mensaje)


def test_otros_rechazos():
    d = pd.DataFrame({'party': ['A', 'B'], 'votes': [1, 2], 'seats': [0, 1]})
    with pytest.raises(ValueError, match=r'^df: falta la columna «votos» \(argumento votos\); las columnas son: '
                                         r'party, votes, seats$'):
        talvero.indices(d, niveles=None, votos='votos')
    with pytest.raises(ValueError, match='«Prov» no es un nivel de la tabla'):
        talvero.indices(d, niveles=None, por='Prov')
    with pytest.raises(ValueError, match=r'^df, columna 2 \(votes\): la columna no es de números ni de textos'):
        talvero.indices(d.assign(votes=pd.to_datetime(['2020-01-01', '2020-01-02'])), niveles=None)
    with pytest.raises(ValueError, match=r'^df, fila 2, columna 1 \(party\): texto que no es UTF-8'):
        talvero.indices(d.assign(party=['A', '\udcff']), niveles=None)
    with pytest.raises(ValueError, match='posiciones, fila 1: posición no válida: «inf»'):
        talvero.indices(d, niveles=None, posiciones={'A': float('inf')})


def test_avisos():
    d = pd.DataFrame({'cst': [1, 1, 2], 'party': ['A', 'B', 'A'], 'votes': [1, 2, 0], 'seats': [0, 0, 0]})
    with pytest.warns(talvero.AvisoTalvero, match=r'^df, fila 3: una unidad sin votos queda fuera$'):
        r = talvero.indices(d, por='Cst', niveles={'Cst': 'cst'})
    assert r['codigo_1'].tolist() == [1]
    with pytest.warns(talvero.AvisoTalvero, match='no hay columna «seats»: 0 escaños en cada fila'):
        r = talvero.indices(d.iloc[:2].drop(columns='seats'), niveles=None)
    assert r['escanos'].tolist() == [0]
    with warnings.catch_warnings():
        warnings.simplefilter('error')
        talvero.indices(d.iloc[:2].drop(columns='seats'), niveles=None, escanos=None)


def test_el_ejemplo_de_la_ayuda():
    import doctest
    assert doctest.testmod(talvero, extraglobs={'indices': talvero.indices}).failed == 0


def test_lista_de_valores_y_ayuda():
    v = talvero.valores()
    de_indices = v[v.tablas.str.contains('talvero indices', regex=False)].nombre.tolist()
    r = talvero.indices({'party': ['A', 'B'], 'votes': [1, 2], 'seats': [0, 1]}, niveles=None)
    assert list(r.columns[-len(de_indices):]) == de_indices
    assert v.set_index('nombre').loc['Gmc', 'etiqueta'] == 'Índice de cuadrados mínimos de Gallagher (%)'
    # a party's row and the flags are whole numbers, the measures floats
    assert (r.Lmax_partido.dtype, r.Robu_ok.dtype, r.Gmc.dtype) == ('int64', 'int64', 'float64')
    assert 'sumar_duplicados' in talvero.indices.__doc__
