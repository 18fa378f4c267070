#' talvero: indices of election results
#'
#' The indices of the talvero command (disproportionality, bias,
#' fragmentation, concentration, competitiveness, numbers of parties,
#' polarization) computed on a results table held in a data frame, by the
#' same C++ library, and the tables of a working directory of the level
#' programs. What every column means, its formula and source, is in the
#' suite's \file{indices.md} (\file{<prefix>/share/doc/talvero/indices.md});
#' [valores()] lists them.
#'
#' @keywords internal
#' @useDynLib talvero, .registration = TRUE
#' @importFrom Rcpp evalCpp
"_PACKAGE"

# The columns of a level: "code" or "code:name", or c(code, name).
niveles_de <- function(niveles) {
  if (is.null(niveles) || length(niveles) == 0) return(list(character(), character(), character()))
  n <- names(niveles)
  if (is.null(n) || any(n == "")) stop("niveles: cada nivel lleva su nombre (Prov = \"district_code\")", call. = FALSE)
  partes <- lapply(niveles, function(x) {
    x <- as.character(x)
    if (length(x) == 1) x <- strsplit(x, ":", fixed = TRUE)[[1]]
    if (length(x) < 1 || length(x) > 2 || any(is.na(x)) || x[1] == "")
      stop("niveles: cada nivel es \"codigo\", \"codigo:nombre\" o c(codigo, nombre)", call. = FALSE)
    c(x, "")[1:2]
  })
  list(n, vapply(partes, `[`, "", 1), vapply(partes, `[`, "", 2))
}

# The data frame and how to read it, for the C++ side.
tabla_de <- function(datos, partido, votos, escanos, escanos_dado, niveles, sumar_duplicados) {
  if (!is.list(datos)) stop("datos: se espera un data frame", call. = FALSE)
  filas <- if (is.data.frame(datos)) nrow(datos) else if (length(datos) == 0) 0L else length(datos[[1]])
  n <- niveles_de(niveles)
  list(datos = as.list(datos), filas = as.integer(filas), partido = partido, votos = votos,
       escanos = if (is.null(escanos)) "" else escanos, escanos_dado = escanos_dado,
       nivel = n[[1]], codigo = n[[2]], nombre = n[[3]], sumar_duplicados = isTRUE(sumar_duplicados),
       utf8 = isTRUE(l10n_info()[["UTF-8"]]))
}

# The labels and values of a named vector, or of two columns of a data frame.
por_etiqueta <- function(x, columna, como, que) {
  if (is.null(x)) return(list(character(), como(character())))
  if (is.data.frame(x)) {
    if (!all(c("etiqueta", columna) %in% names(x)))
      stop(que, ": faltan las columnas etiqueta y ", columna, call. = FALSE)
    return(list(enc2utf8(as.character(x$etiqueta)), como(x[[columna]])))
  }
  if (is.null(names(x))) stop(que, ": un vector con nombres (las etiquetas)", call. = FALSE)
  list(enc2utf8(names(x)), como(x))
}

# The library's message when the call failed (a list of the one element
# "error"; a data frame's columns are never taken for it).
error_de <- function(r) if (!is.data.frame(r) && identical(names(r), "error")) r[["error"]]

resultado <- function(r) {
  if (!is.null(error_de(r))) stop(error_de(r), call. = FALSE)
  for (a in attr(r, "avisos")) warning(a, call. = FALSE)
  attr(r, "avisos") <- NULL
  r
}

#' The indices of every unit of a results table
#'
#' The values of `talvero indices` for every unit of one level of a
#' results table (one row per unit and party), computed by the same library
#' and with the same reading rules: whole non-negative counts up to
#' 999 999 999 999, no seats without votes, no empty label or code, one unit
#' under one unit of the level above with one name, a party once per unit
#' of the finest level unless `sumar_duplicados`. Parties with equal votes
#' are taken in the order of their labels, so the order of the rows never
#' changes a value.
#'
#' @param datos A data frame (or a list of columns of equal length): numbers,
#'   texts or factors.
#' @param por The level whose units are computed: its name in `niveles` or
#'   its code column; `NULL` for the whole table.
#' @param partido,votos,escanos The columns of the party label, the votes
#'   and the seats. Without a column `escanos` (and `escanos` not given) every
#'   row has 0 seats, with a warning; `escanos = NULL` says so without one.
#' @param niveles The levels from the broadest to the finest, each named and
#'   given as its code column, optionally with its name column:
#'   `c(Region = "region_code:region_name", Prov = "district_code")`;
#'   `NULL` for none.
#' @param posiciones The parties' left-right positions for the polarization
#'   values (otherwise `NA`): a named numeric vector (names: the labels) or a
#'   data frame with columns `etiqueta` and `posicion`.
#' @param sumar_duplicados Add up a party's repeated rows in one unit of the
#'   finest level instead of refusing them.
#' @param pais The name of the whole table (level 0).
#' @return A data frame with the columns of `indices.csv`: `nivel`,
#'   `nombre_nivel`, `codigo_0` ... (integers, `NA` below the unit's level;
#'   texts when a code is not a whole number), `nombre`,
#'   `nombre_corto` (the name the suite's files give the unit), `votos`,
#'   `escanos`, `tipo_distrito` and the values (see [valores()]), one row per unit in
#'   the order of their codes; a value that cannot be computed is `NA`.
#'   Each number is the double of the 6-byte value the programs store, equal
#'   digit for digit to what `talvero indices` writes. Units without votes
#'   are left out, each with a warning. Input that is refused is an error with
#'   the Spanish message of `talvero indices`, naming the column and the row.
#' @examples
#' d <- data.frame(prov = c("A", "A", "B", "B"), party = c("X", "Y", "X", "Y"),
#'                 votes = c(600, 400, 300, 700), seats = c(2, 1, 1, 2))
#' indices(d, por = "Prov", niveles = c(Prov = "prov"))[, c("nombre", "Gmc", "N_e")]
#' @export
indices <- function(datos, por = NULL, partido = "party", votos = "votes", escanos = "seats",
                    niveles = c(Region = "region_code:region_name", Prov = "district_code:district_name"),
                    posiciones = NULL, sumar_duplicados = FALSE, pais = "Total") {
  t <- tabla_de(datos, partido, votos, escanos, !missing(escanos), niveles, sumar_duplicados)
  p <- por_etiqueta(posiciones, "posicion", as.numeric, "posiciones")
  resultado(.indices(t, if (is.null(por)) "" else por, p[[1]], p[[2]], pais))
}

#' Electoral regionalism of every pair of units of a results table
#'
#' The values of `talvero regionalismo`, computed by the same library: for
#' every pair of levels (the whole table and the levels of `niveles`), or the
#' one pair `par`, every unit of the lower level against the unit of the
#' upper level that holds it (`VRta`, `VRtaD`, `VRDe`) and against the mean
#' of that unit's lower units (`VRD`), with the upper unit's PANE vote
#' (`pane_superior`), as dimnivel computes them. The table is read as by
#' [indices()].
#'
#' @inheritParams indices
#' @param par The two levels compared, the upper first: `c("Region",
#'   "Prov")` (names in `niveles` or code columns, the whole table by its
#'   name `pais`); `NULL` for every pair.
#' @param pane PANE a party with votes in fewer than `pane` % of the units of
#'   the finest level, as `talvero preparar` marks them.
#' @param pane_lista Exactly the PANE parties (their labels), instead of
#'   `pane`.
#' @param clases The class of each party: a named character vector (names:
#'   the labels) or a data frame with columns `etiqueta` and `clase`; the
#'   parties of one class are one party. A label in no class is its own.
#' @return A data frame with the columns of `regionalismo.csv`: the upper
#'   unit's (ending in `_superior`), the lower unit's (`_inferior`),
#'   `pane_superior` and the values, with the types of [indices()].
#' @examples
#' d <- data.frame(reg = c(1, 1, 1, 1), prov = c(1, 1, 2, 2), party = c("X", "R", "X", "R"),
#'                 votes = c(600, 400, 900, 100), seats = c(2, 1, 3, 0))
#' regionalismo(d, niveles = c(Reg = "reg", Prov = "prov"), par = c("Reg", "Prov"), pane_lista = "R")
#' @export
regionalismo <- function(datos, par = NULL, partido = "party", votos = "votes", escanos = "seats",
                         niveles = c(Region = "region_code:region_name", Prov = "district_code:district_name"),
                         pane = 75, pane_lista = NULL, clases = NULL, sumar_duplicados = FALSE, pais = "Total") {
  t <- tabla_de(datos, partido, votos, escanos, !missing(escanos), niveles, sumar_duplicados)
  if (!is.null(par) && (length(par) != 2 || !is.character(par)))
    stop("par: los dos niveles, el superior primero: c(\"Region\", \"Prov\")", call. = FALSE)
  if (!is.numeric(pane) || length(pane) != 1 || is.na(pane) || pane < 0 || pane > 100)
    stop("pane: un porcentaje de 0 a 100", call. = FALSE)
  c <- por_etiqueta(clases, "clase", function(x) enc2utf8(as.character(x)), "clases")
  resultado(.regionalismo(t, if (is.null(par)) character() else par, pane,
                          if (is.null(pane_lista)) NULL else enc2utf8(as.character(pane_lista)), c[[1]], c[[2]], pais))
}

#' Volatility between consecutive elections, unit by unit
#'
#' The table of `talvero volatilidad`, computed by the same library: the
#' tables of consecutive elections (the earliest first) compared unit by
#' unit at the level `por`, as volnivel and volagreg compute it (total,
#' between-bloc and within-bloc volatility, their shares, the coverages, in
#' the electoral and the parliamentary version), with the split-ticket index
#' and Powell and Tucker's types. Each table is read as by [indices()], with
#' the same arguments.
#'
#' @inheritParams indices
#' @param t1,t2,... The tables (data frames) of the elections, the earliest
#'   first.
#' @param enlaces Which labels of each election are one party: a data frame
#'   (or a CSV file) in the long layout `eleccion, etiqueta, partido` or the
#'   crosswalk `pair, election, party, common_label`, as `--enlaces`;
#'   without it every label is the party of its name.
#' @param bloques The bloc of each party: a data frame (or a CSV file) with
#'   columns `partido` and `bloque`, at least two blocs; without it the
#'   between-bloc values are `NA`.
#' @param etiquetas The elections' labels, one per table; by default the
#'   tables as the call names them (`volatilidad(abr, nov)`: "abr", "nov"; a
#'   table of `...` by its name when it has one).
#' @param solo_enlazados Only the parties of `enlaces` enter the sums.
#' @return A data frame with the unit's columns, `eleccion_1`, `eleccion_2`
#'   and the values (see [valores()]), one row per unit with votes in both
#'   elections of a pair, the pairs in order. Units in one table only, or
#'   without votes in one, are left out with a warning, and so are the labels
#'   new or gone between two elections.
#' @examples
#' a <- data.frame(prov = c(1, 1, 2, 2), party = c("X", "Y", "X", "Y"),
#'                 votes = c(600, 400, 300, 700), seats = c(2, 1, 1, 2))
#' b <- transform(a, votes = c(500, 500, 400, 600))
#' suppressWarnings(volatilidad(a, b, por = "Prov", niveles = c(Prov = "prov")))[, c("nombre", "VT_e")]
#' @export
volatilidad <- function(t1, t2, ..., enlaces = NULL, bloques = NULL, por = NULL, etiquetas = NULL,
                        solo_enlazados = FALSE, partido = "party", votos = "votes", escanos = "seats",
                        niveles = c(Region = "region_code:region_name", Prov = "district_code:district_name"),
                        sumar_duplicados = FALSE, pais = "Total") {
  tablas <- list(t1, t2, ...)
  if (is.null(etiquetas)) {
    argumentos <- as.list(substitute(list(t1, t2, ...)))[-1]
    etiquetas <- vapply(argumentos, function(e) paste(deparse(e), collapse = ""), "")
    if (!is.null(names(argumentos))) etiquetas <- ifelse(names(argumentos) == "", etiquetas, names(argumentos))
  }
  t <- lapply(tablas, tabla_de, partido, votos, escanos, !missing(escanos), niveles, sumar_duplicados)
  fichero <- function(x, nombre) {
    if (is.null(x)) return("")
    if (is.character(x)) return(normalizePath(x, mustWork = FALSE))
    if (!is.data.frame(x)) stop(nombre, ": un data frame o un fichero CSV", call. = FALSE)
    f <- file.path(tempdir(), paste0(nombre, ".csv"))
    utils::write.csv(x, f, row.names = FALSE, fileEncoding = "UTF-8")
    f
  }
  fe <- fichero(enlaces, "enlaces")
  fb <- fichero(bloques, "bloques")
  on.exit(unlink(c(if (!is.character(enlaces)) fe, if (!is.character(bloques)) fb)))
  r <- .volatilidad(t, enc2utf8(as.character(etiquetas)), if (is.null(por)) "" else por, fe, fb,
                    isTRUE(solo_enlazados), pais)
  if (!is.null(error_de(r))) {
    # a data frame given is named as its argument
    m <- error_de(r)
    if (is.data.frame(enlaces)) m <- sub(fe, "enlaces", m, fixed = TRUE)
    if (is.data.frame(bloques)) m <- sub(fb, "bloques", m, fixed = TRUE)
    stop(m, call. = FALSE)
  }
  resultado(r)
}

#' Party and party-system nationalization
#'
#' The tables of `talvero nacionalizacion`, computed by the same library:
#' how evenly each party's vote, and the party system's, is spread over the
#' units of the level `unidades` (a party's shares, 0 in a unit where it has
#' no votes), over the whole table or within each unit of the coarser level
#' `por`. The table is read as by [indices()].
#'
#' @inheritParams indices
#' @param unidades The level whose units are compared: its name in
#'   `niveles` or its code column.
#' @param por The coarser level within each of whose units they are
#'   compared; `NULL` for the whole table.
#' @return A list of two data frames: `partidos` (per party: its label,
#'   votes, `cuota`, `unidades`, `media`, `desviacion`, `PNS`, `PNS_w`,
#'   `PNS_s`, `CV_s`) and `sistema` (per party system: `PSNS`, `PSNS_w`,
#'   `PSNS_s`, `inflacion`, `desviacion_cox` and the numbers they come
#'   from), after the columns naming the unit of `por`; see [valores()].
#' @examples
#' d <- data.frame(prov = c(1, 1, 2, 2), party = c("X", "R", "X", "R"),
#'                 votes = c(600, 400, 900, 100), seats = c(2, 1, 3, 0))
#' nacionalizacion(d, "Prov", niveles = c(Prov = "prov"))$partidos[, c("etiqueta", "PNS")]
#' @export
nacionalizacion <- function(datos, unidades, por = NULL, partido = "party", votos = "votes", escanos = "seats",
                            niveles = c(Region = "region_code:region_name", Prov = "district_code:district_name"),
                            sumar_duplicados = FALSE, pais = "Total") {
  t <- tabla_de(datos, partido, votos, escanos, !missing(escanos), niveles, sumar_duplicados)
  r <- .nacionalizacion(t, unidades, if (is.null(por)) "" else por, pais)
  if (!is.null(error_de(r))) stop(error_de(r), call. = FALSE)
  for (a in attr(r, "avisos")) warning(a, call. = FALSE)
  lapply(r, function(x) {
    attr(x, "avisos") <- NULL
    x
  })
}

#' Seats allocated again under other rules
#'
#' The seats of `talvero escanos`, computed by the same library: every
#' unit's seats allocated again by a highest-averages formula (`"dhondt"`,
#' `"sainte-lague"`, `"sainte-lague-modificado"`, `"danes"`, `"imperiali"`,
#' `"huntington-hill"`, `"adams"`) or by largest remainders with a quota
#' (`"hare"`, `"droop"`, `"hagenbach-bischoff"`, `"cuota-imperiali"`), with
#' thresholds, exactly (no rounding decides a seat); equal quotients or
#' remainders go to more votes, equal votes to a lot drawn from `semilla`,
#' reported as a warning. The table is read as by [indices()].
#'
#' @inheritParams indices
#' @param formula The formula, by its name above.
#' @param por The level whose units are the districts: `NULL` (or the
#'   finest level) for the table's own; a coarser level by its name in
#'   `niveles` or its code column; the whole table by its name `pais`.
#' @param magnitud Each unit's seats: `NULL` for its seats in the table, a
#'   number, or the name of a column that holds them on all its rows.
#' @param umbral A threshold in each unit: the percentage (such as 3 or 2.5)
#'   of its votes, or of the column `base_umbral` (its valid votes, on all
#'   its rows), that a party needs to take part; a party with exactly that
#'   much is in.
#' @param base_umbral See `umbral`.
#' @param umbral_total A threshold over the whole table: the percentage of
#'   its votes (or of the units' `base_umbral`).
#' @param umbrales With both thresholds, whether a party needs `"todos"` or
#'   `"alguno"` of them.
#' @param primer_divisor With `"sainte-lague-modificado"`, its first divisor
#'   (1.4 when `NULL`).
#' @param semilla The seed of the lots.
#' @param comparar Add the columns `escanos_antes` and `escanos_despues`, the
#'   seats before and after.
#' @return At the finest level, `datos` as a data frame with the new seats in
#'   its seats column (added when it has none); a party's repeated rows
#'   (`sumar_duplicados`) have them on its row with the most votes. At a
#'   coarser level, a data frame with one row per unit and party: the code
#'   and name columns of that level and of those above, the party, its votes
#'   and its new seats. Input that is refused is an error with the Spanish
#'   message of `talvero escanos`.
#' @examples
#' d <- data.frame(prov = c(1, 1, 1), party = c("A", "B", "C"),
#'                 votes = c(600, 300, 100), seats = c(3, 1, 0))
#' escanos(d, "sainte-lague", niveles = c(Prov = "prov"), comparar = TRUE)
#' @export
escanos <- function(datos, formula, por = NULL, partido = "party", votos = "votes", escanos = "seats",
                    niveles = c(Region = "region_code:region_name", Prov = "district_code:district_name"),
                    magnitud = NULL, umbral = NULL, base_umbral = NULL, umbral_total = NULL,
                    umbrales = c("todos", "alguno"), primer_divisor = NULL, semilla = 1, comparar = FALSE,
                    sumar_duplicados = FALSE, pais = "Total") {
  t <- tabla_de(datos, partido, votos, escanos, !missing(escanos), niveles, sumar_duplicados)
  numero <- function(x, nombre) {
    if (is.null(x)) return(NA_real_)
    if (!is.numeric(x) || length(x) != 1 || is.na(x)) stop(nombre, ": un n\u00famero", call. = FALSE)
    as.numeric(x)
  }
  columna <- function(x, nombre) {
    if (is.null(x)) return("")
    if (!is.character(x) || length(x) != 1 || is.na(x)) stop(nombre, ": el nombre de una columna", call. = FALSE)
    x
  }
  r <- .escanos(t, formula, if (is.null(por)) "" else por, numero(primer_divisor, "primer_divisor"),
                if (is.character(magnitud)) NA_real_ else numero(magnitud, "magnitud"),
                if (is.character(magnitud)) columna(magnitud, "magnitud") else "", numero(umbral, "umbral"),
                columna(base_umbral, "base_umbral"), numero(umbral_total, "umbral_total"), match.arg(umbrales),
                numero(semilla, "semilla"), isTRUE(comparar), pais)
  r <- resultado(r)
  if (!identical(names(r), c("escanos_antes", "escanos_despues"))) return(r)
  # the table itself, its seats column found as the reader finds it
  d <- as.data.frame(datos, stringsAsFactors = FALSE)
  nombre <- if (is.null(escanos)) "seats" else escanos
  i <- which(names(d) == nombre)
  if (length(i) == 0) i <- which(tolower(names(d)) == tolower(nombre))
  d[[if (length(i) == 1) names(d)[i] else nombre]] <- r$escanos_despues
  if (isTRUE(comparar)) {
    d$escanos_antes <- r$escanos_antes
    d$escanos_despues <- r$escanos_despues
  }
  d
}

#' The tables of a working directory
#'
#' What `talvero exportar` writes from a working directory of the level
#' programs, read by the same code: `indices` (the values of every unit
#' of every level, from dimnivel), `regionalismo` (every pair of an upper and
#' a lower unit) and, when volnivel wrote there, `volatilidad`; each when it
#' has rows.
#'
#' @param dir The working directory.
#' @param desde The directory where the level programs run, with
#'   `Talvero.cfg` (the level names); by default the current one.
#' @return A named list of data frames, with the columns of the CSV tables of
#'   `talvero exportar` and their types as in [indices()].
#' @examples
#' \dontrun{
#' tablas <- leer_directorio("nov2019", desde = "niveles")
#' head(tablas$indices[, c("nivel", "nombre", "Gmc")])
#' }
#' @export
leer_directorio <- function(dir, desde = ".") {
  r <- .leer_directorio(enc2utf8(dir), enc2utf8(desde))
  if (!is.null(error_de(r))) stop(error_de(r), call. = FALSE)
  lapply(r, function(t) {
    attr(t, "avisos") <- NULL
    t
  })
}

#' The list of values
#'
#' Every value the suite writes into its tables, as `talvero valores` lists
#' it: one row per value with its column name (`nombre`), the code over its
#' column in the level reports, its Spanish label, group, unit, the tables it
#' is a column of, its level file and position there, when it is `NA` and its
#' entry in the reference (`indices.md`).
#'
#' @return A data frame.
#' @examples
#' v <- valores()
#' v[v$nombre %in% c("Gmc", "N_e"), c("nombre", "etiqueta", "unidad")]
#' @export
valores <- function() resultado(.valores())
