#include <gtest/gtest.h>

#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotSimulation.h"
#include "platform/core/Log.h"

namespace {

// The egg hunt earns its hammers on the game screen's icon: each one is
// flown and resumes its spin once, and once the hammers cover the nine eggs
// the full-grid popup comes once and the bar stops.
TEST(SimulateEgg, HammersFlyAndResumeOnceEachUntilTheyCoverTheGrid) {
  core::Log::SetMinLevel(core::LogLevel::Error);
  SlotSimulationSetup setup;
  setup.themeId = "theme_fixtureplain";
  setup.full = true;
  setup.playerLevel = 30;
  setup.activities = true;
  SlotSimulationResult r = RunSlotSimulation(setup, 1000, 1);
  core::Log::SetMinLevel(core::LogLevel::Info);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.ledgerExact);
  auto it = r.features.find("activity pack_eastercarnival");
  ASSERT_NE(it, r.features.end());
  const FeatureStats::Feature& f = it->second;
  auto count = [&f](const char* name) {
    auto c = f.counts.find(name);
    return c == f.counts.end() ? uint64_t{0} : c->second;
  };
  // Two starting hammers and seven flown cover the nine eggs.
  EXPECT_EQ(count("hammers"), 7u);
  for (const char* name : {"items earned", "items flown", "spins resumed"})
    EXPECT_EQ(count(name), count("hammers")) << name;
  EXPECT_EQ(count("Hammer_Collect"), 1u);
  EXPECT_GT(count("bets at a covered grid"), 0u);
}

}  // namespace
