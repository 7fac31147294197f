// Steady-state headless rounds allocate nothing: no operator new and no GMP
// block.
#include <gtest/gtest.h>

#include <memory>

#include "ThemeGame/SlotGame/SlotSimulation.h"
#include "platform/core/Log.h"
#include "platform/core/RunCache.h"
#include "tests/alloc/CountingNew.h"

namespace {

// Allocations over 5,000 rounds after a warm-up long enough for the pools to
// reach the most a round takes (the evaluation's cell lists grow with the
// most lines a spin has won): every continuation, payload, result and
// scratch buffer of a round is reused or comes from the free lists.
long RoundAllocations(const char* theme) {
  SlotSimulationSetup setup;
  setup.themeId = theme;
  setup.seed = 11;
  // As simulate plays its games: on what the run parsed once.
  setup.runCache = std::make_shared<core::RunCache>();
  SlotSimulation sim(setup);
  EXPECT_TRUE(sim.ok()) << theme << ": " << sim.result().error;
  if (!sim.ok()) return -1;
  sim.Run(100000);
  alloctest::StartCounting();
  sim.Run(5000);
  const long allocations = alloctest::StopCounting();
  EXPECT_TRUE(sim.result().ok()) << theme << ": " << sim.result().error;
  EXPECT_EQ(sim.result().rounds, 105000u) << theme;
  return allocations;
}

TEST(SimulateAlloc, SteadyStateHeadlessRoundsDoNotAllocate) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the free lists send every block to the heap in a sanitizer build";
#endif
  core::Log::SetMinLevel(core::LogLevel::Warning);
  for (const char* theme : {"theme_fixtureplain", "theme_fixturefreejackpot", "theme_fixturerespin"})
    EXPECT_EQ(RoundAllocations(theme), 0) << theme;
  core::Log::SetMinLevel(core::LogLevel::Info);
}

}  // namespace
