/*
 * Plays animations of a fixture skeleton through the safe helpers and checks return values,
 * callbacks and virtual times. The fixture puts the component on the root, so advancing the
 * harness moves its animations. The rule running through the tests is that completion is reported
 * even when nothing can be played, so a caller waiting for it is not left hanging. The final test
 * covers holding a skeleton still on a first frame.
 */
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/SkeletonState.h"
#include "platform/task/TaskHost.h"
#include "platform/ui/SkeletonLoader.h"
#include "tests/SlotCore/SlotCore/PopupTestWorld.h"

namespace {

using popuptest::kFrame;

// The fixture's "Anims" component: a hidden skeleton loader with "idle"
// (1 s) and "once" (1.5 s, a "knock" event at 0.5 s).
class SkeletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view = std::dynamic_pointer_cast<ui::Component>(
        ui::PackageRegistry::Inst().CreateObject("popuptest", "Anims"));
    // Fatal checks, because a missing component or loader would otherwise be dereferenced a few
    // lines on.
    ASSERT_NE(view, nullptr);
    ui::Root::Inst().AddChild(view);
    loader = view->Child<ui::SkeletonLoader>("skel");
    ASSERT_NE(loader, nullptr);
  }
  double Now() { return w.Now(); }

  popuptest::PopupWorld w;
  ui::Ptr<ui::Component> view;
  ui::Ptr<ui::SkeletonLoader> loader;
};

TEST_F(SkeletonTest, MissingAnimationLogsOnceAndCompletesAtOnce) {
  int completed = 0;
  EXPECT_FALSE(SkeletonLoaderExtend::SafelyPlayOnce(loader, "nope", [&] { ++completed; }));
  // No frame has run yet, so the callback was made inside the call itself.
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(w.h.log().Errors(), 1);
  EXPECT_FALSE(loader->visible());
  EXPECT_FALSE(SkeletonLoaderExtend::SafelyPlayLoop(loader, "nope"));
  // Reports a missing animation as -1, while a request for no plays returns 0; both still call the
  // completion.
  EXPECT_EQ(SkeletonLoaderExtend::SafelyPlayMultiTimes(loader, "nope", 2, [&] { ++completed; }), -1);
  EXPECT_EQ(completed, 2);
  EXPECT_FALSE(SkeletonLoaderExtend::SafelyPlayOnce(nullptr, "once", [&] { ++completed; }));
  EXPECT_EQ(completed, 3) << "an absent loader is a missing animation";
  EXPECT_TRUE(SkeletonLoaderExtend::AnimationExist(loader, "once"));
  EXPECT_FALSE(SkeletonLoaderExtend::AnimationExist(loader, "nope"));
}

TEST_F(SkeletonTest, PlayOnceShowsTheLoaderAndReportsEventAndEnd) {
  std::vector<std::string> seen;
  EXPECT_TRUE(SkeletonLoaderExtend::SafelyPlayOnce(
      loader, "once", [&] { seen.push_back("complete"); },
      [&](anim::TrackEntry&, const anim::AnimationEvent& e) { seen.push_back(e.name); }));
  EXPECT_TRUE(loader->visible());
  // 1.4 s lies between the event at 0.5 s and the end at 1.5 s, so only "knock" may be there.
  // Another 0.2 s passes the end.
  w.h.Advance(1.4);
  EXPECT_EQ(seen, (std::vector<std::string>{"knock"}));
  w.h.Advance(0.2);
  EXPECT_EQ(seen, (std::vector<std::string>{"knock", "complete"}));
}

TEST_F(SkeletonTest, MultiTimesAddsUpAndCompletesOnceAfterTheLast) {
  int completed = 0;
  double at = 0;
  // The total, 3 x 1.5 = 4.5 s, is returned at once, before any play has finished.
  EXPECT_FLOAT_EQ(SkeletonLoaderExtend::SafelyPlayMultiTimes(loader, "once", 3,
                                                             [&] {
                                                               ++completed;
                                                               at = Now();
                                                             }),
                  4.5f);
  // Runs well past 4.5 s, so a completion made for single plays, or an extra repeat, would raise
  // the count above 1.
  w.h.Advance(6);
  EXPECT_EQ(completed, 1);
  // An end is noticed on a frame, not at the exact moment, hence the tolerance of two frames.
  EXPECT_NEAR(at, 4.5, 2 * kFrame);
  EXPECT_EQ(SkeletonLoaderExtend::SafelyPlayMultiTimes(loader, "once", 0, [&] { ++completed; }), 0);
  EXPECT_EQ(completed, 2) << "no plays: complete at once";
}

TEST_F(SkeletonTest, PlayOnceIEWaitsTheAnimation) {
  bool done = false;
  double at = 0;
  // The task runs on the view's host, and its end callback fires when the wait is over. It writes
  // to locals by reference, so the test must advance time before it returns.
  view->host().Start(SkeletonLoaderExtend::SafelyPlayOnceIE(loader, "once"), [&] {
    done = true;
    at = Now();
  });
  w.h.Advance(2);
  EXPECT_TRUE(done);
  EXPECT_NEAR(at, 1.5, 2 * kFrame);
}

TEST_F(SkeletonTest, FirstFrameHoldsTrackZero) {
  anim::SkeletonState& state = loader->state();
  SkeletonLoaderExtend::SetFirstFrame(&state, "idle");
  // If the animation were running, its track time would be near 0.5 by now instead of 0.
  w.h.Advance(0.5);
  ASSERT_NE(state.Current(0), nullptr);
  EXPECT_EQ(state.Current(0)->name(), "idle");
  EXPECT_EQ(state.Current(0)->trackTime, 0);
  // This puts a new, running entry on the track, so the hold from before no longer applies.
  // Without a name, SetFirstFrame keeps that animation and stops it with a time scale of 0.
  state.SetAnimation(0, "once", false);
  SkeletonLoaderExtend::SetFirstFrame(&state);
  EXPECT_EQ(state.Current(0)->name(), "once");
  EXPECT_EQ(state.Current(0)->timeScale, 0);
}

}  // namespace
