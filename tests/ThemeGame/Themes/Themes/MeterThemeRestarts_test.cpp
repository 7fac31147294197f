// The meter themes keep every bet's progress across reloads, including the
// reloads that land the player on a bet floor his levels have raised.

#include <gtest/gtest.h>

#include <string>

#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotSimulation.h"
#include "platform/core/Log.h"

namespace {

struct QuietLog {
  QuietLog() { core::Log::SetMinLevel(core::LogLevel::Warning); }
  ~QuietLog() { core::Log::SetMinLevel(core::LogLevel::Info); }
};

// One theme per meter family: step map, coin map, castle, ice grid, scepter.
TEST(MeterThemeRestarts, AReloadOntoARaisedBetFloorLosesNothing) {
  QuietLog quiet;
  for (const char* theme : {"theme_thegoldenlotus", "theme_zeus", "theme_dragonfury", "theme_vampire",
                            "theme_santagifts", "theme_mysteryofegypt"}) {
    SCOPED_TRACE(theme);
    SlotSimulationSetup setup;
    setup.themeId = theme;
    setup.seed = 11;
    setup.restartEvery = 400;
    SlotSimulation sim(setup);
    ASSERT_TRUE(sim.ok()) << sim.result().error;
    const uint64_t first = sim.game().GetBet();
    sim.Run(4000);
    const SlotSimulationResult r = sim.result();
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.ledgerExact);
    EXPECT_EQ(r.restarts, 9u);
    // No bet switches: the bet rose only with the floor the levels raised.
    EXPECT_GT(sim.game().GetBet(), first);
    EXPECT_EQ(r.restartMismatches, 0u) << (r.mismatchNotes.empty() ? "" : r.mismatchNotes[0]);
  }
}

}  // namespace
