/*
 * Checks when TweenHelper::Delay calls back and how Seconds widens a float.
 */
#include "SlotCore/SlotCore/TweenHelper.h"

#include <gtest/gtest.h>

#include "platform/testing/Harness.h"

namespace {

TEST(TweenHelper, DelayCallsBackOnTheFrameItEnds) {
  testkit::Harness h;
  double at = -1;
  TweenHelper::Delay(0.3f, [&] { at = h.world().time().time(); });
  TweenHelper::Delay(0.1f);  // no callback: nothing to run
  h.Advance(1);
  // At 60 frames a second, frame 18 falls on 0.3 s, and 0.3f widens to slightly more.
  EXPECT_NEAR(at, 0.3, 1e-9) << "0.3f is 0.3 s: frame 18, not 19";
  EXPECT_DOUBLE_EQ(TweenHelper::Seconds(0.02f * 39), 0.78);
}

}  // namespace
