/*
 * Checks how a tween clock finds, kills and steps its tweens, above all when callbacks change the
 * set of tweens while it is being stepped. Tests create tweens on a local clock, move time by hand
 * with Advance, then compare callback counters and ActiveCount. Tweens can be addressed by id or
 * by target object, and losing the target ends them without completion. Advance takes the scaled
 * step first and the unscaled one second; here both are equal.
 */
#include "platform/tween/TweenClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tween {
namespace {

// Lets a test mark the target as disposed while a shared pointer still keeps it in memory, which
// is a different state from expired.
struct Target : core::Disposable {
  void Dispose() { MarkDisposed(); }
};

TEST(TweenClock, IdsFindElapsedAndDuration) {
  TweenClock clock;
  Sequence roll = clock.NewSequence();
  // The id is set on the sequence that Append returns, not on the inner tween, so the lookup below
  // yields roll.
  roll.Append(clock.To(0.f, 3.f, 3.0, [](float) {}).SetEase(Ease::Linear)).SetId("roll0");
  clock.Delay(1).SetId("other");
  clock.Advance(1.25, 1.25);

  Tween found = clock.ById("roll0");
  ASSERT_TRUE(found);
  EXPECT_EQ(found, roll);
  EXPECT_EQ(found.Elapsed(), 1.25);
  EXPECT_EQ(found.Duration(), 3.0);
  EXPECT_TRUE(clock.IsTweening("roll0"));
  EXPECT_FALSE(clock.ById("roll1"));
  EXPECT_FALSE(clock.IsTweening("other"));  // completed at 1.0

  found.Pause();
  EXPECT_EQ(clock.ById("roll0"), roll);  // paused is still found
  // The result is the number of tweens killed, hence 0 when the same id is killed again.
  EXPECT_EQ(clock.KillById("roll0"), 1);
  EXPECT_FALSE(clock.ById("roll0"));
  EXPECT_EQ(clock.KillById("roll0"), 0);
}

TEST(TweenClock, TargetGoneKillsSilently) {
  struct Case {
    const char* name;
    // Takes the shared pointer by reference so that the "expired" case can release the test's only
    // owner.
    void (*lose)(std::shared_ptr<Target>&);
  };
  const Case cases[] = {
      {"expired", [](std::shared_ptr<Target>& t) { t.reset(); }},
      {"disposed", [](std::shared_ptr<Target>& t) { t->Dispose(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TweenClock clock;
    auto target = std::make_shared<Target>();
    int updates = 0, done = 0;
    // The tween must not keep its target alive, or resetting the pointer would never make it go
    // away.
    Tween t = clock.Delay(1, [&] { ++done; }).SetTarget(target).OnUpdate([&] { ++updates; });
    clock.Advance(0.25, 0.25);
    c.lose(target);
    clock.Advance(0.25, 0.25);
    t.Kill(true);  // too late to complete: the target is gone
    clock.Advance(1, 1);
    // Only the first step updates the tween. The step after the loss ends it before any callback
    // runs.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(clock.ActiveCount(), 0);
  }
}

TEST(TweenClock, KillByTargetTouchesOnlyThatTarget) {
  TweenClock clock;
  auto a = std::make_shared<Target>();
  auto b = std::make_shared<Target>();
  int aDone = 0, bDone = 0;
  clock.Delay(1, [&] { ++aDone; }).SetTarget(a);
  Sequence s = clock.NewSequence();
  s.AppendInterval(1).SetTarget(a).OnComplete([&] { ++aDone; });
  clock.Delay(1, [&] { ++bDone; }).SetTarget(b);
  clock.Delay(1);  // no target

  EXPECT_TRUE(clock.IsTweening(a));
  // The delay and the sequence share this target, so two are killed, leaving b's delay and the one
  // without a target.
  EXPECT_EQ(clock.KillByTarget(a), 2);
  EXPECT_FALSE(clock.IsTweening(a));
  EXPECT_TRUE(clock.IsTweening(b));
  EXPECT_EQ(clock.ActiveCount(), 2);

  // Completion happens inside the call: bDone is already 1 before the clock moves again.
  EXPECT_EQ(clock.KillByTarget(b, /*complete=*/true), 1);
  EXPECT_EQ(bDone, 1);
  clock.Advance(2, 2);
  EXPECT_EQ(aDone, 0);
}

TEST(TweenClock, KillByDisposedTargetDoesNotComplete) {
  TweenClock clock;
  auto target = std::make_shared<Target>();
  core::WeakDisposable weak = target;
  int done = 0;
  clock.Delay(1, [&] { ++done; }).SetTarget(weak);
  clock.Delay(1, [&] { ++done; }).SetTarget(weak);
  target->Dispose();
  target.reset();  // only the weak pointer is left, as in a disposed view's teardown
  // The pointer has expired by now, yet it must still match the tweens that were given it. Both
  // are killed and counted, but the request to complete is ignored because the target is gone.
  EXPECT_EQ(clock.KillByTarget(weak, /*complete=*/true), 2);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(clock.ActiveCount(), 0);
}

TEST(TweenClock, KillAllWithAndWithoutCompletion) {
  TweenClock clock;
  int done = 0;
  for (int i = 0; i < 3; ++i)
    clock.Delay(1, [&] { ++done; });
  clock.Advance(0.5, 0.5);
  clock.Delay(1, [&] { ++done; });  // still pending
  EXPECT_EQ(clock.ActiveCount(), 4);
  // A tween that has never been stepped is completed just like the three that are halfway.
  EXPECT_EQ(clock.KillAll(/*complete=*/true), 4);
  EXPECT_EQ(done, 4);
  EXPECT_EQ(clock.ActiveCount(), 0);

  clock.Delay(1, [&] { ++done; });
  EXPECT_EQ(clock.KillAll(), 1);
  clock.Advance(2, 2);
  EXPECT_EQ(done, 4);
}

TEST(TweenClock, TweensMadeInCallbacksStartNextAdvance) {
  TweenClock clock;
  std::vector<std::string> log;
  Tween inner;
  clock.Delay(0.5, [&] {
    log.push_back("outer");
    // Created while the clock is being stepped. It is stored outside the lambda so that its
    // elapsed time can be checked afterwards.
    inner = clock.Delay(0.5, [&] { log.push_back("inner"); });
  });
  clock.Advance(0.5, 0.5);
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner.Elapsed(), 0);  // not stepped in the frame that made it
  clock.Advance(0.25, 0.25);
  EXPECT_EQ(inner.Elapsed(), 0.25);
  clock.Advance(0.25, 0.25);
  EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner"}));
}

TEST(TweenClock, CallbacksMayKillTweensBeforeAndAfterThem) {
  TweenClock clock;
  int earlierDone = 0, laterUpdates = 0;
  Tween earlier = clock.Delay(2, [&] { ++earlierDone; });
  Tween later;
  // Sits between the two others in creation order. When it fires at 0.5, "earlier" has been
  // stepped in this frame and "later" has not, so both sides of the running loop are covered.
  clock.Delay(0.5, [&] {
    earlier.Kill();
    later.Kill();
    clock.Delay(5);  // creating while others die is fine too
  });
  later = clock.Delay(2).OnUpdate([&] { ++laterUpdates; });
  clock.Advance(0.5, 0.5);
  clock.Advance(0.5, 0.5);
  EXPECT_EQ(laterUpdates, 0);
  EXPECT_EQ(earlierDone, 0);
  EXPECT_FALSE(earlier.IsActive());
  // The one left is the delay of 5 that the callback created.
  EXPECT_EQ(clock.ActiveCount(), 1);
}

TEST(TweenClock, KillAllFromACallbackStopsTheRestOfTheFrame) {
  TweenClock clock;
  int updates = 0;
  // Created first and so updated first: it clears the clock before any of the five others gets its
  // update.
  clock.Delay(1).OnUpdate([&] { clock.KillAll(); });
  for (int i = 0; i < 5; ++i)
    clock.Delay(1).OnUpdate([&] { ++updates; });
  clock.Advance(0.1, 0.1);
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(clock.ActiveCount(), 0);
}

TEST(TweenClock, CompletingKillsMayStartNewTweens) {
  TweenClock clock;
  int chained = 0;
  clock.Delay(1, [&] { clock.Delay(1, [&] { ++chained; }); });
  // Tweens born from a completion are not killed by the same call. Otherwise a tween that restarts
  // itself on completion would keep KillAll busy without end.
  EXPECT_EQ(clock.KillAll(/*complete=*/true), 1);
  EXPECT_EQ(clock.ActiveCount(), 1);  // the one its completion made survives
  clock.Advance(1, 1);
  EXPECT_EQ(chained, 1);
}

TEST(TweenClock, NestedAdvanceFromACallbackIsIgnored) {
  TweenClock clock;
  int updates = 0;
  clock.Delay(1).OnUpdate([&] {
    ++updates;
    // If this call were carried out, it would update the same tween again and recurse through this
    // callback.
    clock.Advance(0.1, 0.1);
  });
  clock.Advance(0.1, 0.1);
  EXPECT_EQ(updates, 1);
}

}  // namespace
}  // namespace tween
