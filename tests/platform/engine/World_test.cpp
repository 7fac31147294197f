/*
 * Checks the frame loop and what a World sets up around it: the phases, time, the clock, the
 * random streams, the current World and its services. Step takes a dt, derives the frame's times
 * from it, and runs the phases in turn with the hooks added to them. Tests observe this through
 * hooks that record into local variables captured by reference. The clock, the random streams and
 * the current World are reached through static access, so constructing a World changes state
 * beyond the object itself.
 */
#include "platform/engine/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/EngineRandom.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/engine/NativeMessages.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace {

using engine::FrameTime;
using engine::Phase;
using engine::World;

// Phase::Count comes after the last real phase, so valid phases are 0 to kPhaseCount - 1, here 0
// to 15.
constexpr int kPhaseCount = static_cast<int>(Phase::Count);

struct Recorder : engine::Behaviour {
  std::vector<std::string>* log = nullptr;
  void Update() override { log->push_back("Update"); }
};

TEST(World, PhasesRunInFixedOrderAndHooksInRegistrationOrder) {
  World world;
  std::vector<std::string> order;
  // Registered from the last phase to the first: the phase order, not the
  // registration order, decides.
  for (int p = kPhaseCount - 1; p >= 0; --p) {
    world.AddPhaseHook(static_cast<Phase>(p),
                       [&order, p](const FrameTime&) { order.push_back(std::to_string(p)); });
  }
  // Tasks has the value 6. This hook was registered after the loop's hook for the same phase, so
  // "6b" follows "6".
  world.AddPhaseHook(Phase::Tasks, [&order](const FrameTime&) { order.push_back("6b"); });
  // The engine's own work runs before the hooks of its phase.
  auto obj = world.scenes().Create("Listener");
  obj->OnMessage("ping", [&order](const std::string&) { order.push_back("message"); });
  obj->AddComponent<Recorder>()->log = &order;
  // Post only queues the message. It is delivered during Step, in phase 1 and ahead of that
  // phase's hook, just as Update comes ahead of the hook of phase 5.
  world.messages().Post("Listener", "ping", "");

  world.Step();
  std::vector<std::string> expected = {"0", "message", "1", "2",  "3",  "4",  "Update", "5",  "6", "6b",
                                       "7", "8",       "9", "10", "11", "12", "13",     "14", "15"};
  EXPECT_EQ(order, expected);
}

TEST(World, TimePhaseAdvancesDeltasAndCapsDt) {
  struct Case {
    double dt;
    double scale;
    double unscaled;  // expected unscaledDelta
    double delta;     // expected delta
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // dt is first limited to the range 0 to 1/30 and only then scaled. With dt 1/60 and scale 3 the
  // delta is 3/60, which is above 1/30 and is left so. A negative or NaN dt counts as 0, so time
  // never runs backwards or turns into NaN.
  const Case cases[] = {
      {1.0 / 60, 1, 1.0 / 60, 1.0 / 60},
      {0.1, 1, 1.0 / 30, 1.0 / 30},  // capped
      {1.0 / 60, 0, 1.0 / 60, 0},    // paused: scaled time stands still
      {1.0 / 60, 3, 1.0 / 60, 3.0 / 60},
      {-1, 1, 0, 0},
      {nan, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "dt=" << c.dt << " scale=" << c.scale);
    World world;
    auto& time = world.time();
    time.SetTimeScale(c.scale);
    FrameTime seen;
    world.AddPhaseHook(Phase::Tasks, [&seen](const FrameTime& ft) { seen = ft; });
    world.Step(c.dt);
    // Two equal steps tell totals from per-frame values: time and realtime double, while the
    // deltas still describe one frame.
    world.Step(c.dt);
    EXPECT_EQ(time.frameCount(), 2);
    EXPECT_DOUBLE_EQ(time.unscaledDelta(), c.unscaled);
    EXPECT_DOUBLE_EQ(time.delta(), c.delta);
    EXPECT_DOUBLE_EQ(time.time(), 2 * c.delta);
    EXPECT_DOUBLE_EQ(time.realtime(), 2 * c.unscaled);
    EXPECT_EQ(seen.frame, 2);
    EXPECT_DOUBLE_EQ(seen.delta, c.delta);
    EXPECT_DOUBLE_EQ(seen.unscaledDelta, c.unscaled);
    EXPECT_DOUBLE_EQ(seen.time, time.time());
    EXPECT_DOUBLE_EQ(seen.timeScale, c.scale);
  }
}

TEST(World, NegativeTimeScaleStandsStill) {
  World world;
  core::LogCapture log;
  world.time().SetTimeScale(-2);
  // The negative scale is replaced by 0 and reported with one warning; it is not kept.
  EXPECT_EQ(world.time().timeScale(), 0);
  EXPECT_EQ(log.Warnings(), 1);
}

TEST(World, VirtualClockStartsAtEpochAndAdvancesByDt) {
  engine::WorldConfig config;
  config.epoch = 1800000000;
  config.hasUtcOffset = true;
  config.utcOffset = 8 * 3600;
  World world(config);
  auto& clock = core::Clock::Get();
  EXPECT_EQ(clock.mode(), core::ClockMode::Virtual);
  EXPECT_EQ(clock.NowUnix(), 1800000000);
  EXPECT_EQ(clock.UtcOffsetAt(clock.NowUnix()), 8 * 3600);
  // 90 steps of 1/60 add up to 1.5 seconds.
  for (int i = 0; i < 90; ++i)
    world.Step(1.0 / 60);
  // Near 1.8e9 neighbouring doubles are about 2.4e-7 apart, so the repeated additions cannot be
  // compared exactly.
  EXPECT_NEAR(clock.NowExact(), 1800000001.5, 1e-5);  // absolute seconds in a double
  // NowUnix drops the fraction: 1800000001.5 gives 1800000001.
  EXPECT_EQ(clock.NowUnix(), 1800000001);
  // The clock follows the capped dt, like every other clock of the frame.
  world.Step(1.0);
  EXPECT_NEAR(clock.NowExact(), 1800000001.5 + 1.0 / 30, 1e-5);

  engine::WorldConfig system;
  system.virtualClock = false;
  // This World is built while the first is still alive. The clock is shared, so the reference
  // taken above now reports the new mode.
  World live(system);
  EXPECT_EQ(clock.mode(), core::ClockMode::System);
}

TEST(World, NestedWorldIsCurrentAndRestoresThePreviousOne) {
  EXPECT_EQ(World::Current(), nullptr);
  engine::WorldConfig a;
  a.epoch = 1000;
  World outer(a);
  // Capped to 1/30. Moving the outer clock off its epoch first lets the last check tell a restored
  // clock from one that was merely set back to 1000.
  outer.Step(0.5);
  {
    engine::WorldConfig b;
    b.epoch = 5000;
    World inner(b);
    EXPECT_EQ(World::Current(), &inner);
    EXPECT_EQ(&engine::Time::Get(), &inner.time());
    EXPECT_EQ(core::Clock::Get().NowUnix(), 5000);
  }
  EXPECT_EQ(World::Current(), &outer);
  EXPECT_NEAR(core::Clock::Get().NowExact(), 1000 + 1.0 / 30, 1e-9);
}

TEST(World, SeedsTheEngineRandomStreams) {
  engine::WorldConfig config;
  config.seed = 42;
  World world(config);
  EXPECT_EQ(core::EngineRandom::WorldSeed(), 42u);
  // The first draw after construction. Seeding again with 42 has to give the same number, which
  // shows that the constructor applied config.seed.
  uint64_t first = core::EngineRandom::Global().NextU64();
  core::EngineRandom::SeedAll(42);
  EXPECT_EQ(core::EngineRandom::Global().NextU64(), first);
}

TEST(World, HooksRemovedOrAddedDuringTheirPhase) {
  World world;
  std::vector<std::string> calls;
  // Declared ahead of the first hook because that hook captures it by reference; the real id is
  // stored before Step runs the hook.
  int b = 0;
  int a = world.AddPhaseHook(Phase::Input, [&](const FrameTime&) {
    calls.push_back("a");
    // b is registered but has not had its turn, so removing it now keeps it from running even in
    // this frame.
    world.RemovePhaseHook(b);
    // The hook removes itself and then goes on using its captures, so the callable must stay alive
    // until it returns. Being gone, it adds "late" and "render" only once.
    world.RemovePhaseHook(a);
    // Added to the running phase: first runs next frame.
    world.AddPhaseHook(Phase::Input, [&](const FrameTime&) { calls.push_back("late"); });
    // Added to a later phase of this frame: runs this frame.
    world.AddPhaseHook(Phase::Render, [&](const FrameTime&) { calls.push_back("render"); });
  });
  b = world.AddPhaseHook(Phase::Input, [&](const FrameTime&) { calls.push_back("b"); });
  world.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "render"}));
  calls.clear();
  world.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"late", "render"}));
}

TEST(World, ExceptionsFromHooksAreLoggedAndTheFrameGoesOn) {
  World world;
  core::LogCapture log;
  int after = 0;
  world.AddPhaseHook(Phase::TweensUi, [](const FrameTime&) { throw std::runtime_error("tween blew up"); });
  world.AddPhaseHook(Phase::TweensUi, [&](const FrameTime&) { ++after; });
  // Not a std::exception, so there is no message to log, and the error says "unknown exception"
  // instead.
  world.AddPhaseHook(Phase::EndOfFrame, [](const FrameTime&) { throw 7; });
  EXPECT_NO_THROW(world.Step());
  EXPECT_NO_THROW(world.Step());
  EXPECT_EQ(after, 2);
  // Two throwing hooks over two frames. A hook that throws stays registered and runs again.
  EXPECT_EQ(log.Errors(), 4);
  EXPECT_TRUE(log.ContainsAt(core::LogLevel::Error, "tween blew up"));
  EXPECT_TRUE(log.ContainsAt(core::LogLevel::Error, "unknown exception"));
}

TEST(World, StepInsideStepIsRefused) {
  World world;
  core::LogCapture log;
  // The inner Step logs an error and returns without counting a frame, so the outer frame finishes
  // as frame 1.
  world.AddPhaseHook(Phase::Input, [&](const FrameTime&) { world.Step(); });
  world.Step();
  EXPECT_EQ(world.time().frameCount(), 1);
  EXPECT_EQ(log.Errors(), 1);
}

// Holds a phase hook for as long as it lives. Its destructor calls back into the World, so the
// World's hook list must still be usable while services are being destroyed.
struct Service {
  World& world;
  std::vector<std::string>& gone;
  std::string name;
  int hook;
  Service(World& w, std::vector<std::string>& g, std::string n)
      : world(w), gone(g), name(std::move(n)), hook(w.AddPhaseHook(Phase::Tasks, [](const FrameTime&) {})) {}
  ~Service() {
    world.RemovePhaseHook(hook);
    gone.push_back(name);
  }
};
// Services are looked up by type, so this subclass gets a slot of its own next to Service.
struct OtherService : Service {
  using Service::Service;
};

TEST(World, ServicesAreDestroyedNewestFirstAfterTheObjects) {
  std::vector<std::string> gone;
  struct Watch : engine::Behaviour {
    std::vector<std::string>* gone = nullptr;
    void OnDestroy() override {
      // Services are still there for an object's last words.
      EXPECT_NE(World::Get().Service<Service>(), nullptr);
      gone->push_back("object");
    }
  };
  {
    World world;
    world.EnsureService<Service>(world, gone, "first");
    world.EnsureService<OtherService>(world, gone, "second");
    // A Service already exists, so it is returned and the arguments are ignored. Had "again" been
    // built, its name would appear in gone.
    EXPECT_EQ(&world.EnsureService<Service>(world, gone, "again"), world.Service<Service>());
    world.scenes().Create("o")->AddComponent<Watch>()->gone = &gone;
  }
  EXPECT_EQ(gone, (std::vector<std::string>{"object", "second", "first"}));
}

}  // namespace
