test_that("regionalismo da lo que talvero regionalismo", {
  con_cli()
  d <- nov2019()
  regionalismo_cli <- function(f, ...) {
    salida <- tempfile(fileext = ".csv")
    on.exit(unlink(salida))
    system2(cli, c("regionalismo", shQuote(f), ..., "-o", shQuote(salida)))
    read.csv(salida, encoding = "UTF-8")
  }
  expect_igual_cli(regionalismo(d), regionalismo_cli(ruta_nov2019()))
  # one pair, the PANE parties and the classes given
  clases <- data.frame(etiqueta = c("PP", "Cs"), clase = c("derecha", "derecha"))
  pane <- c("ERC-SOBIRANISTES", "EAJ-PNV", "EH Bildu", "JxCAT-JUNTS")
  fc <- tempfile(fileext = ".csv")
  fp <- tempfile(fileext = ".csv")
  on.exit(unlink(c(fc, fp)))
  write.csv(clases, fc, row.names = FALSE)
  write.csv(data.frame(etiqueta = pane), fp, row.names = FALSE)
  expect_igual_cli(regionalismo(d, par = c("Total", "Prov"), pane_lista = pane, clases = clases),
                   regionalismo_cli(ruta_nov2019(), "--niveles", "Total,Prov", "--pane-lista", fp, "--clases", fc))
  expect_igual_cli(regionalismo(d, par = c("Region", "district_code"), pane = 50,
                                clases = setNames(clases$clase, clases$etiqueta)),
                   regionalismo_cli(ruta_nov2019(), "--niveles", "Region,district_code", "--pane", "50", "--clases", fc))
  uk <- file.path(datos_prueba, "mundo", "uk2010.csv")
  expect_igual_cli(regionalismo(read.csv(uk, encoding = "UTF-8")), regionalismo_cli(uk))
})

test_that("regionalismo: tabla vacía y rechazos", {
  con_cli()
  d <- nov2019()
  r <- regionalismo(d[0, ])
  expect_identical(nrow(r), 0L)
  expect_identical(names(r), names(regionalismo(d)))
  expect_error(regionalismo(d, niveles = NULL), "la tabla necesita al menos un nivel")
  expect_error(regionalismo(d, par = c("Prov", "Region")), "el nivel superior va primero")
  expect_error(regionalismo(d, par = "Prov"), "^par: los dos niveles")
  expect_error(regionalismo(d, pane = 120), "^pane: un porcentaje")
  expect_error(regionalismo(d, clases = c(X = "a", X = "b")), "^clases, fila 2: «X» está ya en la clase «a» \\(fila 1\\)")
})
