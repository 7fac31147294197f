/*
 * Runs small coroutines under a task host and checks when their frames resume, end or get
 * destroyed. The coroutines append to a shared event list, and a guard object inside a frame adds
 * an entry when that frame dies, so a test can compare the exact order of both. Start runs a task
 * up to its first wait; stepping the World then moves it on. Apart from the one test about
 * starting without it, a World has to exist before a task is started.
 */
#include "platform/task/TaskHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/task/Awaitables.h"
#include "platform/task/Scheduler.h"

namespace {

using engine::World;
using task::Task;
using Events = std::vector<std::string>;

// Records when the frame holding it is destroyed.
struct Guard {
  // Not owned. The list must outlive every frame that holds a Guard, so the tests declare Events
  // before the World and the host.
  Events* ev;
  std::string name;
  // Runs on a normal end, on an exception and when a suspended frame is destroyed, so the entry
  // alone does not tell which of them happened.
  ~Guard() { ev->push_back(name + " destroyed"); }
};

Task<> Inner(Events* ev) {
  Guard g{ev, "inner"};
  co_await task::Frames(5);
  ev->push_back("inner resumed");
}

Task<> Outer(Events* ev) {
  Guard g{ev, "outer"};
  // The child task is a temporary inside this frame, created after the guard. Destroying Outer
  // while it waits here therefore destroys Inner first, then Outer's own guard.
  co_await Inner(ev);
  ev->push_back("outer resumed");
}

size_t Waiting(World& w) {
  return task::detail::Scheduler::Of(w).waiting();
}

TEST(TaskHost, DestroyingTheHostDestroysTheChainUnresumed) {
  Events ev;
  World world;
  auto host = std::make_unique<task::TaskHost>();
  host->Start(Outer(&ev));
  host->Start(Inner(&ev));
  EXPECT_EQ(host->running(), 2);
  // Three coroutines are alive, but Outer waits for its child and not for a frame, so only the two
  // Inner waits are registered with the scheduler.
  EXPECT_EQ(Waiting(world), 2u);
  world.Step();
  host.reset();
  // The first two entries are Outer's chain, child before parent; the third is the Inner started
  // on its own. No "resumed" entry may appear.
  EXPECT_EQ(ev, (Events{"inner destroyed", "outer destroyed", "inner destroyed"}));
  EXPECT_EQ(Waiting(world), 0u);
  // Ten frames go well past the five-frame wait, so a wait left behind in the scheduler would show
  // up here as a fourth event.
  engine::FrameLoop(world).Step(10);
  EXPECT_EQ(ev.size(), 3u);
}

TEST(TaskHost, CancelOneAndCancelAll) {
  Events ev;
  World world;
  task::TaskHost host;
  auto a = host.Start(Inner(&ev));
  auto b = host.Start(Inner(&ev));
  EXPECT_TRUE(host.Cancel(a));
  // The id no longer names a running task, so a second cancel reports false and does no harm.
  EXPECT_FALSE(host.Cancel(a));
  EXPECT_FALSE(host.IsRunning(a));
  EXPECT_TRUE(host.IsRunning(b));
  engine::FrameLoop(world).Step(5);
  // The first entry comes from cancelling a. Then b gets through its five frames, resumes, and its
  // guard goes as it ends.
  EXPECT_EQ(ev, (Events{"inner destroyed", "inner resumed", "inner destroyed"}));
  EXPECT_EQ(host.running(), 0);
  host.Start(Inner(&ev));
  host.CancelAll();
  EXPECT_EQ(host.running(), 0);
  EXPECT_EQ(Waiting(world), 0u);
}

Task<> CancelsItself(task::TaskHost* host, Events* ev) {
  Guard g{ev, "self"};
  co_await task::NextFrame();
  // The call comes from the task's own body, so its frame cannot be destroyed on the spot: the
  // code still to run up to the next wait uses it.
  host->CancelAll();
  ev->push_back("after cancel");  // runs on to the next wait, then stops
  co_await task::NextFrame();
  ev->push_back("never");
}

TEST(TaskHost, ATaskCancellingItsOwnHostStopsAtItsNextWait) {
  Events ev;
  World world;
  task::TaskHost host;
  host.Start(CancelsItself(&host, &ev));
  engine::FrameLoop(world).Step(3);
  EXPECT_EQ(ev, (Events{"after cancel", "self destroyed"}));
  EXPECT_EQ(Waiting(world), 0u);
}

// The frame holds a shared pointer to the object whose host runs it. Dropping outside references
// is therefore not enough to end the task; Destroy has to do it.
Task<> DestroysItsObject(std::shared_ptr<engine::SceneObject> obj, Events* ev) {
  Guard g{ev, "task"};
  co_await task::NextFrame();
  obj->Destroy();
  co_await task::NextFrame();
  ev->push_back("never");
}

Task<> DestroysItsObjectAtOnce(std::shared_ptr<engine::SceneObject> obj, Events* ev) {
  Guard g{ev, "at once"};
  obj->Destroy();  // between frames: the host goes while this task runs
  ev->push_back("runs to its wait");
  co_await task::NextFrame();
  ev->push_back("never");
}

TEST(TaskHost, SceneObjectHostEndsWithTheObject) {
  Events ev;
  World world;
  auto obj = world.scenes().Create("runner");
  obj->host().Start(DestroysItsObject(obj, &ev));
  auto other = world.scenes().Create("other");
  other->host().Start(Inner(&ev));
  other->Destroy();  // between frames: at once
  EXPECT_EQ(ev, (Events{"inner destroyed"}));
  engine::FrameLoop(world).Step(3);
  EXPECT_EQ(ev, (Events{"inner destroyed", "task destroyed"}));
  // A destroyed object runs nothing new.
  EXPECT_EQ(obj->host().Start(Inner(&ev)), 0u);
  // Neither the destroyed tasks nor the refused Start may leave a wait behind.
  EXPECT_EQ(Waiting(world), 0u);

  ev.clear();
  auto third = world.scenes().Create("third");
  // Start runs the body up to its first wait, so Destroy is called while Start is still on the
  // stack. By the time Start returns, the frame is already gone.
  third->host().Start(DestroysItsObjectAtOnce(third, &ev));
  EXPECT_EQ(ev, (Events{"runs to its wait", "at once destroyed"}));
  world.Step();
  EXPECT_EQ(ev.size(), 2u);
}

TEST(TaskHost, SuspendedTasksDieWithTheirWorldOrAfterIt) {
  Events ev;
  task::TaskHost outlives;  // destroyed after the World
  {
    World world;
    outlives.Start(Inner(&ev));
    world.scenes().Create("o")->host().Start(Outer(&ev));
    world.Step();
  }
  // Only the chain hosted by the World's object has ended. The Inner held by the outer host keeps
  // its suspended frame until CancelAll, which adds the third event without touching the dead
  // World.
  EXPECT_EQ(ev, (Events{"inner destroyed", "outer destroyed"}));
  outlives.CancelAll();
  EXPECT_EQ(ev.size(), 3u);
}

// The text is taken by value so that the frame owns it across the wait; a reference could outlive
// the caller's temporary string.
Task<> Throws(std::string what) {
  co_await task::NextFrame();
  throw std::runtime_error(what);
}

Task<int> Value(int v) {
  co_await task::NextFrame();
  co_return v * 2;
}

Task<std::unique_ptr<int>> MoveOnly() {
  // Finishes without waiting, and its result cannot be copied, so awaiting it has to move the
  // value out.
  co_return std::make_unique<int>(5);
}

Task<> Parent(Events* ev) {
  int v = co_await Value(21);
  ev->push_back("value " + std::to_string(v));
  auto p = co_await MoveOnly();
  ev->push_back("move-only " + std::to_string(*p));
  try {
    // The child throws one frame later, when it is resumed by the frame loop, yet the exception
    // surfaces from this co_await and can be caught as if the call were direct.
    co_await Throws("child failed");
  } catch (const std::runtime_error& e) {
    ev->push_back(std::string("caught ") + e.what());
  }
  co_await Throws("parent fails too");
  ev->push_back("never");
}

TEST(TaskHost, ChildResultsAndExceptionsReachTheParent) {
  Events ev;
  World world;
  core::LogCapture log;
  task::TaskHost host;
  bool called = false;
  task::StartWithCallback(host, Parent(&ev), [&] { called = true; });
  // Parent needs three frames: one for Value and one for each Throws, while MoveOnly takes none.
  // Five leave room to spare.
  engine::FrameLoop(world).Step(5);
  EXPECT_EQ(ev, (Events{"value 42", "move-only 5", "caught child failed"}));
  // The top-level exception is logged; the completion callback does not run.
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_TRUE(log.ContainsAt(core::LogLevel::Error, "parent fails too"));
  EXPECT_FALSE(called);
  EXPECT_EQ(host.running(), 0);
}

Task<> Quick() {
  co_return;
}

Task<> OneFrame() {
  co_await task::NextFrame();
}

TEST(TaskHost, CompletionCallbackRunsOnNormalEndOnly) {
  Events ev;
  World world;
  core::LogCapture log;
  task::TaskHost host;
  int done = 0;
  task::StartWithCallback(host, Quick(), [&] { ++done; });  // ends inside Start
  EXPECT_EQ(done, 1);
  task::StartWithCallback(host, OneFrame(), [&] { ++done; });
  // An exception from a completion callback is logged and must not escape from the frame step
  // below.
  task::StartWithCallback(host, OneFrame(), [&] { throw std::runtime_error("callback broke"); });
  auto cancelled = task::StartWithCallback(host, OneFrame(), [&] { ++done; });
  host.Cancel(cancelled);
  world.Step();
  // Quick and the first OneFrame count; the cancelled task must not add a third.
  EXPECT_EQ(done, 2);
  EXPECT_TRUE(log.ContainsAt(core::LogLevel::Error, "callback broke"));
  EXPECT_EQ(host.Start(Task<>()), 0u);  // an empty task is not started
  // A ready one has nothing to run: it ends at once, uncounted.
  EXPECT_EQ(task::StartWithCallback(host, Task<>::Ready(), [&] { ++done; }), 0u);
  EXPECT_EQ(done, 3);
  EXPECT_EQ(host.running(), 0);
}

TEST(TaskHost, StartWithoutAWorldIsDroppedWithAnError) {
  core::LogCapture log;
  task::TaskHost host;
  // No World exists yet, so the task is dropped, the id is 0 and one error is logged. The CanStart
  // call below logs the second.
  EXPECT_EQ(host.Start(Quick()), 0u);
  EXPECT_EQ(log.Errors(), 1);
  // Asking first says the same.
  EXPECT_FALSE(host.CanStart());
  EXPECT_EQ(log.Errors(), 2);
  World world;
  EXPECT_TRUE(host.CanStart());
  // Closing is separate from having a World: the host refuses new tasks although the World is
  // still there.
  host.Close();
  EXPECT_FALSE(host.CanStart());
}

}  // namespace
