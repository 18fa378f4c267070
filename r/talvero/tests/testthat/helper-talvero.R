# What the tests compare with, from the environment of the suite's test run:
# TALVERO the talvero command, TALVERO_RAIZ the source tree, TALVERO_DATOS
# the shared test data (tests/paquetes/datos.sh). Without them the
# comparisons are skipped.
cli <- Sys.getenv("TALVERO")
raiz <- Sys.getenv("TALVERO_RAIZ")
datos_prueba <- Sys.getenv("TALVERO_DATOS")

con_cli <- function() skip_if(cli == "" || raiz == "" || datos_prueba == "", "sin TALVERO, TALVERO_RAIZ, TALVERO_DATOS")

# The 6-byte real nearest x: 40 significant bits, halves away from zero.
r6 <- function(x) {
  a <- abs(x)
  e <- ifelse(is.na(a) | a == 0, 0, floor(log2(a)))
  e <- ifelse(!is.na(a) & a >= 2^(e + 1), e + 1, ifelse(!is.na(a) & a > 0 & a < 2^e, e - 1, e))
  escala <- 2^(e - 39)
  sign(x) * floor(a / escala + 0.5) * escala
}

# Whether x (a 6-byte value) is the 6-byte value nearest the number y was
# read from: y within half the distance to x's neighbour on its side, give
# or take the rounding of the text to y.
mas_cercano <- function(x, y) {
  a <- abs(x)
  e <- floor(log2(a))
  ulp <- 2^(e - 39)
  abajo <- a == 2^e & abs(y) < a  # below a power of two the neighbour is nearer
  mitad <- ifelse(abajo, ulp / 4, ulp / 2)
  x == r6(x) & abs(x - y) <= mitad * (1 + 2^-30)
}

# A subcommand of talvero on a CSV file, what it writes read back by read.csv.
tabla_cli <- function(subcomando, fichero, ...) {
  salida <- tempfile(fileext = ".csv")
  on.exit(unlink(salida))
  estado <- system2(cli, c(subcomando, shQuote(fichero), ..., "-o", shQuote(salida)), stdout = TRUE, stderr = TRUE)
  if (!is.null(attr(estado, "status"))) stop(paste(estado, collapse = "\n"))
  read.csv(salida, encoding = "UTF-8")
}
indices_cli <- function(fichero, ...) tabla_cli("indices", fichero, ...)

# The message with which talvero indices refuses a CSV file.
rechazo_cli <- function(fichero, ...) {
  s <- suppressWarnings(system2(cli, c("indices", shQuote(fichero), ..., "-o", "/dev/null"), stdout = TRUE, stderr = TRUE))
  expect_equal(attr(s, "status"), 1L)
  sub("^talvero: ", "", s[length(s)])
}

# The package's table equals the command's, digit for digit: every number the
# double of the 6-byte value written, NA where it wrote NA, the same codes,
# names and column types. A value column is double throughout, where
# read.csv makes one NA throughout logical and one of whole numbers integer;
# a column of names is text, where read.csv makes names that are numbers
# integers.
expect_igual_cli <- function(r, c) {
  expect_identical(names(r), names(c))
  expect_identical(nrow(r), nrow(c))
  for (n in names(c)) {
    x <- r[[n]]
    y <- c[[n]]
    if (is.logical(y) && all(is.na(y))) {
      expect_true(is.numeric(x) && all(is.na(x)), label = n)
    } else if (is.double(y) || (is.integer(y) && is.double(x))) {
      expect_type(x, "double")
      expect_identical(is.na(x), is.na(y), label = n)
      expect_true(all(mas_cercano(x[!is.na(x)], y[!is.na(y)])), label = n)
    } else if (is.character(x)) {
      expect_identical(x, as.character(y), label = n)
    } else {
      expect_identical(x, y, label = n)
    }
  }
}

# The November 2019 results by province, as read.csv gives them.
nov2019 <- function() read.csv(file.path(raiz, "examples/datos/es_congreso_2019_11.csv"), encoding = "UTF-8")
ruta_nov2019 <- function() file.path(raiz, "examples/datos/es_congreso_2019_11.csv")
