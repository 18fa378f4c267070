"""What the tests compare with, from the environment of the suite's test
run: TALVERO the talvero command, TALVERO_RAIZ the source tree,
TALVERO_DATOS the shared test data (tests/paquetes/datos.sh). Without them
the comparisons are skipped."""
import io
import os
import subprocess
import sys
from fractions import Fraction

import numpy as np
import pandas as pd
import pytest

CLI = os.environ.get('TALVERO', '')
RAIZ = os.environ.get('TALVERO_RAIZ', '')
DATOS = os.environ.get('TALVERO_DATOS', '')
if RAIZ:
    sys.path.insert(0, os.path.join(RAIZ, 'tests', 'apoyo'))

con_cli = pytest.mark.skipif(not (CLI and RAIZ and DATOS), reason='sin TALVERO, TALVERO_RAIZ, TALVERO_DATOS')


def nov2019():
    return os.path.join(RAIZ, 'examples', 'datos', 'es_congreso_2019_11.csv')


def indices_cli(fichero, *opciones):
    """talvero indices on a CSV file: the table as read_csv gives it, and
    its text, cell by cell."""
    r = subprocess.run([CLI, 'indices', fichero, *opciones], capture_output=True, text=True, check=True)
    return (pd.read_csv(io.StringIO(r.stdout)),
            pd.read_csv(io.StringIO(r.stdout), dtype=str, keep_default_na=False))


def rechazo_cli(fichero, *opciones):
    r = subprocess.run([CLI, 'indices', fichero, *opciones, '-o', os.devnull], capture_output=True, text=True)
    assert r.returncode == 1, r.stderr
    return r.stderr.strip().splitlines()[-1].removeprefix('talvero: ')


def exacto(texto):
    """The double of the 6-byte value a number's text stands for."""
    from real6 import codificar, valor
    return float(valor(codificar(Fraction(texto))))


def igual_cli(r, cli):
    """The package's table equals the command's digit for digit: each number
    the double of the 6-byte value written, NA where it wrote NA; dtypes as
    read_csv gives them, but float64 for every value column (read_csv makes
    one of whole numbers int64) and Int64 codes."""
    c, textos = cli
    assert list(r.columns) == list(c.columns)
    assert len(r) == len(c)
    for n in c.columns:
        x = r[n]
        if x.dtype == 'float64':
            esperado = [np.nan if t == 'NA' else exacto(t) for t in textos[n]]
            np.testing.assert_array_equal(x.to_numpy(), np.array(esperado, dtype='float64'), err_msg=n)
        elif x.dtype == 'Int64':
            assert c[n].dtype.kind in 'if', n
            assert x.astype('float64').fillna(-1).tolist() == c[n].fillna(-1).astype('float64').tolist(), n
        elif x.dtype == 'int64':
            assert c[n].dtype == 'int64', n
            assert x.tolist() == c[n].tolist(), n
        else:
            assert x.dtype == object, n
            assert [None if isinstance(v, float) else v for v in x] == \
                [None if t == 'NA' else t for t in textos[n]], n
