/*
 * Plays clips on single sources and checks their state, their time and the entries they leave in
 * the device's log. Each test owns a device and moves time by hand through its Advance, so nothing
 * depends on real time or sound output. The order of calls matters, as several checks pick log
 * entries by position.
 */
#include "platform/audio/Source.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"

namespace audio {
namespace {

// A power of two, so that summed steps stay exact and times can be compared with EXPECT_EQ.
constexpr double kDt = 1.0 / 64;

ClipPtr MakeClip(const char* name, double length) {
  return std::make_shared<Clip>(Clip{name, length, nullptr, nullptr});
}

void Seconds(AudioDevice& d, double seconds) {
  // Adding 0.5 rounds to the nearest whole step count instead of cutting off: 0.375 s gives 24
  // steps.
  for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5); ++i)
    d.Advance(kDt);
}

TEST(Source, NonLoopingStopsAtTheClipEndLoopingWraps) {
  AudioDevice d;
  Source& once = d.AcquireSource();
  Source& looped = d.AcquireSource();
  once.SetClip(MakeClip("reel_down", 0.5));
  looped.SetClip(MakeClip("bg", 0.5));
  looped.SetLoop(true);
  once.Play();
  looped.Play();
  Seconds(d, 0.25);
  EXPECT_TRUE(once.isPlaying());
  EXPECT_EQ(once.time(), 0.25);
  Seconds(d, 0.25);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_EQ(once.time(), 0);
  EXPECT_TRUE(looped.isPlaying());
  // The looped clip has now run 0.875 s in all and wrapped once at 0.5, which leaves 0.375.
  Seconds(d, 0.375);
  EXPECT_EQ(looped.time(), 0.375);
  // The wrap of the looping clip adds no entry, so the End of the other source is still the
  // newest.
  EXPECT_EQ(d.log().Entries().back().action, AudioAction::End);
  EXPECT_EQ(d.log().Entries().back().clip, "reel_down");
}

TEST(Source, PausedCountsAsIdleAndHoldsTime) {
  AudioDevice d;
  Source& s = d.AcquireSource();
  s.SetClip(MakeClip("wheel", 2));
  s.Play();
  Seconds(d, 0.5);
  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isPaused());
  Seconds(d, 5);
  EXPECT_EQ(s.time(), 0.5);
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  Seconds(d, 0.5);
  EXPECT_EQ(s.time(), 1.0);
  s.Pause();
  s.Play();  // starts over, unpaused
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.time(), 0);
}

TEST(Source, OneShotsOverlapAndEndOnTheirOwn) {
  AudioDevice d;
  Source& s = d.AcquireSource();
  auto clip = MakeClip("bet0", 0.25);
  s.SetVolume(0.5f);
  s.SetClip(clip);
  s.PlayOneShot(clip, 0.5f);
  s.Play();  // the game's doubled play: one-shot plus the source's own
  s.PlayOneShot(MakeClip("ring", 1.0));
  EXPECT_EQ(d.log().Count("bet0"), 2);
  // Entries 0 and 1 are the volume and clip changes, so the first one-shot is entry 2.
  EXPECT_EQ(d.log().Entries()[2].volume, 0.25f);  // source volume x shot scale
  Seconds(d, 0.25);
  EXPECT_TRUE(s.isPlaying());  // the long one-shot still sounds
  EXPECT_FALSE(d.log().IsPlaying("bet0"));
  EXPECT_TRUE(d.log().IsPlaying("ring"));
  s.Pause();
  EXPECT_FALSE(d.log().IsPlaying("ring"));
  // Stop also clears the pause and drops the held one-shot, so nothing resumes during the second
  // that follows.
  s.Stop();
  EXPECT_FALSE(s.isPaused());
  Seconds(d, 1);
  EXPECT_FALSE(s.isPlaying());
}

TEST(Source, ChangesAreLoggedOnlyWhenSomethingChanges) {
  AudioDevice d;
  d.BeginFrame(7, 1.5);
  Source& s = d.AcquireSource();
  auto clip = MakeClip("popup_open", 1);
  s.SetClip(clip);
  s.SetClip(clip);
  s.SetVolume(1);  // already 1
  s.SetVolume(3);  // clamps to 1
  s.SetLoop(true);
  s.Pause();  // not playing: nothing to pause
  s.Stop();
  s.Play();
  s.SetClip(nullptr);  // stops the play
  // The four are Clip, Loop, Play and the Clip entry with an empty name. Taking the clip away
  // stops the play without an End entry of its own.
  ASSERT_EQ(d.log().Entries().size(), 4u);
  const auto& e = d.log().Entries();
  EXPECT_EQ(e[0].action, AudioAction::Clip);
  EXPECT_EQ(e[1].action, AudioAction::Loop);
  EXPECT_EQ(e[2].action, AudioAction::Play);
  EXPECT_EQ(e[2].frame, 7);
  EXPECT_EQ(e[2].time, 1.5);
  EXPECT_EQ(e[2].source, 0);
  EXPECT_TRUE(e[2].loop);
  EXPECT_EQ(e[3].clip, "");
  EXPECT_FALSE(s.isPlaying());
}

TEST(Source, PlayWithoutAClipWarns) {
  core::LogCapture log;
  AudioDevice d;
  Source& s = d.AcquireSource();
  s.Play();
  s.PlayOneShot(nullptr);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(log.Warnings(), 2);
  EXPECT_TRUE(d.log().Entries().empty());
}

}  // namespace
}  // namespace audio
