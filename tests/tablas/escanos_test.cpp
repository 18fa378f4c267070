#include "tablas/escanos.h"

#include <gtest/gtest.h>

#include <set>

namespace talvero {
namespace {

std::vector<long long> Con(Formula f, const std::vector<long long>& votos, long long m,
                           std::vector<Sorteo>* sorteos = nullptr, std::uint64_t semilla = 1) {
  Azar azar(semilla);
  std::vector<Sorteo> s;
  auto r = Repartir(votos, m, {f, {7, 5}}, azar, s);
  if (sorteos) *sorteos = s;
  else EXPECT_TRUE(s.empty());
  return r;
}

// Worked by hand: 100 000, 80 000, 30 000 and 20 000 votes for 8 seats under
// every formula, and the cases where a formula's own rule decides.
TEST(Repartir, CadaFormulaCasosHechosAMano) {
  const std::vector<long long> v = {100000, 80000, 30000, 20000};
  struct Caso {
    Formula f;
    std::vector<long long> votos;
    long long m;
    std::vector<long long> escanos;
  };
  for (const Caso& c : {
           Caso{Formula::kDHondt, v, 8, {4, 3, 1, 0}},
           Caso{Formula::kSainteLague, v, 8, {3, 3, 1, 1}},
           // A's 100 000 / 7 equals D's 20 000 / 1.4: the last seat to more votes
           Caso{Formula::kSainteLagueModificado, v, 8, {4, 3, 1, 0}},
           Caso{Formula::kDanes, v, 8, {3, 3, 1, 1}},
           Caso{Formula::kImperiali, v, 8, {5, 3, 0, 0}},
           Caso{Formula::kHuntingtonHill, v, 8, {3, 3, 1, 1}},
           Caso{Formula::kAdams, v, 8, {3, 3, 1, 1}},
           Caso{Formula::kHare, v, 8, {3, 3, 1, 1}},
           Caso{Formula::kDroop, v, 8, {4, 3, 1, 0}},
           Caso{Formula::kHagenbachBischoff, v, 8, {4, 3, 1, 0}},
           Caso{Formula::kCuotaImperiali, v, 8, {4, 3, 1, 0}},
           // a first seat for every party with votes: with fewer seats, by votes
           Caso{Formula::kHuntingtonHill, {20, 50, 0, 30}, 2, {0, 1, 0, 1}},
           Caso{Formula::kAdams, {20, 50, 0, 30}, 2, {0, 1, 0, 1}},
           // a quota that gives more seats than there are: the next larger quota
           Caso{Formula::kCuotaImperiali, {60, 40}, 3, {2, 1}},
           Caso{Formula::kCuotaImperiali, {50, 50}, 2, {1, 1}},
           Caso{Formula::kHagenbachBischoff, {60, 40}, 4, {2, 2}},
           // equal remainders: the seat to more votes
           Caso{Formula::kHare, {30, 10, 20}, 3, {2, 0, 1}},
           // fewer votes than seats: the remainders go round again
           Caso{Formula::kDroop, {2, 1}, 7, {4, 3}},
           Caso{Formula::kDHondt, {0, 0, 5}, 3, {0, 0, 3}},
           Caso{Formula::kDHondt, {7, 3}, 0, {0, 0}},
       }) {
    EXPECT_EQ(Con(c.f, c.votos, c.m), c.escanos) << static_cast<int>(c.f) << " M=" << c.m;
  }
}

// Votes and seats near the limits: the products stay exact.
TEST(Repartir, SinDesbordarEnLosLimites) {
  const long long v = (1LL << 40) - 1;
  EXPECT_EQ(Con(Formula::kHuntingtonHill, {v, v - 1}, kMaxMagnitud),
            (std::vector<long long>{500000, 500000}));
  EXPECT_EQ(Con(Formula::kSainteLague, {v, 1}, kMaxMagnitud), (std::vector<long long>{kMaxMagnitud, 0}));
  EXPECT_EQ(Con(Formula::kHare, {v, v - 2, 2}, kMaxMagnitud - 1), (std::vector<long long>{500000, 499999, 0}));
}

// Equal votes tied for the last seats: a lot among them, the same for a seed,
// reported with the parties tied and those drawn; seats they all get are no
// lot. D'Hondt: 600 / 2 beats 300 / 1 by its votes, the last seat is drawn.
TEST(Repartir, EmpateDeVotosPorSorteo) {
  std::set<std::size_t> ganadores;
  for (std::uint64_t semilla = 1; semilla <= 40; ++semilla) {
    for (Formula f : {Formula::kDHondt, Formula::kHare, Formula::kAdams}) {
      std::vector<Sorteo> s;
      auto r = Con(f, {600, 300, 300, 300}, 3, &s, semilla);
      ASSERT_EQ(s.size(), 1u);
      EXPECT_EQ(s[0].empatados, (std::vector<std::size_t>{1, 2, 3}));
      ASSERT_EQ(s[0].elegidos.size(), f == Formula::kDHondt ? 1u : 2u);
      long long suma = 0;
      for (long long e : r) suma += e;
      EXPECT_EQ(suma, 3);
      for (std::size_t g : s[0].elegidos) EXPECT_EQ(r[g], 1);
      std::vector<Sorteo> otra;
      EXPECT_EQ(Con(f, {600, 300, 300, 300}, 3, &otra, semilla), r);
      if (f == Formula::kDHondt) ganadores.insert(s[0].elegidos[0]);
    }
  }
  EXPECT_EQ(ganadores, (std::set<std::size_t>{1, 2, 3}));
  std::vector<Sorteo> s;
  EXPECT_EQ(Con(Formula::kDHondt, {300, 300}, 4, &s), (std::vector<long long>{2, 2}));
  EXPECT_TRUE(s.empty());
}

TEST(LeerDecimal, SoloDecimalesExactos) {
  struct Caso {
    const char* texto;
    std::int64_t num, den;
  };
  for (const Caso& c : {Caso{"3", 3, 1}, Caso{"1.4", 7, 5}, Caso{"0.125", 1, 8}, Caso{"0", 0, 1},
                        Caso{"2.50", 5, 2}, Caso{"100", 100, 1}}) {
    auto f = LeerDecimal(c.texto);
    ASSERT_TRUE(f) << c.texto;
    EXPECT_EQ(f->num, c.num) << c.texto;
    EXPECT_EQ(f->den, c.den) << c.texto;
  }
  for (const char* t : {"", "1,5", "-1", ".5", "5.", "1e3", "1.2.3", "0.0000000001", "1000000000", " 3"})
    EXPECT_FALSE(LeerDecimal(t)) << t;
}

}  // namespace
}  // namespace talvero
