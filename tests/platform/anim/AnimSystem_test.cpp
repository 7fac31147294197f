/*
 * Checks that one system advances the skeleton states it created, does not keep them alive, and
 * leaves a state created from a callback during an advance until the next one.
 */
#include "platform/anim/AnimSystem.h"

#include <gtest/gtest.h>

#include <memory>

namespace anim {
namespace {

std::shared_ptr<SkeletonData> Data() {
  auto d = std::make_shared<SkeletonData>("s");
  d->AddAnimation({"idle", 1.0, {}});
  return d;
}

TEST(AnimSystem, AdvancesLiveStatesAndForgetsDroppedOnes) {
  AnimSystem sys;
  auto a = sys.Create(Data());
  auto b = sys.Create(Data());
  sys.Register(a);  // twice is once
  auto ea = a->SetAnimation(0, "idle", true);
  auto eb = b->SetAnimation(0, "idle", true);
  sys.Advance(0.25);
  // A reading of 0.25 and not 0.5 shows that the second Register did not make the state advance
  // twice.
  EXPECT_EQ(ea->trackTime, 0.25);
  EXPECT_EQ(eb->trackTime, 0.25);
  // The system must not own its states, so this reset is enough to bring the live count down to 1.
  b.reset();
  sys.Advance(0.25);
  EXPECT_EQ(ea->trackTime, 0.5);
  EXPECT_EQ(sys.LiveCount(), 1);
}

TEST(AnimSystem, StateMadeDuringTheAdvanceStartsNextFrame) {
  AnimSystem sys;
  auto a = sys.Create(Data());
  std::shared_ptr<SkeletonState> late;
  TrackEntryPtr lateEntry;
  auto e = a->SetAnimation(0, "idle", false);
  e->onComplete = [&](TrackEntry&) {
    late = sys.Create(Data());
    lateEntry = late->SetAnimation(0, "idle", false);
  };
  sys.Advance(1.0);
  ASSERT_TRUE(lateEntry);
  EXPECT_EQ(lateEntry->trackTime, 0);
  sys.Advance(0.5);
  EXPECT_EQ(lateEntry->trackTime, 0.5);
}

}  // namespace
}  // namespace anim
