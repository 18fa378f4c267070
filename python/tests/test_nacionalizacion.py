import subprocess

import pandas as pd
import pytest

import talvero
from conftest import CLI, con_cli, igual_cli, nov2019


@con_cli
@pytest.mark.parametrize('por', [None, 'Region'])
def test_nacionalizacion_da_lo_que_talvero_nacionalizacion(tmp_path, por):
    prefijo = str(tmp_path / 'n')
    subprocess.run([CLI, 'nacionalizacion', nov2019(), '--unidades', 'Prov', *(['--por', por] if por else []),
                    '-o', prefijo], check=True, capture_output=True)
    r = talvero.nacionalizacion(pd.read_csv(nov2019()), 'Prov', por=por)
    assert list(r) == ['partidos', 'sistema']
    for n, t in r.items():
        f = prefijo + '_' + n + '.csv'
        igual_cli(t, (pd.read_csv(f), pd.read_csv(f, dtype=str, keep_default_na=False)))


@con_cli
def test_nacionalizacion_vacia_y_rechazada():
    d = pd.read_csv(nov2019())
    assert len(talvero.nacionalizacion(d.iloc[:0], 'Prov')['partidos']) == 0
    with pytest.raises(ValueError, match='no es un nivel más amplio'):
        talvero.nacionalizacion(d, 'Region', por='Prov')
