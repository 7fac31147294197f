/*
 * Loads the fixture themes by id into a fresh game world and compares the resulting SlotGame with
 * the figures each theme is meant to carry. The first test covers board size, pay lines, special
 * symbols and list sizes for three themes in a table. The second covers the meter, merge and bingo
 * features that a theme attaches while it loads. No spin is played: what is checked is the state
 * right after TryLoadGame, including a log without errors.
 */
#include "ThemeGame/Themes/Fixtures/FixtureThemes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ThemeGame/SlotBingoFeature/SlotBingoFeature.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotMergeConfig.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

// Each fixture theme loads from the built-in package through the asset manager.
TEST(FixtureThemes, LoadFromTheBuiltInPackage) {
  // A symbol of -1 means that the theme has none of that kind. Sizes of 0 likewise expect an empty
  // list, not a default entry.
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
    // A world for each theme keeps the lists and symbols of one load out of the next.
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
    // The scatter has a pay table entry of its own, so the theme with scatter 11 has 11 entries
    // and the others 10. Jackpot and respin symbols add none.
    EXPECT_EQ(g._payTable.size(), c.scatter < 0 ? 10u : 11u) << c.id;
    EXPECT_NE(g._controller, nullptr) << c.id;
    EXPECT_NE(SpinPipeline::Main(), nullptr) << c.id;
    EXPECT_EQ(w.h.log().Errors(), 0) << c.id;
  }
}

// The feature fixtures: two meters and a merge rule of two animations; a
// 5 x 5 board with the bingo card attached.
TEST(FixtureThemes, TheFeatureFixturesBringTheirFeatures) {
  {
    // The inner block ends this world before the bingo world below is built, so the two do not
    // exist at the same time.
    slotgametest::GameWorld w;
    SlotGame& g = w.game();
    ASSERT_TRUE(g.TryLoadGame("theme_fixturemeter"));
    ASSERT_EQ(g._collects.size(), 2u);
    EXPECT_EQ(g._collects[0]->_type, "coin");
    EXPECT_EQ(g._collects[1]->_type, "wins");
    ASSERT_EQ(g._collectConfigs.size(), 2u);
    // Only the second meter's win settings are checked, while both meters must have a listener for
    // what they collect.
    EXPECT_TRUE(g._collectConfigs[1]->_win && g._collectConfigs[1]->_winCount);
    EXPECT_TRUE(g._collectConfigs[0]->_onCollectedListener && g._collectConfigs[1]->_onCollectedListener);
    ASSERT_NE(g._mergeConfig, nullptr);
    EXPECT_EQ(g._mergeConfig->symbol, 8);
    // The order matters in this comparison: merge_start has to come before merge.
    EXPECT_EQ(g._mergeConfig->anims, (std::vector<std::string>{"merge_start", "merge"}));
    EXPECT_EQ(w.h.log().Errors(), 0);
  }
  slotgametest::GameWorld w;
  SlotGame& g = w.game();
  ASSERT_TRUE(g.TryLoadGame("theme_fixturebingo"));
  EXPECT_EQ(g._row, 5);
  EXPECT_EQ(g._col, 5);
  EXPECT_EQ(g._jackpotList.size(), 4u);
  EXPECT_TRUE(g._hasBingoFeature);
  EXPECT_TRUE(SlotBingoFeature::Inst().attached());
  EXPECT_EQ(SlotBingoFeature::Inst().GetSym(), 13);
  // One grid for each cell of the 5 x 5 board.
  EXPECT_EQ(SlotBingoFeature::Inst().grids.size(), 25u);
  EXPECT_EQ(w.h.log().Errors(), 0);
}

}  // namespace
