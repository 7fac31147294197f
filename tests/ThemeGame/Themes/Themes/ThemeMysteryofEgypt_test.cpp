#include "ThemeGame/Themes/Themes/ThemeMysteryofEgypt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"
#include "platform/core/Log.h"
#include "tests/ThemeGame/SlotGame/FeatureStatsReads.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"
#include "tests/ThemeGame/Themes/Themes/HeadlessThemeWorld.h"

namespace {

using themetest::QuietLog;

constexpr const char* kTheme = "theme_mysteryofegypt";
constexpr const char* kPick = "egypt tarot pick";

using featuretest::Paid;

using featuretest::Count;

// The theme loaded without a screen: the pick's cards are tapped at once.
struct EgyptWorld : themetest::HeadlessWorld {
  EgyptWorld() : HeadlessWorld(kTheme) {}
  ThemeMysteryofEgypt& theme() { return static_cast<ThemeMysteryofEgypt&>(*game().gameTheme); }
  SlotCollect& meter() { return *game()._collects.at(0); }
  SlotCollectConfig& config() { return *game()._collectConfigs.at(0); }
  // Only these outcomes can be drawn.
  void OnlyPrizes(const std::set<int>& outcomes) {
    for (auto& [outcome, p] : theme().indexProbabilities)
      if (!outcomes.count(outcome)) p = 0;
  }

  void Settle(int frames = 1200) { HeadlessWorld::Settle(frames); }
  void Round() { HeadlessWorld::Round(1200); }
};

TEST(ThemeMysteryofEgypt, PicksNeverRepeatAPrizeAndFollowTheWeights) {
  slotgametest::GameWorld w;
  ThemeMysteryofEgypt t;
  constexpr int kGames = 20000;
  for (int game = 0; game < kGames; ++game) {
    t.InitializeProbabilitySystem();
    std::set<int> drawn;
    for (int pick = 0; pick < 5; ++pick)
      EXPECT_TRUE(drawn.insert(t.SelectRandomIndex()).second) << "game " << game << " pick " << pick;
  }
  // The first pick follows the table: coin prize 3 comes 6 in 10, x2 ahead of x3.
  std::vector<int> counts(9, 0);
  for (int i = 0; i < kGames; ++i) {
    t.InitializeProbabilitySystem();
    ++counts[static_cast<size_t>(t.SelectRandomIndex())];
  }
  EXPECT_NEAR(counts[8], 0.6 * kGames, 0.03 * kGames);
  EXPECT_GT(counts[4], counts[5]);
  // Nothing left to draw: the fallback, with a warning.
  t.availableIndices.clear();
  EXPECT_EQ(t.SelectRandomIndex(), 8);
}

// Multipliers scale the coin prizes only: x2 and x3 with 50 and 20 history
// bets pay 6 x 70; a jackpot drawn beside them is paid as it stands. Each pick
// game is booked once, and a late "finish" books nothing more.
TEST(ThemeMysteryofEgypt, MultipliersScaleCoinsOnlyAndThePickIsPaidOnce) {
  struct Case {
    std::set<int> prizes;
    uint64_t historyBets;
    bool mini;
  } cases[] = {{{4, 5, 6, 8}, 6 * 70, false}, {{2, 4, 5, 6}, 6 * 50, true}, {{6, 7, 8, 3}, 100, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.prizes));
    EgyptWorld s;
    s.OnlyPrizes(c.prizes);
    int continued = 0;
    s.theme().OnMeterFull([&continued] { ++continued; });
    s.Settle(120);
    const uint64_t hb = SlotTools::HistoryBet();
    auto jp = s.game().GetJackpot("mini");
    ASSERT_TRUE(jp);
    const uint64_t mini = c.mini ? jp->ClickCoins("mini", false, false, true) : 0;
    EXPECT_EQ(s.theme().reward(), c.historyBets * hb + mini);
    EXPECT_EQ(s.Gold() - s.start, num::BigInt(s.theme().reward()));
    EXPECT_EQ(Count(kPick, "booked prizes"), 1u);
    if (c.prizes.count(3) == 0) {
      EXPECT_EQ(continued, 1);
    }
    s.theme().OnEndButtonClicked();
    s.Settle(60);
    EXPECT_EQ(Count(kPick, "booked prizes"), 1u);
    EXPECT_EQ(s.Gold() - s.start, num::BigInt(s.theme().reward()));
  }
}

// At the top target every arrival marks the meter; the pick's collect starts
// it again at level 0 with target 60.
TEST(ThemeMysteryofEgypt, TopTargetResetsToTheFirstLevel) {
  EgyptWorld s;
  EXPECT_FALSE(s.config()._win);
  EXPECT_FLOAT_EQ(s.config()._realTime, 0.5f);
  for (auto [level, target] : std::vector<std::pair<int, int>>{{0, 60}, {1, 80}, {12, 300}}) {
    s.meter()._completeCount = level;
    EXPECT_EQ(s.meter().GetTargetCount(), target) << level;
  }
  s.meter()._completeCount = 12;
  s.meter().OnComplete();
  EXPECT_EQ(s.meter().GetTargetCount(), 300) << "stays at the top";
  s.config()._playeffect();
  EXPECT_TRUE(s.theme().topCollect());
  s.theme().OnMeterFull([] {});
  s.Settle(120);
  EXPECT_FALSE(s.theme().topCollect());
  EXPECT_EQ(s.meter().CurrentLevel(), 0);
  EXPECT_EQ(s.meter().GetTargetCount(), 60);
}

// The filling spin's line wins are paid, once, also when the pick wins free
// spins: they play after the spin's collect step and the round ends after them.
TEST(ThemeMysteryofEgypt, FillingSpinIsPaidOnceWhenThePickWinsFreeSpins) {
  EgyptWorld s;
  s.OnlyPrizes({3, 6, 7, 8});
  s.meter()._forceFill = true;
  s.Round();
  EXPECT_EQ(Count(kPick, "triggers"), 1u);
  EXPECT_EQ(Count("egypt pick free spins", "triggers"), 1u);
  EXPECT_TRUE(s.game()._collectable);
  EXPECT_FALSE(s.theme().IsStopSpinInEnd);
  const auto& l = s.binding->ledger();
  EXPECT_EQ(s.Gold(), s.start - l.bets + l.wins + Paid());
  s.Round();
  EXPECT_EQ(s.Gold(), s.start - l.bets + l.wins + Paid());
}

TEST(ThemeMysteryofEgypt, WildColumnsExpandAndAnchorOnTheLastWild) {
  constexpr uint16_t W = 10;
  struct Case {
    const char* name;
    std::vector<uint16_t> grid;  // row-major, row 0 first
    std::vector<int> wildColumns;
    std::vector<std::pair<int, int>> anchors;
  } cases[] = {
      {"none", std::vector<uint16_t>(15, 1), {}, {}},
      {"rows 0 and 2 of column 3", {1, 1, 1, W, 1, 1, 1, 1, 1, 1, 1, 1, 1, W, 1}, {3}, {{3, 0}}},
      {"row 0 of column 0", {W, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {0}, {{0, 2}}},
      {"every column",
       {W, W, W, W, W, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
       {0, 1, 2, 3, 4},
       {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}},
  };
  EgyptWorld s;
  s.theme().wildC = W;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint16_t> grid = c.grid;
    s.theme().ExpandWilds(grid);
    EXPECT_EQ(s.theme().gridsss, c.grid);
    for (int col = 0; col < 5; ++col) {
      const bool wild = std::find(c.wildColumns.begin(), c.wildColumns.end(), col) != c.wildColumns.end();
      for (int row = 0; row < 3; ++row) {
        const uint16_t cell = grid[static_cast<size_t>(col + 5 * row)];
        EXPECT_EQ(cell == W, wild || c.grid[static_cast<size_t>(col + 5 * row)] == W) << col << "," << row;
        if (wild) {
          EXPECT_EQ(cell, W);
        }
      }
    }
    EXPECT_EQ(s.theme().GetWildPos(), c.anchors);
    int next = 0;
    s.theme().StopSpinInEnd(grid, [&next] { ++next; });
    s.Settle(240);
    EXPECT_EQ(next, 1);
  }
  // No free spin yet (a stale or empty copy): nothing to anchor, next at once.
  s.theme().gridsss.clear();
  int next = 0;
  std::vector<uint16_t> grid(15, 1);
  s.theme().StopSpinInEnd(grid, [&next] { ++next; });
  EXPECT_EQ(next, 1);
}

}  // namespace
