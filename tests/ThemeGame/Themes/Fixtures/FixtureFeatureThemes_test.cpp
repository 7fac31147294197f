#include "ThemeGame/Themes/Fixtures/FixtureFeatureThemes.h"

#include <gtest/gtest.h>

#include <string>

#include "ThemeGame/SlotBingoFeature/SlotClimbFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotQuickFireController.h"
#include "ThemeGame/SlotGame/SlotSimulation.h"
#include "ThemeGame/Themes/BossBattle/BossBattle.h"
#include "platform/core/Log.h"
#include "platform/ui/Diagnostics.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

constexpr const char* kThemes[] = {"theme_fixtureboss", "theme_fixtureclimb", "theme_fixturequickfire"};

// Each feature fixture enters its game screen with every item its feature
// looks for, and logs no error on the way.
TEST(FixtureFeatureThemes, EnterTheirScreensWithEveryItem) {
  for (const char* theme : kThemes) {
    SCOPED_TRACE(theme);
    screentest::Options o;
    o.theme = theme;
    o.scripted = false;
    screentest::ScreenWorld s(o);
    s.h().Advance(3);
    EXPECT_EQ(s.h().log().Errors(), 0);
    EXPECT_EQ(ui::Diagnostics::Inst().misses().size(), 0u);
    const std::string id = theme;
    EXPECT_EQ(s.game()._hasBattle, id == "theme_fixtureboss");
    EXPECT_EQ(SlotClimbFeature::Inst().GetBuffSym(), id == "theme_fixtureclimb" ? 13 : -1);
    EXPECT_EQ(SlotQuickFireController::Inst().GetSym(), id == "theme_fixturequickfire" ? 12 : -1);
    EXPECT_EQ(s.game().gameTheme->hasQuickFire(), id == "theme_fixturequickfire");
    if (id == "theme_fixtureboss") {
      // The first boss came on at the bet played.
      EXPECT_EQ(BossBattleMaster::Inst().CurrentBoss()._currentBet, s.game().GetBet());
      EXPECT_TRUE(s.Find(s.Root() + "/boss1")->visible());
    }
  }
}

// Their features pay within the ledger, headless and on the screen.
TEST(FixtureFeatureThemes, LedgersBalance) {
  core::Log::SetMinLevel(core::LogLevel::Warning);
  for (const char* theme : kThemes) {
    for (bool full : {false, true}) {
      SlotSimulationSetup setup;
      setup.themeId = theme;
      setup.seed = 3;
      setup.full = full;
      const SlotSimulationResult r = RunSlotSimulation(setup, full ? 400 : 3000, 1);
      ASSERT_TRUE(r.ok()) << theme << ": " << r.error;
      EXPECT_TRUE(r.ledgerExact) << theme << (full ? " full" : "");
      // The boss's figures come from its screen.
      if (full || std::string(theme) != "theme_fixtureboss") {
        EXPECT_FALSE(r.features.empty()) << theme;
      }
    }
  }
  core::Log::SetMinLevel(core::LogLevel::Info);
}

}  // namespace
