#include "ThemeGame/Themes/Themes/ThemeMagicunicorn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "platform/testing/Harness.h"

namespace {

using Grid = std::vector<uint16_t>;
constexpr uint16_t k13 = ThemeMagicunicorn::kFeatureSymbol;

int Thirteens(const Grid& g) {
  return static_cast<int>(std::count(g.begin(), g.end(), k13));
}

}  // namespace

TEST(ThemeMagicunicorn, MushroomTurnsAtMostNDrawnCellsInto13) {
  struct Case {
    Grid grid;
    int n;
    int fewest;
    int most;
  };
  const Grid none(15, 1);
  Grid twelve(15, k13);
  twelve[0] = twelve[5] = twelve[9] = 2;
  const std::vector<Case> cases = {
      {none, 5, 1, 5},      // repeats may leave fewer than five
      {twelve, 4, 15, 15},  // fewer candidates than n: all of them
      {Grid(15, k13), 6, 15, 15},
  };
  SlotRandom::SeedForTests(11);
  bool repeated = false;
  for (const Case& c : cases) {
    for (int round = 0; round < 200; ++round) {
      Grid g = c.grid;
      ThemeMagicunicorn::Mushroom(g, c.n);
      const int got = Thirteens(g);
      EXPECT_GE(got, c.fewest);
      EXPECT_LE(got, c.most);
      for (size_t i = 0; i < g.size(); ++i)
        if (g[i] != k13) EXPECT_EQ(g[i], c.grid[i]);
      if (&c == &cases[0] && got < c.n) repeated = true;
    }
  }
  EXPECT_TRUE(repeated) << "draws over the candidates may repeat";
}

TEST(ThemeMagicunicorn, LotusDropSkipsAReachedCell) {
  testkit::Harness h;
  ThemeMagicunicorn theme;
  EXPECT_TRUE(theme.Drop(2, 1));
  EXPECT_FALSE(theme.Drop(2, 1));
  EXPECT_TRUE(theme.Drop(1, 2));
  EXPECT_EQ(theme.posList().size(), 2u);
}
