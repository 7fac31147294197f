/*
 * Checks that the progress and scale tweens reach their end values and then call back, with the
 * harness clock advanced slightly past each duration.
 */
#include "SlotCore/Helper/ProgressBarHelper.h"

#include <gtest/gtest.h>

#include "SlotCore/Helper/ScaleHelper.h"
#include "platform/testing/Harness.h"
#include "platform/ui/ProgressBar.h"

namespace {

TEST(ProgressBarHelper, MovesWithinTheBarsRangeThenCallsBack) {
  testkit::Harness h;
  auto bar = std::make_shared<ui::ProgressBar>();
  bar->SetValue(80);
  int done = 0;
  // The amount is added to the current value: 80 + 50 would be 130, so the bar stops at 100.
  ProgressBarHelper::AnimateProgress(bar, 50, 0.5f, [&] { ++done; });
  h.Advance(0.6);
  EXPECT_DOUBLE_EQ(bar->value(), 100);
  EXPECT_EQ(done, 1);
  ProgressBarHelper::ResetProgress(bar, 0.2f, [&] { ++done; });
  h.Advance(0.3);
  EXPECT_DOUBLE_EQ(bar->value(), 0);
  EXPECT_EQ(done, 2);
  ProgressBarHelper::AnimateProgress(nullptr, 5, 0.1f, [&] { ++done; });
  // Time runs past the 0.1 s duration, so a late callback would be caught as well.
  h.Advance(0.2);
  EXPECT_EQ(done, 2) << "an absent bar does nothing and calls nothing";
}

TEST(ScaleHelper, ScalesBothAxes) {
  testkit::Harness h;
  auto obj = std::make_shared<ui::Object>();
  bool done = false;
  ScaleHelper::ScaleTween(1, 2, 0.3f, obj, [&] { done = true; });
  h.Advance(0.4);
  // One pair of numbers drives both axes, so x and y must both end at 2.
  EXPECT_EQ(obj->scale(), (ui::Vec2{2, 2}));
  EXPECT_TRUE(done);
}

}  // namespace
