// The spin on each path, per fixture theme, in spins per second: the outcome
// with its evaluation (what `outcomes` runs), the whole headless spin (what
// `simulate` runs) and the spin of the whole game on its screen (`simulate
// --full`). "allocs" counts heap allocations per spin.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "ThemeGame/SlotGame/SlotSimulation.h"
#include "ThemeGame/SlotGame/Target/OutcomeRig.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "platform/core/EngineRandom.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"

namespace {
std::atomic<uint64_t> gAllocs{0};
}  // namespace

// Out of line, so the compiler never pairs the inlined free with an operator new.
[[gnu::noinline]] void* operator new(std::size_t n) {
  gAllocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

constexpr const char* kThemes[] = {"theme_fixtureplain", "theme_fixturefreejackpot", "theme_fixturerespin"};

struct Quiet {
  Quiet() { core::Log::SetMinLevel(core::LogLevel::Error); }
  ~Quiet() { core::Log::SetMinLevel(core::LogLevel::Info); }
};

void Report(benchmark::State& state, uint64_t allocs) {
  state.SetItemsProcessed(state.iterations());
  state.counters["spins/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}

// What `outcomes` does a paid spin: the strategy tree's count, the outcome, its evaluation.
void BM_OutcomeAndEvaluation(benchmark::State& state) {
  const char* theme = kThemes[state.range(0)];
  state.SetLabel(theme);
  core::ResetAllSingletons();
  Quiet quiet;
  core::EngineRandom::SeedAll(7);
  std::string error;
  std::unique_ptr<OutcomeRig> rig = OutcomeRig::FromPackage(theme, &error);
  if (!rig) {
    state.SkipWithError(error.c_str());
    return;
  }
  rig->controller->SwitchTarget(SlotPlayerType::NORMAL_PLAYER);
  auto spin = [&rig] {
    rig->controller->TriggerSpin();
    return rig->Spin();
  };
  for (int i = 0; i < 1000; ++i)
    spin();
  uint64_t allocs = 0;
  for (auto _ : state) {
    const uint64_t before = gAllocs.load(std::memory_order_relaxed);
    benchmark::DoNotOptimize(spin());
    allocs += gAllocs.load(std::memory_order_relaxed) - before;
  }
  Report(state, allocs);
  rig.reset();
  core::ResetAllSingletons();
}
BENCHMARK(BM_OutcomeAndEvaluation)->DenseRange(0, 2);

// One round of `simulate`: a paid spin with everything it leads to.
void SimulatedRounds(benchmark::State& state, bool full) {
  const char* theme = kThemes[state.range(0)];
  state.SetLabel(theme);
  Quiet quiet;
  SlotSimulationSetup setup;
  setup.themeId = theme;
  setup.seed = 7;
  setup.full = full;
  SlotSimulation sim(setup);
  if (!sim.ok()) {
    state.SkipWithError(sim.result().error.c_str());
    return;
  }
  sim.Run(full ? 50 : 2000);
  uint64_t allocs = 0;
  for (auto _ : state) {
    const uint64_t before = gAllocs.load(std::memory_order_relaxed);
    sim.Run(1);
    allocs += gAllocs.load(std::memory_order_relaxed) - before;
  }
  if (!sim.ok()) state.SkipWithError(sim.result().error.c_str());
  Report(state, allocs);
}

void BM_HeadlessSpin(benchmark::State& state) {
  SimulatedRounds(state, false);
}
BENCHMARK(BM_HeadlessSpin)->DenseRange(0, 2);

void BM_FullSpin(benchmark::State& state) {
  SimulatedRounds(state, true);
}
BENCHMARK(BM_FullSpin)->DenseRange(0, 2);

}  // namespace
