#include "ThemeGame/Themes/Themes/ThemeRoadToBillionaire/ThemeRoadToBillionaire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "tests/ThemeGame/SlotGame/FeatureStatsReads.h"
#include "tests/ThemeGame/Themes/Themes/PigThemeWorld.h"

namespace {

using Theme = ThemeRoadToBillionaire;
using World = pigtest::PigThemeWorld<Theme>;
using pigtest::PigCount;
using pigtest::PushPick;

constexpr const char* kTheme = "theme_roadtobillionaire";

num::BigInt Booked(const std::string& kind) {
  const FeatureStats::Feature* f = featuretest::Figures(Theme::kFeature);
  if (!f) return num::BigInt();
  auto it = f->coins.find(std::string(FeatureStats::kBooked) + kind);
  return it == f->coins.end() ? num::BigInt() : it->second;
}

// The only bucket of a histogram the feature filled, -1 for none or several.
int64_t OnlyBucket(const std::string& name) {
  const FeatureStats::Feature* f = featuretest::Figures(Theme::kFeature);
  if (!f || !f->histograms.count(name) || f->histograms.at(name).size() != 1) return -1;
  return f->histograms.at(name).begin()->first;
}

int CountPigs(const std::vector<uint16_t>& grid) {
  return static_cast<int>(std::count(grid.begin(), grid.end(), Theme::kPig));
}

// The outcome generator never draws the pig: a spin shows exactly the pigs
// the planner placed, and none when it placed none.
TEST(ThemeRoadToBillionaire, EveryPigComesFromThePlanner) {
  World w(kTheme);
  for (int spin = 0; spin < 120; ++spin) {
    const bool placed = spin % 2 == 1;
    if (placed) {
      w.draws.values = {PigCount(3)};
      w.draws.cells = {{2, 9, 15}};
    }
    ASSERT_TRUE(w.Spin()) << spin;
    const std::vector<uint16_t>& grid = w.game()._resultSymbols;
    ASSERT_EQ(grid.size(), 20u);
    EXPECT_EQ(CountPigs(grid), placed ? 3 : 0) << spin;
    if (placed) {
      EXPECT_EQ(w.theme()._pigStickyIdx, (std::vector<uint16_t>{15, 2, 9}));
      EXPECT_EQ(grid[2], Theme::kPig);
      EXPECT_EQ(grid[15], Theme::kPig);
    }
  }
  EXPECT_EQ(featuretest::Count(Theme::kFeature, FeatureStats::kTriggers), 0u);
}

// Seven pigs: three respins without a pig, then three plain picks at the
// 7-pig jackpot. The spin credits its line wins, the picks and the jackpot,
// each once, and ends.
TEST(ThemeRoadToBillionaire, SevenPigsPlayThreeEmptyRespinsThenThePicks) {
  World w(kTheme);
  w.draws.values = {PigCount(7), 0};
  w.draws.cells = {{0, 1, 2, 3, 4, 5, 6}};
  for (int left : {2, 1, 0})
    PushPick(w.draws, left, PIGTYPE::COIN);
  const num::BigInt before = w.player->GetGold();
  const uint64_t bet = w.bet();
  const num::BigInt recordsBefore = w.binding->ledger().wins;
  // The spin's paid bet feeds every pool by 1 %.
  const uint64_t pool = w.theme().ladder.jackPots[0].progressived + bet / 100;
  ASSERT_TRUE(w.Spin());
  const num::BigInt lineWins = w.binding->ledger().wins - recordsBefore;
  Theme& t = w.theme();
  EXPECT_EQ(featuretest::Count(Theme::kFeature, "respin steps"), 3u);
  EXPECT_EQ(featuretest::Count(Theme::kFeature, "features ended"), 1u);
  EXPECT_EQ(t.pickCount, 3);
  EXPECT_EQ(OnlyBucket("features per jackpot level"), 7);
  EXPECT_EQ(Booked("picks"), num::BigInt(3 * bet));
  EXPECT_EQ(t.jpCoin, pool + 3 * bet);
  EXPECT_EQ(t.totalGold, 3 * bet + t.jpCoin);
  EXPECT_EQ(t.ladder.jackPots[0].progressived, 0u);
  EXPECT_FALSE(t.isRespiningState);
  EXPECT_EQ(w.binding->spinsEnded(), 1u);
  EXPECT_EQ(w.player->GetGold() - before, lineWins + num::BigInt(t.totalGold) - num::BigInt(bet));
  // The next spin is an ordinary one.
  ASSERT_TRUE(w.Spin());
  EXPECT_EQ(featuretest::Count(Theme::kFeature, "features ended"), 1u);
}

// A step that adds a pig raises the count and gives the three respins back:
// 8 pigs as 7, an empty step, one pig, and three empty steps.
TEST(ThemeRoadToBillionaire, APigStepAddsToTheCountAndGivesTheRespinsBack) {
  World w(kTheme);
  w.draws.values = {PigCount(8), 0, 1, 0};
  w.draws.cells = {{0, 1, 2, 3, 4, 5, 6, 19}};
  ASSERT_TRUE(w.Spin());
  Theme& t = w.theme();
  EXPECT_EQ(featuretest::Count(Theme::kFeature, "respin steps"), 5u);
  EXPECT_EQ(OnlyBucket("pigs stuck"), 8);
  EXPECT_EQ(OnlyBucket("features per jackpot level"), 8);
  EXPECT_EQ(t.pigCount, 8);
}

// The kinds a pick reveals, scripted: extra picks, the early end once every
// pig is picked, the diamond's bonus for the earlier picks, and the jackpot
// level a move-up reaches (never past 14).
TEST(ThemeRoadToBillionaire, PickKindsChangeThePicksCoinsAndLevel) {
  struct Pick {
    int left;
    PIGTYPE kind;
  };
  struct Case {
    const char* name;
    int pigs;
    std::vector<Pick> picks;
    int picksMade;
    uint64_t picksInBets;
    int level;
  } cases[] = {
      {"pick1 on the third",
       7,
       {{2, PIGTYPE::COIN}, {1, PIGTYPE::COIN}, {0, PIGTYPE::PICK1}, {0, PIGTYPE::COIN}},
       4,
       4,
       7},
      {"pick2 on the second",
       7,
       {{2, PIGTYPE::COIN}, {1, PIGTYPE::PICK2}, {2, PIGTYPE::COIN}, {1, PIGTYPE::COIN}, {0, PIGTYPE::COIN}},
       5,
       5,
       7},
      {"every pig picked", 7, std::vector<Pick>(7, {2, PIGTYPE::PICK1}), 7, 7, 7},
      {"diamond later", 7, {{2, PIGTYPE::COIN}, {1, PIGTYPE::DIAMOND}, {0, PIGTYPE::COIN}}, 3, 4, 7},
      {"diamond after two",
       7,
       {{2, PIGTYPE::PICK1}, {2, PIGTYPE::COIN}, {1, PIGTYPE::DIAMOND}, {0, PIGTYPE::COIN}},
       4,
       6,
       7},
      {"move-up", 7, {{2, PIGTYPE::MOVEUP}, {1, PIGTYPE::COIN}, {0, PIGTYPE::COIN}}, 3, 3, 8},
      {"move-up at 14", 14, {{2, PIGTYPE::MOVEUP}, {1, PIGTYPE::COIN}, {0, PIGTYPE::COIN}}, 3, 3, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w(kTheme);
    std::vector<uint16_t> cells;
    for (int i = 0; i < c.pigs; ++i)
      cells.push_back(static_cast<uint16_t>(i));
    // 14 pigs: 13 first (d = 13), then one pig after no empty step.
    w.draws.values =
        c.pigs == 14 ? std::deque<int>{PigCount(14), 13, 0, 0} : std::deque<int>{PigCount(c.pigs), 0};
    w.draws.cells = {cells};
    for (const Pick& p : c.picks)
      PushPick(w.draws, p.left, p.kind);
    const uint64_t bet = w.bet();
    ASSERT_TRUE(w.Spin());
    Theme& t = w.theme();
    EXPECT_EQ(t.pickCount, c.picksMade);
    EXPECT_EQ(Booked("picks"), num::BigInt(c.picksInBets * bet));
    EXPECT_EQ(OnlyBucket("features per jackpot level"), c.level);
    const int32_t mbet = PigJackPots().ForCount(c.level).mbet;
    EXPECT_GE(t.jpCoin, static_cast<uint64_t>(mbet) * bet);
    EXPECT_EQ(featuretest::Count(Theme::kFeature, "features ended"), 1u);
  }
}

// The pools are the theme's stored state, saved on leaving and found again.
TEST(ThemeRoadToBillionaire, PoolsSurviveLeavingTheGame) {
  World w(kTheme);
  for (int i = 0; i < 5; ++i)
    ASSERT_TRUE(w.Spin());
  std::string before;
  w.theme().AddStateDigest(before, 0);
  EXPECT_NE(before.find(std::to_string(5 * (w.bet() / 100))), std::string::npos) << before;
  w.theme().OnGameExit();
  Theme again;
  again.OnConstruct(kTheme);
  again.ladder.Load(kTheme);
  std::string after;
  again.AddStateDigest(after, 0);
  EXPECT_EQ(after, before);
  std::string forBet;
  again.AddStateDigest(forBet, w.bet());
  EXPECT_TRUE(forBet.empty());
}

}  // namespace
