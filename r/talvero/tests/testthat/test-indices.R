test_that("los valores son los de talvero indices en noviembre de 2019", {
  con_cli()
  d <- nov2019()
  pos <- read.csv(file.path(datos_prueba, "posiciones.csv"), encoding = "UTF-8")
  fichero_pos <- file.path(datos_prueba, "posiciones.csv")
  expect_igual_cli(indices(d, posiciones = pos), indices_cli(ruta_nov2019(), "--posiciones", fichero_pos))
  expect_igual_cli(indices(d, por = "Region"), indices_cli(ruta_nov2019(), "--por", "Region"))
  posiciones <- setNames(pos$posicion, pos$etiqueta)
  expect_igual_cli(indices(d, por = "district_code", posiciones = posiciones),
                   indices_cli(ruta_nov2019(), "--por", "district_code", "--posiciones", fichero_pos))
})

test_that("los valores son los de talvero indices fuera de España, y los publicados", {
  con_cli()
  mundo <- file.path(datos_prueba, "mundo")
  publicados <- read.csv(file.path(mundo, "published.csv"))
  columna <- c(LSq = "Gmc", ENEP = "N_e", ENPP = "N_p")
  for (e in c("uk2010", "ca2011", "no2009", "no2013")) {
    f <- file.path(mundo, paste0(e, ".csv"))
    d <- read.csv(f, encoding = "UTF-8")
    # Norway: its counties only
    noruega <- startsWith(e, "no")
    niveles <- if (noruega) c(Prov = "district_code:district_name") else eval(formals(indices)$niveles)
    opciones <- c(if (noruega) c("--nivel", "Prov=district_code:district_name"), "--sumar-duplicados")
    total <- indices(d, niveles = niveles, sumar_duplicados = TRUE)
    expect_igual_cli(total, indices_cli(f, opciones))
    expect_igual_cli(indices(d, por = "Prov", niveles = niveles, sumar_duplicados = TRUE),
                     indices_cli(f, opciones, "--por", "Prov"))
    for (i in which(publicados$election == e)) {
      p <- publicados[i, ]
      expect_lte(abs(total[[columna[[p$index]]]] - p$published), p$tolerance, label = paste(e, p$index))
    }
  }
})

test_that("factores y textos dan lo mismo; el orden de las filas no cambia nada", {
  con_cli()
  d <- nov2019()
  r <- indices(d, por = "Prov")
  f <- d
  for (n in c("party", "region_name", "district_name", "district_code")) f[[n]] <- factor(f[[n]])
  f$votes <- as.numeric(f$votes)
  expect_identical(indices(f, por = "Prov"), r)
  set.seed(7)
  expect_identical(indices(d[sample(nrow(d)), ], por = "Prov"), r)
  expect_identical(indices(as.list(d), por = "Prov"), r)
  l <- d
  l$district_name <- iconv(l$district_name, "UTF-8", "latin1")
  expect_true("latin1" %in% Encoding(l$district_name))
  expect_identical(indices(l, por = "Prov"), r)
})

test_that("los códigos que no son números son textos, como en read.csv", {
  d <- data.frame(cst = c("E01", "E01", "S02", "S02"), party = c("A", "B", "A", "B"),
                  votes = c(10L, 20L, 30L, 5L), seats = c(0L, 1L, 1L, 0L))
  r <- indices(d, por = "Cst", niveles = c(Cst = "cst"))
  expect_identical(r$codigo_1, c("E01", "S02"))
  expect_identical(r$nombre, c("E01", "S02"))
  expect_identical(r$codigo_0, c(1L, 1L))
  expect_identical(r$votos, c(30L, 35L))
})

test_that("una tabla vacía da una tabla sin filas con todas las columnas", {
  con_cli()
  d <- nov2019()[0, ]
  r <- indices(d, por = "Prov")
  c <- indices(nov2019(), por = "Prov")
  expect_identical(nrow(r), 0L)
  expect_identical(names(r), names(c))
  expect_identical(vapply(r, typeof, ""), vapply(c, typeof, "")[names(r)])
  expect_error(indices(d[, -5]), "falta la columna «party»")
})

test_that("1000 unidades, como talvero indices", {
  con_cli()
  set.seed(1)
  n <- 1000
  partidos <- c("A", "B", "C", "D", "E")
  d <- data.frame(cst = rep(seq_len(n), each = 5), party = rep(partidos, n),
                  votes = sample(0:50000, 5 * n, replace = TRUE), seats = 0L)
  # the two largest lists of each unit share its 3 seats
  for (u in seq_len(n)) {
    i <- (u - 1) * 5 + order(-d$votes[(u - 1) * 5 + 1:5])[1:2]
    d$seats[i] <- c(2L, 1L)
  }
  d <- d[sample(nrow(d)), ]
  f <- tempfile(fileext = ".csv")
  on.exit(unlink(f))
  write.csv(d, f, row.names = FALSE)
  r <- indices(d, por = "Cst", niveles = c(Cst = "cst"))
  expect_identical(nrow(r), 1000L)
  expect_igual_cli(r, indices_cli(f, "--nivel", "Cst=cst", "--por", "Cst"))
})

test_that("la entrada rechazada da el mismo mensaje que talvero indices", {
  con_cli()
  base <- data.frame(cst = c(1L, 1L, 2L, 2L), name = c("a", "a", "b", "b"), party = c("A", "B", "A", "B"),
                     votes = c(10, 20, 30, 40), seats = c(1L, 0L, 0L, 1L), stringsAsFactors = FALSE)
  casos <- list(
    list(columna = "votes", fila = 2, valor = 12.5),
    list(columna = "votes", fila = 3, valor = NA),
    list(columna = "votes", fila = 1, valor = -3),
    list(columna = "votes", fila = 4, valor = 1e13),
    list(columna = "votes", fila = 1, valor = 0),
    list(columna = "seats", fila = 2, valor = -1L),
    list(columna = "party", fila = 3, valor = ""),
    list(columna = "party", fila = 3, valor = NA),
    list(columna = "party", fila = 2, valor = "A"),
    list(columna = "cst", fila = 2, valor = NA),
    list(columna = "name", fila = 2, valor = "otro"))
  for (caso in casos) {
    d <- base
    d[[caso$columna]][caso$fila] <- caso$valor
    f <- tempfile(fileext = ".csv")
    withr_scipen <- options(scipen = 100)
    write.csv(d, f, row.names = FALSE, na = "")
    options(withr_scipen)
    esperado <- rechazo_cli(f, "--nivel", "Cst=cst:name", "--por", "Cst")
    unlink(f)
    # the file's line N is the data frame's row N - 1
    lugar <- regmatches(esperado, regexec("líneas? ([0-9]+)(?: y ([0-9]+))?, columna ([0-9]+) \\(([^)]*)\\): (.*)$", esperado))[[1]]
    mensaje <- sub("líneas ([0-9]+) y ([0-9]+)", "filas %d y %d", lugar[6])
    if (grepl("%d", mensaje, fixed = TRUE)) {
      l <- as.integer(regmatches(lugar[6], regexec("líneas ([0-9]+) y ([0-9]+)", lugar[6]))[[1]][2:3]) - 1L
      mensaje <- sprintf(mensaje, l[1], l[2])
    }
    mensaje <- sub("--sumar-duplicados", "sumar_duplicados = TRUE", mensaje, fixed = TRUE)
    r <- tryCatch(indices(d, por = "Cst", niveles = c(Cst = "cst:name")), error = conditionMessage)
    expect_identical(r, sprintf("datos, fila %d, columna %s (%s): %s", as.integer(lugar[2]) - 1L, lugar[4], lugar[5], mensaje),
                     label = paste(caso$columna, caso$valor))
  }
})

test_that("otros rechazos: columnas, niveles, tipos, UTF-8", {
  d <- data.frame(party = c("A", "B"), votes = c(1L, 2L), seats = c(0L, 1L))
  expect_error(indices(d, niveles = NULL, votos = "votos"),
               "^datos: falta la columna «votos» \\(argumento votos\\); las columnas son: party, votes, seats$")
  expect_error(indices(d, niveles = NULL, por = "Prov"), "«Prov» no es un nivel de la tabla")
  l <- d
  l$votes <- list(1, 2)
  expect_error(indices(l, niveles = NULL), "^datos, columna 2 \\(votes\\): la columna no es de números ni de textos \\(list\\)$")
  b <- d
  b$party <- c("A", "\xff")
  Encoding(b$party) <- "bytes"
  expect_error(indices(b, niveles = NULL), "^datos, fila 2, columna 1 \\(party\\): texto que no es UTF-8")
  expect_error(indices(d, niveles = NULL, posiciones = c(A = NA)), "posiciones, fila 1: posición no válida: «NA»")
  # a factor whose codes lie outside its levels: NA, not a read outside them
  roto <- d
  roto$party <- structure(c(1L, 7L), levels = c("A", "B"), class = "factor")
  expect_error(indices(roto, niveles = NULL), "^datos, fila 2, columna 1 \\(party\\): etiqueta de partido vacía$")
})

test_that("avisos: una unidad sin votos, una tabla sin escaños", {
  d <- data.frame(cst = c(1L, 1L, 2L), party = c("A", "B", "A"), votes = c(1L, 2L, 0L), seats = 0L)
  expect_warning(r <- indices(d, por = "Cst", niveles = c(Cst = "cst")),
                 "^datos, fila 3: una unidad sin votos queda fuera$")
  expect_identical(r$codigo_1, 1L)
  expect_warning(r <- indices(d[1:2, -4], niveles = NULL), "no hay columna «seats»: 0 escaños en cada fila")
  expect_identical(r$escanos, 0L)
  expect_silent(indices(d[1:2, -4], niveles = NULL, escanos = NULL))
})
