#include <gtest/gtest.h>

#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotSimulation.h"
#include "platform/core/Log.h"

namespace {

struct QuietLog {
  QuietLog() { core::Log::SetMinLevel(core::LogLevel::Warning); }
  ~QuietLog() { core::Log::SetMinLevel(core::LogLevel::Info); }
};

TEST(SimulatePlayerLevel, TheRunPlaysAtTheLevelGiven) {
  QuietLog quiet;
  SlotSimulationSetup setup;
  setup.themeId = "theme_fixtureplain";
  SlotSimulationResult low = RunSlotSimulation(setup, 50, 1);
  setup.playerLevel = 20;
  SlotSimulationResult high = RunSlotSimulation(setup, 50, 1);
  ASSERT_TRUE(low.ok() && high.ok()) << low.error << high.error;
  EXPECT_EQ(low.level, 0);
  EXPECT_EQ(high.level, 20);
  // The lowest bet a level-20 player may pick is not a new player's.
  EXPECT_GT(high.bet, low.bet);
  EXPECT_TRUE(high.ledgerExact);
}

// The bingo earns its ball packs on the game screen's icon: each pack queued
// is flown and resumes its spin once, and the meter stops at 30 balls.
TEST(SimulateActivities, TheBingoEarnsBallPacksAndEachResumesItsSpin) {
  QuietLog quiet;
  SlotSimulationSetup setup;
  setup.themeId = "theme_fixtureplain";
  setup.full = true;
  setup.playerLevel = 20;
  setup.activities = true;
  SlotSimulationResult r = RunSlotSimulation(setup, 2000, 1);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.ledgerExact);
  auto it = r.features.find("activity pack_bingo");
  ASSERT_NE(it, r.features.end());
  const FeatureStats::Feature& f = it->second;
  auto count = [&f](const char* name) {
    auto c = f.counts.find(name);
    return c == f.counts.end() ? uint64_t{0} : c->second;
  };
  EXPECT_EQ(count("packs queued"), 6u);
  for (const char* name : {"items earned", "items flown", "spins resumed", "packs collected"})
    EXPECT_EQ(count(name), count("packs queued")) << name;
  EXPECT_GT(count("bets at 30 balls"), 0u);
  const auto& balls = f.histograms.at("balls after a pack");
  EXPECT_EQ(balls.rbegin()->first, 30);

  // Without the flag no activity runs.
  setup.activities = false;
  SlotSimulationResult none = RunSlotSimulation(setup, 200, 1);
  ASSERT_TRUE(none.ok()) << none.error;
  EXPECT_EQ(none.features.count("activity pack_bingo"), 0u);
}

}  // namespace
