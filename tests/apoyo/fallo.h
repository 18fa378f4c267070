// EXPECT_FALLO(statement, code, pattern): the statement ends the run with an
// error report of that code whose text matches the pattern (a POSIX extended
// regular expression).
#pragma once
#include <gtest/gtest.h>

#include <regex.h>

#include <string>

#include "plataforma/errores.h"

inline bool CoincideConPatron(const std::string& texto, const std::string& patron) {
  if (patron.empty()) return true;
  regex_t r;
  if (regcomp(&r, patron.c_str(), REG_EXTENDED | REG_NOSUB) != 0) return false;
  const bool si = regexec(&r, texto.c_str(), 0, nullptr, 0) == 0;
  regfree(&r);
  return si;
}

template <class F>
testing::AssertionResult TerminaConFallo(F&& f, int codigo, const std::string& patron) {
  try {
    f();
  } catch (const talvero::Fallo& e) {
    if (e.Codigo() != codigo)
      return testing::AssertionFailure() << "code " << e.Codigo() << ": " << e.what();
    if (!CoincideConPatron(e.what(), patron))
      return testing::AssertionFailure() << "report \"" << e.what() << "\" lacks " << patron;
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "no error report";
}

#define EXPECT_FALLO(sentencia, codigo, patron) \
  EXPECT_TRUE(TerminaConFallo([&] { sentencia; }, codigo, patron))
