/*
 * Checks how many frames a FrameLoop steps for a given time, count or condition, and how long
 * those frames are. Advance hits the requested time exactly by shortening its last frame, while
 * RunFor keeps to full frames and may overshoot.
 */
#include "platform/engine/FrameLoop.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace {

using engine::FrameLoop;
using engine::World;

TEST(FrameLoop, AdvanceStepsWholeFramesAndShortensTheLast) {
  struct Case {
    double seconds;
    int frames;
    double lastDt;
  };
  // For 0.02 seconds, one full frame of 0.0167 is followed by one of about 0.0033. Zero and
  // negative times step nothing.
  const Case cases[] = {
      {1.0, 60, 1.0 / 60},  // no sliver frame from rounding
      {3.0, 180, 1.0 / 60}, {0.02, 2, 0.02 - 1.0 / 60}, {0.01, 1, 0.01}, {1.0 / 60, 1, 1.0 / 60}, {0, 0, 0},
      {-1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    World world;
    std::vector<double> dts;
    world.AddPhaseHook(engine::Phase::Time,
                       [&](const engine::FrameTime& ft) { dts.push_back(ft.unscaledDelta); });
    FrameLoop(world).Advance(c.seconds);
    ASSERT_EQ(static_cast<int>(dts.size()), c.frames);
    // With no frames dts is empty, and back() on an empty vector is undefined.
    if (c.frames > 0) {
      EXPECT_NEAR(dts.back(), c.lastDt, 1e-12);
      EXPECT_NEAR(world.time().realtime(), c.seconds, 1e-9);
    }
  }
}

TEST(FrameLoop, RunForUsesNormalFramesOnly) {
  World world;
  FrameLoop loop(world);
  // Two full frames make 0.033 seconds, the first total to reach 0.02.
  loop.RunFor(0.02);
  EXPECT_EQ(world.time().frameCount(), 2);
  EXPECT_DOUBLE_EQ(world.time().unscaledDelta(), 1.0 / 60);
  loop.RunFor(1.0);
  EXPECT_EQ(world.time().frameCount(), 62);
  loop.Step(3);
  EXPECT_EQ(world.time().frameCount(), 65);
}

TEST(FrameLoop, RunUntilTestsBeforeEachFrameAndStopsAtTheLimit) {
  World world;
  FrameLoop loop(world);
  EXPECT_TRUE(loop.RunUntil([] { return true; }, 10));
  EXPECT_EQ(world.time().frameCount(), 0);
  EXPECT_TRUE(loop.RunUntil([&] { return world.time().frameCount() == 5; }, 10));
  EXPECT_EQ(world.time().frameCount(), 5);
  // A condition that is never met uses up all 7 frames, from 5 to 12.
  EXPECT_FALSE(loop.RunUntil([] { return false; }, 7));
  EXPECT_EQ(world.time().frameCount(), 12);
  // Met on the very last frame still counts.
  EXPECT_TRUE(loop.RunUntil([&] { return world.time().frameCount() == 15; }, 3));
}

}  // namespace
