// Checks of option values with Spanish messages, for every subcommand. CLI11
// reports a failed one as "OPCIÓN: message", which main.cpp shows as it is;
// the value is quoted as the user wrote it.
#pragma once
#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace talvero {

inline std::string Citado(const std::string& s) { return "«" + s + "»"; }

// One of `valores`.
inline CLI::Validator UnoDe(const std::vector<std::string>& valores) {
  std::string lista, conjunto;
  for (const auto& v : valores) {
    lista += (lista.empty() ? "" : ", ") + Citado(v);
    conjunto += (conjunto.empty() ? "" : ",") + v;
  }
  return CLI::Validator(
      [valores, lista](std::string& s) {
        for (const auto& v : valores)
          if (s == v) return std::string();
        return Citado(s) + " no es ninguno de " + lista;
      },
      "{" + conjunto + "}");
}

// A number from `desde` to `hasta`.
inline CLI::Validator Entre(double desde, double hasta) {
  auto texto = [](double x) {
    std::ostringstream o;
    o << x;
    return o.str();
  };
  const std::string limites = texto(desde) + " y " + texto(hasta);
  return CLI::Validator(
      [desde, hasta, limites](std::string& s) {
        char* fin = nullptr;
        const double x = std::strtod(s.c_str(), &fin);
        if (s.empty() || *fin != '\0') return Citado(s) + " no es un número";
        if (!(x >= desde && x <= hasta)) return Citado(s) + " no está entre " + limites;
        return std::string();
      },
      "de " + texto(desde) + " a " + texto(hasta));
}

// A file that exists (not a directory).
inline CLI::Validator FicheroExistente() {
  return CLI::Validator(
      [](std::string& s) {
        struct stat st;
        if (stat(s.c_str(), &st) != 0) return "no existe el fichero " + Citado(s);
        if (S_ISDIR(st.st_mode)) return Citado(s) + " es un directorio";
        return std::string();
      },
      "");
}

}  // namespace talvero
