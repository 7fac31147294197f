/*
 * Checks how the two shared tween clocks, ui and lib, are tied to an engine World: they start
 * empty with a new World and are stepped by it. Without a World alive, these tests do not touch
 * the clocks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/tween/TweenClock.h"

namespace tween {
namespace {

constexpr double kDt = 1.0 / 64;

TEST(TweenWorld, EachWorldHasItsOwnTwoClocks) {
  TweenClock* firstUi = nullptr;
  {
    engine::World world;
    firstUi = &TweenClock::ui();
    EXPECT_EQ(firstUi, &TweenClock::ui());
    EXPECT_NE(firstUi, &TweenClock::lib());
    TweenClock::ui().Delay(10);
    EXPECT_EQ(TweenClock::ui().ActiveCount(), 1);
  }
  engine::World world;
  // The new clock may lie at the same address as the old one, so the test looks at its contents
  // and not at the pointer.
  EXPECT_EQ(TweenClock::ui().ActiveCount(), 0);
}

TEST(TweenWorld, StepRunsUiThenLibAndScaleZeroHoldsScaledTweens) {
  engine::World world;
  std::vector<std::string> order;
  // Created before the ui tween although it must finish after it, so the order comes from the
  // clocks and not from creation.
  TweenClock::lib().Delay(0.5, [&] { order.push_back("lib"); });
  Tween ui = TweenClock::ui().Delay(0.5, [&] { order.push_back("ui"); });
  Tween real = TweenClock::lib().Delay(0.5, [&] { order.push_back("real"); }).IgnoreTimeScale();
  // 16 steps of 1/64 make 0.25, half of each delay. The same again at scale 0 completes only the
  // unscaled tween, and the last 16 finish the other two.
  for (int i = 0; i < 16; ++i)
    world.Step(kDt);
  world.time().SetTimeScale(0);
  for (int i = 0; i < 16; ++i)
    world.Step(kDt);
  EXPECT_EQ(order, (std::vector<std::string>{"real"}));
  EXPECT_EQ(ui.Elapsed(), 0.25);
  world.time().SetTimeScale(1);
  for (int i = 0; i < 16; ++i)
    world.Step(kDt);
  EXPECT_EQ(order, (std::vector<std::string>{"real", "ui", "lib"}));
}

}  // namespace
}  // namespace tween
