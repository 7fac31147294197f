/*
 * Runs the shared AnimSystem through World.Step to show that animation follows the world's scaled
 * clock.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimSystem.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace anim {
namespace {

TEST(AnimWorld, StatesAdvanceInScaledTimeEachFrame) {
  engine::World world;
  auto data = std::make_shared<SkeletonData>("s");
  data->AddAnimation({"idle", 1.0, {}});
  auto state = AnimSystem::Get().Create(data);
  EXPECT_EQ(&AnimSystem::Get(), &AnimSystem::Get());
  auto e = state->SetAnimation(0, "idle", true);
  world.time().SetTimeScale(0.5);
  for (int i = 0; i < 16; ++i)
    world.Step(1.0 / 64);
  // 16 frames of 1/64 s make 0.25 s, halved by the time scale; each value is exact in binary.
  EXPECT_EQ(e->trackTime, 0.125);
  world.time().SetTimeScale(0);
  world.Step(1.0 / 64);
  EXPECT_EQ(e->trackTime, 0.125);
}

}  // namespace
}  // namespace anim
