library(testthat)
library(talvero)

test_check("talvero")
