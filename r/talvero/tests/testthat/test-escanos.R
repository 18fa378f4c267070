escanos_cli <- function(fichero, ...) tabla_cli("escanos", fichero, ...)

test_that("los escaños son los de talvero escanos en noviembre de 2019", {
  con_cli()
  d <- nov2019()
  for (f in c("dhondt", "sainte-lague", "hare", "huntington-hill")) {
    expect_identical(escanos(d, f, comparar = TRUE), escanos_cli(ruta_nov2019(), "--formula", f, "--comparar"))
    expect_identical(escanos(d, f, por = "Region", umbral_total = 2.5),
                     escanos_cli(ruta_nov2019(), "--formula", f, "--por", "Region", "--umbral-total", "2.5"))
  }
  expect_identical(escanos(d, "sainte-lague-modificado", primer_divisor = 1.2, por = "Total", magnitud = 350),
                   escanos_cli(ruta_nov2019(), "--formula", "sainte-lague-modificado", "--primer-divisor", "1.2",
                               "--por", "Total", "--magnitud", "350"))
})

test_that("D'Hondt con el 3 % de los votos válidos da los escaños de cada provincia", {
  con_cli()
  totales <- read.csv(file.path(raiz, "tests/datos/spain/district_totals.csv"), encoding = "UTF-8")
  for (e in c("2015_12", "2016_06", "2019_04", "2019_11")) {
    d <- read.csv(file.path(raiz, sprintf("tests/datos/spain/es_congreso_%s.csv", e)), encoding = "UTF-8")
    t <- totales[totales$election == e, ]
    d$validos <- t$valid_votes[match(d$district_code, t$district_code)]
    r <- escanos(d, "dhondt", umbral = 3, base_umbral = "validos")
    expect_identical(r$seats, d$seats, label = e)
    expect_identical(r[names(r) != "seats"], d[names(d) != "seats"], label = e)
  }
})

test_that("umbrales, magnitudes y sorteos en una tabla hecha a mano", {
  # Alfa: 4 seats, 1000 valid votes; C has 30 (3 % exactly), D 29. Adams
  # gives each party admitted a first seat, then A's 600 / 1.
  d <- data.frame(prov = c(1, 1, 1, 1), party = c("A", "B", "C", "D"), votes = c(600, 300, 30, 29),
                  seats = c(3L, 1L, 0L, 0L), valid = 1000)
  r <- escanos(d, "adams", niveles = c(Prov = "prov"), umbral = 3, base_umbral = "valid", comparar = TRUE)
  expect_identical(r$seats, c(2L, 1L, 1L, 0L))
  expect_identical(r$escanos_antes, c(3L, 1L, 0L, 0L))
  expect_identical(escanos(d, "adams", niveles = c(Prov = "prov"), umbral = 3.1, base_umbral = "valid")$seats,
                   c(3L, 1L, 0L, 0L))
  d$m <- 2
  expect_identical(escanos(d, "dhondt", niveles = c(Prov = "prov"), magnitud = "m")$seats, c(2L, 0L, 0L, 0L))
  # a table without seats, and a result with a column of the user's named error...
  expect_identical(escanos(d[names(d) != "seats"], "dhondt", niveles = c(Prov = "prov"), escanos = NULL,
                           magnitud = 2)$seats, c(2L, 0L, 0L, 0L))
  x <- data.frame(reg = "R", prov = 1, errores = c("A", "B"), votes = c(10, 5), seats = c(1L, 0L))
  expect_identical(escanos(x, "dhondt", por = "Reg", partido = "errores",
                           niveles = c(Reg = "reg", Prov = "prov"))$seats, c(1L, 0L))
  expect_identical(escanos(d[-4], "hare", niveles = c(Prov = "prov"), magnitud = 5)$seats, c(3L, 2L, 0L, 0L))
  # a tie of votes for the last seat: a lot, reported
  e <- data.frame(prov = 7, party = c("A", "B"), votes = 100, seats = c(1L, 0L))
  expect_warning(r <- escanos(e, "dhondt", niveles = c(Prov = "prov"), semilla = 3),
                 "sorteo en la unidad Prov=7 entre «A» y «B», empatados con 100 votos")
  expect_identical(sum(r$seats), 1L)
})

test_that("lo que talvero escanos rechaza es un error", {
  d <- data.frame(prov = c(1, 1), party = c("A", "B"), votes = c(10, 5), seats = c(1L, 0L), valid = c(20, 21))
  expect_error(escanos(d, "dhondt", niveles = c(Prov = "prov"), umbral = 3, base_umbral = "valid"),
               "datos, fila 2, columna 5 \\(valid\\): 21 en la unidad Prov=1, que tiene 20 en la fila 1")
  expect_error(escanos(d, "webster", niveles = c(Prov = "prov")), "formula: «webster» no es ninguna de dhondt")
  expect_error(escanos(d, "dhondt", niveles = c(Prov = "prov"), umbral = 101), "umbral: un número de 0 a 100")
  expect_error(escanos(d, "dhondt", niveles = c(Prov = "prov"), primer_divisor = 1.2), "primer_divisor: solo con")
  expect_error(escanos(d, "dhondt", niveles = c(Prov = "prov"), base_umbral = "valid"), "base_umbral: sin umbral")
  expect_error(escanos(d, "dhondt", niveles = c(Prov = "prov"), umbral = 90),
               "la unidad Prov=1 tiene 1 escaños y ningún partido que llegue al umbral")
})
