import os
import subprocess
import sys

import pandas as pd
import pytest

import talvero
from conftest import CLI, DATOS, con_cli, igual_cli


@con_cli
def test_leer_directorio_da_las_tablas_de_talvero_exportar(tmp_path):
    niveles = os.path.join(DATOS, 'niveles')
    subprocess.run([CLI, 'exportar', 'nov2019', '-d', str(tmp_path)], cwd=niveles, check=True, capture_output=True)
    antes = os.getcwd()
    tablas = talvero.leer_directorio(os.path.join(niveles, 'nov2019'), desde=niveles)
    assert os.getcwd() == antes
    assert list(tablas) == ['indices', 'regionalismo', 'volatilidad']
    for n, t in tablas.items():
        f = tmp_path / (n + '.csv')
        igual_cli(t, (pd.read_csv(f), pd.read_csv(f, dtype=str, keep_default_na=False)))
    with pytest.raises(ValueError, match='no es un directorio de trabajo preparado'):
        talvero.leer_directorio(tmp_path)
