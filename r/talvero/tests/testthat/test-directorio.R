test_that("leer_directorio da las tablas de talvero exportar", {
  con_cli()
  niveles <- file.path(datos_prueba, "niveles")
  destino <- tempfile()
  dir.create(destino)
  on.exit(unlink(destino, recursive = TRUE))
  antes <- setwd(niveles)
  system2(cli, c("exportar", "nov2019", "-d", shQuote(destino)), stdout = FALSE)
  setwd(antes)
  tablas <- leer_directorio(file.path(niveles, "nov2019"), desde = niveles)
  expect_identical(names(tablas), c("indices", "regionalismo", "volatilidad"))
  for (n in names(tablas))
    expect_igual_cli(tablas[[n]], read.csv(file.path(destino, paste0(n, ".csv")), encoding = "UTF-8"))
  expect_identical(getwd(), antes)
  expect_error(leer_directorio(tempdir()), "no es un directorio de trabajo preparado")
})

test_that("cargar y usar el paquete no cambia las señales del proceso", {
  con_cli()
  guion <- tempfile(fileext = ".R")
  on.exit(unlink(guion))
  writeLines(c(
    # signals 1 to 32: the C library takes two above them for its threads
    "senales <- function() { s <- grep('^Sig(Ign|Cgt):', readLines('/proc/self/status'), value = TRUE); substring(s, nchar(s) - 7) }",
    "antes <- senales()",
    "library(talvero)",
    "invisible(indices(data.frame(party = 'A', votes = 1L, seats = 1L), niveles = NULL))",
    sprintf("invisible(leer_directorio('%s', desde = '%s'))", file.path(datos_prueba, "niveles", "nov2019"),
            file.path(datos_prueba, "niveles")),
    "cat(identical(antes, senales()))"), guion)
  r <- system2(file.path(R.home("bin"), "Rscript"), shQuote(guion), stdout = TRUE,
               env = paste0("R_LIBS=", paste(.libPaths(), collapse = ":")))
  expect_identical(r, "TRUE")
})
