/*
 * Loads skeletons by URL from a test package and steps the world frame by frame to see when
 * animation callbacks arrive. It also checks that a loader with an unknown URL logs one error and
 * stays usable.
 */
#include "platform/ui/SkeletonLoader.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace {

TEST(SkeletonLoader, CompleteAndEventCallbacksAtTheirVirtualTimes) {
  uitest::UiWorld w;
  w.AddPackage("fx", R"({"items": {"box_skel": {"type": "skeleton", "size": [300, 300], "animations": {
      "box2": 1.0, "box4": {"duration": 0.8, "events": [{"name": "knock", "time": 0.3}]}}}}})");
  auto sk = std::make_shared<ui::SkeletonLoader>();
  sk->SetUrl("ui://fx/box_skel");
  w.root().AddChild(sk);
  ASSERT_NE(sk->statePtr(), nullptr);
  EXPECT_EQ(sk->size(), (ui::Vec2{300, 300}));

  // The loop counter is also what the callbacks record, so each entry holds the number of the step
  // it fired in.
  int frame = 0;
  std::vector<std::pair<std::string, int>> seen;
  auto entry = sk->state().SetAnimation(0, "box4", false);
  ASSERT_NE(entry, nullptr);
  entry->onEvent = [&](anim::TrackEntry&, const anim::AnimationEvent& e) { seen.push_back({e.name, frame}); };
  entry->onComplete = [&](anim::TrackEntry&) { seen.push_back({"complete", frame}); };
  for (frame = 1; frame <= 60; ++frame)
    w.Step();
  // 0.3 s is frame 18 and 0.8 s frame 48 at 60 frames a second.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (std::pair<std::string, int>{"knock", 18}));
  EXPECT_EQ(seen[1], (std::pair<std::string, int>{"complete", 48}));
}

TEST(SkeletonLoader, AnUnknownUrlIsLoggedAndTheStateStillAnswers) {
  uitest::UiWorld w;
  core::LogCapture log;
  auto sk = std::make_shared<ui::SkeletonLoader>();
  sk->SetUrl("ui://nope/skel");
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_EQ(sk->statePtr(), nullptr);
  // Without a skeleton, state() still returns an object to call; its SetAnimation answers null
  // instead of failing.
  EXPECT_EQ(sk->state().SetAnimation(0, "idle", true), nullptr);
  sk->Dispose();
  EXPECT_EQ(sk->statePtr(), nullptr);
}

}  // namespace
