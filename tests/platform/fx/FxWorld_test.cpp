/*
 * Checks that a player made by the VideoSystem follows the World's scaled time when the World
 * steps.
 */
#include <gtest/gtest.h>

#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/fx/VideoSystem.h"

namespace fx {
namespace {

TEST(FxWorld, VideoKeepsGameTime) {
  engine::World world;
  auto player = VideoSystem::Get().Create();
  player->clip = std::make_shared<const VideoClip>(60, 30.0);
  player->Play();
  // 32 steps of 1/64 make exactly 0.5, with no rounding in binary.
  for (int i = 0; i < 32; ++i)
    world.Step(1.0 / 64);
  EXPECT_EQ(player->time(), 0.5);
  world.time().SetTimeScale(0);
  world.Step(1.0 / 64);
  EXPECT_EQ(player->time(), 0.5);
  world.time().SetTimeScale(2);
  // At scale 2 these frames offer 2 seconds, but the 60-frame clip at 30 per second is only 2
  // long, so playback stops there.
  for (int i = 0; i < 64; ++i)
    world.Step(1.0 / 64);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->time(), 2.0);
}

}  // namespace
}  // namespace fx
