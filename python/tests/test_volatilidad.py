import io
import os
import subprocess
import warnings

import pandas as pd
import pytest

import talvero
from conftest import CLI, RAIZ, con_cli, igual_cli, nov2019

BLOQUES = pd.DataFrame({'partido': ['UNIDAS PODEMOS', 'EN COMÚN-UNIDAS PODEMOS', 'COMPROMÍS', 'MÁS PAÍS', 'CC-NC'],
                        'bloque': ['izquierda'] * 4 + ['derecha']})


def espana(eleccion):
    return os.path.join(RAIZ, 'tests', 'datos', 'spain', eleccion)


def volatilidad_cli(*opciones):
    r = subprocess.run([CLI, 'volatilidad', espana('es_congreso_2019_04.csv'), espana('es_congreso_2019_11.csv'),
                        '--etiquetas', '2019_04,2019_11', *opciones], capture_output=True, text=True, check=True)
    return (pd.read_csv(io.StringIO(r.stdout)), pd.read_csv(io.StringIO(r.stdout), dtype=str, keep_default_na=False))


@con_cli
def test_volatilidad_da_lo_que_talvero_volatilidad(tmp_path):
    abr, nov = (pd.read_csv(espana('es_congreso_2019_%s.csv' % m)) for m in ('04', '11'))
    with pytest.warns(talvero.AvisoTalvero, match='nuevo'):
        r = talvero.volatilidad(abr, nov, etiquetas=['2019_04', '2019_11'], por='Prov')
    igual_cli(r, volatilidad_cli('--por', 'Prov'))
    BLOQUES.to_csv(tmp_path / 'b.csv', index=False)
    enlaces = espana('party_crosswalk.csv')
    igual_cli(talvero.volatilidad(abr, nov, etiquetas=['2019_04', '2019_11'], enlaces=pd.read_csv(enlaces),
                                  bloques=BLOQUES, solo_enlazados=True),
              volatilidad_cli('--enlaces', enlaces, '--bloques', str(tmp_path / 'b.csv'), '--solo-enlazados'))
    jun = pd.read_csv(espana('es_congreso_2016_06.csv'))
    with warnings.catch_warnings():
        warnings.simplefilter('ignore')
        r = talvero.volatilidad(jun, abr, nov, por='Region')
    assert list(dict.fromkeys(zip(r.eleccion_1, r.eleccion_2))) == [('1', '2'), ('2', '3')]


@con_cli
def test_volatilidad_rechazos():
    d = pd.read_csv(nov2019())
    for argumentos, mensaje in [({'etiquetas': ['a']}, '1 etiquetas para 2 tablas'),
                                ({'etiquetas': ['x', 'x']}, 'dos tablas se llaman «x»'),
                                ({'bloques': pd.DataFrame({'partido': ['PP'], 'bloque': ['derecha']})},
                                 '^bloques: hacen falta al menos dos bloques')]:
        with pytest.raises(ValueError, match=mensaje):
            talvero.volatilidad(d, d, **argumentos)
    with pytest.raises(ValueError, match='^df 2: falta la columna «votes»'):
        talvero.volatilidad(d, d.drop(columns='votes'))
