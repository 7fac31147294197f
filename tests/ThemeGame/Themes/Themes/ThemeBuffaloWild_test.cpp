#include "ThemeGame/Themes/Themes/ThemeBuffaloWild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "ThemeGame/SlotBingoFeature/SlotClimbFeature.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"
#include "tests/ThemeGame/Themes/Themes/HeadlessThemeWorld.h"

namespace {

using Buffalo = ThemeBuffaloWild;

// Spin after spin: the buffalo is on the grid only where the strip put it,
// a climb win leaves exactly one climb entry and a spin without one none, and
// the theme never has a scatter.
TEST(ThemeBuffaloWild, TheBuffaloLandsOnlyWhereTheStripPutsIt) {
  themetest::HeadlessWorld world("theme_buffalowild");
  slotgametest::GameWorld& w = world.w;
  HeadlessUiBinding& binding = *world.binding;
  SlotRandom::SeedForTests(17);
  EXPECT_EQ(w.game()._SCATTER, -1);
  EXPECT_EQ(SlotClimbFeature::Inst().GetBuffSym(), Buffalo::kBuffalo);
  int placed = 0;
  for (int spin = 0; spin < 400; ++spin) {
    ASSERT_TRUE(binding.Tap());
    for (int i = 0; i < 600 && (i < 2 || !binding.idle()); ++i) {
      binding.Pump();
      w.h.Advance(1.0 / 60);
    }
    const auto& grid = w.game()._resultSymbols;
    const auto buffaloes = std::count(grid.begin(), grid.end(), uint16_t{Buffalo::kBuffalo});
    ASSERT_LE(buffaloes, 1) << spin;
    placed += static_cast<int>(buffaloes);
    if (buffaloes == 1) {
      const auto at = std::find(grid.begin(), grid.end(), uint16_t{Buffalo::kBuffalo}) - grid.begin();
      EXPECT_TRUE(w.game()._occupiedCells.count(static_cast<uint16_t>(at))) << spin;
    }
  }
  EXPECT_GT(placed, 0);
  // The climb step alone: one entry exactly when the strip wins.
  SlotClimbFeature& climb = SlotClimbFeature::Inst();
  int climbWins = 0;
  for (int step = 0; step < 3000; ++step) {
    w.game().gameTheme->OnBeforeSpin();
    EXPECT_EQ(w.game()._controller->_climb->size(), climb.IsWin() ? 1u : 0u) << step;
    climbWins += climb.IsWin() ? 1 : 0;
  }
  EXPECT_GT(climbWins, 0) << "of 3000";
}

}  // namespace
