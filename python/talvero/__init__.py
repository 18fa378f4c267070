"""talvero: indices of election results, from pandas.

The 46 indices of the talvero command (disproportionality, bias,
fragmentation, concentration, competitiveness, numbers of parties,
polarization) of every unit of a results table held in a DataFrame,
computed by the same C++ library, and the tables of a working directory of
the level programs. What every column means, its formula and source, is in
the suite's indices.md (<prefix>/share/doc/talvero/indices.md);
columnas() lists the names and labels.
"""
import os
import warnings

import numpy as np
import pandas as pd

from . import _talvero

__all__ = ['indices', 'leer_directorio', 'columnas', 'AvisoTalvero']

_NULOS = (pd.NA, pd.NaT)
_NIVELES = {'Region': 'region_code:region_name', 'Prov': 'district_code:district_name'}


class AvisoTalvero(UserWarning):
    """A unit left out (no votes), or a table without a seats column."""


def _columna(serie):
    """A column as the C++ side reads it in place: numbers, objects or
    categories; a tuple with a message for a column it cannot read."""
    tipo = serie.dtype
    if isinstance(tipo, pd.CategoricalDtype):
        categorias = tipo.categories
        valores = categorias.to_numpy(dtype=object) if categorias.dtype.kind not in 'iuf' else categorias.to_numpy()
        return ('categorias', serie.cat.codes.to_numpy(), valores)
    if isinstance(tipo, np.dtype) and tipo.kind in 'iufb':
        return ('numeros', serie.to_numpy())
    if isinstance(tipo, np.dtype) and tipo.kind == 'O':
        return ('objetos', serie.to_numpy())
    if tipo.kind in 'iuf':  # nullable Int64, Float64
        return ('numeros', serie.to_numpy(dtype='float64', na_value=np.nan))
    if tipo.kind in 'OUSb':  # str, string, boolean
        return ('objetos', serie.to_numpy(dtype=object, na_value=None))
    return ('la columna no es de números ni de textos (%s)' % tipo,)


def _niveles(niveles):
    if not niveles:
        return []
    r = []
    for nombre, columnas in dict(niveles).items():
        if isinstance(columnas, str):
            columnas = columnas.split(':')
        columnas = list(columnas)
        if not 1 <= len(columnas) <= 2 or not all(isinstance(c, str) for c in columnas) or not columnas[0]:
            raise ValueError('niveles: cada nivel es "codigo", "codigo:nombre" o (codigo, nombre)')
        r.append((str(nombre), columnas[0], columnas[1] if len(columnas) == 2 else ''))
    return r


def _marco(t):
    """A DataFrame from the C++ side's typed columns: float64 with NaN for
    NA, Int64 codes, int64 counts, str texts (NaN for NA), as pandas.read_csv
    gives them for the CSV of the same table."""
    datos = {}
    for nombre, clase, valores in t['columnas']:
        if clase == 'texto':
            valores = np.array([np.nan if v is None else v for v in valores], dtype=object)
        elif clase == 'codigo':
            na = np.isnan(valores)
            valores = pd.arrays.IntegerArray(np.where(na, 0, valores).astype('int64'), na)
        elif clase == 'entero':
            valores = valores.astype('int64')
        datos[nombre] = valores
    return pd.DataFrame(datos, index=pd.RangeIndex(t['filas']))


def _avisos(t):
    for a in t['avisos']:
        warnings.warn(a, AvisoTalvero, stacklevel=3)


def indices(df, por=None, partido='party', votos='votes', escanos='seats', niveles=_NIVELES,
            posiciones=None, sumar_duplicados=False, pais='Total'):
    """The indices of every unit of a results table.

    The 46 values of `talvero indices` for every unit of one level of a
    results table (one row per unit and party), computed by the same library
    and with the same reading rules: whole non-negative counts up to
    999 999 999 999, no seats without votes, no empty label or code, one unit
    under one unit of the level above with one name, a party once per unit of
    the finest level unless `sumar_duplicados`. Parties with equal votes are
    taken in the order of their labels, so the order of the rows never
    changes a value.

    Parameters
    ----------
    df : pandas.DataFrame or dict of columns
        Numbers, texts or categoricals.
    por : str, optional
        The level whose units are computed: its name in `niveles` or its code
        column; None for the whole table.
    partido, votos, escanos : str
        The columns of the party label, the votes and the seats. Without a
        column `escanos` (and `escanos` not given) every row has 0 seats,
        with a warning; ``escanos=None`` says so without one.
    niveles : dict
        The levels from the broadest to the finest: name -> code column, or
        "code:name" columns, or (code, name): ``{"Prov": "district_code"}``;
        None for none.
    posiciones : dict, pandas.Series or DataFrame, optional
        The parties' left-right positions for the polarization values
        (otherwise NaN): label -> position, or a DataFrame with columns
        ``etiqueta`` and ``posicion``.
    sumar_duplicados : bool
        Add up a party's repeated rows in one unit of the finest level
        instead of refusing them.
    pais : str
        The name of the whole table (level 0).

    Returns
    -------
    pandas.DataFrame
        The columns of indices.csv: ``nivel``, ``nombre_nivel``,
        ``codigo_0`` ... (Int64, NA below the unit's level; str when a code
        is not a whole number), ``nombre``, ``votos``, ``escanos``,
        ``tipo_distrito`` and the 46 values (float64, NaN where a value
        cannot be computed; see columnas()), one row per unit in the order of
        their codes. Each number is the double of the 6-byte value the
        programs store, equal digit for digit to what `talvero indices`
        writes.

    Units without votes are left out, each with an AvisoTalvero warning.
    Refused input raises ValueError with the Spanish message of `talvero
    indices`, naming the column and the row (counted from 1).

    Example
    -------
    >>> d = {"prov": ["A", "A", "B", "B"], "party": ["X", "Y", "X", "Y"],
    ...      "votes": [600, 400, 300, 700], "seats": [2, 1, 1, 2]}
    >>> indices(d, por="Prov", niveles={"Prov": "prov"})[["nombre", "N_e"]]
      nombre   N_e
    0      A  1.92
    1      B  1.72
    """
    if not isinstance(df, pd.DataFrame):
        df = pd.DataFrame(df)
    nombres = [str(c) for c in df.columns]
    if posiciones is None:
        etiquetas, valores = [], []
    elif isinstance(posiciones, pd.DataFrame):
        if not {'etiqueta', 'posicion'} <= set(posiciones.columns):
            raise ValueError('posiciones: faltan las columnas etiqueta y posicion')
        etiquetas = [str(e) for e in posiciones['etiqueta']]
        valores = pd.to_numeric(posiciones['posicion']).astype('float64').tolist()
    else:
        posiciones = dict(posiciones)
        etiquetas = [str(e) for e in posiciones]
        valores = [float(v) for v in posiciones.values()]
    t = _talvero.indices(
        'df', nombres, len(df), lambda i: _columna(df.iloc[:, i]), _NULOS, partido, votos,
        '' if escanos is None else escanos, escanos != 'seats', _niveles(niveles),
        '' if por is None else str(por), bool(sumar_duplicados), etiquetas, valores, pais)
    _avisos(t)
    return _marco(t)


def leer_directorio(dir, desde=None):
    """The tables of a working directory.

    What `talvero exportar` writes from a working directory of the level
    programs, read by the same code: ``indices`` (the 46 values of every unit
    of every level, from dimnivel), ``regionalismo`` (every pair of an upper
    and a lower unit) and, when volnivel wrote there, ``volatilidad``; each
    when it has rows.

    Parameters
    ----------
    dir : str or path
        The working directory.
    desde : str or path, optional
        The directory where the level programs run, with Talvero.cfg (the
        level names); by default the current one.

    Returns
    -------
    dict of pandas.DataFrame
        By table name, with the columns of the CSV tables of `talvero
        exportar` and the dtypes of indices().
    """
    dir = os.path.abspath(os.fspath(dir))
    antes = os.getcwd()
    if desde is not None:
        os.chdir(desde)
    try:
        tablas = _talvero.leer_directorio(dir)
    finally:
        os.chdir(antes)
    return {t['nombre']: _marco(t) for t in tablas}


def columnas(tabla='indices'):
    """The value columns of a table (``indices``: the 46 values,
    ``volatilidad`` or ``regionalismo``) and their Spanish labels, as a
    DataFrame with columns ``nombre`` and ``etiqueta``."""
    if tabla not in ('indices', 'volatilidad', 'regionalismo'):
        raise ValueError('tabla: indices, volatilidad o regionalismo')
    return pd.DataFrame(_talvero.columnas(tabla), columns=['nombre', 'etiqueta'])
