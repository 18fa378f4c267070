"""indices.csv as pandas reads it (run with Debian's /usr/bin/python3, which
has python3-pandas): the rows and columns of the file, the numeric columns
as numbers with NaN exactly where the file says NA, the texts as texts; the
spreadsheet layout (';' and decimal ',') gives the same frame.

    pandas_comprobar.py indices.csv indices_punto_y_coma.csv
"""
import csv
import sys

import pandas as pd

TEXTOS = {'nombre_nivel', 'nombre', 'nombre_corto'}

crudo = list(csv.reader(open(sys.argv[1], encoding='utf-8')))
cabecera, filas = crudo[0], crudo[1:]
d = pd.read_csv(sys.argv[1])
assert d.shape == (len(filas), len(cabecera)) == (len(filas), 56), d.shape
assert list(d.columns) == cabecera
for i, col in enumerate(cabecera):
    if col in TEXTOS:
        assert d[col].dtype == object, col
        continue
    assert pd.api.types.is_numeric_dtype(d[col]), (col, d[col].dtype)
    na = [f[i] == 'NA' for f in filas]
    assert list(d[col].isna()) == na, col
    for f, v in zip(filas, d[col]):
        if f[i] != 'NA':
            assert float(f[i]) == v, (col, f[i], v)
e = pd.read_csv(sys.argv[2], sep=';', decimal=',')
pd.testing.assert_frame_equal(d, e)
print('pandas: %d filas, %d columnas' % d.shape)
