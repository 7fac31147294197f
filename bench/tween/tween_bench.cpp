// Frame cost of the tween clock with many running tweens.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Disposable.h"
#include "platform/engine/World.h"
#include "platform/tween/TweenClock.h"

namespace {

struct Target : core::Disposable {};

enum class Kind { Plain, Targeted, InSequence };

void Populate(tween::TweenClock& clock, std::vector<float>& values,
              std::vector<std::shared_ptr<Target>>& targets, Kind kind) {
  for (size_t i = 0; i < values.size(); ++i) {
    float* slot = &values[i];
    // Endless loops keep every tween running for the whole measurement.
    tween::Tween t =
        clock.To(0.f, 100.f, 1.0 + 0.001 * static_cast<double>(i % 100), [slot](float v) { *slot = v; })
            .SetEase(tween::Ease::OutQuad)
            .SetLoops(-1);
    if (kind == Kind::Targeted) {
      targets.push_back(std::make_shared<Target>());
      t.SetTarget(targets.back());
    }
    if (kind == Kind::InSequence) clock.NewSequence().Append(t).SetLoops(-1);
  }
  clock.Advance(1.0 / 60, 1.0 / 60);  // merge the new tweens before timing
}

void RunAdvance(benchmark::State& state, Kind kind) {
  const auto n = static_cast<size_t>(state.range(0));
  tween::TweenClock clock;
  std::vector<float> values(n);
  std::vector<std::shared_ptr<Target>> targets;
  Populate(clock, values, targets, kind);
  for (auto _ : state) {
    clock.Advance(1.0 / 60, 1.0 / 60);
    benchmark::DoNotOptimize(values.data());
  }
  // Printed with an SI prefix: "25n" is 25 ns per tween per frame.
  state.counters["sec_per_tween"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ClockAdvance(benchmark::State& s) {
  RunAdvance(s, Kind::Plain);
}
void BM_ClockAdvanceTargeted(benchmark::State& s) {
  RunAdvance(s, Kind::Targeted);
}
void BM_ClockAdvanceInSequences(benchmark::State& s) {
  RunAdvance(s, Kind::InSequence);
}

// A whole headless frame: the World's phases around the UI clock's tweens.
void BM_WorldStep(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  engine::World world;
  std::vector<float> values(n);
  std::vector<std::shared_ptr<Target>> targets;
  Populate(tween::TweenClock::ui(), values, targets, Kind::Plain);
  for (auto _ : state) {
    world.Step(1.0 / 60);
    benchmark::DoNotOptimize(values.data());
  }
  state.counters["sec_per_tween"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_ClockAdvance)->Arg(10000);
BENCHMARK(BM_WorldStep)->Arg(10000);
BENCHMARK(BM_ClockAdvanceTargeted)->Arg(10000);
BENCHMARK(BM_ClockAdvanceInSequences)->Arg(10000);

}  // namespace
