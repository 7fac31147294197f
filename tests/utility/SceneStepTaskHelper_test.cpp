/*
 * Checks the frame waits of the task helper that belongs to a scene, and that waits still pending
 * end with that scene. Callbacks write to local variables, and Step moves the frame count on
 * between the checks.
 */
#include "utility/SceneStepTaskHelper.h"

#include <gtest/gtest.h>

#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/testing/Harness.h"

namespace {

TEST(SceneStepTaskHelper, WaitFrameCountsFramesAndZeroCallsAtOnce) {
  testkit::Harness h;
  auto helper = SceneStepTaskHelper::Instance();
  // -1 marks a call that has not run. 0 would not do, as it is the real result of the wait for
  // zero frames.
  int64_t now = -1, later = -1, end = -1;
  helper->WaitFrame(0, [&] { now = engine::Time::Get().frameCount(); });
  helper->WaitFrame(2, [&] { later = engine::Time::Get().frameCount(); });
  helper->WaitFrameEnd([&] { end = engine::Time::Get().frameCount(); });
  EXPECT_EQ(now, 0);
  h.Step();
  EXPECT_EQ(later, -1);
  EXPECT_EQ(end, 1);
  h.Step();
  EXPECT_EQ(later, 2);
}

TEST(SceneStepTaskHelper, PendingWaitsEndWithTheScene) {
  testkit::Harness h;
  auto& scenes = h.world().scenes();
  scenes.Load("SampleScene");
  bool frame = false, real = false;
  SceneStepTaskHelper::Instance()->WaitFrame(2, [&] { frame = true; });
  SceneStepTaskHelper::Instance()->WaitSecReal(0.1f, [&] { real = true; });
  h.Step();
  scenes.Load("Main");
  // Runs well past both waits, so a flag that is still false means a dropped call, not a late one.
  h.Step(10);
  EXPECT_FALSE(frame);
  EXPECT_FALSE(real);
  // The next scene has a helper of its own.
  SceneStepTaskHelper::Instance()->WaitFrame(1, [&] { frame = true; });
  h.Step();
  EXPECT_TRUE(frame);
}

}  // namespace
