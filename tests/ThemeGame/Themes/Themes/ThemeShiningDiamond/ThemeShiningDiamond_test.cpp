#include "ThemeGame/Themes/Themes/ThemeShiningDiamond/ThemeShiningDiamond.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotSimulation.h"
#include "platform/core/Log.h"
#include "tests/ThemeGame/SlotGame/FeatureStatsReads.h"
#include "tests/ThemeGame/Themes/Themes/PigThemeWorld.h"

namespace {

using Theme = ThemeShiningDiamond;
using World = pigtest::PigThemeWorld<Theme>;
using pigtest::PushPick;

constexpr const char* kTheme = "theme_shiningdiamond";

num::BigInt Booked(const FeatureStats::Feature* f, const std::string& kind) {
  if (!f) return num::BigInt();
  auto it = f->coins.find(std::string(FeatureStats::kBooked) + kind);
  return it == f->coins.end() ? num::BigInt() : it->second;
}

TEST(ThemeShiningDiamond, TheLadderPaysByDiamondsUpToItsLastRung) {
  Theme t;
  struct Case {
    int diamonds;
    uint64_t inBets;
  } cases[] = {{0, 0},   {6, 0},    {7, 4},    {8, 12},   {9, 24},   {10, 40},
               {11, 60}, {12, 150}, {13, 300}, {14, 500}, {15, 500}, {23, 500}};
  for (const Case& c : cases)
    EXPECT_EQ(t.LadderPrize(c.diamonds, 1000), c.inBets * 1000) << c.diamonds;
}

// The ladder lights after each update: none below 7, the first at 7 (with
// the board's sound the first time), the last from 15 on.
TEST(ThemeShiningDiamond, LightsFollowTheDiamondCount) {
  struct Case {
    int n;
    int light;
    bool sound;
  } cases[] = {{5, -1, false}, {7, 0, true},   {7, 0, false},  {8, 1, false},
               {14, 7, false}, {15, 7, false}, {20, 7, false}, {7, 0, true}};
  int last = 0;
  for (const Case& c : cases) {
    bool sound = false;
    EXPECT_EQ(Theme::LightFor(c.n, last, sound), c.light) << c.n;
    EXPECT_EQ(sound, c.sound) << c.n;
  }
}

// A diamond lands on feature cells 0-19 only, once: a stuck cell is closed
// to the draw and a diamond on it is never counted again.
TEST(ThemeShiningDiamond, DiamondsLandOnceAndOnlyOnTheFeatureCells) {
  World w(kTheme);
  Theme& t = w.theme();
  SlotGame& g = w.game();
  g._resultSymbols.assign(22, 1);
  for (uint16_t cell : {3, 8, 19, 21})
    g._resultSymbols[cell] = Theme::kDiamond;
  t._stickyIdx = {3};
  g._occupiedCells = {{3, true}};
  EXPECT_EQ(t.LandDiamonds(), 2);
  EXPECT_EQ(t._stickyIdx, (std::vector<uint16_t>{3, 8, 19}));
  EXPECT_TRUE(g._occupiedCells.count(8) && g._occupiedCells.count(19));
  EXPECT_EQ(t.LandDiamonds(), 0);
  EXPECT_EQ(t._stickyIdx.size(), 3u);
}

// The entry takes the trigger's diamonds in cell order onto the feature
// grid of 20 cells: placeholders under them, closed to the draw.
TEST(ThemeShiningDiamond, EntryOpensTheTwentyCellGrid) {
  World w(kTheme);
  Theme& t = w.theme();
  SlotGame& g = w.game();
  g._resultSymbols.assign(15, 1);
  const std::vector<uint16_t> trigger = {0, 2, 4, 6, 9, 11, 14};
  for (uint16_t cell : trigger)
    g._resultSymbols[cell] = Theme::kDiamond;
  t.EnterRespin();
  EXPECT_EQ(g._row, Theme::kFeatureRows);
  ASSERT_EQ(g._resultSymbols.size(), 20u);
  EXPECT_EQ(t._stickyIdx, trigger);
  for (uint16_t cell : trigger) {
    EXPECT_EQ(g._resultSymbols[cell], Theme::kPlaceholder);
    EXPECT_TRUE(g._occupiedCells.count(cell));
  }
  EXPECT_TRUE(t._respinFeatureStarted);
  EXPECT_EQ(t._respinTime, Theme::kRespins);
  EXPECT_EQ(featuretest::Count(Theme::kFeature, "features started"), 1u);
  t._respinFeatureStarted = false;
}

// The reset draw is made only while 9 or fewer diamonds are stuck.
TEST(ThemeShiningDiamond, TheResetDrawStopsAboveNineDiamonds) {
  World w(kTheme);
  Theme& t = w.theme();
  const std::string name = "reset draw at 9 stuck or fewer (1 reset)";
  auto draws = [&] {
    const FeatureStats::Feature* f = featuretest::Figures(Theme::kFeature);
    uint64_t n = 0;
    if (f && f->histograms.count(name))
      for (const auto& [bucket, count] : f->histograms.at(name))
        n += count;
    return n;
  };
  t._respinFeatureStarted = true;
  w.game()._row = Theme::kFeatureRows;
  w.game()._resultSymbols.assign(20, 0);
  for (size_t stuck : {9u, 10u, 14u}) {
    t._stickyIdx.assign(stuck, 0);
    t._respinTime = 3;
    const uint64_t before = draws();
    t.DoRespin();
    EXPECT_EQ(draws() - before, stuck <= 9 ? 1u : 0u) << stuck;
  }
  t._respinFeatureStarted = false;
}

// The picks: at most 3 left, a pick game that ends when the picks run out
// or every stuck diamond is tapped, each picked coin and the ladder prize
// of the final count credited once, and the base grid back.
TEST(ThemeShiningDiamond, PicksAndTheLadderPayOnce) {
  struct Pick {
    int left;
    PIGTYPE kind;
  };
  struct Case {
    const char* name;
    int diamonds;
    std::vector<Pick> picks;
    int picksMade;
    int finalCount;
  } cases[] = {
      {"three plain picks", 7, {{2, PIGTYPE::COIN}, {1, PIGTYPE::DIAMOND}, {0, PIGTYPE::COIN}}, 3, 7},
      {"pick1 first is capped at 3",
       7,
       {{2, PIGTYPE::PICK1}, {2, PIGTYPE::COIN}, {1, PIGTYPE::COIN}, {0, PIGTYPE::COIN}},
       4,
       7},
      {"pick2 second",
       7,
       {{2, PIGTYPE::COIN}, {1, PIGTYPE::PICK2}, {2, PIGTYPE::COIN}, {1, PIGTYPE::COIN}, {0, PIGTYPE::COIN}},
       5,
       7},
      {"pick2 third leaves two",
       7,
       {{2, PIGTYPE::COIN}, {1, PIGTYPE::COIN}, {0, PIGTYPE::PICK2}, {1, PIGTYPE::COIN}, {0, PIGTYPE::COIN}},
       5,
       7},
      {"ends once every diamond is tapped", 2, {{2, PIGTYPE::PICK1}, {2, PIGTYPE::COIN}}, 2, 2},
      {"move-up", 7, {{2, PIGTYPE::MOVEUP}, {1, PIGTYPE::COIN}, {0, PIGTYPE::COIN}}, 3, 8},
      {"move-ups past 14", 14, {{2, PIGTYPE::MOVEUP}, {1, PIGTYPE::MOVEUP}, {0, PIGTYPE::COIN}}, 3, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w(kTheme);
    Theme& t = w.theme();
    SlotGame& g = w.game();
    for (int i = 0; i < c.diamonds; ++i)
      t._stickyIdx.push_back(static_cast<uint16_t>(i));
    g._row = Theme::kFeatureRows;
    g._resultSymbols.assign(20, 0);
    for (const Pick& p : c.picks)
      PushPick(w.draws, p.left, p.kind);
    const num::BigInt before = w.player->GetGold();
    const uint64_t bet = w.bet();
    t.StartPick();
    EXPECT_EQ(t._pickCount, c.picksMade);
    EXPECT_LE(t._pickTime, Theme::kPicks);
    const uint64_t ladder = t.LadderPrize(c.finalCount, bet);
    const FeatureStats::Feature* f = featuretest::Figures(Theme::kFeature);
    EXPECT_EQ(Booked(f, "picks"), num::BigInt(c.picksMade * bet));
    EXPECT_EQ(Booked(f, "ladder"), num::BigInt(ladder));
    EXPECT_EQ(w.player->GetGold() - before, num::BigInt(c.picksMade * bet + ladder));
    EXPECT_EQ(featuretest::Count(Theme::kFeature, "features ended"), 1u);
    EXPECT_EQ(g._row, 3);
    EXPECT_EQ(g._resultSymbols.size(), 15u);
    // A second end pays nothing more.
    t.OnRespinEnd();
    EXPECT_EQ(w.player->GetGold() - before, num::BigInt(c.picksMade * bet + ladder));
  }
}

// A full meter credits its reward and, with no reward text to fly coins
// from, completes and lets the spin go on at once.
TEST(ThemeShiningDiamond, AMeterWithoutItsTextStillCompletes) {
  World w(kTheme);
  ASSERT_TRUE(w.Spin());
  SlotCollect& meter = *w.game()._collects.at(0);
  SlotCollectConfig& config = *w.game()._collectConfigs.at(0);
  ASSERT_EQ(config._reward, nullptr);
  meter._collectCount = meter.GetTargetCount();
  meter._realReward = meter.GetReward_();
  const uint64_t reward = meter._realReward;
  ASSERT_GT(reward, 0u);
  const num::BigInt before = w.player->GetGold();
  int next = 0;
  ASSERT_TRUE(config.OnCollected([&next] { ++next; }));
  EXPECT_EQ(next, 1);
  EXPECT_EQ(w.player->GetGold() - before, num::BigInt(reward));
  EXPECT_EQ(meter.CurrentCount(), 0);
}

struct QuietLog {
  QuietLog() { core::Log::SetMinLevel(core::LogLevel::Warning); }
  ~QuietLog() { core::Log::SetMinLevel(core::LogLevel::Info); }
};

// Forced features headless: each one starts through the engine's planned
// respin with its 7 diamonds, plays to its end, and pays what its rungs say.
TEST(ThemeShiningDiamond, ForcedFeaturesPlayToTheirEnd) {
  QuietLog quiet;
  SlotSimulationSetup setup;
  setup.themeId = kTheme;
  setup.seed = 9;
  setup.forceFeature = "respin";
  setup.forceEvery = 4;
  SlotSimulationResult r = RunSlotSimulation(setup, 200, 1);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.ledgerExact);
  const FeatureStats::Feature& f = r.features.at(Theme::kFeature);
  EXPECT_EQ(f.counts.at("features started"), f.counts.at("features ended"));
  EXPECT_EQ(r.forced, 50u);
  EXPECT_GE(f.counts.at("features started"), r.forced);
  Theme t;
  num::BigInt ladder;
  for (const auto& [rung, n] : f.histograms.at("ladder rung (diamonds, 14 for more)")) {
    EXPECT_GE(rung, 7);
    ladder += num::BigInt(t.LadderPrize(static_cast<int>(rung), r.bet)) * num::BigInt(n);
  }
  EXPECT_EQ(f.coins.at("booked ladder"), ladder);
}

}  // namespace
