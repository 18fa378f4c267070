#' talvero: indices of election results
#'
#' The indices of the talvero command (disproportionality, bias,
#' fragmentation, concentration, competitiveness, numbers of parties,
#' polarization) computed on a results table held in a data frame, by the
#' same C++ library, and the tables of a working directory of the level
#' programs. What every column means, its formula and source, is in the
#' suite's \file{indices.md} (\file{<prefix>/share/doc/talvero/indices.md});
#' [columnas()] lists the names and labels.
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

filas_de <- function(datos) {
  if (is.data.frame(datos)) return(nrow(datos))
  if (length(datos) == 0) return(0L)
  length(datos[[1]])
}

resultado <- function(r) {
  if (!is.null(r$error)) stop(r$error, call. = FALSE)
  for (a in attr(r, "avisos")) warning(a, call. = FALSE)
  attr(r, "avisos") <- NULL
  r
}

#' The indices of every unit of a results table
#'
#' The 46 values of `talvero indices` for every unit of one level of a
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
#'   texts when a code is not a whole number), `nombre`, `votos`, `escanos`,
#'   `tipo_distrito` and the 46 values (see [columnas()]), one row per unit in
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
  if (!is.list(datos)) stop("datos: se espera un data frame", call. = FALSE)
  n <- niveles_de(niveles)
  if (is.null(posiciones)) {
    etiquetas <- character()
    valores <- numeric()
  } else if (is.data.frame(posiciones)) {
    if (!all(c("etiqueta", "posicion") %in% names(posiciones)))
      stop("posiciones: faltan las columnas etiqueta y posicion", call. = FALSE)
    etiquetas <- enc2utf8(as.character(posiciones$etiqueta))
    valores <- as.numeric(posiciones$posicion)
  } else {
    if (is.null(names(posiciones))) stop("posiciones: un vector con nombres (las etiquetas)", call. = FALSE)
    etiquetas <- enc2utf8(names(posiciones))
    valores <- as.numeric(posiciones)
  }
  resultado(.indices(as.list(datos), as.integer(filas_de(datos)), "datos", partido, votos,
                     if (is.null(escanos)) "" else escanos, !missing(escanos), n[[1]], n[[2]], n[[3]],
                     if (is.null(por)) "" else por, isTRUE(sumar_duplicados), etiquetas, valores, pais,
                     isTRUE(l10n_info()[["UTF-8"]])))
}

#' The tables of a working directory
#'
#' What `talvero exportar` writes from a working directory of the level
#' programs, read by the same code: `indices` (the 46 values of every unit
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
  dir <- normalizePath(dir, mustWork = FALSE)
  antes <- setwd(desde)
  on.exit(setwd(antes))
  r <- .leer_directorio(enc2utf8(dir))
  if (!is.null(r$error)) stop(r$error, call. = FALSE)
  lapply(r, function(t) {
    attr(t, "avisos") <- NULL
    t
  })
}

#' The value columns of a table and their labels
#'
#' @param tabla `"indices"` (the 46 values), `"volatilidad"` or
#'   `"regionalismo"`.
#' @return A data frame with the column names (`nombre`) and their Spanish
#'   labels (`etiqueta`), as the Stata do-files of `talvero exportar` give
#'   them.
#' @examples
#' head(columnas("indices"))
#' @export
columnas <- function(tabla = c("indices", "volatilidad", "regionalismo")) {
  tabla <- match.arg(tabla)
  as.data.frame(.columnas(tabla), stringsAsFactors = FALSE)
}
