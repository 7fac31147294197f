#include <gtest/gtest.h>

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

}  // namespace
