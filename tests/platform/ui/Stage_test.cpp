/*
 * Starts a transition, a skeleton, a movie clip, a video and a sound that end on the same frame,
 * then records from the completion callbacks how far the others have come. The snapshots reveal
 * the order in which the stage updates its services within one frame.
 */
#include "platform/ui/Stage.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/AnimSystem.h"
#include "platform/audio/AudioDevice.h"
#include "platform/fx/VideoSystem.h"
#include "platform/ui/Component.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/Transition.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace {

// Every timeline ends on the same frame; what each completion sees of the
// others shows the order: transitions, skeletons, movie clips, video, audio.
TEST(Stage, TimelineServicesRunInAFixedOrderWhicheverIsTouchedFirst) {
  uitest::UiWorld w;
  // Touched in the opposite order of the phases.
  auto& device = audio::AudioDevice::Get();
  auto player = fx::VideoSystem::Get().Create();
  auto& anims = anim::AnimSystem::Get();

  audio::Source& sfx = device.AcquireSource();
  sfx.SetClip(std::make_shared<audio::Clip>(audio::Clip{"reel_down", 0.5, nullptr, nullptr}));
  sfx.Play();
  player->clip = std::make_shared<fx::VideoClip>(30, 60.0);  // 0.5 s
  player->Play();
  auto data = std::make_shared<anim::SkeletonData>("box");
  data->AddAnimation({"open", 0.5, {}});
  auto skeleton = anims.Create(data);
  auto clip = std::make_shared<ui::MovieClip>();
  // 100 frames at 60 a second outlast the test, so the frame number equals the steps taken.
  clip->SetFrameCount(100);
  clip->SetFps(60);
  clip->SetPlaying(true);
  auto comp = std::make_shared<ui::Component>();
  auto t = comp->AddTransition("show");
  t->SetDuration(0.5);

  std::vector<std::string> seen;
  auto snapshot = [&](const char* who) {
    seen.push_back(fmt::format("{}: clip {} video {} audio {}", who, clip->frame(), player->isPlaying(),
                               sfx.isPlaying()));
  };
  t->Play([&] { snapshot("transition"); });
  skeleton->SetAnimation(0, "open", false)->onComplete = [&](anim::TrackEntry&) { snapshot("skeleton"); };
  // 0.5 s is 30 steps of 1/60 s, so after 29 everything is one frame short of its end.
  w.Step(29);
  EXPECT_TRUE(seen.empty());
  w.Step();
  snapshot("after");
  // Both callbacks still see clip frame 29 with video and audio playing, so those three update
  // later in the same step.
  EXPECT_EQ(seen, (std::vector<std::string>{"transition: clip 29 video true audio true",
                                            "skeleton: clip 29 video true audio true",
                                            "after: clip 30 video false audio false"}));
}

}  // namespace
