/*
 * Checks how ThemeSamba turns full meters into levels and, at the fourth level, into a wheel with
 * wild-reel spins. The static helpers are fed tables of inputs, while whole rounds run on a
 * headless game built by SambaWorld. The level lives both in the theme's collectLevel and in the
 * default SlotDB, so the tests compare the two after a bet change or a full meter. FeatureStats
 * counters and the player's gold show what a round triggered and paid.
 */
#include "ThemeGame/Themes/Themes/ThemeSamba.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/Themes/Themes/ExtraReelSetSpins.h"
#include "platform/core/Log.h"
#include "tests/ThemeGame/SlotGame/FeatureStatsReads.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"
#include "tests/ThemeGame/Themes/Themes/HeadlessThemeWorld.h"

namespace {

using themetest::QuietLog;

constexpr const char* kTheme = "theme_sambamania";

using featuretest::Paid;

using featuretest::Count;

// The theme loaded without a screen, with a stored level.
struct SambaWorld : themetest::HeadlessWorld {
  // The level has to be in SlotDB when the theme loads, so it is written in the callback handed to
  // the base; this constructor's body runs only after the base is complete.
  explicit SambaWorld(int storedLevel = 0)
      : HeadlessWorld(kTheme, 1000000000, [storedLevel](SlotPlayer& player) {
          SlotDB::Inst("default").SetInt(ThemeSamba::kLevelKey, storedLevel);
          player.SetLevel(60);
        }) {}
  ThemeSamba& theme() { return static_cast<ThemeSamba&>(*game().gameTheme); }
  void Round() { HeadlessWorld::Round(2400); }
  void NextBet() { game().UpdateBetLevel(true, false, false, true); }
  // The fallback -1 is no valid level, so a missing key cannot pass for a stored 0.
  int Stored() { return SlotDB::Inst("default").GetInt(ThemeSamba::kLevelKey, -1); }
};

TEST(ThemeSamba, BoardFilterKeepsOnlyTheLevelsSymbolInTheMiddleOfTheFirstReel) {
  struct Case {
    int level;
    int cell;
    uint16_t symbol;
    bool kept;
  } cases[] = {
      {0, 5, 5, true},  {1, 5, 6, true},   {2, 5, 2, true},
      {3, 5, 4, true},  {0, 5, 6, false},                     // another level's symbol
      {0, 0, 5, false}, {0, 10, 5, false}, {0, 6, 5, false},  // the symbol elsewhere
  };
  // The 15 cells run row by row, five to a row, so 0, 5 and 10 are the first reel and 5 is its
  // middle. In the case {0, 5, 6} the place is right but 6 belongs to level 1, so all 15 cells
  // must become kNoSymbol.
  for (const auto& c : cases) {
    std::vector<uint16_t> grid(15, 1);
    grid[static_cast<size_t>(c.cell)] = c.symbol;
    ThemeSamba::FilterBoard(grid, c.level);
    for (size_t k = 0; k < grid.size(); ++k) {
      const bool keep = c.kept && static_cast<int>(k) == c.cell;
      EXPECT_EQ(grid[k], keep ? c.symbol : ThemeSamba::kNoSymbol)
          << "level " << c.level << " cell " << c.cell << " at " << k;
    }
  }
}

TEST(ThemeSamba, WildCodesNameTheirReels) {
  struct Case {
    int code;
    std::vector<int> columns;
    int shown;
  } cases[] = {{1, {0}, 1},     {5, {4}, 1},     {45, {3, 4}, 2}, {24, {1, 3}, 2},
               {15, {0, 4}, 2}, {14, {0, 3}, 2}, {13, {0, 2}, 2}, {12, {0, 1}, 2}};
  // Each digit of a code is a reel counted from 1, while columns count from 0: 45 gives columns 3
  // and 4, two reels shown.
  for (const auto& c : cases) {
    EXPECT_EQ(ExtraReelSetSpins::ColumnsOfCode(c.code), c.columns) << c.code;
    EXPECT_EQ(ThemeSamba::WildReelsShown(c.code), c.shown) << c.code;
  }
}

// The panel has four progress steps whatever the data's target.
TEST(ThemeSamba, TheMetersProgressMapsOntoTheFourPanelSteps) {
  struct Case {
    int32_t count;
    int32_t target;
    int index;
  } cases[] = {{0, 25, 0},  {8, 25, 0}, {9, 25, 1}, {24, 25, 2}, {25, 25, 3},
               {30, 25, 3}, {2, 3, 2},  {3, 3, 3},  {5, 0, 3},   {-1, 25, 0}};
  // The expected steps equal count * 3 / target rounded down and held within 0..3: 8 of 25 is
  // 0.96, so 0, and 9 of 25 is 1.08, so 1. A target of 0 reads as full.
  for (const auto& c : cases)
    EXPECT_EQ(ThemeSamba::ProgressIndex(c.count, c.target), c.index) << c.count << " of " << c.target;
}

TEST(ThemeSamba, AStoredLevelOutsideTheFourReadsAsZero) {
  slotgametest::GameWorld w;
  QuietLog quiet;
  // A bad value falls back to 0 and is not clamped: 4 reads as 0, not 3.
  for (auto [stored, read] : std::vector<std::pair<int, int>>{{0, 0}, {3, 3}, {4, 0}, {-1, 0}, {99, 0}}) {
    SlotDB::Inst("default").SetInt(ThemeSamba::kLevelKey, stored);
    EXPECT_EQ(ThemeSamba::ReadLevel(true), read) << stored;
  }
}

TEST(ThemeSamba, TheHintShowsOnceAndTheMetersAreSetUp) {
  SambaWorld s;
  // The fallback is true, so this passes only if loading the theme has stored false.
  EXPECT_FALSE(SlotDB::Inst("default").GetBool(ThemeSamba::kHowToKey, true));
  ASSERT_EQ(s.game()._collects.size(), 4u);
  for (const auto& config : s.game()._collectConfigs) {
    EXPECT_FALSE(config->_win);
    EXPECT_FLOAT_EQ(config->_time, 0.6f);
    EXPECT_EQ(config->_collect->_step, 0);
  }
  EXPECT_FALSE(s.theme().triggerWinOnCollected());
}

TEST(ThemeSamba, TheFirstBetKeepsTheStoredLevelAnUnusedOneStartsAtZeroAndAReturnRestores) {
  SambaWorld s(2);
  const uint64_t first = s.game().GetBet();
  EXPECT_EQ(s.theme().collectLevel, 2);
  s.NextBet();
  ASSERT_NE(s.game().GetBet(), first);
  EXPECT_EQ(s.theme().collectLevel, 0);
  EXPECT_EQ(s.Stored(), 0);
  // Back: the earlier bet's level, stored again.
  for (int i = 0; i < 40 && s.game().GetBet() != first; ++i)
    s.NextBet();
  // The loop gives up after 40 steps, so this tells a real return to the first bet from running
  // out of steps.
  ASSERT_EQ(s.game().GetBet(), first);
  EXPECT_EQ(s.theme().collectLevel, 2);
  EXPECT_EQ(s.Stored(), 2);
}

TEST(ThemeSamba, TheFourthFullMeterStoresZeroAndPlaysSevenSpinsOnTheDrawnSets) {
  SambaWorld s(3);
  ASSERT_EQ(s.theme().collectLevel, 3);
  ASSERT_TRUE(s.theme().ForceFeature("meter", ""));
  s.Round();
  EXPECT_EQ(s.theme().collectLevel, 0);
  EXPECT_EQ(s.Stored(), 0);
  EXPECT_EQ(Count("samba wild-reel wheel", FeatureStats::kTriggers), 1u);
  EXPECT_GE(s.theme().reelCount(), 2);
  EXPECT_LE(s.theme().reelCount(), 4);
  EXPECT_NE(s.theme().wildCount(), 0);
  // At most one credit a spin, all of them booked; collecting is back on.
  EXPECT_LE(Count("samba wild-reel wheel", "booked reel sets"), 7u);
  EXPECT_TRUE(s.game()._collectable);
  EXPECT_EQ(s.theme().reelSets(), nullptr);
  const auto& l = s.binding->ledger();
  // The final gold must be fully explained by the bets, the line wins and the feature's payments;
  // a credit made twice or left unbooked breaks the sum.
  EXPECT_EQ(SlotPlayer::Inst()->GetGold(), s.start - l.bets + l.wins + Paid());
}

TEST(ThemeSamba, ALevelBelowTheFourthMovesTheLevelOnAndStartsNoWheel) {
  SambaWorld s(0);
  ASSERT_TRUE(s.theme().ForceFeature("meter", ""));
  s.Round();
  EXPECT_EQ(s.theme().collectLevel, 1);
  EXPECT_EQ(s.Stored(), 1);
  EXPECT_EQ(Count("samba wild-reel wheel", FeatureStats::kTriggers), 0u);
}

}  // namespace
