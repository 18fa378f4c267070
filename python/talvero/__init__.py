"""talvero: indices of election results, from pandas.

The indices of the talvero command (disproportionality, bias,
fragmentation, concentration, competitiveness, numbers of parties,
polarization) of every unit of a results table held in a DataFrame,
computed by the same C++ library, and the tables of a working directory of
the level programs. What every column means, its formula and source, is in
the suite's indices.md (<prefix>/share/doc/talvero/indices.md);
valores() lists them.
"""
import os
import tempfile
import warnings

import numpy as np
import pandas as pd

from . import _talvero

__all__ = ['indices', 'regionalismo', 'volatilidad', 'nacionalizacion', 'escanos', 'leer_directorio', 'valores',
           'AvisoTalvero']

_NULOS = (pd.NA, pd.NaT)
_NIVELES = {'Region': 'region_code:region_name', 'Prov': 'district_code:district_name'}


class _Escanos(str):
    """The default seats column, told apart from one given by name."""


_ESCANOS = _Escanos('seats')


class AvisoTalvero(UserWarning):
    """A unit left out (no votes), a table without a seats column, or a lot
    drawn for equal votes."""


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


def _tabla(df, partido, votos, escanos, escanos_dado, niveles, sumar_duplicados):
    """The data frame and how to read it, for the C++ side."""
    if not isinstance(df, pd.DataFrame):
        df = pd.DataFrame(df)
    return {'columnas': [str(c) for c in df.columns], 'filas': len(df),
            'columna': lambda i: _columna(df.iloc[:, i]), 'nulos': _NULOS, 'partido': partido, 'votos': votos,
            'escanos': '' if escanos is None else escanos, 'escanos_dado': escanos_dado,
            'niveles': _niveles(niveles), 'sumar_duplicados': bool(sumar_duplicados)}


def _por_etiqueta(x, columna, que):
    """The labels and values of a dict, a Series or two columns of a DataFrame."""
    if x is None:
        return [], []
    if isinstance(x, pd.DataFrame):
        if not {'etiqueta', columna} <= set(x.columns):
            raise ValueError('%s: faltan las columnas etiqueta y %s' % (que, columna))
        return [str(e) for e in x['etiqueta']], list(x[columna])
    x = dict(x)
    return [str(e) for e in x], list(x.values())


def _avisos(t):
    for a in t['avisos']:
        warnings.warn(a, AvisoTalvero, stacklevel=3)


def indices(df, por=None, partido='party', votos='votes', escanos=_ESCANOS, niveles=_NIVELES,
            posiciones=None, sumar_duplicados=False, pais='Total'):
    """The indices of every unit of a results table.

    The values of `talvero indices` for every unit of one level of a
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
        is not a whole number), ``nombre``, ``nombre_corto`` (the name the
        suite's files give the unit), ``votos``, ``escanos``,
        ``tipo_distrito`` and the values (float64, NaN where a value cannot
        be computed; int64 a party's row and the flags; see valores()), one
        row per unit in the order of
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
    >>> indices(d, por="Prov", niveles={"Prov": "prov"})[["nombre", "N_e"]].round(2)
      nombre   N_e
    0      A  1.92
    1      B  1.72
    """
    t = _tabla(df, partido, votos, escanos, escanos is not _ESCANOS, niveles, sumar_duplicados)
    etiquetas, valores = _por_etiqueta(posiciones, 'posicion', 'posiciones')
    try:
        valores = [float(v) for v in valores]
    except (TypeError, ValueError) as e:
        raise ValueError('posiciones: %s' % e) from None
    r = _talvero.indices(t, '' if por is None else str(por), etiquetas, valores, pais)
    _avisos(r)
    return _marco(r)


def regionalismo(df, par=None, partido='party', votos='votes', escanos=_ESCANOS, niveles=_NIVELES, pane=75,
                 pane_lista=None, clases=None, sumar_duplicados=False, pais='Total'):
    """Electoral regionalism of every pair of units of a results table.

    The values of `talvero regionalismo`, computed by the same library: for
    every pair of levels (the whole table and the levels of `niveles`), or
    the one pair `par`, every unit of the lower level against the unit of
    the upper level that holds it (VRta, VRtaD, VRDe) and against the mean
    of that unit's lower units (VRD), with the upper unit's PANE vote
    (pane_superior), as dimnivel computes them. The table is read as by
    indices(), with the same arguments.

    Parameters
    ----------
    par : (str, str), optional
        The two levels compared, the upper first: ``("Region", "Prov")``
        (names in `niveles` or code columns, the whole table by its name
        `pais`); None for every pair.
    pane : float
        PANE a party with votes in fewer than `pane` % of the units of the
        finest level, as `talvero preparar` marks them.
    pane_lista : list of str, optional
        Exactly the PANE parties (their labels), instead of `pane`.
    clases : dict, pandas.Series or DataFrame, optional
        The class of each party: label -> class, or a DataFrame with columns
        ``etiqueta`` and ``clase``; the parties of one class are one party.

    Returns
    -------
    pandas.DataFrame
        The columns of regionalismo.csv: the upper unit's (ending in
        ``_superior``), the lower unit's (``_inferior``), ``pane_superior``
        and the values, with the dtypes of indices().
    """
    t = _tabla(df, partido, votos, escanos, escanos is not _ESCANOS, niveles, sumar_duplicados)
    if par is not None and (len(par) != 2 or not all(isinstance(n, str) for n in par)):
        raise ValueError('par: los dos niveles, el superior primero: ("Region", "Prov")')
    if not 0 <= pane <= 100:
        raise ValueError('pane: un porcentaje de 0 a 100')
    etiquetas, c = _por_etiqueta(clases, 'clase', 'clases')
    r = _talvero.regionalismo(t, [] if par is None else list(par), float(pane),
                              None if pane_lista is None else [str(e) for e in pane_lista],
                              [str(e) for e in etiquetas], [str(x) for x in c], pais)
    _avisos(r)
    return _marco(r)


def volatilidad(t1, t2, *mas, enlaces=None, bloques=None, por=None, etiquetas=None, solo_enlazados=False,
                partido='party', votos='votes', escanos=_ESCANOS, niveles=_NIVELES, sumar_duplicados=False,
                pais='Total'):
    """Volatility between consecutive elections, unit by unit.

    The table of `talvero volatilidad`, computed by the same library: the
    tables of consecutive elections (the earliest first) compared unit by
    unit at the level `por`, as volnivel and volagreg compute it (total,
    between-bloc and within-bloc volatility, their shares, the coverages, in
    the electoral and the parliamentary version), with the split-ticket
    index and Powell and Tucker's types. Each table is read as by indices(),
    with the same arguments.

    Parameters
    ----------
    t1, t2, *mas : pandas.DataFrame or dict of columns
        The tables of the elections, the earliest first.
    enlaces : DataFrame or path, optional
        Which labels of each election are one party: the long layout
        ``eleccion, etiqueta, partido`` or the crosswalk ``pair, election,
        party, common_label``, as ``--enlaces``; without it every label is
        the party of its name.
    bloques : DataFrame or path, optional
        The bloc of each party: columns ``partido`` and ``bloque``, at least
        two blocs; without it the between-bloc values are NaN.
    etiquetas : list of str, optional
        The elections' labels, one per table; by default "1", "2" ...
    solo_enlazados : bool
        Only the parties of `enlaces` enter the sums.

    Returns
    -------
    pandas.DataFrame
        The unit's columns, ``eleccion_1``, ``eleccion_2`` and the values
        (see valores()), one row per unit with votes in both elections of a
        pair, the pairs in order. Units in one table only or without votes
        in one are left out, and the labels new or gone between two
        elections listed, as AvisoTalvero warnings.
    """
    tablas = [t1, t2, *mas]
    etiquetas = [str(i + 1) for i in range(len(tablas))] if etiquetas is None else [str(e) for e in etiquetas]
    t = [_tabla(x, partido, votos, escanos, escanos is not _ESCANOS, niveles, sumar_duplicados) for x in tablas]
    with tempfile.TemporaryDirectory() as tmp:
        ficheros = {}
        for nombre, x in (('enlaces', enlaces), ('bloques', bloques)):
            if x is None:
                ficheros[nombre] = ''
            elif isinstance(x, pd.DataFrame):
                ficheros[nombre] = os.path.join(tmp, nombre + '.csv')
                x.to_csv(ficheros[nombre], index=False)
            else:
                ficheros[nombre] = os.path.abspath(os.fspath(x))
        try:
            r = _talvero.volatilidad(t, etiquetas, '' if por is None else str(por), ficheros['enlaces'],
                                     ficheros['bloques'], bool(solo_enlazados), pais)
        except ValueError as e:
            # a DataFrame given is named as its argument
            m = str(e)
            for nombre, x in (('enlaces', enlaces), ('bloques', bloques)):
                if isinstance(x, pd.DataFrame):
                    m = m.replace(ficheros[nombre], nombre)
            raise ValueError(m) from None
    _avisos(r)
    return _marco(r)


def nacionalizacion(df, unidades, por=None, partido='party', votos='votes', escanos=_ESCANOS, niveles=_NIVELES,
                    sumar_duplicados=False, pais='Total'):
    """Party and party-system nationalization.

    The tables of `talvero nacionalizacion`, computed by the same library:
    how evenly each party's vote, and the party system's, is spread over the
    units of the level `unidades` (a party's shares, 0 in a unit where it has
    no votes), over the whole table or within each unit of the coarser level
    `por`. The table is read as by indices(), with the same arguments.

    Parameters
    ----------
    unidades : str
        The level whose units are compared: its name in `niveles` or its
        code column.
    por : str, optional
        The coarser level within each of whose units they are compared; None
        for the whole table.

    Returns
    -------
    dict of pandas.DataFrame
        ``partidos`` (per party: its label, votes, cuota, unidades, media,
        desviacion, PNS, PNS_w, PNS_s, CV_s) and ``sistema`` (per party
        system: PSNS, PSNS_w, PSNS_s, inflacion, desviacion_cox and the
        numbers they come from), after the columns naming the unit of `por`;
        see valores().
    """
    t = _tabla(df, partido, votos, escanos, escanos is not _ESCANOS, niveles, sumar_duplicados)
    r = _talvero.nacionalizacion(t, str(unidades), '' if por is None else str(por), pais)
    _avisos(r[0])
    return {x['nombre']: _marco(x) for x in r}


def escanos(df, formula, por=None, partido='party', votos='votes', escanos=_ESCANOS, niveles=_NIVELES,
            magnitud=None, umbral=None, base_umbral=None, umbral_total=None, umbrales='todos', primer_divisor=None,
            semilla=1, comparar=False, sumar_duplicados=False, pais='Total'):
    """Seats allocated again under other rules.

    The seats of `talvero escanos`, computed by the same library: every
    unit's seats allocated again by a highest-averages formula ('dhondt',
    'sainte-lague', 'sainte-lague-modificado', 'danes', 'imperiali',
    'huntington-hill', 'adams') or by largest remainders with a quota
    ('hare', 'droop', 'hagenbach-bischoff', 'cuota-imperiali'), with
    thresholds, exactly (no rounding decides a seat); equal quotients or
    remainders go to more votes, equal votes to a lot drawn from `semilla`,
    reported as an AvisoTalvero. The table is read as by indices().

    Parameters
    ----------
    formula : str
        The formula, by its name above.
    por : str, optional
        The level whose units are the districts: None (or the finest level)
        for the table's own; a coarser level by its name in `niveles` or its
        code column; the whole table by its name `pais`.
    magnitud : int or str, optional
        Each unit's seats: None for its seats in the table, a number, or the
        name of a column that holds them on all its rows.
    umbral : float, optional
        A threshold in each unit: the percentage (such as 3 or 2.5) of its
        votes, or of the column `base_umbral` (its valid votes, on all its
        rows), that a party needs to take part; a party with exactly that
        much is in.
    umbral_total : float, optional
        A threshold over the whole table: the percentage of its votes (or of
        the units' `base_umbral`).
    umbrales : str
        With both thresholds, whether a party needs 'todos' or 'alguno'.
    primer_divisor : float, optional
        With 'sainte-lague-modificado', its first divisor (1.4 when None).
    semilla : int
        The seed of the lots.
    comparar : bool
        Add the columns escanos_antes and escanos_despues, the seats before
        and after.

    Returns
    -------
    pandas.DataFrame
        At the finest level, a copy of `df` with the new seats in its seats
        column (added when it has none); a party's repeated rows
        (`sumar_duplicados`) have them on its row with the most votes. At a
        coarser level, one row per unit and party: the code and name columns
        of that level and of those above, the party, its votes and its new
        seats.
    """
    t = _tabla(df, partido, votos, escanos, escanos is not _ESCANOS, niveles, sumar_duplicados)
    def numero(x, nombre):
        if x is None:
            return float('nan')
        if isinstance(x, bool) or not isinstance(x, (int, float, np.integer, np.floating)) or x != x:
            raise ValueError('%s: un número' % nombre)
        return float(x)
    fija = isinstance(magnitud, str)
    r = _talvero.escanos(t, str(formula), '' if por is None else str(por), numero(primer_divisor, 'primer_divisor'),
                         float('nan') if fija else numero(magnitud, 'magnitud'), magnitud if fija else '',
                         numero(umbral, 'umbral'), '' if base_umbral is None else str(base_umbral),
                         numero(umbral_total, 'umbral_total'), str(umbrales), numero(semilla, 'semilla'),
                         bool(comparar), pais)
    _avisos(r)
    marco = _marco(r)
    if list(marco.columns) != ['escanos_antes', 'escanos_despues']:
        return marco
    # the table itself, its seats column found as the reader finds it
    d = (df if isinstance(df, pd.DataFrame) else pd.DataFrame(df)).copy()
    nombre = escanos or str(_ESCANOS)
    iguales = [c for c in d.columns if str(c) == nombre] or [c for c in d.columns if str(c).lower() == nombre.lower()]
    d[iguales[0] if len(iguales) == 1 else nombre] = marco['escanos_despues'].to_numpy()
    if comparar:
        d['escanos_antes'] = marco['escanos_antes'].to_numpy()
        d['escanos_despues'] = marco['escanos_despues'].to_numpy()
    return d


def leer_directorio(dir, desde=None):
    """The tables of a working directory.

    What `talvero exportar` writes from a working directory of the level
    programs, read by the same code: ``indices`` (the values of every unit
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
    tablas = _talvero.leer_directorio(os.fspath(dir), '' if desde is None else os.fspath(desde))
    return {t['nombre']: _marco(t) for t in tablas}


def valores():
    """The list of values: every value the suite writes into its tables, as
    `talvero valores` lists it, one row per value with its column name
    (``nombre``), the code over its column in the level reports, its Spanish
    label, group, unit, the tables it is a column of, its level file and
    position there, when it is NA and its entry in the reference
    (indices.md)."""
    return _marco(_talvero.valores())
