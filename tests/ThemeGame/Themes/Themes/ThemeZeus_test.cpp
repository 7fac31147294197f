#include "ThemeGame/Themes/Themes/ThemeZeus.h"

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
#include "ThemeGame/SlotGame/SlotSimulation.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "platform/core/Log.h"
#include "tests/ThemeGame/SlotGame/FeatureStatsReads.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"
#include "tests/ThemeGame/Themes/Themes/HeadlessThemeWorld.h"

namespace {

using themetest::QuietLog;

using Zeus = ThemeZeus;
constexpr const char* kTheme = "theme_zeus";

SlotDB& Store() {
  return SlotDB::Inst("default");
}

using featuretest::Count;
using featuretest::Figures;

// Zeus loaded headless with its package; its popups' buttons are tapped by
// the theme itself without a screen.
struct ZeusWorld : themetest::HeadlessWorld {
  ZeusWorld() : HeadlessWorld(kTheme) {}
  Zeus& theme() { return static_cast<Zeus&>(*game().gameTheme); }
  SlotCollect& meter() { return *game()._collects.at(0); }
  SlotCollectConfig& config() { return *game()._collectConfigs.at(0); }
  // Fills the meter at `level` as the engine does and runs the step's feature
  // to its end, as the spin's end would.
  void Complete(int level) {
    meter()._completeCount = level;
    meter()._collectCount = meter().GetTargetCount();
    // The spin's own completion, below what the step pushes.
    game().PushSpinEndHandler([this] { ++ended; });
    const size_t before = game().spinCompleteHandlerStack.size();
    ASSERT_TRUE(config().OnCollected([this] { ++continued; }));
    config().ClearProgress();
    Settle();
    ASSERT_EQ(game().spinCompleteHandlerStack.size(), before + 1);
    game().HandNextSpinEndHandler();
    Settle();
  }
  void Settle() { HeadlessWorld::Settle(3600); }

  int continued = 0;
  int ended = 0;
};

// [SECTION] rules

TEST(ThemeZeus, TheMapPlaysItsTableOverOneCycle) {
  struct Case {
    int step;
    bool keyPoint;
    int spins;
    std::vector<int32_t> multiples;
  } cases[] = {
      {1, false, 1, {}},  {2, true, 5, {2, 3, 5}},        {3, false, 2, {}},
      {4, false, 2, {}},  {5, true, 5, {3, 4, 5}},        {6, false, 4, {}},
      {9, false, 4, {}},  {10, true, 5, {3, 4, 5, 10}},   {11, false, 5, {}},
      {14, false, 5, {}}, {15, true, 5, {5, 10, 20, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    const Zeus::StepFeature f = Zeus::FeatureOf(c.step);
    EXPECT_EQ(f.keyPoint, c.keyPoint);
    EXPECT_EQ(f.spins, c.spins);
    if (c.keyPoint) {
      EXPECT_EQ(Zeus::routeMul()[static_cast<size_t>(f.id)], c.multiples);
    }
  }
  EXPECT_EQ(Zeus::MultiplierWeights(3), (std::vector<int32_t>{60, 30, 10}));
  EXPECT_EQ(Zeus::MultiplierWeights(4), (std::vector<int32_t>{60, 30, 8, 2}));
}

TEST(ThemeZeus, AClassicSpinPaysTheBetTimesItsMultipleRoundedDown) {
  struct Case {
    uint64_t bet;
    float multiple;
    uint64_t win;
  } cases[] = {{2000, 7.5f, 15000}, {3, 7.5f, 22}, {1, 2.5f, 2}, {7, 10, 70}, {7, 1, 7}, {9, 0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(Zeus::ClassicWin(c.bet, c.multiple), c.win) << c.bet << " x " << c.multiple;
  // Whatever the meter's level, the completed step is one of the map's.
  for (int level : {0, 14, 15, 31, -1}) {
    EXPECT_GE(Zeus::StepCompleted(level), 1) << level;
    EXPECT_LE(Zeus::StepCompleted(level), 15) << level;
  }
}

// [SECTION] the meter and the map

TEST(ThemeZeus, SetsItsMeterUpAsALoopOfFifteenGrowingLevels) {
  ZeusWorld s;
  EXPECT_EQ(s.meter()._step, 20);
  EXPECT_TRUE(s.meter()._loop);
  EXPECT_EQ(s.meter()._totalLevel, 15);
  EXPECT_FALSE(s.config()._win);
  EXPECT_FLOAT_EQ(s.config()._time, 0.1f);
  EXPECT_EQ(s.theme().nowlevel, 0);
}

// Every completion of a cycle: its step's feature at the spin's end with the
// table's spins, the continuation once; each classic spin pays the bet times
// its drawn multiple, rounded down, booked once.
TEST(ThemeZeus, EachCompletionPlaysItsStepsFeatureToTheEnd) {
  QuietLog quiet;
  ZeusWorld s;
  const uint64_t bet = s.game().GetBet();
  for (int level = 0; level < 15; ++level) {
    SCOPED_TRACE(level);
    FeatureStats::Inst().Clear();
    s.continued = 0;
    s.ended = 0;
    s.Complete(level);
    const int step = level + 1;
    const Zeus::StepFeature f = Zeus::FeatureOf(step);
    EXPECT_EQ(s.continued, 1);
    EXPECT_EQ(s.ended, 1);
    EXPECT_TRUE(s.game().spinCompleteHandlerStack.empty());
    EXPECT_EQ(s.theme().nowlevel, step % 15);
    EXPECT_EQ(Count("zeus classic game", FeatureStats::kTriggers), f.keyPoint ? 0u : 1u);
    EXPECT_EQ(Count("zeus multiplier spins", FeatureStats::kTriggers), f.keyPoint ? 1u : 0u);
    EXPECT_TRUE(s.game()._collectable);
    EXPECT_EQ(SpinPipeline::spinPipeline().size(), 1u);
    if (f.keyPoint) continue;
    const FeatureStats::Feature* classic = Figures("zeus classic game");
    ASSERT_NE(classic, nullptr);
    uint64_t spins = 0;
    num::BigInt paid;
    for (const auto& [tenths, n] : classic->histograms.at("multiple x10")) {
      spins += n;
      paid += num::BigInt(Zeus::ClassicWin(bet, static_cast<float>(tenths) / 10.0f) * n);
    }
    EXPECT_EQ(spins, static_cast<uint64_t>(f.spins));
    auto booked = classic->coins.find("booked classic spins");
    EXPECT_EQ(booked == classic->coins.end() ? num::BigInt() : booked->second, paid);
  }
}

// The 15th completion wraps the map and resets the classic slot's shared
// produce count; no other does.
TEST(ThemeZeus, OnlyTheWrapResetsTheProduceCount) {
  QuietLog quiet;
  for (int level : {13, 14}) {
    SCOPED_TRACE(level);
    ZeusWorld s;
    Store().SetInt(Zeus::kProduceCountKey, 37);
    s.meter()._completeCount = level;
    s.meter()._collectCount = s.meter().GetTargetCount();
    ASSERT_TRUE(s.config().OnCollected([] {}));
    s.Settle();
    const bool wraps = level == 14;
    EXPECT_EQ(Store().GetInt(Zeus::kProduceCountKey, -1), wraps ? 0 : 37);
    EXPECT_EQ(Count("zeus map", "wraps"), wraps ? 1u : 0u);
    EXPECT_EQ(s.theme().nowlevel, wraps ? 0 : 14);
  }
}

// The step follows the bet played: a switch to a bet at another level, and a
// completion there, never leave the map.
TEST(ThemeZeus, ABetSwitchTakesTheStepOfThatBetsMeter) {
  QuietLog quiet;
  ZeusWorld s;
  const uint64_t first = s.game().GetBet();
  s.meter()._completeCount = 12;
  s.config().OnBetChanged(first * 2);
  EXPECT_EQ(s.theme().nowlevel, 0);
  s.config().OnBetChanged(first);
  EXPECT_EQ(s.theme().nowlevel, 12);
  s.config().OnBetChanged(first * 2);
  s.meter()._collectCount = s.meter().GetTargetCount();
  ASSERT_TRUE(s.config().OnCollected([] {}));
  s.Settle();
  // The other bet's first step, whatever the first bet had reached.
  EXPECT_EQ(s.theme().nowlevel, 1);
  EXPECT_EQ(Count("zeus map", "step 01 classic game"), 1u);
  std::string digest;
  s.theme().AddStateDigest(digest, first);
  EXPECT_NE(digest.find("step 13"), std::string::npos) << digest;
}

TEST(ThemeZeus, ATapOnTheCrownShowsTheMapAndStartsNothing) {
  ZeusWorld s;
  s.meter()._completeCount = 4;
  s.config().OnBetChanged(s.game().GetBet() * 2);
  s.config().OnBetChanged(s.game().GetBet());
  s.theme().showMap(nullptr);
  s.Settle();
  EXPECT_EQ(s.theme().nowlevel, 4);
  EXPECT_EQ(s.meter().CurrentLevel(), 4);
  EXPECT_TRUE(s.game().spinCompleteHandlerStack.empty());
  EXPECT_EQ(Count("zeus map", FeatureStats::kTriggers), 0u);
}

// [SECTION] whole runs

// Forced fills are completions as any other: ten whole maps, every wrap a
// reset, every credit in the ledger.
TEST(ThemeZeus, ForcedFillsWalkWholeMapsWithAnExactLedger) {
  QuietLog quiet;
  SlotSimulationSetup setup;
  setup.themeId = kTheme;
  setup.seed = 5;
  setup.forceFeature = "meter";
  SlotSimulationResult r = RunSlotSimulation(setup, 150, 1);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.ledgerExact);
  const FeatureStats::Feature& map = r.features.at("zeus map");
  EXPECT_EQ(map.counts.at(FeatureStats::kTriggers), 150u);
  EXPECT_EQ(map.counts.at("wraps"), 10u);
  EXPECT_EQ(map.counts.at("tiger_produceCount_23 resets"), 10u);
  EXPECT_EQ(map.counts.at("step 15 multiplier spins"), 10u);
  EXPECT_EQ(r.features.at("zeus multiplier spins").counts.at(FeatureStats::kTriggers), 40u);
  EXPECT_EQ(r.features.at("zeus classic game").counts.at(FeatureStats::kTriggers), 110u);
}

TEST(ThemeZeus, BetSwitchesAndRestartsKeepEveryBetsStep) {
  QuietLog quiet;
  SlotSimulationSetup setup;
  setup.themeId = kTheme;
  setup.seed = 11;
  setup.forceFeature = "meter";
  setup.forceEvery = 3;
  setup.betSwitchEvery = 7;
  setup.restartEvery = 23;
  SlotSimulationResult r = RunSlotSimulation(setup, 300, 1);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.ledgerExact);
  EXPECT_GT(r.betSwitches, 0u);
  EXPECT_EQ(r.restartMismatches, 0u);
  EXPECT_EQ(r.betMismatches, 0u);
  for (const auto& [step, n] : r.features.at("zeus map").histograms.at("step after a bet change")) {
    EXPECT_GE(step, 1);
    EXPECT_LE(step, 15);
  }
}

}  // namespace
