/*
 * Checks tween sequences, conversion to text, frame clamping and skeleton animation events. The
 * timed tests run in a PopupWorld whose clock moves when the test advances it, so callbacks can be
 * checked against exact times, give or take a frame or two.
 */
#include "SlotCore/SlotCore/ConversionTools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/SkeletonData.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/SkeletonLoader.h"
#include "tests/SlotCore/SlotCore/PopupTestWorld.h"

namespace {

using popuptest::kFrame;
using Type = ConversionTools::SkeletonEventType;

TEST(ConversionTools, SequenceFromTweensAndPauses) {
  popuptest::PopupWorld w;
  double aDone = -1, bStart = -1, bDone = -1;
  auto& lib = tween::TweenClock::lib();
  tween::Tween a = lib.To<float>(0, 1, 0.2, [](float) {}).OnComplete([&] { aDone = w.Now(); });
  tween::Tween b = lib.To<float>(0, 1, 0.3,
                                 [&](float) {
                                   // The setter runs on every update, so the guard keeps the time
                                   // of the first one.
                                   if (bStart < 0) bStart = w.Now();
                                 })
                       .OnComplete([&] { bDone = w.Now(); });
  tween::Sequence seq = ConversionTools::CreateTweenSequence(
      {a, ConversionTools::SequenceDelayTime::Create(0.5f), std::string("skipped"), tween::Tween(), b});
  ConversionTools::PlayTweenSequence(seq);
  w.h.Advance(1.5);
  // The first tween ends at 0.2, the pause lasts until 0.7 and the second tween ends at 1.0. The
  // text and the empty tween in the list are passed over and add no time.
  EXPECT_NEAR(aDone, 0.2, kFrame);
  EXPECT_NEAR(bStart, 0.7, 2 * kFrame);
  EXPECT_NEAR(bDone, 1.0, 2 * kFrame);
}

TEST(ConversionTools, ToStringOfSymbolsNumbersAndTexts) {
  // A char16_t is written as its number, not as the character with that code.
  EXPECT_EQ(ConversionTools::ToString(std::any(char16_t{12})), "12");
  EXPECT_EQ(ConversionTools::ToString(std::any(int32_t{12})), "12");
  EXPECT_EQ(ConversionTools::ToString(std::any(std::string("wild"))), "wild");
}

TEST(ConversionTools, SafelySetFrameClamps) {
  popuptest::PopupWorld w;
  auto clip = std::make_shared<ui::MovieClip>();
  clip->SetFrameCount(10);
  // Ten frames are numbered 0 to 9, so 99 becomes 9 and -5 becomes 0.
  const std::pair<int, int> cases[] = {{99, 9}, {-5, 0}, {4, 4}};
  for (auto [asked, shown] : cases) {
    ConversionTools::SafelySetFrame(clip, asked);
    EXPECT_EQ(clip->frame(), shown) << asked;
  }
  // No check follows: a null clip simply has to be accepted.
  ConversionTools::SafelySetFrame(nullptr, 3);
}

TEST(ConversionTools, SetAnimationNameReportsCompleteOnceWhenPlayedOnce) {
  popuptest::PopupWorld w;
  auto view = std::dynamic_pointer_cast<ui::Component>(
      ui::PackageRegistry::Inst().CreateObject("popuptest", "Anims"));
  ui::Root::Inst().AddChild(view);
  auto loader = view->Child<ui::SkeletonLoader>("skel");
  std::vector<std::string> seen;
  auto listener = [&](Type t, const anim::AnimationEvent* e) {
    seen.push_back(t == Type::EventType_Complete ? "complete" : "event " + (e ? e->name : std::string("?")));
  };
  ConversionTools::SetAnimationName(loader, "once", false, listener);
  w.h.Advance(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"event knock", "complete"}));
  // Drops the events of the single run, so that the looped run is judged by itself.
  seen.clear();
  ConversionTools::SetAnimationName(loader, "once", true, listener);
  w.h.Advance(4);
  EXPECT_TRUE(seen.empty()) << "looped, the listener hears nothing";
  EXPECT_TRUE(loader->loop());
  // No time passes before the check, so "complete" has to arrive inside this call.
  ConversionTools::SetAnimationName(loader, "missing", false, listener);
  EXPECT_EQ(seen, (std::vector<std::string>{"complete"})) << "a missing animation completes at once";
}

}  // namespace
