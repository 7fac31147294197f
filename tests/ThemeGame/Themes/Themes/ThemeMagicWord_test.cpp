#include "ThemeGame/Themes/Themes/ThemeMagicWord.h"

#include <gtest/gtest.h>

#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "ThemeGame/Themes/BossBattle/BossBattle.h"
#include "platform/ui/Component.h"
#include "platform/ui/Diagnostics.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

screentest::Options MagicWordScreen() {
  screentest::Options o;
  o.theme = "theme_magicword";
  o.scripted = false;
  return o;
}

bool FreeGameWindowBound() {
  bool bound = false;
  SlotUIMaster::Inst().SetTriggerObserver(
      [&bound](SlotUIMSG msg, const std::any&, bool b, SlotNextAction next) {
        if (msg == SlotUIMSG::FREE_GAME_COMPLETED) bound = b;
        return next;
      });
  // An empty handler is told apart from none: only the observer sees the trigger.
  SlotUIMaster::Inst().Trigger(SlotUIMSG::FREE_GAME_COMPLETED, std::any(int32_t{-1}));
  SlotUIMaster::Inst().SetTriggerObserver(nullptr);
  return bound;
}

TEST(ThemeMagicWord, EntersWithTheBossesAtTheBetPlayed) {
  screentest::ScreenWorld s(MagicWordScreen());
  s.h().Advance(1);
  EXPECT_EQ(s.h().log().Errors(), 0);
  EXPECT_EQ(ui::Diagnostics::Inst().misses().size(), 0u);
  EXPECT_TRUE(s.game()._hasBattle);
  EXPECT_EQ(BossBattleMaster::Inst().CurrentBoss()._currentBet, s.game().GetBet());
}

// Without "MainWheel" no free-game window is bound (the old one is not the
// fallback), and the set-up says so.
TEST(ThemeMagicWord, WithoutMainWheelNoFreeGameWindowIsBound) {
  screentest::ScreenWorld s(MagicWordScreen());
  SlotUIMaster::Inst().BindUI(SlotUIMSG::FREE_GAME_COMPLETED, {});
  SlotUIMaster::Inst().BindUI(SlotUIMSG::WIN_FREE_GAME, {});
  s.h().log().Clear();
  s.game().gameTheme->BindFreeGame(std::make_shared<ui::Component>());
  EXPECT_FALSE(FreeGameWindowBound());
  EXPECT_TRUE(s.h().log().ContainsAt(core::LogLevel::Error, "MainWheel"));
}

}  // namespace
