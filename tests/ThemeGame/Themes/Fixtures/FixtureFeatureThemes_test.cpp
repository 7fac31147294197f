/*
 * Plays the boss, climb and quick-fire fixture themes through their real screens and through the
 * slot simulation. Each screen test builds a ScreenWorld for one theme and reads the feature
 * singletons, the effect cells and the log after the screen has run. The quick-fire test watches
 * the show frame by frame from inside the wait for the spin to end, while a bound message handler
 * checks the state at the show's end. The ledger test needs no screen world of its own and works
 * from the simulation's result.
 */
#include "ThemeGame/Themes/Fixtures/FixtureFeatureThemes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "ThemeGame/SlotBingoFeature/SlotClimbFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotQuickFireController.h"
#include "ThemeGame/SlotEffect/ElementData.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/SlotSimulation.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/Themes/BossBattle/BossBattle.h"
#include "platform/anim/SkeletonState.h"
#include "platform/core/Log.h"
#include "platform/ui/Diagnostics.h"
#include "platform/ui/SkeletonLoader.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

constexpr const char* kThemes[] = {"theme_fixtureboss", "theme_fixtureclimb", "theme_fixturequickfire"};

// Each feature fixture enters its game screen with every item its feature
// looks for, and logs no error on the way.
TEST(FixtureFeatureThemes, EnterTheirScreensWithEveryItem) {
  // The themes run one after another in one process, so the -1 checks below also catch a symbol
  // left behind by the theme before: after the climb theme, the quick-fire theme must see no buff
  // symbol.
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

// The quick-fire show on the screen: every quick-fire node hides while its
// effect cell plays symbol 12's one-second animation twice; then the nodes
// show again, the cells hide, and WIN_QUICKFIRE goes out once a show.
TEST(FixtureFeatureThemes, QuickFireShowPlaysEachCellTwiceThenRestores) {
  screentest::Options o;
  o.theme = "theme_fixturequickfire";
  o.scripted = false;
  screentest::ScreenWorld s(o);
  // A fixed seed makes the spins repeat from run to run, so the show turns up at the same spin.
  SlotRandom::SeedForTests(11);
  int shows = 0;
  bool restored = true;
  SlotUIMaster::Inst().BindUI(SlotUIMSG::WIN_QUICKFIRE, [&](const std::any&, SlotNextAction next) {
    ++shows;
    for (const auto& node : s.game().royalNodeList) {
      // Node indexes run row by row over five columns: index 7 is column 2, row 1. The effect
      // cells are indexed by column first, then row.
      const int x = node->GetIdx() % 5, y = node->GetIdx() / 5;
      const auto cell = SlotEffect::Inst().GetEffectNodes()[static_cast<size_t>(x)][static_cast<size_t>(y)];
      restored = restored && node->GetRoot()->visible() && !cell->visible();
    }
    // The spin goes on through this continuation, so a handler that kept it would hold up the
    // sequence.
    if (next) next();
  });
  int hiddenFrames = 0;
  // Each play of an animation has its own track entry, so the number of different pointers is the
  // number of plays. They are compared by address and not read through.
  std::set<const anim::TrackEntry*> plays;
  // Not each spin wins a quick fire, so up to 80 are tried, and the loop ends after the first spin
  // with a show.
  for (int spin = 0; spin < 80 && shows == 0; ++spin) {
    ASSERT_TRUE(s.TapSpin());
    ASSERT_TRUE(s.h().RunUntil(
        [&] {
          const auto& nodes = s.game().royalNodeList;
          // RunUntil calls this on each frame, so counting here measures how long the first node
          // stays hidden: two plays of one second at 60 frames a second make 120, give or take 3.
          if (!nodes.empty() && !nodes.front()->GetRoot()->visible()) {
            ++hiddenFrames;
            const SymbolNode& n = *nodes.front();
            const auto cell =
                SlotEffect::Inst().GetEffectNodes()[n.GetIdx() % 5][static_cast<size_t>(n.GetIdx() / 5)];
            auto loader = std::dynamic_pointer_cast<ui::SkeletonLoader>(cell->FindChild("skeleton1"));
            if (loader && loader->statePtr()) plays.insert(loader->statePtr()->Current(0).get());
          }
          return !s.bar().spinning;
        },
        60 * 60));
  }
  // Fails if 80 spins brought no show, and also if one spin sent the message twice.
  ASSERT_EQ(shows, 1);
  EXPECT_GE(s.game().royalNodeList.size(), 5u);
  EXPECT_TRUE(restored);
  EXPECT_EQ(plays.size(), 2u);
  EXPECT_NEAR(hiddenFrames, 2 * 60, 3);
  EXPECT_TRUE(ElementData::Instance().effectPosAndGcom.empty());
  EXPECT_EQ(slotgametest::CountLines(s.h().log(), core::LogLevel::Error, "skeleton"), 0);
}

// Their features pay within the ledger, headless and on the screen.
TEST(FixtureFeatureThemes, LedgersBalance) {
  // Thousands of spins would fill the log at Info level; the level is set back after the last run.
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
