/*
 * Checks the timing and lifetime rules of single tweens, then of sequences that place tweens,
 * intervals and callbacks on one timeline. Most timing tests drive a clock in small fixed frames
 * and record events as text with the time they fired, so one list comparison covers order and
 * moment. Others take a single large step, which must produce the same order of callbacks. A tween
 * given to a sequence is stepped by that sequence from then on, no longer by the clock directly.
 */
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/tween/TweenClock.h"

namespace tween {
namespace {

// A power-of-two step keeps frame times exact, so the timing tables can use ==.
constexpr double kDt = 1.0 / 64;

// A clock with its own running time and event list. Callbacks from Mark point back into this
// object, so it must stay in place while its tweens can still fire.
struct Clocked {
  TweenClock clock;
  double now = 0;
  std::vector<std::string> events;

  void Frames(int n, double scale = 1) {
    for (int i = 0; i < n; ++i) {
      // The time is moved before the clock is stepped, so a callback is stamped with the end of
      // the frame it fires in. It counts unscaled time and thus keeps running at scale 0.
      now += kDt;
      clock.Advance(kDt * scale, kDt);
    }
  }
  // Turns seconds into whole frames, 0.5 becoming 32. Rounding avoids losing a frame when the
  // quotient falls just below a whole number.
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s / kDt))); }
  std::function<void()> Mark(std::string what) {
    return [this, what] { events.push_back(what + "@" + std::to_string(now)); };
  }
  // Builds the expected text with the same conversion as Mark, so the comparison depends on equal
  // times and not on a number format.
  static std::string At(const std::string& what, double t) { return what + "@" + std::to_string(t); }
};

TEST(Tween, FloatTweenReachesEndExactlyAndCompletesOnce) {
  Clocked c;
  float v = -1;
  int completes = 0;
  Tween t = c.clock.To(0.f, 10.f, 1.0, [&](float x) { v = x; }).SetEase(Ease::Linear);
  t.OnComplete([&] { ++completes; });
  c.Seconds(0.5);
  EXPECT_FLOAT_EQ(v, 5.f);
  EXPECT_TRUE(t.IsActive());
  c.Seconds(0.5);
  // The end value has to be hit exactly; halfway, a float tolerance is enough.
  EXPECT_EQ(v, 10.f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive());
  c.Seconds(1);
  EXPECT_EQ(completes, 1);
}

TEST(Tween, SixtyFramesOfOneSixtiethCompleteAOneSecondTween) {
  TweenClock clock;
  bool done = false;
  clock.Delay(1.0, [&] { done = true; });
  // Sixty additions of 1.0 / 60 need not land exactly on 1.0, as 1/60 has no exact binary form.
  // The tween must still complete on frame 60, and not already on frame 59.
  for (int i = 0; i < 59; ++i)
    clock.Advance(1.0 / 60, 1.0 / 60);
  EXPECT_FALSE(done);
  clock.Advance(1.0 / 60, 1.0 / 60);
  EXPECT_TRUE(done);
}

TEST(Tween, ZeroLengthCompletesOnNextAdvanceEvenAtScaleZero) {
  struct Case {
    const char* name;
    std::function<Tween(TweenClock&, int&)> make;
  };
  const Case cases[] = {
      {"delay", [](TweenClock& k, int& n) { return k.Delay(0, [&n] { ++n; }); }},
      {"negative delay", [](TweenClock& k, int& n) { return k.Delay(-3, [&n] { ++n; }); }},
      {"value",
       [](TweenClock& k, int& n) { return k.To(0.f, 1.f, 0, [](float) {}).OnComplete([&n] { ++n; }); }},
      {"empty sequence",
       [](TweenClock& k, int& n) { return Tween(k.NewSequence().OnComplete([&n] { ++n; })); }},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.name);
    TweenClock clock;
    int n = 0;
    Tween t = cs.make(clock, n);
    // Even with no length, nothing fires during creation, so callers can still attach callbacks
    // before the next Advance.
    EXPECT_EQ(n, 0);
    clock.Advance(0, 0);
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST(Tween, DelayRunsOnceThenEachLoopFiresStepComplete) {
  Clocked c;
  // The start delay applies once, before the first loop, so the loops end at 1.5, 2.5 and 3.5.
  Tween t = c.clock.Delay(1.0, c.Mark("complete")).SetDelay(0.5).SetLoops(3).OnStepComplete(c.Mark("step"));
  c.Seconds(0.5);
  // The start delay is not part of Elapsed.
  EXPECT_EQ(t.Elapsed(), 0);
  c.Seconds(1.25);
  // 1.75 have passed, 0.5 of it as start delay. The total is 1.25, and the form without loops
  // gives 0.25 into the second loop.
  EXPECT_EQ(t.Elapsed(), 1.25);
  EXPECT_EQ(t.Elapsed(false), 0.25);
  EXPECT_EQ(t.Duration(), 3.0);
  EXPECT_EQ(t.Duration(false), 1.0);
  c.Seconds(3);
  // At the last loop's end the step callback comes before the completion callback.
  const std::vector<std::string> want = {Clocked::At("step", 1.5), Clocked::At("step", 2.5),
                                         Clocked::At("step", 3.5), Clocked::At("complete", 3.5)};
  EXPECT_EQ(c.events, want);
  EXPECT_EQ(t.CompletedLoops(), 3);
  EXPECT_EQ(t.Elapsed(), 3.0);
}

TEST(Tween, OneLongStepPlaysEveryLoopItCrosses) {
  TweenClock clock;
  int steps = 0, completes = 0;
  float last = -1;
  clock.To(0.f, 1.f, 0.5, [&](float v) { last = v; })
      .SetLoops(4)
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] { ++completes; });
  // A step of 10 covers all four loops of 0.5. Each reports its end, and the time left over is
  // dropped.
  clock.Advance(10, 10);
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(last, 1.f);
}

TEST(Tween, EndlessLoopsRunUntilKilled) {
  Clocked c;
  float v = 0;
  Tween t = c.clock.To(0.f, 2.f, 1.0, [&](float x) { v = x; }).SetEase(Ease::Linear).SetLoops(-1);
  // Ten loops are done and the eleventh is halfway, so v is 2 * 0.5 = 1.
  c.Seconds(10.5);
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(t.CompletedLoops(), 10);
  EXPECT_FLOAT_EQ(v, 1.f);  // restarted from the start value
  EXPECT_EQ(t.Duration(), std::numeric_limits<double>::infinity());
  t.Kill();
  c.Seconds(0.25);
  EXPECT_FLOAT_EQ(v, 1.f);
  EXPECT_FALSE(t.IsActive());
}

TEST(Tween, PauseHoldsTimeAndPlayResumes) {
  Clocked c;
  Tween t = c.clock.Delay(1.0);
  c.Seconds(0.25);
  t.Pause();
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  // The paused time must not be made up for later: after Play the tween still needs its remaining
  // 0.75.
  c.Seconds(5);
  EXPECT_EQ(t.Elapsed(), 0.25);
  t.Play();
  c.Seconds(0.75);
  EXPECT_FALSE(t.IsActive());
}

TEST(Tween, IgnoringTheTimeScaleMovesAtScaleZero) {
  Clocked c;
  Tween scaled = c.clock.Delay(1.0);
  Tween real = c.clock.Delay(1.0).IgnoreTimeScale();
  // 64 frames are one second of real time, while the scaled time stays at 0.
  c.Frames(64, /*scale=*/0);
  EXPECT_TRUE(scaled.IsActive());
  EXPECT_EQ(scaled.Elapsed(), 0);
  EXPECT_FALSE(real.IsActive());
}

TEST(Tween, IntervalFiresCountTimesThenCompletes) {
  Clocked c;
  Tween t = c.clock.Interval(1.0, 3, c.Mark("each"), c.Mark("done")).IgnoreTimeScale();
  c.Frames(64 * 5, /*scale=*/0);
  // The completion callback fires in the same frame as the third tick and after it. The remaining
  // two seconds must add nothing.
  const std::vector<std::string> want = {Clocked::At("each", 1), Clocked::At("each", 2),
                                         Clocked::At("each", 3), Clocked::At("done", 3)};
  EXPECT_EQ(c.events, want);
  EXPECT_FALSE(t.IsActive());
}

TEST(Tween, IntervalWithCountZeroOnlyCompletes) {
  TweenClock clock;
  int each = 0, done = 0;
  clock.Interval(
      1.0, 0, [&] { ++each; }, [&] { ++done; });
  // A count of zero does not mean endless: there is no tick at all, and the tween ends on the
  // first step although its interval is 1.0.
  clock.Advance(kDt, kDt);
  EXPECT_EQ(each, 0);
  EXPECT_EQ(done, 1);
}

TEST(Tween, KillWithAndWithoutCompletion) {
  TweenClock clock;
  float a = 0, b = 0;
  int aDone = 0, bDone = 0, bUpdates = 0;
  Tween ta = clock.To(0.f, 1.f, 1.0, [&](float v) { a = v; }).OnComplete([&] { ++aDone; });
  Tween tb = clock.To(0.f, 1.f, 1.0, [&](float v) { b = v; }).OnUpdate([&] { ++bUpdates; }).OnComplete([&] {
    ++bDone;
  });
  clock.Advance(0.25, 0.25);
  // The default ease is in use here, so the test keeps the value actually reached and does not
  // assume one.
  const float aBefore = a;
  ta.Kill();
  tb.Kill(true);
  // The second kill finds an inactive tween and must not complete it again.
  tb.Kill(true);
  clock.Advance(0.25, 0.25);
  EXPECT_EQ(a, aBefore);
  EXPECT_EQ(aDone, 0);
  EXPECT_EQ(b, 1.f);
  EXPECT_EQ(bDone, 1);
  EXPECT_EQ(bUpdates, 2);  // the first frame, then the jump to the end
  EXPECT_FALSE(ta.IsActive());
}

TEST(Tween, KillCompletingAPendingDelayFiresItNow) {
  TweenClock clock;
  int fired = 0;
  Tween t = clock.Delay(5, [&] { ++fired; }).SetDelay(1);
  // Both the start delay and the wait of 5 are skipped, and the callback runs inside Kill, without
  // any Advance.
  t.Kill(true);
  EXPECT_EQ(fired, 1);
}

TEST(Tween, KillCompleteFromOwnUpdateDoesNotRecurse) {
  TweenClock clock;
  int updates = 0, done = 0;
  // Declared before it is assigned because the update callback refers to the handle by reference.
  Tween t;
  t = clock.To(0.f, 1.f, 1.0, [](float) {}).OnUpdate([&] {
    ++updates;
    // Completing jumps to the end, which normally fires an update, as in
    // KillWithAndWithoutCompletion. From inside the update that would call this lambda again.
    t.Kill(true);
  });
  t.OnComplete([&] { ++done; });
  clock.Advance(0.1, 0.1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(updates, 1);  // the jump to the end does not re-enter the running update
}

TEST(Tween, CallbackMayReplaceItselfWhileRunning) {
  TweenClock clock;
  std::vector<int> seen;
  Tween t = clock.Delay(1).SetLoops(3);
  t.OnStepComplete([&, big = std::vector<int>(100, 7)] {
    seen.push_back(big[99]);
    // The assignment replaces the closure that is executing right now, so the tween has to keep
    // the old one alive until it returns. The captured vector gives that closure heap data that
    // would be freed too early otherwise.
    t.OnStepComplete([&] { seen.push_back(2); });
  });
  // One step crosses all three loops: the first runs the original callback and gives 7, the other
  // two run the replacement.
  clock.Advance(5, 5);
  EXPECT_EQ(seen, (std::vector<int>{7, 2, 2}));
}

TEST(Tween, GetterFormReadsStartValueAfterTheDelay) {
  TweenClock clock;
  float v = 3;
  clock.To([&] { return v; }, [&](float x) { v = x; }, 5.f, 1.0).SetDelay(0.5).SetEase(Ease::Linear);
  v = 1;  // changed before the delay ends: this is the start
  // Exactly the delay has passed. The start value 1 is read now and written back at zero progress.
  clock.Advance(0.5, 0.5);
  EXPECT_EQ(v, 1.f);
  clock.Advance(0.5, 0.5);
  // Halfway from 1 to 5 is 3. Had the start been read at creation, when v was 3, the result would
  // be 4.
  EXPECT_FLOAT_EQ(v, 3.f);
}

// A type of the test's own with just addition, subtraction and scaling by a float. Tweening it
// shows that To needs no more than these from a value type.
struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
};
struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
};

TEST(Tween, VectorTweensInterpolateEveryComponent) {
  TweenClock clock;
  Vec2 p;
  Vec3 q;
  clock.To(Vec2{0, 10}, Vec2{4, 20}, 1.0, [&](Vec2 v) { p = v; }).SetEase(Ease::Linear);
  clock.To(Vec3{1, 1, 1}, Vec3{100, 100, 1}, 1.0, [&](Vec3 v) { q = v; }).SetEase(Ease::OutQuad);
  clock.Advance(0.5, 0.5);
  EXPECT_FLOAT_EQ(p.x, 2);
  EXPECT_FLOAT_EQ(p.y, 15);
  // OutQuad is at 0.75 when half the time has passed, so x is 1 + 99 * 0.75 = 75.25. The z
  // component has equal ends and must stay at 1.
  EXPECT_FLOAT_EQ(q.x, 1 + 99 * 0.75f);
  EXPECT_FLOAT_EQ(q.z, 1);
}

TEST(Tween, ThrowingCallbackIsLoggedAndTheTweenGoesOn) {
  core::LogCapture log;
  TweenClock clock;
  int done = 0;
  // The update throws in both steps. In the second one the completion still has to run although
  // the update before it failed.
  clock.Delay(0.5, [&] { ++done; }).OnUpdate([] { throw std::runtime_error("boom"); });
  clock.Advance(0.25, 0.25);
  clock.Advance(0.25, 0.25);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(log.ContainsAt(core::LogLevel::Error, "tween callback failed: boom"));
}

TEST(Tween, EmptyHandleIsHarmless) {
  Tween t;
  // A default handle refers to no tween. The setters still return something that can be chained,
  // and the queries give neutral values.
  t.SetEase(Ease::InBack).SetLoops(3).SetId("x").OnComplete([] {});
  t.Pause();
  t.Kill(true);
  EXPECT_FALSE(t);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(t.Elapsed(), 0);
  EXPECT_EQ(t.id(), "");
  Sequence s;
  // A default sequence belongs to no clock, so appending to it has no effect and its duration
  // stays 0.
  s.Append(t).AppendInterval(1);
  EXPECT_EQ(s.Duration(), 0);
}

// [Sequence]

// Every step of a sequence's timeline: append, interval, callback, join, insert.
TEST(Sequence, PlacesEachPartOnTheTimeline) {
  Clocked c;
  auto part = [&](const std::string& name, double dur) {
    // Each part owns its flag by value, which is why the lambda is mutable: only a part's first
    // update is logged as its start.
    return c.clock.Delay(dur, c.Mark(name + ".end")).OnUpdate([&c, name, started = false]() mutable {
      if (!started) c.events.push_back(Clocked::At(name + ".start", c.now));
      started = true;
    });
  };
  Sequence s = c.clock.NewSequence();
  // On the timeline a takes 0 to 1, the interval runs to 1.5, the callback sits at 1.5 and b takes
  // 1.5 to 2.5. Join starts c together with b, ending at 2.0. Insert puts d at 0.25 to 0.75
  // without moving anything, so the total is 2.5.
  s.Append(part("a", 1.0))
      .AppendInterval(0.5)
      .AppendCallback(c.Mark("cb"))
      .Append(part("b", 1.0))
      .Join(part("c", 0.5))
      .Insert(0.25, part("d", 0.5))
      .OnComplete(c.Mark("seq"));
  EXPECT_EQ(s.Duration(), 2.5);
  c.Seconds(3);
  // The first update of a comes at the end of the first frame, hence kDt and not 0. The others
  // start on a frame boundary and are updated in that very frame, at zero progress.
  const std::vector<std::string> want = {Clocked::At("a.start", kDt), Clocked::At("d.start", 0.25),
                                         Clocked::At("d.end", 0.75),  Clocked::At("a.end", 1.0),
                                         Clocked::At("cb", 1.5),      Clocked::At("b.start", 1.5),
                                         Clocked::At("c.start", 1.5), Clocked::At("c.end", 2.0),
                                         Clocked::At("b.end", 2.5),   Clocked::At("seq", 2.5)};
  EXPECT_EQ(c.events, want);
}

TEST(Sequence, OneStepThroughTheWholeTimelineKeepsTheOrder) {
  TweenClock clock;
  std::vector<std::string> order;
  auto mark = [&](std::string s) { return [&order, s] { order.push_back(s); }; };
  Sequence s = clock.NewSequence();
  s.Append(clock.Delay(1, mark("a"))).AppendCallback(mark("cb")).Append(clock.Delay(1, mark("b")));
  s.OnComplete(mark("seq"));
  // A single step far beyond the end must not let the sequence's own completion overtake its
  // parts, nor the callback overtake a.
  clock.Advance(100, 100);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "cb", "b", "seq"}));
}

TEST(Sequence, LoopsReplayCallbacksAndRewindValues) {
  Clocked c;
  float v = -1;
  Sequence s = c.clock.NewSequence();
  // Inserting at 0.5 into an empty sequence extends it to 1.0, so the appended callback lands at
  // 1.0 and not at 0.
  s.Insert(0.5, c.clock.To(0.f, 1.f, 0.5, [&](float x) { v = x; }).SetEase(Ease::Linear))
      .AppendCallback(c.Mark("cb"))
      .SetLoops(2)
      .OnStepComplete(c.Mark("loop"))
      .OnComplete(c.Mark("done"));
  c.Seconds(0.25);
  EXPECT_EQ(v, -1.f);  // untouched before its start
  // The time is now 1.25, a quarter into the second loop and still before the inserted tween. Its
  // value must be reset for the new loop and not stay at 1.
  c.Seconds(1.0);
  EXPECT_EQ(v, 0.f);  // second loop, before the tween's start: back at its start value
  c.Seconds(1.0);
  const std::vector<std::string> want = {Clocked::At("cb", 1), Clocked::At("loop", 1), Clocked::At("cb", 2),
                                         Clocked::At("loop", 2), Clocked::At("done", 2)};
  EXPECT_EQ(c.events, want);
  EXPECT_EQ(v, 1.f);
}

TEST(Sequence, EndlessLoopsUntilKilled) {
  Clocked c;
  int loops = 0;
  Sequence s = c.clock.NewSequence();
  s.AppendInterval(0.5).SetLoops(-1).OnStepComplete([&] { ++loops; });
  c.Seconds(10);
  // 10 seconds hold 20 loops of 0.5.
  EXPECT_EQ(loops, 20);
  EXPECT_TRUE(s.IsActive());
  s.Kill();
  c.Seconds(1);
  EXPECT_EQ(loops, 20);
}

TEST(Sequence, KillCompletingRunsWhatIsLeftInOrder) {
  TweenClock clock;
  std::vector<std::string> order;
  auto mark = [&](std::string s) { return [&order, s] { order.push_back(s); }; };
  float v = 0;
  Sequence s = clock.NewSequence();
  s.Append(clock.To(0.f, 1.f, 1, [&](float x) { v = x; }).OnComplete(mark("tween")))
      .AppendCallback(mark("cb"))
      .OnComplete(mark("seq"));
  clock.Advance(0.25, 0.25);
  // The tween jumps to its end and completes, then the callback and the sequence's completion
  // follow, just as if time had run out normally.
  s.Kill(true);
  EXPECT_EQ(order, (std::vector<std::string>{"tween", "cb", "seq"}));
  EXPECT_EQ(v, 1.f);
}

TEST(Sequence, ChildrenLeaveTheClockTopLevelButCanBeFound) {
  TweenClock clock;
  Tween child = clock.Delay(1).SetId("child");
  Sequence s = clock.NewSequence();
  s.Append(child).SetId("seq");
  // The child was on the clock by itself until Append took it over, so only the sequence counts,
  // while lookup by id still reaches inside it.
  EXPECT_EQ(clock.ActiveCount(), 1);
  EXPECT_EQ(clock.ById("child"), child);
  EXPECT_EQ(clock.ById("seq"), s);
  clock.Advance(0.5, 0.5);
  // If the clock also stepped the child directly, this would be 1.0.
  EXPECT_EQ(child.Elapsed(), 0.5);  // stepped once, by the sequence only
}

// Stands in for a UI object: a test can dispose of it while still holding it, or drop the last
// pointer.
struct Target : core::Disposable {
  void Dispose() { MarkDisposed(); }
};

TEST(Sequence, TargetsOfTheSequenceAndOfItsTweens) {
  {
    SCOPED_TRACE("a tween whose target goes is skipped; the sequence plays on");
    Clocked c;
    auto button = std::make_shared<Target>();
    Sequence s = c.clock.NewSequence();
    s.Append(c.clock.Delay(1, c.Mark("moved")).SetTarget(button)).AppendCallback(c.Mark("cb"));
    s.OnComplete(c.Mark("seq"));
    c.Seconds(0.5);
    button->Dispose();
    c.Seconds(1);
    // The lost tween keeps its place on the timeline, so the callback still fires at 1 and not as
    // soon as the button goes.
    EXPECT_EQ(c.events, (std::vector<std::string>{Clocked::At("cb", 1), Clocked::At("seq", 1)}));
  }
  {
    SCOPED_TRACE("killing by a nested tween's target stops only that tween");
    Clocked c;
    auto button = std::make_shared<Target>();
    Sequence s = c.clock.NewSequence();
    Tween move = c.clock.Delay(1, c.Mark("moved")).SetTarget(button);
    s.Append(move).AppendCallback(c.Mark("cb"));
    EXPECT_TRUE(c.clock.IsTweening(button));
    // The target belongs to the nested tween and not to the sequence, so the count is 1 and the
    // sequence still plays its callback at 1.
    EXPECT_EQ(c.clock.KillByTarget(button), 1);
    EXPECT_FALSE(move.IsActive());
    c.Seconds(2);
    EXPECT_EQ(c.events, (std::vector<std::string>{Clocked::At("cb", 1)}));
  }
  {
    SCOPED_TRACE("the sequence's own target going kills all of it silently");
    Clocked c;
    auto root = std::make_shared<Target>();
    Sequence s = c.clock.NewSequence();
    // The calls chain on different objects: the id goes to the delay, the target to the sequence.
    s.Append(c.clock.Delay(1, c.Mark("moved")).SetId("inner")).AppendCallback(c.Mark("cb")).SetTarget(root);
    Tween inner = c.clock.ById("inner");
    c.Seconds(0.5);
    root.reset();
    c.Seconds(2);
    EXPECT_TRUE(c.events.empty());
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(inner.IsActive());  // went with its sequence
  }
}

TEST(Sequence, NestedSequencePlaysInsideItsParent) {
  Clocked c;
  Sequence inner = c.clock.NewSequence();
  // One pass lasts 0.25 and two loops make 0.5. Placed at 0.5 in the outer sequence, its callback
  // fires at 0.75 and 1.0, and the outer length becomes 1.0.
  inner.AppendInterval(0.25).AppendCallback(c.Mark("inner")).SetLoops(2);
  Sequence outer = c.clock.NewSequence();
  outer.AppendInterval(0.5).Append(inner).AppendCallback(c.Mark("outer"));
  EXPECT_EQ(outer.Duration(), 1.0);
  c.Seconds(2);
  // At 1.0 the nested callback comes first, since the outer callback was appended after the nested
  // sequence.
  const std::vector<std::string> want = {Clocked::At("inner", 0.75), Clocked::At("inner", 1.0),
                                         Clocked::At("outer", 1.0)};
  EXPECT_EQ(c.events, want);
}

TEST(Sequence, InvalidEditsAreRefusedWithALog) {
  core::LogCapture log;
  TweenClock clock;
  Sequence a = clock.NewSequence();
  Sequence b = clock.NewSequence();
  Tween t = clock.Delay(1);
  a.Append(t);
  b.Append(t);  // already in a
  EXPECT_EQ(b.Duration(), 0);
  // A sequence cannot contain itself; this is the second refused edit.
  b.Append(b);
  // Allowed, and b is still empty, so a keeps its length of 1.0. It makes the next line a cycle,
  // which is the third refusal.
  a.Append(b);
  b.Append(a);  // a already contains b
  EXPECT_EQ(log.Errors(), 3);

  clock.Advance(0.1, 0.1);
  // Editing a running sequence is refused too, but logged as a warning and not as an error, and
  // the length stays as it was.
  a.AppendInterval(5);  // a has started
  EXPECT_EQ(a.Duration(), 1.0);
  EXPECT_EQ(log.Warnings(), 1);
}

}  // namespace
}  // namespace tween
