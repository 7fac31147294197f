/*
 * Drives a skeleton state with fixed 1/64 s frames and compares the exact log of event, complete
 * and end callbacks, each stamped with the game time at which it fired. Most tests start an
 * animation, attach the logging callbacks through Player, run some seconds and compare the whole
 * log, so order and timing are checked together. Later tests cover queued animations, failed
 * requests, cleared tracks, and callbacks that change or destroy the state that is calling them.
 */
#include "platform/anim/SkeletonState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace anim {
namespace {

constexpr double kDt = 1.0 / 64;  // exact in binary, so frame times compare with ==

std::shared_ptr<SkeletonData> BoxData() {
  auto d = std::make_shared<SkeletonData>("box_skel");
  d->AddAnimation({"box2", 1.0, {}});
  d->AddAnimation({"box4", 0.8, {{"knock", 0.3}}});
  d->AddAnimation({"spin", 0.5, {{"c", 0.5}, {"a", 0}, {"b", 0.25}}});  // sorted on add
  return d;
}

// Couples a state with its own clock and log. The callbacks set by Watch capture this, so a Player
// must stay where it is and outlive every advance of the entries it watches.
struct Player {
  SkeletonState state{BoxData()};
  double now = 0;
  std::vector<std::string> log;

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The clock moves before the state, so a callback is stamped with the time at the end of its
      // frame.
      now += kDt;
      state.Advance(kDt);
    }
  }
  // Adding 0.5 rounds to the nearest whole frame, so 0.75 s is 48 frames.
  void Seconds(double s) { Frames(static_cast<int>(s / kDt + 0.5)); }
  void Watch(const TrackEntryPtr& e) {
    ASSERT_TRUE(e);
    // The name is copied into the callbacks, which keeps the log text independent of the entry.
    const std::string name = e->name();
    e->onComplete = [this, name](TrackEntry&) { Mark(name + ".complete"); };
    e->onEvent = [this, name](TrackEntry&, const AnimationEvent& ev) { Mark(name + "." + ev.name); };
    e->onEnd = [this, name](TrackEntry&) { Mark(name + ".end"); };
  }
  // std::to_string prints six decimals, which is just enough for 1/64 = 0.015625, so neighbouring
  // frames never share a stamp.
  void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(now)); }
  static std::string At(const std::string& what, double t) { return what + "@" + std::to_string(t); }
};

TEST(SkeletonState, OnceFiresEventsThenCompletesAndHolds) {
  Player p;
  p.Watch(p.state.SetAnimation(0, "box4", false));
  // With 64 frames a second, 0.3 s falls at frame 19.2 and is seen at frame 20 (0.3125), and 0.8 s
  // at frame 51.2 is seen at frame 52 (0.8125).
  p.Seconds(2);
  // The first frames at or past 0.3 s and 0.8 s.
  const std::vector<std::string> want = {Player::At("box4.knock", 0.3125),
                                         Player::At("box4.complete", 0.8125)};
  EXPECT_EQ(p.log, want);
  auto e = p.state.Current(0);
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->IsComplete());
  // 2 s were played, yet the animation time stays at the duration.
  EXPECT_EQ(e->AnimationTime(), 0.8);
}

TEST(SkeletonState, LoopCompletesEveryLoopWithItsEvents) {
  Player p;
  p.Watch(p.state.SetAnimation(0, "spin", true));
  p.Seconds(1);
  // The event at 0 of each next loop is reached in the frame the loop before completes.
  const std::vector<std::string> want = {
      Player::At("spin.a", kDt),        Player::At("spin.b", 0.25),       Player::At("spin.c", 0.5),
      Player::At("spin.complete", 0.5), Player::At("spin.a", 0.5),        Player::At("spin.b", 0.75),
      Player::At("spin.c", 1.0),        Player::At("spin.complete", 1.0), Player::At("spin.a", 1.0)};
  EXPECT_EQ(p.log, want);
  EXPECT_FALSE(p.state.Current(0)->IsComplete());
}

TEST(SkeletonState, TimeScalesMultiply) {
  struct Case {
    float stateScale, entryScale;
    double completeAt;  // seconds of game time for box2 (1 s)
  };
  // The two scales are multiplied: 2 x 0.25 = 0.5 makes the 1 s animation last 2 s. A scale of 100
  // covers 1.5625 s in one frame, so it completes in the first.
  const Case cases[] = {{1, 1, 1.0}, {1, 0.5f, 2.0}, {2, 1, 0.5}, {2, 0.25f, 2.0}, {100, 1, kDt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.completeAt);
    Player p;
    p.state.timeScale = c.stateScale;
    auto e = p.state.SetAnimation(0, "box2", false);
    e->timeScale = c.entryScale;
    p.Watch(e);
    p.Seconds(3);
    // Playing for 3 s, well past every completion, shows that a non-looping animation completes
    // just once.
    ASSERT_EQ(p.log.size(), 1u);
    EXPECT_EQ(p.log[0], Player::At("box2.complete", c.completeAt));
  }
}

TEST(SkeletonState, OneBigStepPlaysEveryLoopInOrder) {
  Player p;
  p.state.timeScale = 100;
  p.Watch(p.state.SetAnimation(0, "spin", true));
  p.state.Advance(0.0125);  // 1.25 s of animation: two loops and a half
  // Advance was called directly and the Player's clock stayed at 0, so the stamps say nothing and
  // only the names are compared.
  std::vector<std::string> names;
  for (auto& s : p.log)
    names.push_back(s.substr(0, s.find('@')));
  const std::vector<std::string> want = {"spin.a", "spin.b", "spin.c",        "spin.complete", "spin.a",
                                         "spin.b", "spin.c", "spin.complete", "spin.a",        "spin.b"};
  EXPECT_EQ(names, want);
}

TEST(SkeletonState, FrozenFirstFrameFiresNothing) {
  Player p;
  auto e = p.state.SetAnimation(0, "spin", true);
  p.Watch(e);
  p.Seconds(0.75);
  p.log.clear();
  // Writing trackTime by hand rewinds the entry, and the zero scale then keeps it there. "a" sits
  // at time 0, so this also checks that a frozen entry does not fire it again on each frame.
  e->trackTime = 0;  // first frame, frozen
  e->timeScale = 0;
  p.Seconds(2);
  EXPECT_TRUE(p.log.empty());
  EXPECT_EQ(e->AnimationTime(), 0);
  e->timeScale = 1;  // plays on from the frame it was put on, not from the old loop count
  // The clock stands at 2.75 here, so "b" is due at 3.0 and "c" at 3.25. The "a" at 3.25 belongs
  // to the next loop; the one at the rewound position is not repeated.
  p.Seconds(0.5);
  const std::vector<std::string> want = {Player::At("spin.b", 3.0), Player::At("spin.c", 3.25),
                                         Player::At("spin.complete", 3.25), Player::At("spin.a", 3.25)};
  EXPECT_EQ(p.log, want);
}

TEST(SkeletonState, AddAnimationQueuesAfterTheCurrent) {
  Player p;
  p.Watch(p.state.SetAnimation(0, "box2", false));
  p.Watch(p.state.AddAnimation(0, "box4", false, 0));
  // box4 starts at 1.0 and would end at 1.8, so spin takes over at 1.5. box4 is cut off before its
  // completion and logs only an end, and spin's first event comes one frame after the switch.
  p.Watch(p.state.AddAnimation(0, "spin", false, -0.3));  // 0.3 s before box4's end
  p.Seconds(3);
  const std::vector<std::string> want = {Player::At("box2.complete", 1.0), Player::At("box2.end", 1.0),
                                         Player::At("box4.knock", 1.3125), Player::At("box4.end", 1.5),
                                         Player::At("spin.a", 1.5 + kDt),  Player::At("spin.b", 1.75),
                                         Player::At("spin.c", 2.0),        Player::At("spin.complete", 2.0)};
  EXPECT_EQ(p.log, want);
  EXPECT_EQ(p.state.Current(0)->name(), "spin");
}

TEST(SkeletonState, AddAnimationDelays) {
  {
    SCOPED_TRACE("positive delay: after that much of the looping current");
    Player p;
    p.Watch(p.state.SetAnimation(0, "spin", true));
    // The delay counts from the start of the current entry, not from a loop boundary: at 0.75 s
    // spin is halfway through its second loop.
    p.state.AddAnimation(0, "box2", false, 0.75);
    p.Seconds(0.75);
    EXPECT_EQ(p.state.Current(0)->name(), "box2");
    EXPECT_EQ(p.log.back(), Player::At("spin.end", 0.75));
  }
  {
    SCOPED_TRACE("empty track: waits out the delay");
    Player p;
    auto e = p.state.AddAnimation(2, "box2", false, 0.5);
    p.Watch(e);
    // On an empty track the entry is current at once, although it has not begun to play.
    EXPECT_EQ(p.state.Current(2), e);
    // The 0.5 s wait plus the 1 s animation completes at 1.5 s, so nothing may be logged by 1.25
    // s.
    p.Seconds(1.25);
    EXPECT_TRUE(p.log.empty());
    p.Seconds(0.25);
    EXPECT_EQ(p.log, (std::vector<std::string>{Player::At("box2.complete", 1.5)}));
  }
}

TEST(SkeletonState, UnknownAnimationWarnsAndReturnsNull) {
  core::LogCapture log;
  Player p;
  auto e = p.state.SetAnimation(0, "box2", true);
  EXPECT_EQ(p.state.SetAnimation(0, "missing", false), nullptr);
  EXPECT_EQ(p.state.AddAnimation(0, "missing", false, 0), nullptr);
  EXPECT_EQ(p.state.SetAnimation(-1, "box2", false), nullptr);
  EXPECT_TRUE(log.ContainsAt(core::LogLevel::Warning, "skeleton box_skel: animation not found: missing"));
  // One warning for each refused call: two unknown names and one negative track. The entry already
  // playing must survive all three.
  EXPECT_EQ(log.Warnings(), 3);
  EXPECT_EQ(p.state.Current(0), e);
  EXPECT_FALSE(e->HasEnded());
}

TEST(SkeletonState, SetAnimationEndsTheCurrentAndDropsItsQueue) {
  Player p;
  p.Watch(p.state.SetAnimation(0, "box2", true));
  p.Watch(p.state.AddAnimation(0, "box4", false, 0));
  p.Seconds(0.5);
  p.Watch(p.state.SetAnimation(0, "spin", false));
  p.Seconds(2);
  EXPECT_EQ(p.log.front(), Player::At("box2.end", 0.5));
  // box4 was queued but never started, so it must not log even an end.
  for (auto& s : p.log)
    EXPECT_EQ(s.find("box4"), std::string::npos) << s;
}

TEST(SkeletonState, ClearingAndEmptyAnimationEndTracks) {
  Player p;
  p.Watch(p.state.SetAnimation(0, "box2", true));
  p.Watch(p.state.SetAnimation(1, "spin", true));
  p.Watch(p.state.SetAnimation(2, "box4", true));
  p.state.ClearTrack(1);
  EXPECT_EQ(p.state.Current(1), nullptr);
  // The empty animation ends box4 straight away, then holds the track itself for the 0.25 s mix.
  auto empty = p.state.SetEmptyAnimation(2, 0.25);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->IsEmpty());
  p.Seconds(0.25);
  EXPECT_EQ(p.state.Current(2), nullptr);  // gone once the mix has passed
  EXPECT_TRUE(empty->HasEnded());
  p.state.ClearTracks();
  EXPECT_EQ(p.state.Current(0), nullptr);
  const std::vector<std::string> want = {Player::At("spin.end", 0), Player::At("box4.end", 0),
                                         Player::At("box2.end", 0.25)};
  EXPECT_EQ(p.log, want);
}

TEST(SkeletonState, CallbacksMayChainReplaceOrDestroy) {
  {
    SCOPED_TRACE("chain from onComplete");
    Player p;
    auto first = p.state.SetAnimation(0, "box2", false);
    // The replacement is made inside the advance that completed box2 at 1.0, so box4's events
    // count from there: 1.0 + 0.3 is seen at 1.3125 and 1.0 + 0.8 at 1.8125. The first entry is
    // not watched, so box2 leaves nothing in the log.
    first->onComplete = [&](TrackEntry&) { p.Watch(p.state.SetAnimation(0, "box4", false)); };
    p.Seconds(2);
    EXPECT_EQ(p.log, (std::vector<std::string>{Player::At("box4.knock", 1.3125),
                                               Player::At("box4.complete", 1.8125)}));
    EXPECT_TRUE(first->HasEnded());  // the entry outlives its play, safely
  }
  {
    SCOPED_TRACE("owner drops the state from an event");
    auto state = std::make_shared<SkeletonState>(BoxData());
    int completes = 0;
    auto e = state->SetAnimation(0, "spin", true);
    e->onEvent = [&](TrackEntry&, const AnimationEvent& ev) {
      // This destroys the state while its own Advance is still on the stack, so Advance must touch
      // no member once the callback returns. The test's own pointer keeps the entry alive for the
      // checks below.
      if (ev.name == "b") state.reset();
    };
    e->onComplete = [&](TrackEntry&) { ++completes; };
    state->Advance(10);  // would run many loops; stops at the first "b"
    EXPECT_EQ(state, nullptr);
    // "b" comes at 0.25 s, before the first loop ends at 0.5 s, so no completion may be reported.
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(e->HasEnded());
  }
}

}  // namespace
}  // namespace anim
