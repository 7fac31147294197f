#include "platform/ui/ProgressBar.h"

#include <gtest/gtest.h>

#include "tests/platform/ui/UiTestWorld.h"

namespace {

TEST(ProgressBar, TweenValueMovesOnTheUiClockAndReplacesARunningTween) {
  uitest::UiWorld w;
  auto bar = std::make_shared<ui::ProgressBar>();
  bar->SetValue(0);
  bar->TweenValue(100, 0.5);
  w.Advance(0.25);
  EXPECT_GT(bar->value(), 0);
  EXPECT_LT(bar->value(), 100);
  bar->TweenValue(10, 0.05);  // the first tween is dropped
  w.Advance(0.5);
  EXPECT_DOUBLE_EQ(bar->value(), 10);
  bar->TweenValue(80, 0.5);
  bar->Dispose();
  w.Advance(0.5);
  EXPECT_DOUBLE_EQ(bar->value(), 10);
}

// The boot tweens the bar to 80 and sets it to 100 a frame later: the value
// set at once stays.
TEST(ProgressBar, SetValueStopsARunningTween) {
  uitest::UiWorld w;
  auto bar = std::make_shared<ui::ProgressBar>();
  bar->SetValue(0);
  bar->TweenValue(80, 0.05);
  w.Advance(1.0 / 60);
  bar->SetValue(100);
  w.Advance(0.5);
  EXPECT_DOUBLE_EQ(bar->value(), 100);
}

TEST(ProgressBar, PercentClampsAndReverses) {
  ui::ProgressBar bar;
  bar.SetMin(10);
  bar.SetMax(20);
  bar.SetValue(25);
  EXPECT_DOUBLE_EQ(bar.percent(), 1);
  bar.SetValue(12);
  bar.reverse = true;
  EXPECT_DOUBLE_EQ(bar.percent(), 0.8);
}

}  // namespace
