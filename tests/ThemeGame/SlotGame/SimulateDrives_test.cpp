#include <gtest/gtest.h>

#include <string>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotSimulation.h"
#include "platform/core/Log.h"
#include "platform/engine/World.h"
#include "platform/ui/Window.h"

namespace {

struct QuietLog {
  QuietLog() { core::Log::SetMinLevel(core::LogLevel::Warning); }
  ~QuietLog() { core::Log::SetMinLevel(core::LogLevel::Info); }
};

uint64_t Count(const SlotSimulationResult& r, const std::string& feature, const std::string& name) {
  auto f = r.features.find(feature);
  if (f == r.features.end()) return 0;
  auto n = f->second.counts.find(name);
  return n == f->second.counts.end() ? 0 : n->second;
}

// Forcing on every paid spin: each of them triggers the feature through the
// game's own path (the generator's plan, the meter's fill), and the coins balance.
TEST(SimulateDrives, AFeatureForcedOnEverySpinTriggersOnEverySpin) {
  QuietLog quiet;
  struct Case {
    const char* theme;
    const char* feature;
    uint64_t every;
  };
  const Case cases[] = {{"theme_fixturerespin", "respin", 1},
                        {"theme_fixturerespin", "respin", 7},
                        {"theme_fixturefreejackpot", "free", 1},
                        {"theme_fixturemeter", "meter", 1},
                        {"theme_fixturemeter", "meter:wins", 4}};
  constexpr uint64_t kRounds = 120;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.theme) + " " + c.feature);
    SlotSimulationSetup setup;
    setup.themeId = c.theme;
    setup.seed = 5;
    setup.forceFeature = c.feature;
    setup.forceEvery = c.every;
    const SlotSimulationResult r = RunSlotSimulation(setup, kRounds, 1);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.rounds, kRounds);
    EXPECT_EQ(r.forced, kRounds / c.every);
    EXPECT_TRUE(r.ledgerExact);
    const std::string f = c.feature;
    if (f == "respin") {
      EXPECT_GE(r.respinGames, r.forced);
    }
    // The engine's features show beside the themes' with their triggers and what they won.
    if (f == "respin") {
      EXPECT_EQ(Count(r, "respin game", FeatureStats::kTriggers), r.respinGames);
      EXPECT_EQ(r.features.at("respin game").coins.at(FeatureStats::kWon), r.respinPay);
    }
    if (f == "free") {
      EXPECT_EQ(Count(r, "free game", FeatureStats::kTriggers), r.freeGames);
      EXPECT_GT(r.features.at("free game").coins.at(FeatureStats::kWon), num::BigInt(0));
      EXPECT_LE(r.features.at("free game").coins.at(FeatureStats::kWon), r.wins);
    }
    if (f == "respin" && c.every == 1) {
      EXPECT_EQ(r.respinGames, kRounds);
    }
    // A free game's spins are not paid: every paid spin starts one.
    if (f == "free") {
      EXPECT_EQ(r.freeGames, kRounds);
    }
    if (f == "meter") {
      EXPECT_GE(Count(r, "meter coin", "completions"), kRounds);
    }
    if (f == "meter:wins") {
      EXPECT_GE(Count(r, "meter wins", "completions"), r.forced);
    }
  }
}

// Leaving and re-entering the game, and moving round the bet bar, keep every
// meter's state per bet; the ledger holds across the bindings a restart retires.
TEST(SimulateDrives, RestartsAndBetSwitchesKeepTheMetersAndTheLedger) {
  QuietLog quiet;
  for (const char* theme : {"theme_fixturemeter", "theme_fixtureclimb", "theme_fixturerespin"}) {
    SCOPED_TRACE(theme);
    SlotSimulationSetup setup;
    setup.themeId = theme;
    setup.seed = 3;
    setup.restartEvery = 13;
    setup.betSwitchEvery = 7;
    const SlotSimulationResult r = RunSlotSimulation(setup, 1300, 1);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.rounds, 1300u);
    EXPECT_EQ(r.restarts, 1299u / 13);
    EXPECT_EQ(r.betSwitches, 1299u / 7);
    EXPECT_GE(r.betsVisited.size(), 3u);
    EXPECT_EQ(r.restartMismatches, 0u) << (r.mismatchNotes.empty() ? "" : r.mismatchNotes[0]);
    EXPECT_EQ(r.betMismatches, 0u) << (r.mismatchNotes.empty() ? "" : r.mismatchNotes[0]);
    EXPECT_TRUE(r.ledgerExact) << "start " << r.startCoins << " bets " << r.bets << " wins " << r.wins
                               << " end " << r.endCoins;
  }
}

// A feature the theme cannot play is an error before any spin, not a run without it.
TEST(SimulateDrives, AFeatureTheThemeLacksStopsTheRun) {
  QuietLog quiet;
  struct Case {
    const char* theme;
    const char* feature;
  };
  const Case cases[] = {{"theme_fixtureplain", "respin"},       {"theme_fixtureplain", "meter"},
                        {"theme_fixturemeter", "meter:nosuch"}, {"theme_fixtureplain", "bonus"},
                        {"theme_fixturequickfire", "free"},     {"theme_fixtureplain", "free:x"}};
  for (const Case& c : cases) {
    SlotSimulationSetup setup;
    setup.themeId = c.theme;
    setup.forceFeature = c.feature;
    const SlotSimulationResult r = RunSlotSimulation(setup, 50, 1);
    EXPECT_FALSE(r.ok()) << c.theme << " " << c.feature;
    EXPECT_EQ(r.rounds, 0u) << c.theme << " " << c.feature;
  }
}

// A window nobody closes, shown while a spin runs: the full game fails the
// round after the stall time and names what it waits on.
TEST(SimulateDrives, ARoundInWhichNothingMovesFailsTheRun) {
  QuietLog quiet;
  SlotSimulationSetup setup;
  setup.themeId = "theme_fixtureplain";
  setup.full = true;
  setup.stallSeconds = 20;
  SlotSimulation sim(setup);
  ASSERT_TRUE(sim.ok()) << sim.result().error;
  sim.Run(3);
  ASSERT_TRUE(sim.result().ok()) << sim.result().error;
  auto stray = std::make_shared<ui::Window>();
  const int handle = SlotEvent::RegisterEvent("spin-stop", [stray](const UniValue&) { stray->Show(); });
  const double before = sim.world().time().time();
  sim.Run(3);
  SlotEvent::RemoveEvent("spin-stop", handle);
  const SlotSimulationResult r = sim.result();
  EXPECT_EQ(r.rounds, 3u);
  EXPECT_NE(r.error.find("stalled round"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("1 open window"), std::string::npos) << r.error;
  // Stopped at the stall time, not at the hour bound.
  EXPECT_LT(sim.world().time().time() - before, 60.0);
  stray->Hide();
}

// Booked credits land under their kind and in the feature's paid figure.
TEST(SimulateDrives, BookedCreditsKeepTheirKind) {
  FeatureStats stats;
  stats.Book("board", "coin", num::BigInt(300));
  stats.Book("board", "jackpot", num::BigInt(5000));
  stats.Book("board", "coin", num::BigInt(200));
  const FeatureStats::Feature& f = stats.data().at("board");
  EXPECT_EQ(f.coins.at("booked coin"), num::BigInt(500));
  EXPECT_EQ(f.counts.at("booked coin"), 2u);
  EXPECT_EQ(f.coins.at("booked jackpot"), num::BigInt(5000));
  EXPECT_EQ(f.coins.at("paid"), num::BigInt(5500));
}

}  // namespace
