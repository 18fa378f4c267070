test_that("nacionalizacion da lo que talvero nacionalizacion", {
  con_cli()
  d <- nov2019()
  prefijo <- tempfile()
  on.exit(unlink(paste0(prefijo, c("_partidos.csv", "_sistema.csv"))))
  for (por in list(NULL, "Region")) {
    system2(cli, c("nacionalizacion", shQuote(ruta_nov2019()), "--unidades", "Prov", if (!is.null(por)) c("--por", por),
                   "-o", shQuote(prefijo)))
    r <- nacionalizacion(d, "Prov", por = por)
    expect_identical(names(r), c("partidos", "sistema"))
    for (n in names(r)) expect_igual_cli(r[[n]], read.csv(paste0(prefijo, "_", n, ".csv"), encoding = "UTF-8"))
  }
  expect_identical(nrow(nacionalizacion(d[0, ], "Prov")$partidos), 0L)
  expect_error(nacionalizacion(d, "Region", por = "Prov"), "no es un nivel más amplio")
})
