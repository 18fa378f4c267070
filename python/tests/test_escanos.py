import io
import os
import subprocess
import warnings

import numpy as np
import pandas as pd
import pytest

import talvero
from conftest import CLI, RAIZ, con_cli, nov2019


def escanos_cli(fichero, *opciones):
    r = subprocess.run([CLI, 'escanos', fichero, *opciones], capture_output=True, text=True, check=True)
    return pd.read_csv(io.StringIO(r.stdout))


@con_cli
@pytest.mark.parametrize('formula', ['dhondt', 'sainte-lague', 'hare', 'huntington-hill'])
def test_escanos_de_talvero_escanos_en_noviembre_de_2019(formula):
    d = pd.read_csv(nov2019())
    pd.testing.assert_frame_equal(talvero.escanos(d, formula, comparar=True),
                                  escanos_cli(nov2019(), '--formula', formula, '--comparar'))
    # codes are Int64, as in every table of the package
    r = talvero.escanos(d, formula, por='Region', umbral_total=2.5)
    assert str(r.region_code.dtype) == 'Int64'
    pd.testing.assert_frame_equal(r, escanos_cli(nov2019(), '--formula', formula, '--por', 'Region', '--umbral-total',
                                                 '2.5'), check_dtype=False)


@con_cli
def test_por_la_tabla_entera_con_otro_primer_divisor():
    d = pd.read_csv(nov2019())
    pd.testing.assert_frame_equal(
        talvero.escanos(d, 'sainte-lague-modificado', primer_divisor=1.2, por='Total', magnitud=350),
        escanos_cli(nov2019(), '--formula', 'sainte-lague-modificado', '--primer-divisor', '1.2', '--por', 'Total',
                    '--magnitud', '350'))


@con_cli
@pytest.mark.parametrize('eleccion', ['2015_12', '2016_06', '2019_04', '2019_11'])
def test_dhondt_con_el_3_por_ciento_de_los_validos_da_los_escanos_de_cada_provincia(eleccion):
    espana = os.path.join(RAIZ, 'tests', 'datos', 'spain')
    d = pd.read_csv(os.path.join(espana, 'es_congreso_%s.csv' % eleccion))
    t = pd.read_csv(os.path.join(espana, 'district_totals.csv'))
    t = t[t.election == eleccion].set_index('district_code')
    d['validos'] = d.district_code.map(t.valid_votes)
    r = talvero.escanos(d, 'dhondt', umbral=3, base_umbral='validos')
    pd.testing.assert_frame_equal(r, d)


def test_umbrales_magnitudes_y_sorteos_en_una_tabla_hecha_a_mano():
    # Alfa: 4 seats, 1000 valid votes; C has 30 (3 % exactly), D 29. Adams
    # gives each party admitted a first seat, then A's 600 / 1.
    d = pd.DataFrame({'prov': [1, 1, 1, 1], 'party': list('ABCD'), 'votes': [600, 300, 30, 29],
                      'seats': [3, 1, 0, 0], 'valid': 1000})
    prov = {'Prov': 'prov'}
    r = talvero.escanos(d, 'adams', niveles=prov, umbral=3, base_umbral='valid', comparar=True)
    assert list(r.seats) == [2, 1, 1, 0] and list(r.escanos_antes) == [3, 1, 0, 0]
    assert list(talvero.escanos(d, 'adams', niveles=prov, umbral=3.1, base_umbral='valid').seats) == [3, 1, 0, 0]
    d['m'] = 2
    assert list(talvero.escanos(d, 'dhondt', niveles=prov, magnitud='m').seats) == [2, 0, 0, 0]
    sin = d.drop(columns='seats')
    assert list(talvero.escanos(sin, 'hare', niveles=prov, magnitud=5, escanos=None).seats) == [3, 2, 0, 0]
    assert list(d.seats) == [3, 1, 0, 0]  # the table given is left as it was
    # a tie of votes for the last seat: a lot, reported
    e = pd.DataFrame({'prov': 7, 'party': ['A', 'B'], 'votes': 100, 'seats': [1, 0]})
    with pytest.warns(talvero.AvisoTalvero, match='sorteo en la unidad Prov=7 entre «A» y «B», empatados con 100'):
        r = talvero.escanos(e, 'dhondt', niveles=prov, semilla=3)
    assert r.seats.sum() == 1


@pytest.mark.parametrize('argumentos, mensaje', [
    ({'umbral': 3, 'base_umbral': 'valid'}, r'df, fila 2, columna 5 \(valid\): 21 en la unidad Prov=1, que tiene 20 '
                                             r'en la fila 1'),
    ({'formula': 'webster'}, 'formula: «webster» no es ninguna de dhondt'),
    ({'umbral': 101}, 'umbral: un número de 0 a 100'),
    ({'primer_divisor': 1.2}, 'primer_divisor: solo con'),
    ({'base_umbral': 'valid'}, 'base_umbral: sin umbral'),
    ({'umbral': 90}, 'la unidad Prov=1 tiene 1 escaños y ningún partido que llegue al umbral'),
])
def test_lo_que_talvero_escanos_rechaza_es_un_error(argumentos, mensaje):
    d = pd.DataFrame({'prov': [1, 1], 'party': ['A', 'B'], 'votes': [10, 5], 'seats': [1, 0], 'valid': [20, 21]})
    argumentos = {'formula': 'dhondt', **argumentos}
    with pytest.raises(ValueError, match=mensaje):
        talvero.escanos(d, niveles={'Prov': 'prov'}, **argumentos)
