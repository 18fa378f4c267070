test_that("la lista de valores da las columnas de valores de la tabla", {
  r <- indices(data.frame(party = c("A", "B"), votes = c(1L, 2L), seats = c(0L, 1L)), niveles = NULL)
  v <- valores()
  de_indices <- v$nombre[grepl("talvero indices", v$tablas, fixed = TRUE)]
  expect_identical(tail(names(r), length(de_indices)), de_indices)
  expect_identical(v$etiqueta[v$nombre == "Gmc"], "Índice de cuadrados mínimos de Gallagher (%)")
  # a party's row and the flags are whole numbers, the measures doubles
  expect_type(r$Lmax_partido, "integer")
  expect_type(r$Robu_ok, "integer")
  expect_type(r$Gmc, "double")
})
