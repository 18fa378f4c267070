test_that("las columnas de valores con sus etiquetas son las de la tabla", {
  r <- indices(data.frame(party = c("A", "B"), votes = c(1L, 2L), seats = c(0L, 1L)), niveles = NULL)
  c <- columnas("indices")
  expect_identical(nrow(c), 46L)
  expect_identical(tail(names(r), 46), c$nombre)
  expect_identical(c$etiqueta[c$nombre == "Gmc"], "Índice de cuadrados mínimos de Gallagher (%)")
  expect_identical(columnas("regionalismo")$nombre, c("VRta", "VRtaD", "VRDe", "VRD"))
})
