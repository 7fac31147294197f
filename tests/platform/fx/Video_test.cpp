/*
 * Checks clip parsing and the player's clock, which moves only through Advance while playing.
 * Play, Stop, the end of the clip and looping decide where that time goes next.
 */
#include "platform/fx/Video.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Log.h"

namespace fx {
namespace {

// A power of two, so sums of it are exact and the times can be compared with EXPECT_EQ.
constexpr double kDt = 1.0 / 64;

TEST(VideoClip, LengthIsFramesOverRate) {
  auto c = VideoClip::Parse(R"({"frameCount": 150, "frameRate": 30})", "switch_video.video.json");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->length, 5.0);

  core::LogCapture log;
  EXPECT_FALSE(VideoClip::Parse("nope", "a.video.json"));
  // A zero rate still gives a clip, but with length 0 and one logged error instead of a division
  // by zero.
  auto bad = VideoClip::Parse(R"({"frameCount": 10, "frameRate": 0})", "b.video.json");
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->length, 0);
  EXPECT_EQ(log.Errors(), 2);
}

TEST(VideoPlayer, TimeRunsWhilePlayingAndStopsAtTheEnd) {
  VideoPlayer p;
  p.clip = std::make_shared<const VideoClip>(64, 32.0);  // 2 s
  p.target = std::make_shared<RenderTexture>(RenderTexture{300, 200, 16});
  p.Advance(1);
  EXPECT_EQ(p.time(), 0);  // stopped at first
  p.Play();
  for (int i = 0; i < 64; ++i)
    p.Advance(kDt);
  EXPECT_TRUE(p.isPlaying());
  EXPECT_EQ(p.time(), 1.0);
  EXPECT_EQ(p.frame(), 32);
  for (int i = 0; i < 64; ++i)
    p.Advance(kDt);
  EXPECT_FALSE(p.isPlaying());
  EXPECT_EQ(p.time(), 2.0);
  // Time 2.0 at 32 frames per second would be frame 64; the index is held at the last frame, 63.
  EXPECT_EQ(p.frame(), 63);
  p.Advance(1);
  EXPECT_EQ(p.time(), 2.0);

  p.Play();  // from the end: starts over
  EXPECT_EQ(p.time(), 0);
  p.Advance(0.5);
  p.Stop();
  EXPECT_FALSE(p.isPlaying());
  EXPECT_EQ(p.time(), 0);
}

TEST(VideoPlayer, LoopingWrapsAndNoClipNeverPlays) {
  VideoPlayer p;
  p.clip = std::make_shared<const VideoClip>(60, 30.0);
  p.isLooping = true;
  p.Play();
  // One step may pass the end: 2.5 in a clip of 2 seconds wraps to 0.5.
  p.Advance(2.5);
  EXPECT_TRUE(p.isPlaying());
  EXPECT_DOUBLE_EQ(p.time(), 0.5);

  core::LogCapture log;
  VideoPlayer none;
  none.Play();
  EXPECT_FALSE(none.isPlaying());
  EXPECT_EQ(log.Warnings(), 1);
}

}  // namespace
}  // namespace fx
