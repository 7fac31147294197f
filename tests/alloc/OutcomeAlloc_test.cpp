// Steady-state outcomes allocate nothing.
#include <gtest/gtest.h>

#include <string>

#include "ThemeGame/SlotGame/Target/OutcomeRig.h"
#include "platform/core/Log.h"
#include "platform/json/Node.h"
#include "platform/testing/Harness.h"
#include "tests/ThemeGame/SlotGame/Target/FixtureText.h"
#include "tests/alloc/CountingNew.h"

namespace {

using outcometest::FixtureText;
using outcometest::PlaceableJackpots;

// Runs each fixture theme with the economy off and on, on a fresh rig each time: 3000 outcomes
// warm it up, then 5000 more must take no heap block on this thread.
TEST(TargetController, SteadyStateOutcomesDoNotAllocate) {
  for (const char* theme : {"theme_fixtureplain", "theme_fixturefreejackpot", "theme_fixturerespin"}) {
    for (bool economy : {false, true}) {
      testkit::Harness h;
      core::Log::SetMinLevel(core::LogLevel::Warning);
      std::string error;
      std::unique_ptr<OutcomeRig> rig =
          OutcomeRig::FromText(theme, PlaceableJackpots(FixtureText(theme, "data.json")),
                               FixtureText(theme, "controller.json"), &error);
      ASSERT_TRUE(rig) << error;
      rig->economy = economy;
      rig->controller->SwitchTarget(SlotPlayerType::NORMAL_PLAYER);
      TargetController& c = *rig->controller;
      const auto spin = [&] {
        // Zeroing in place keeps the grid's storage, so the reset itself adds nothing to the
        // count.
        std::fill(rig->grid.begin(), rig->grid.end(), 0);
        c.TriggerSpin();
        c.ProduceWinResult(rig->grid);
      };
      // A buffer that first grows after StartCounting fails the test, so the warm-up has to meet
      // the large outcomes too.
      for (int i = 0; i < 3000; ++i)
        spin();
      alloctest::StartCounting();
      for (int i = 0; i < 5000; ++i)
        spin();
      // Counting stops as the argument is evaluated, before a failure message is built.
      EXPECT_EQ(alloctest::StopCounting(), 0) << theme << (economy ? " economy" : " target sets");
      core::Log::SetMinLevel(core::LogLevel::Info);
    }
  }
}

}  // namespace
