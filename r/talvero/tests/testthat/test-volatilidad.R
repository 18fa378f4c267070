test_that("volatilidad da lo que talvero volatilidad", {
  con_cli()
  espana <- file.path(raiz, "tests/datos/spain")
  f <- file.path(espana, paste0("es_congreso_", c("2016_06", "2019_04", "2019_11"), ".csv"))
  t <- lapply(f, read.csv, encoding = "UTF-8")
  enlaces <- read.csv(file.path(espana, "party_crosswalk.csv"), encoding = "UTF-8")
  bloques <- data.frame(partido = c("UNIDAS PODEMOS", "EN COMÚN-UNIDAS PODEMOS", "COMPROMÍS", "MÁS PAÍS", "CC-NC"),
                        bloque = c("izquierda", "izquierda", "izquierda", "izquierda", "derecha"))
  fb <- tempfile(fileext = ".csv")
  on.exit(unlink(fb))
  write.csv(bloques, fb, row.names = FALSE, fileEncoding = "UTF-8")
  volatilidad_cli <- function(...) {
    salida <- tempfile(fileext = ".csv")
    on.exit(unlink(salida))
    system2(cli, c("volatilidad", shQuote(f[2:3]), "--etiquetas", "2019_04,2019_11", ..., "-o", shQuote(salida)),
            stderr = FALSE)
    read.csv(salida, encoding = "UTF-8")
  }
  expect_igual_cli(suppressWarnings(volatilidad(t[[2]], t[[3]], etiquetas = c("2019_04", "2019_11"), por = "Prov")),
                   volatilidad_cli("--por", "Prov"))
  expect_igual_cli(volatilidad(t[[2]], t[[3]], etiquetas = c("2019_04", "2019_11"), enlaces = enlaces,
                               bloques = bloques, solo_enlazados = TRUE),
                   volatilidad_cli("--enlaces", shQuote(file.path(espana, "party_crosswalk.csv")), "--bloques", fb,
                                   "--solo-enlazados"))
  # three elections, named by their arguments; the labels new and gone as warnings
  jun16 <- t[[1]]
  abr19 <- t[[2]]
  expect_warning(r <- volatilidad(jun16, abr19, nov19 = t[[3]], por = "Region"), "nuevo")
  expect_identical(unique(paste(r$eleccion_1, r$eleccion_2)), c("jun16 abr19", "abr19 nov19"))
})

test_that("volatilidad: rechazos", {
  con_cli()
  d <- nov2019()
  expect_error(volatilidad(d, d, etiquetas = "a"), "1 etiquetas para 2 tablas")
  expect_error(volatilidad(d, d, etiquetas = c("x", "x")), "dos tablas se llaman «x»")
  expect_error(volatilidad(d, d, bloques = data.frame(partido = "PP", bloque = "derecha")),
               "^bloques: hacen falta al menos dos bloques")
  expect_error(volatilidad(d, d[, -6]), "^datos 2: falta la columna «votes»")
})
