/*
 * Checks the easing curves as plain functions from progress to eased value, at their ends, their
 * middle and beyond their input range. The table lists one known midpoint per curve, and the
 * symmetry test covers points away from it.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tween {
namespace {

TEST(Ease, EndpointsAndMidpoints) {
  struct Case {
    Ease ease;
    double mid;  // value at t = 0.5
  };
  // OutBack passes 1 and InBack drops below 0 by the same 0.0876975, so results must not be
  // clamped to the unit range; only the input is.
  const Case cases[] = {
      {Ease::Linear, 0.5},
      {Ease::InQuad, 0.25},
      {Ease::OutQuad, 0.75},
      {Ease::InOutQuad, 0.5},
      {Ease::InOutCirc, 0.5},
      {Ease::OutBack, 1.0876975},
      {Ease::InBack, -0.0876975},
      {Ease::OutElastic, 1.015625},
      {Ease::InSine, 1 - std::sqrt(0.5)},
      {Ease::OutSine, std::sqrt(0.5)},
      {Ease::OutExpo, 0.96875},
      {Ease::OutQuart, 0.9375},
      {Ease::OutQuint, 0.96875},
      {Ease::OutCubic, 0.875},
      {Ease::OutCirc, std::sqrt(0.75)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    // The ends are compared exactly, so a curve that merely comes close to 0 or 1 fails.
    EXPECT_EQ(Evaluate(c.ease, 0.0), 0.0);
    EXPECT_EQ(Evaluate(c.ease, 1.0), 1.0);
    EXPECT_NEAR(Evaluate(c.ease, 0.5), c.mid, 1e-6);
  }
}

TEST(Ease, InputOutsideUnitRangeIsClamped) {
  for (Ease e : {Ease::Linear, Ease::OutBack, Ease::OutElastic, Ease::InOutCirc}) {
    EXPECT_EQ(Evaluate(e, -0.5), 0.0);
    EXPECT_EQ(Evaluate(e, 2.0), 1.0);
    // NaN compares false with every bound, so a simple range check may let it through; it has to
    // count as the start.
    EXPECT_EQ(Evaluate(e, std::numeric_limits<double>::quiet_NaN()), 0.0);
  }
}

TEST(Ease, InOutCurvesAreSymmetric) {
  for (Ease e : {Ease::InOutQuad, Ease::InOutCirc}) {
    // Two mirrored points must add up to 1. For InOutQuad, t = 0.25 gives 0.125 and t = 0.75 gives
    // 0.875.
    for (double t : {0.1, 0.25, 0.4})
      EXPECT_NEAR(Evaluate(e, t) + Evaluate(e, 1 - t), 1.0, 1e-12);
  }
}

}  // namespace
}  // namespace tween
