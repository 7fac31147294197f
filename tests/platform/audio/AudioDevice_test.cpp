/*
 * Drives an audio device through its pooled sources and its separate music source, then reads the
 * results back from the device's log. Each test builds its own device, so source indexes and log
 * counts start fresh.
 */
#include "platform/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <memory>

namespace audio {
namespace {

ClipPtr MakeClip(const char* name, double length) {
  return std::make_shared<Clip>(Clip{name, length, nullptr, nullptr});
}

TEST(AudioDevice, PoolGrowsWithStableSources) {
  AudioDevice d;
  Source& first = d.AcquireSource();
  for (int i = 0; i < 20; ++i)
    d.AcquireSource();
  EXPECT_EQ(d.Sources().size(), 21u);
  // The reference was taken before 20 more acquires. It must still name the same object, because
  // callers hold a Source& while the pool grows.
  EXPECT_EQ(&first, d.Sources()[0].get());
  EXPECT_EQ(d.Sources()[20]->index(), 20);
  EXPECT_EQ(d.MusicSource().index(), -1);
}

TEST(AudioDevice, MusicAndPauseAll) {
  AudioDevice d;
  Source& sfx = d.AcquireSource();
  Source& music = d.MusicSource();
  music.SetClip(MakeClip("Main2", 30));
  music.SetLoop(true);
  music.Play();
  sfx.SetClip(MakeClip("welcome", 2));
  sfx.Play();
  EXPECT_EQ(d.log().Music(), "Main2");

  d.PauseAll();
  EXPECT_EQ(d.log().Music(), "");
  EXPECT_FALSE(d.log().IsPlaying("welcome"));
  // Ten seconds outlast the 2 s "welcome" clip, so finding it playing at time 0 after UnPauseAll
  // proves that paused sources do not advance.
  d.Advance(10);
  d.UnPauseAll();
  EXPECT_EQ(d.log().Music(), "Main2");
  EXPECT_TRUE(sfx.isPlaying());
  EXPECT_EQ(sfx.time(), 0);

  music.SetClip(MakeClip("bg", 30));
  music.Play();
  EXPECT_EQ(d.log().Music(), "bg");
  EXPECT_TRUE(d.log().Played("Main2"));
  EXPECT_FALSE(d.log().IsPlaying("Main2"));
  EXPECT_EQ(d.log().Count("bg"), 1);
  EXPECT_FALSE(d.log().Played("free"));
  // The oldest entry is the music source's SetClip, so acquiring a source logs nothing.
  EXPECT_EQ(d.log().Entries().front().source, -1);
}

TEST(AudioDevice, TheLogKeepsItsNewestEntriesAndExactCounts) {
  AudioDevice d;
  d.log().SetCapacity(10);
  Source& sfx = d.AcquireSource();
  auto clip = MakeClip("reel_down", 0.1);
  for (int i = 0; i < 100; ++i)
    sfx.PlayOneShot(clip, 1);
  EXPECT_EQ(d.log().Entries().size(), 10u);
  EXPECT_EQ(d.log().dropped(), 90u);
  EXPECT_EQ(d.log().Count("reel_down"), 100);  // counts do not forget what the ring dropped
  d.log().Clear();
  EXPECT_FALSE(d.log().Played("reel_down"));
  EXPECT_EQ(d.log().dropped(), 0u);
}

}  // namespace
}  // namespace audio
