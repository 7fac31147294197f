/*
 * Steps an engine world whose time scale is zero and checks that the shared audio device still
 * advances and stamps its log entries.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace audio {
namespace {

TEST(AudioWorld, SourcesRunInRealTimeAndEntriesCarryTheFrame) {
  engine::World world;
  AudioDevice& device = AudioDevice::Get();
  EXPECT_EQ(&device, &AudioDevice::Get());
  world.time().SetTimeScale(0);  // paused game: sounds still end
  for (int i = 0; i < 3; ++i)
    world.Step(1.0 / 64);
  Source& s = device.AcquireSource();
  s.SetClip(std::make_shared<Clip>(Clip{"reel_down", 0.25, nullptr, nullptr}));
  s.Play();
  // Sixteen steps of 1/64 s add up to exactly the clip's 0.25 s. Play was logged in frame 3, so
  // End falls in frame 3 + 16 = 19.
  for (int i = 0; i < 16; ++i)
    world.Step(1.0 / 64);
  EXPECT_FALSE(s.isPlaying());
  const auto& e = device.log().Entries();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[1].action, AudioAction::Play);
  EXPECT_EQ(e[1].frame, 3);
  EXPECT_EQ(e[1].time, 3.0 / 64);
  EXPECT_EQ(e[2].action, AudioAction::End);
  EXPECT_EQ(e[2].frame, 19);
}

}  // namespace
}  // namespace audio
