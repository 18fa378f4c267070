#include "opciones.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace talvero {
namespace {

TEST(OpcionesTabla, RechazaNivelesMalEscritos) {
  for (std::vector<std::string> args : {std::vector<std::string>{"--nivel", "Region"},
                                       {"--nivel", "Provincias=p"},
                                       {"--nivel", "R=a", "--nivel", "r=b"},
                                       {"--nivel", "R="},
                                       {"--sep", "ab"},
                                       {"--codificacion", "cp1252"}}) {
    CLI::App app;
    OpcionesTabla o;
    AnadirOpcionesTabla(app, o);
    std::reverse(args.begin(), args.end());
    EXPECT_THROW(app.parse(args), CLI::ParseError) << args.back();
  }
  CLI::App app;
  OpcionesTabla o;
  AnadirOpcionesTabla(app, o);
  app.parse(std::vector<std::string>{"C=c:cn", "--nivel", "B=b", "--nivel"});
  ASSERT_EQ(o.niveles.size(), 2u);
  EXPECT_EQ(o.niveles[0].nivel, "B");
  EXPECT_EQ(o.niveles[1].codigo, "c");
  EXPECT_EQ(o.niveles[1].nombre, "cn");
}

TEST(OpcionesTabla, LasColumnasDadasSeMarcan) {
  CLI::App app;
  OpcionesTabla o;
  AnadirOpcionesTabla(app, o);
  app.parse(std::vector<std::string>{"v", "--votos", "p", "--partido"});
  EXPECT_TRUE(o.partido_dado && o.votos_dado);
  EXPECT_FALSE(o.escanos_dado || o.niveles_dados);
  EXPECT_EQ(o.partido, "p");
  EXPECT_EQ(o.escanos, "seats");
}

}  // namespace
}  // namespace talvero
