#include "ThemeGame/Themes/Themes/ThemeMachine.h"

#include <gtest/gtest.h>

#include <vector>

#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "platform/anim/SkeletonState.h"
#include "platform/ui/Diagnostics.h"

#include "platform/ui/SkeletonLoader.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

// After a win the two characters loop "show" through the idle time, and the
// next spin freezes them where they are.
TEST(ThemeMachine, TheCharactersLoopAfterAWinUntilTheNextSpin) {
  screentest::Options o;
  o.theme = "theme_machine";
  o.scripted = false;
  screentest::ScreenWorld s(o);
  EXPECT_EQ(s.h().log().Errors(), 0);
  EXPECT_EQ(ui::Diagnostics::Inst().misses().size(), 0u);
  auto& theme = static_cast<ThemeMachine&>(*s.game().gameTheme);
  ASSERT_NE(theme.big, nullptr);
  ASSERT_NE(theme.small, nullptr);
  auto looping = [](const ui::Ptr<ui::SkeletonLoader>& l) {
    return l->animation() == "show" && l->loop() && l->statePtr() && l->statePtr()->timeScale > 0;
  };
  // A small win: three of symbol 9 along the middle row.
  SpinPipeline::Main()->afterSpinListener = [](std::vector<uint16_t>& grid) {
    grid = {1, 4, 8, 1, 4, 9, 9, 9, 3, 6, 5, 8, 2, 8, 3};
  };
  ASSERT_TRUE(s.TapSpin());
  ASSERT_TRUE(s.SettleSpin());
  SpinPipeline::Main()->afterSpinListener = nullptr;
  s.h().Advance(20);
  EXPECT_TRUE(looping(theme.big));
  EXPECT_TRUE(looping(theme.small));
  ASSERT_TRUE(s.TapSpin());
  EXPECT_EQ(theme.big->statePtr()->timeScale, 0.0f);
  EXPECT_EQ(theme.small->statePtr()->timeScale, 0.0f);
  EXPECT_EQ(theme.big->animation(), "show");
}

}  // namespace
