#!/usr/bin/env bash
# R CMD build and R CMD check --no-manual of r/talvero against the build
# tree's library: no error, no warning, no note; before that, the man pages,
# NAMESPACE and the Rcpp glue made again from the sources are those committed.
#   r_check.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
raiz=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r "$raiz/r/talvero" "$tmp/"
(cd "$tmp/talvero" && ./cleanup)
(cd "$tmp/talvero" && Rscript -e 'Rcpp::compileAttributes(".")' \
  -e 'roxygen2::roxygenise(roclets = c("rd", "namespace"), load_code = "source")' >/dev/null 2>&1)
for f in man NAMESPACE R/RcppExports.R src/RcppExports.cpp; do
  diff -r "$raiz/r/talvero/$f" "$tmp/talvero/$f" || { echo "r/talvero/$f is not what roxygen2 and Rcpp make"; exit 1; }
done
export PKG_CONFIG_PATH=$build/pkgconfig
# the check of future file timestamps would ask a time server
export _R_CHECK_SYSTEM_CLOCK_=false
cd "$tmp"
R CMD build talvero >build.log 2>&1 || { cat build.log; exit 1; }
if ! R CMD check --no-manual talvero_*.tar.gz >check.log 2>&1; then
  cat check.log
  cat talvero.Rcheck/tests/testthat.Rout.fail 2>/dev/null || true
  exit 1
fi
if grep -qE '^\* .*\.\.\. *(NOTE|WARNING|ERROR)' check.log; then
  cat check.log
  exit 1
fi
grep -E '^\[ FAIL' talvero.Rcheck/tests/testthat.Rout
