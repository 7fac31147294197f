// Cost of the frame loop itself: an empty World::Step, and one with a few
// hooks, behaviours and waiting tasks.
#include <benchmark/benchmark.h>

#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "platform/task/Awaitables.h"
#include "platform/task/TaskHost.h"

namespace {

void BM_EmptyStep(benchmark::State& state) {
  engine::World world;
  for (auto _ : state)
    world.Step(1.0 / 60);
  // Reading the frame count after the loop gives the steps a used result.
  benchmark::DoNotOptimize(world.time().frameCount());
}
BENCHMARK(BM_EmptyStep);

struct Counter : engine::Behaviour {
  int64_t n = 0;
  void Update() override { ++n; }
};

// Never finishes: each pass suspends until the next frame, so the host has a waiting task to
// resume at each step. Without the await the loop would never hand control back.
task::Task<> Forever() {
  for (;;)
    co_await task::NextFrame();
}

void BM_BusyStep(benchmark::State& state) {
  engine::World world;
  // Assumes that the phases are numbered 0 to 11; a change to that enum must be matched here.
  for (int i = 0; i < 12; ++i)
    world.AddPhaseHook(static_cast<engine::Phase>(i), [](const engine::FrameTime&) {});
  for (int i = 0; i < 10; ++i)
    world.scenes().Create("o")->AddComponent<Counter>();
  // Declared after the world, so the host and its tasks are destroyed before it.
  task::TaskHost host;
  for (int i = 0; i < 10; ++i)
    host.Start(Forever());
  for (auto _ : state)
    world.Step(1.0 / 60);
  benchmark::DoNotOptimize(world.time().frameCount());
}
BENCHMARK(BM_BusyStep);

}  // namespace
