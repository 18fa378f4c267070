import os
import subprocess

import pandas as pd
import pytest

import talvero
from conftest import CLI, DATOS, con_cli, igual_cli, nov2019


def regionalismo_cli(fichero, *opciones):
    r = subprocess.run([CLI, 'regionalismo', fichero, *opciones], capture_output=True, text=True, check=True)
    import io
    return (pd.read_csv(io.StringIO(r.stdout)),
            pd.read_csv(io.StringIO(r.stdout), dtype=str, keep_default_na=False))


@con_cli
def test_regionalismo_da_lo_que_talvero_regionalismo(tmp_path):
    d = pd.read_csv(nov2019())
    igual_cli(talvero.regionalismo(d), regionalismo_cli(nov2019()))
    clases = pd.DataFrame({'etiqueta': ['PP', 'Cs'], 'clase': ['derecha', 'derecha']})
    pane = ['ERC-SOBIRANISTES', 'EAJ-PNV', 'EH Bildu', 'JxCAT-JUNTS']
    clases.to_csv(tmp_path / 'clases.csv', index=False)
    pd.DataFrame({'etiqueta': pane}).to_csv(tmp_path / 'pane.csv', index=False)
    igual_cli(talvero.regionalismo(d, par=('Total', 'Prov'), pane_lista=pane, clases=clases),
              regionalismo_cli(nov2019(), '--niveles', 'Total,Prov', '--pane-lista', str(tmp_path / 'pane.csv'),
                               '--clases', str(tmp_path / 'clases.csv')))
    igual_cli(talvero.regionalismo(d, par=('Region', 'district_code'), pane=50, clases={'PP': 'derecha', 'Cs': 'derecha'}),
              regionalismo_cli(nov2019(), '--niveles', 'Region,district_code', '--pane', '50',
                               '--clases', str(tmp_path / 'clases.csv')))
    uk = os.path.join(DATOS, 'mundo', 'uk2010.csv')
    igual_cli(talvero.regionalismo(pd.read_csv(uk)), regionalismo_cli(uk))


@con_cli
def test_regionalismo_tabla_vacia_y_rechazos():
    d = pd.read_csv(nov2019())
    r = talvero.regionalismo(d.iloc[:0])
    assert len(r) == 0
    pd.testing.assert_series_equal(r.dtypes, talvero.regionalismo(d).dtypes)
    for argumentos, mensaje in [({'niveles': None}, 'la tabla necesita al menos un nivel'),
                                ({'par': ('Prov', 'Region')}, 'el nivel superior va primero'),
                                ({'par': ('Prov',)}, '^par: los dos niveles'),
                                ({'pane': 120}, '^pane: un porcentaje'),
                                ({'clases': pd.DataFrame({'etiqueta': ['X', 'X'], 'clase': ['a', 'b']})},
                                 '^clases, fila 2: «X» está ya en la clase «a» \\(fila 1\\)')]:
        with pytest.raises(ValueError, match=mensaje):
            talvero.regionalismo(d, **argumentos)
