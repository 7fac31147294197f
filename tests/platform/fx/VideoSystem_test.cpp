/*
 * Checks that Advance moves playing players and that the system does not keep them alive: once b
 * is reset, one live player remains.
 */
#include "platform/fx/VideoSystem.h"

#include <gtest/gtest.h>

namespace fx {
namespace {

TEST(VideoSystem, AdvancesLivePlayersOnly) {
  VideoSystem sys;
  auto a = sys.Create();
  auto b = sys.Create();
  a->clip = b->clip = std::make_shared<const VideoClip>(300, 30.0);
  a->Play();
  b->Play();
  sys.Advance(0.5);
  EXPECT_EQ(a->time(), 0.5);
  b.reset();
  sys.Advance(0.5);
  EXPECT_EQ(a->time(), 1.0);
  EXPECT_EQ(sys.LiveCount(), 1);
}

}  // namespace
}  // namespace fx
