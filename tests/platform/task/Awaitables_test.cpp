/*
 * Pins down in which frame and phase a waiting task goes on. Small coroutines each wait in one way
 * and write the frame they resumed in to a log or a shared record; the tests start them on a
 * TaskHost, step the World and compare. Start runs a task up to its first real wait, so a wait
 * that is already satisfied finishes inside Start, at frame 0 in a new World. The World is
 * declared before the hosts, so hosts with unfinished tasks are destroyed first.
 */
#include "platform/task/Awaitables.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/task/CompletionSource.h"
#include "platform/task/TaskHost.h"

namespace {

using engine::Phase;
using engine::World;
using task::Task;

enum class Kind { Frames, NextFrame, Seconds, RealSeconds, Millis, UntilFrame, EndOfFrame };

// Starts out as "never resumed", so a task that is still waiting or was cancelled leaves it
// recognisable.
struct Resumed {
  int64_t frame = -1;  // -1: never resumed
  Phase phase = Phase::Count;
};

// Makes the one wait chosen by kind, then records when it ended. The parameters are taken by value
// because the coroutine outlives the call that starts it; references could dangle after the first
// wait.
Task<> WaitOnce(Kind kind, double arg, std::shared_ptr<Resumed> out) {
  switch (kind) {
    case Kind::Frames:
      co_await task::Frames(static_cast<int>(arg));
      break;
    case Kind::NextFrame:
      co_await task::NextFrame();
      break;
    case Kind::Seconds:
      co_await task::Seconds(arg);
      break;
    case Kind::RealSeconds:
      co_await task::RealSeconds(arg);
      break;
    case Kind::Millis:
      co_await task::Millis(static_cast<int>(arg));
      break;
    case Kind::UntilFrame: {
      auto target = static_cast<int64_t>(arg);
      co_await task::WaitUntil([target] { return engine::Time::Get().frameCount() >= target; });
      break;
    }
    case Kind::EndOfFrame:
      co_await task::EndOfFrame();
      break;
  }
  // Nothing is awaited between the wait and these lines, so they show the very pass that resumed
  // the task.
  out->frame = engine::Time::Get().frameCount();
  out->phase = World::Get().phase();
}

TEST(Awaitables, WaitCases) {
  struct Case {
    const char* name;
    Kind kind;
    double arg;
    double timeScale;
    int64_t frame;  // 0 with phase Count: went on at once, inside Start
    Phase phase;
  };
  // Steps of 1/60 second make 0.1 s last 6 frames; at time scale 2 it takes 3, and at scale 0
  // scaled time never gets there while real time does. As a double, 0.1f is slightly more than
  // 0.1, yet it must still end on frame 6, not 7.
  const Case cases[] = {
      {"Frames(0) at once", Kind::Frames, 0, 1, 0, Phase::Count},
      {"Frames(-2) at once", Kind::Frames, -2, 1, 0, Phase::Count},
      {"NextFrame", Kind::NextFrame, 0, 1, 1, Phase::Tasks},
      {"Frames(2) two frames later", Kind::Frames, 2, 1, 2, Phase::Tasks},
      {"WaitUntil already true", Kind::UntilFrame, 0, 1, 0, Phase::Count},
      {"WaitUntil tested once a frame", Kind::UntilFrame, 3, 1, 3, Phase::Tasks},
      {"Seconds(0) at once", Kind::Seconds, 0, 1, 0, Phase::Count},
      {"Seconds(0.1)", Kind::Seconds, 0.1, 1, 6, Phase::Tasks},
      {"Seconds float 0.1f", Kind::Seconds, 0.1f, 1, 6, Phase::Tasks},
      {"Seconds stand still at scale 0", Kind::Seconds, 0.1, 0, -1, Phase::Count},
      {"RealSeconds go on at scale 0", Kind::RealSeconds, 0.1, 0, 6, Phase::Tasks},
      {"Millis(100)", Kind::Millis, 100, 1, 6, Phase::Tasks},
      {"Millis scaled x2", Kind::Millis, 100, 2, 3, Phase::Tasks},
      {"Millis stand still at scale 0", Kind::Millis, 100, 0, -1, Phase::Count},
      {"EndOfFrame", Kind::EndOfFrame, 0, 1, 1, Phase::EndOfFrame},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new World for each case starts the frame count at 0 again.
    World world;
    world.time().SetTimeScale(c.timeScale);
    task::TaskHost host;
    auto out = std::make_shared<Resumed>();
    host.Start(WaitOnce(c.kind, c.arg, out));
    // 60 frames are far more than the longest expected wait, so -1 means that the wait really
    // stood still.
    engine::FrameLoop(world).Step(60);
    EXPECT_EQ(out->frame, c.frame);
    EXPECT_EQ(out->phase, c.phase);
  }
}

// Logs its name with the frame number, such as "a1", once a frame. The log is a plain pointer, so
// it must outlive the host that runs the task.
Task<> Stamp(std::string name, std::vector<std::string>* log, int frames) {
  for (int i = 0; i < frames; ++i) {
    co_await task::NextFrame();
    log->push_back(name + std::to_string(engine::Time::Get().frameCount()));
  }
}

TEST(Awaitables, TasksResumeInStartOrderAcrossHosts) {
  std::vector<std::string> log;
  World world;
  task::TaskHost first;
  task::TaskHost second;
  // The host declared second starts first, and the two take turns, so the expected order can come
  // only from the order of the Start calls, not from the hosts.
  second.Start(Stamp("a", &log, 2));
  first.Start(Stamp("b", &log, 2));
  second.Start(Stamp("c", &log, 2));
  engine::FrameLoop(world).Step(3);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "c1", "a2", "b2", "c2"}));
}

// The source is passed by value, but copies share one state: a result set on the test's copy
// reaches this one.
Task<> WaitSource(task::CompletionSource<int> source, std::vector<std::string>* log, std::string name) {
  int v = co_await source.Wait();
  log->push_back(name + "=" + std::to_string(v) + "@" + std::to_string(engine::Time::Get().frameCount()));
}

Task<> SetSourceNextFrame(task::CompletionSource<int> source) {
  co_await task::NextFrame();
  source.TrySetResult(7);
}

TEST(Awaitables, AWaitMetDuringTheTasksPhaseResumesNextFrame) {
  std::vector<std::string> log;
  World world;
  task::TaskHost host;
  task::CompletionSource<int> source;
  // The setter resumes first in frame 1; the waiter after it in the same pass
  // still waits for frame 2, whatever the start order.
  host.Start(SetSourceNextFrame(source));
  host.Start(WaitSource(source, &log, "late"));
  engine::FrameLoop(world).Step(1);
  EXPECT_TRUE(source.done());
  EXPECT_TRUE(log.empty());
  world.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"late=7@2"}));

  // Set between frames: resumed in the very next Tasks phase. Already set: at once.
  task::CompletionSource<int> other;
  host.Start(WaitSource(other, &log, "between"));
  EXPECT_TRUE(other.TrySetResult(1));
  // The first result stands: the waiters below both read 1.
  EXPECT_FALSE(other.TrySetResult(2));
  world.Step();
  // Frame 3 is over and the result is set, so this task runs to its end inside Start and logs
  // frame 3 without another step.
  host.Start(WaitSource(other, &log, "done"));
  EXPECT_EQ(log, (std::vector<std::string>{"late=7@2", "between=1@3", "done=1@3"}));
}

Task<> AwaitCallback(std::function<void(std::function<void()>)> start, std::shared_ptr<Resumed> out) {
  co_await task::FromCallback(std::move(start));
  out->frame = engine::Time::Get().frameCount();
}

TEST(Awaitables, FromCallbackAtOnceLaterAndAfterCancel) {
  World world;
  task::TaskHost host;
  auto atOnce = std::make_shared<Resumed>();
  // The callback fires while the wait is still being set up, so the task goes on at once, in frame
  // 0.
  host.Start(AwaitCallback([](std::function<void()> done) { done(); }, atOnce));
  EXPECT_EQ(atOnce->frame, 0);

  std::function<void()> pending;
  auto later = std::make_shared<Resumed>();
  host.Start(AwaitCallback([&pending](std::function<void()> done) { pending = std::move(done); }, later));
  engine::FrameLoop(world).Step(3);
  EXPECT_EQ(later->frame, -1);
  // Called after frame 3, outside any step, so the task resumes in frame 4.
  pending();
  pending();  // a repeated call is harmless
  world.Step();
  EXPECT_EQ(later->frame, 4);

  auto cancelled = std::make_shared<Resumed>();
  host.Start(AwaitCallback([&pending](std::function<void()> done) { pending = std::move(done); }, cancelled));
  host.CancelAll();
  pending();  // the task is gone; the callback only touches its own flag
  world.Step();
  EXPECT_EQ(cancelled->frame, -1);
}

// The condition is false when first tested, in frame 0, and again in frame 1; in frame 2 it
// throws. The exception has to come out of the co_await for this catch to see it.
Task<> UntilThrows(std::shared_ptr<std::string> caught) {
  try {
    co_await task::WaitUntil([] {
      if (engine::Time::Get().frameCount() >= 2) throw std::runtime_error("condition broke");
      return false;
    });
  } catch (const std::exception& e) {
    *caught = e.what();
  }
}

TEST(Awaitables, ConditionExceptionIsRethrownIntoTheTask) {
  World world;
  task::TaskHost host;
  auto caught = std::make_shared<std::string>();
  host.Start(UntilThrows(caught));
  engine::FrameLoop(world).Step(2);
  EXPECT_EQ(*caught, "condition broke");
  // Having caught the exception, the task ran to its end and is no longer counted.
  EXPECT_EQ(host.running(), 0);
}

Task<> WaitThenRecord(std::vector<int64_t>* frames) {
  co_await task::NextFrame();
  frames->push_back(engine::Time::Get().frameCount());
  // False at once, true ever after; registered during the Tasks phase, so
  // first tested in the next frame's pass. (Named: g++ 12 destroys a lambda
  // temporary with owning captures twice inside a co_await expression.)
  auto secondCall = [calls = std::make_shared<int>(0)] { return ++*calls > 1; };
  // The counter is held by a shared_ptr, so copies of the lambda count together. Call 1 is made
  // right here in frame 1 and gives false; call 2, in frame 2, gives true.
  co_await task::WaitUntil(secondCall);
  frames->push_back(engine::Time::Get().frameCount());
  // Awaited in the Tasks phase of frame 2, whose EndOfFrame is still to come, so the frame stays
  // 2.
  co_await task::EndOfFrame();
  frames->push_back(engine::Time::Get().frameCount());
  co_await task::EndOfFrame();  // awaited in EndOfFrame: the next frame's
  frames->push_back(engine::Time::Get().frameCount());
}

TEST(Awaitables, WaitsRegisteredDuringAPassAreForALaterOne) {
  std::vector<int64_t> frames;
  World world;
  task::TaskHost host;
  host.Start(WaitThenRecord(&frames));
  // The last wait ends in frame 3; the fourth frame would show any extra resumption.
  engine::FrameLoop(world).Step(4);
  EXPECT_EQ(frames, (std::vector<int64_t>{1, 2, 2, 3}));
}

}  // namespace
