/*
 * Runs a 12-frame clip on the test clock to check wrapping, stopping and frame limits.
 */
#include "platform/ui/MovieClip.h"

#include <gtest/gtest.h>

#include "tests/platform/ui/UiTestWorld.h"

namespace {

TEST(MovieClip, FramesAdvanceAtItsFpsWhilePlaying) {
  uitest::UiWorld w;
  w.AddPackage("p",
               R"({"items": {"sym": {"type": "movieclip", "frames": 12, "fps": 10, "size": [180, 180]}}})");
  auto mc = std::make_shared<ui::MovieClip>();
  mc->SetUrl("ui://p/sym");
  EXPECT_EQ(mc->frameCount(), 12);
  EXPECT_EQ(mc->size(), (ui::Vec2{180, 180}));
  // 0.5 s at 10 fps is 5 frames.
  w.Advance(0.5);
  EXPECT_EQ(mc->frame(), 5);
  w.Advance(1.0);
  EXPECT_EQ(mc->frame(), 3);  // 15 frames in: wrapped once
  mc->SetPlaying(false);
  // A set frame is clamped, not wrapped: 20 becomes the last index, 11, and -3 becomes 0.
  mc->SetFrame(20);
  EXPECT_EQ(mc->frame(), 11);
  w.Advance(1.0);
  EXPECT_EQ(mc->frame(), 11);
  mc->SetFrame(-3);
  EXPECT_EQ(mc->frame(), 0);
}

}  // namespace
