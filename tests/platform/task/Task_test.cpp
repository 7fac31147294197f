/*
 * Checks what a co_await gives back and in which frame it continues, for ready tasks, WhenAll
 * joins and completion sources. Coroutines stamp their events with the current frame number, so
 * the expected lists state both order and timing. Start runs a task to its first real wait, which
 * is why some events are present before the first frame is stepped.
 */
#include "platform/task/Task.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/task/Awaitables.h"
#include "platform/task/CompletionSource.h"
#include "platform/task/TaskHost.h"
#include "platform/task/WhenAll.h"

namespace {

using engine::World;
using task::Task;
using Events = std::vector<std::string>;

int64_t Frame() {
  return engine::Time::Get().frameCount();
}

Task<> Branch(std::string name, int frames, Events* ev) {
  // Zero frames means no wait at all: "now" is logged at frame 0, inside Start.
  co_await task::Frames(frames);
  ev->push_back(name + "@" + std::to_string(Frame()));
}

Task<int> Number(int frames, int v) {
  co_await task::Frames(frames);
  co_return v;
}

Task<> JoinAll(Events* ev) {
  std::vector<Task<>> branches;
  branches.push_back(Branch("slow", 3, ev));
  branches.push_back(Branch("now", 0, ev));
  branches.push_back(Branch("fast", 1, ev));
  // Branches of 0, 1 and 3 frames run side by side, so the join continues at frame 3, not after
  // the sum of 4.
  co_await task::WhenAll(std::move(branches));
  ev->push_back("all@" + std::to_string(Frame()));
  // Both begin at frame 3. The Task<> ends at 4 and the Task<int> at 5, so the join continues at
  // 5; tasks of different result types may be mixed.
  co_await task::WhenAll(Number(2, 1), Branch("mixed", 1, ev));
  ev->push_back("mixed all@" + std::to_string(Frame()));
  // With nothing to wait for, the join continues in the same frame, hence "empty@5".
  co_await task::WhenAll(std::vector<Task<>>{});
  ev->push_back("empty@" + std::to_string(Frame()));
}

// A plain function, not a coroutine: it hands back either a ready value or a real coroutine that
// ends without waiting. The awaiting side must treat both alike.
Task<int> Answer(bool ready, int v) {
  return ready ? Task<int>::Ready(v) : Number(0, v);
}

Task<> Sum(int* out) {
  *out = co_await Answer(true, 2);
  *out += co_await Answer(false, 3);
  co_await Task<>::Ready();
}

TEST(Task, AReadyTaskIsAwaitedLikeAFinishedOne) {
  Task<int> t = Task<int>::Ready(7);
  EXPECT_TRUE(t.ready());
  // A ready task has a result but is not valid(), so valid() alone does not tell whether a task
  // can be awaited.
  EXPECT_FALSE(t.valid());
  EXPECT_EQ(t.TakeReady(), 7);
  EXPECT_FALSE(Task<int>().ready());

  World world;
  task::TaskHost host;
  int sum = 0;
  host.Start(Sum(&sum));
  // 2 from the ready task plus 3 from the coroutine, all computed before Start returns, with no
  // frame stepped.
  EXPECT_EQ(sum, 5);
  EXPECT_EQ(host.running(), 0);
}

TEST(WhenAll, ResumesWhenTheLastBranchEnds) {
  Events ev;
  World world;
  task::TaskHost host;
  host.Start(JoinAll(&ev));
  EXPECT_EQ(ev, (Events{"now@0"}));
  engine::FrameLoop(world).Step(6);
  EXPECT_EQ(ev, (Events{"now@0", "fast@1", "slow@3", "all@3", "mixed@4", "mixed all@5", "empty@5"}));
}

Task<> Fails(int frames, std::string what) {
  co_await task::Frames(frames);
  throw std::runtime_error(what);
}

Task<> JoinFailing(Events* ev) {
  try {
    // Which exception wins is decided by argument position, not by time: the second argument
    // throws at frame 1, the first at frame 2, and "second" is the one rethrown. It arrives at
    // frame 3, because the join still waits for "ok".
    co_await task::WhenAll(Fails(2, "second"), Fails(1, "first in order"), Branch("ok", 3, ev));
  } catch (const std::exception& e) {
    ev->push_back(std::string("caught ") + e.what() + "@" + std::to_string(Frame()));
  }
}

TEST(WhenAll, RethrowsTheFirstExceptionAfterAllEnded) {
  Events ev;
  World world;
  task::TaskHost host;
  host.Start(JoinFailing(&ev));
  engine::FrameLoop(world).Step(4);
  EXPECT_EQ(ev, (Events{"ok@3", "caught second@3"}));
}

TEST(WhenAll, CancellingDestroysEveryBranch) {
  Events ev;
  World world;
  auto host = std::make_unique<task::TaskHost>();
  host->Start(JoinAll(&ev));
  // One frame lets "fast" finish and leaves "slow" suspended. Destroying the host must then take
  // down the join and the branch it still holds.
  world.Step();
  host.reset();
  engine::FrameLoop(world).Step(5);
  EXPECT_EQ(ev, (Events{"now@0", "fast@1"}));
  EXPECT_EQ(task::detail::Scheduler::Of(world).waiting(), 0u);
}

// The source is passed by value, and copies share one state: setting the test's own copy wakes the
// waiters in both coroutines.
Task<> AwaitVoidSource(task::CompletionSource<> source, Events* ev, std::string name) {
  co_await source.Wait();
  ev->push_back(name + "@" + std::to_string(Frame()));
}

Task<> AwaitValue(task::CompletionSource<std::string> source, Events* ev) {
  std::string v = co_await source.Wait();
  ev->push_back(v);
}

TEST(CompletionSource, EveryWaiterResumesOnceItIsSet) {
  Events ev;
  World world;
  task::TaskHost host;
  task::CompletionSource<> pause;
  host.Start(AwaitVoidSource(pause, &ev, "a"));
  host.Start(AwaitVoidSource(pause, &ev, "b"));
  engine::FrameLoop(world).Step(2);
  EXPECT_FALSE(pause.done());
  EXPECT_TRUE(ev.empty());
  // Setting the result between frames does not run the waiters here; they resume in the next step,
  // which is frame 3. Only the first set succeeds.
  EXPECT_TRUE(pause.TrySetResult());
  EXPECT_FALSE(pause.TrySetResult());
  world.Step();
  EXPECT_EQ(ev, (Events{"a@3", "b@3"}));

  task::CompletionSource<std::string> text;
  host.Start(AwaitValue(text, &ev));
  // Two waiters on one value: each must get "hello", so the result cannot be moved out to the
  // first of them. The later "ignored" does not replace it.
  host.Start(AwaitValue(text, &ev));
  text.TrySetResult("hello");
  text.TrySetResult("ignored");
  world.Step();
  EXPECT_EQ(ev, (Events{"a@3", "b@3", "hello", "hello"}));
}

}  // namespace
