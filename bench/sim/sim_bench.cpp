// A long play session on the game screen, as `simulate --full` plays it: the
// peak memory it adds per spin once the game has settled. A session of any
// length should keep what a short one keeps ("KB/spin" near 0). Run it from
// the source folder (or with SLOT_ASSETS naming the assets).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "ThemeGame/SlotGame/SlotSimulation.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "sdk_bridge/SimulatedSdk.h"

namespace {

long PeakKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

void BM_FullSessionMemory(benchmark::State& state) {
  core::Log::SetMinLevel(core::LogLevel::Error);
  if (const char* assets = std::getenv("SLOT_ASSETS")) core::Paths::SetAssetsRoot(assets);
  const auto spins = static_cast<uint64_t>(state.range(0));
  for (auto _ : state) {
    SlotSimulationSetup setup;
    setup.themeId = "theme_fixtureplain";
    setup.seed = 11;
    setup.full = true;
    setup.onWorld = [](engine::World& world) -> std::shared_ptr<void> {
      sdk::SdkSettings settings;
      settings.keepRecords = false;
      return sdk::SimulatedSdk::Create(world, settings);
    };
    SlotSimulation sim(setup);
    if (!sim.ok()) {
      state.SkipWithError(sim.result().error.c_str());
      break;
    }
    // Past the first spins' one-off growth (caches, pools).
    sim.Run(2000);
    const long settled = PeakKb();
    sim.Run(spins);
    state.counters["KB/spin"] = static_cast<double>(PeakKb() - settled) / static_cast<double>(spins);
  }
  core::Log::SetMinLevel(core::LogLevel::Info);
}
BENCHMARK(BM_FullSessionMemory)->Arg(20000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
