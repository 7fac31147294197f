#include "ThemeGame/Themes/Fixtures/FixtureThemes.h"

#include <gtest/gtest.h>

#include <string>

#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

// Each fixture theme loads from the built-in package through the asset manager.
TEST(FixtureThemes, LoadFromTheBuiltInPackage) {
  struct Case {
    const char* id;
    size_t lines;
    int32_t wild, scatter, jackpot, respin;
    size_t jackpots, freeGames, meters;
    float respinRate;
  };
  const Case cases[] = {
      {"theme_fixtureplain", 25, 10, -1, -1, -1, 0, 0, 0, 0.0f},
      {"theme_fixturefreejackpot", 20, 10, 11, 12, -1, 4, 3, 1, 0.0f},
      {"theme_fixturerespin", 20, 10, -1, -1, 13, 4, 0, 0, 1.0f},
  };
  for (const auto& c : cases) {
    slotgametest::GameWorld w;
    SlotGame& g = w.game();
    ASSERT_TRUE(g.TryLoadGame(c.id)) << c.id;
    EXPECT_EQ(g._row, 3) << c.id;
    EXPECT_EQ(g._col, 5) << c.id;
    EXPECT_EQ(g._payLines.size(), c.lines) << c.id;
    for (const auto& line : g._payLines)
      EXPECT_EQ(line.size(), 5u) << c.id;
    EXPECT_EQ(g._WILD, c.wild) << c.id;
    EXPECT_EQ(g._SCATTER, c.scatter) << c.id;
    EXPECT_EQ(g._JACKPOT, c.jackpot) << c.id;
    EXPECT_EQ(g._RESPIN, c.respin) << c.id;
    EXPECT_FLOAT_EQ(g._respinRate, c.respinRate) << c.id;
    EXPECT_EQ(g._jackpotList.size(), c.jackpots) << c.id;
    EXPECT_EQ(g._freeGameList.size(), c.freeGames) << c.id;
    EXPECT_EQ(g._collects.size(), c.meters) << c.id;
    EXPECT_EQ(g._payTable.size(), c.scatter < 0 ? 10u : 11u) << c.id;
    EXPECT_NE(g._controller, nullptr) << c.id;
    EXPECT_NE(SpinPipeline::Main(), nullptr) << c.id;
    EXPECT_EQ(w.h.log().Errors(), 0) << c.id;
  }
}

}  // namespace
