// One spin's outcome and win evaluation on a 5x3 grid with 20 paylines: the
// evaluation of a fixed grid, the grid drawing of losses and line wins, and
// a whole outcome from the generator. "allocs" counts heap allocations per
// spin, which steady play keeps at 0.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ThemeGame/SlotGame/SlotWin_.h"
#include "ThemeGame/SlotGame/System/WinSystem.h"
#include "ThemeGame/SlotGame/Target/OutcomeRig.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "bench/common/AllocCount.h"
#include "platform/core/EngineRandom.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/core/Prng.h"

namespace {

// These ids must match "wild" and "scatter" in ThemeData(), which spells the same numbers out as
// text.
constexpr uint16_t W = 10, S = 11;

// Each line names a row for each of the five columns, and the cell index is row * 5 + column. {2,
// 1, 0, 1, 2} therefore reads cells 10, 6, 2, 8 and 14.
const std::vector<std::vector<int32_t>> k20Lines = {
    {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, {0, 0, 0, 0, 0}, {2, 1, 0, 1, 2}, {0, 1, 2, 1, 0},
    {2, 2, 1, 0, 0}, {0, 0, 1, 2, 2}, {1, 2, 1, 0, 1}, {1, 0, 1, 2, 1}, {2, 1, 1, 1, 0},
    {0, 1, 1, 1, 2}, {1, 2, 2, 2, 1}, {1, 0, 0, 0, 1}, {2, 1, 2, 1, 2}, {0, 1, 0, 1, 0},
    {1, 1, 2, 1, 1}, {1, 1, 0, 1, 1}, {2, 2, 0, 2, 2}, {0, 0, 2, 0, 0}, {2, 0, 2, 0, 2}};

// Entry j of a list is the pay for j + 2 of a kind: symbol 1 pays nothing for a pair, 50 for three
// and 1000 for five. The wild's zeros mean that a run of nothing but wilds pays nothing.
// ThemeData() repeats these numbers by hand, so change both together.
SlotOrderedMap<int32_t, std::vector<int32_t>> Pays() {
  SlotOrderedMap<int32_t, std::vector<int32_t>> p;
  const int32_t base[9][4] = {{0, 50, 200, 1000}, {0, 40, 150, 500}, {0, 30, 100, 300},
                              {0, 25, 80, 250},   {0, 20, 60, 200},  {0, 10, 40, 120},
                              {0, 8, 30, 100},    {0, 5, 20, 80},    {0, 5, 15, 60}};
  for (int32_t s = 1; s <= 9; ++s)
    p.Set(s, std::vector<int32_t>(base[s - 1], base[s - 1] + 4));
  p.Set(W, {0, 0, 0, 0});
  p.Set(S, {0, 2, 10, 50});
  return p;
}

// Keeps log output below Error out of the measurement for one scope. The destructor sets Info, not
// the level it found, so nested use would end the quiet early.
struct Quiet {
  Quiet() { core::Log::SetMinLevel(core::LogLevel::Error); }
  ~Quiet() { core::Log::SetMinLevel(core::LogLevel::Info); }
};

void Report(benchmark::State& state, uint64_t allocs) {
  state.SetItemsProcessed(state.iterations());
  // The caller passes the total over the run; kAvgIterations divides it by the iteration count.
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}

// The yardstick: a plain reel-strip spin (one stop per reel) with a bare
// 20-line count of wild-aware runs, no records kept.
void BM_ReelStripBaseline(benchmark::State& state) {
  // The fixed seed gives the same strips and the same sequence of stops on each run, so timings
  // stay comparable.
  core::Prng rng(5);
  std::vector<std::vector<uint16_t>> strips(5);
  for (auto& strip : strips) {
    for (int k = 0; k < 32; ++k)
      strip.push_back(static_cast<uint16_t>(1 + rng.NextInt(0, 10)));
  }
  const auto pays = Pays();
  // Indexed by symbol id and run length. Lengths 0 and 1 are never filled and stay 0, so the loop
  // below can add the pay of a run of one without a branch.
  int32_t payOf[16][6] = {};
  for (const auto& [sym, list] : pays) {
    for (size_t j = 0; j < list.size(); ++j)
      payOf[sym][j + 2] = list[j];
  }
  uint16_t grid[15];
  int64_t total = 0;
  for (auto _ : state) {
    for (int c = 0; c < 5; ++c) {
      const auto& strip = strips[static_cast<size_t>(c)];
      // The visible window wraps round the strip's end: stop 31 shows strip cells 31, 0 and 1.
      const int stop = rng.NextInt(0, 32);
      for (int r = 0; r < 3; ++r)
        grid[r * 5 + c] = strip[static_cast<size_t>((stop + r) % 32)];
    }
    for (const auto& line : k20Lines) {
      // A run that starts with wilds takes the first other symbol it meets. For W, 3, W, 3, 7 the
      // symbol s becomes 3 at the second cell, the next two cells match, and 7 breaks the run with
      // n at 4, which pays payOf[3][4] = 100.
      uint16_t s = grid[line[0] * 5];
      int n = 1;
      for (; n < 5; ++n) {
        const uint16_t t = grid[line[static_cast<size_t>(n)] * 5 + n];
        if (t != s && t != W && s != W) break;
        if (s == W) s = t;
      }
      total += payOf[s][n];
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReelStripBaseline);

// A fixed grid: two winning lines through wilds and three scatters.
void BM_CheckWinResult(benchmark::State& state) {
  core::ResetAllSingletons();
  const auto pays = Pays();
  // Bottom row first.
  std::vector<uint16_t> grid = {3, 3, W, 3, 7,  //
                                5, 5, 5, 2, 1,  //
                                S, 4, S, 6, S};
  // Row, column and symbol of each scatter. The evaluator gets this list apart from the grid, so
  // it must be kept in step with the grid's last row.
  SlotCells scatters = {{2, 0, S}, {2, 2, S}, {2, 4, S}};
  SlotWin_ win;
  SlotWinEvaluator::Spin spin;
  // The spin holds bare pointers, so the grid, pay table and scatter list must outlive each
  // Evaluate call.
  spin.grid = &grid;
  spin.payLines = &k20Lines;
  spin.payTable = &pays;
  spin.scatter = S;
  spin.wild = W;
  spin.bet = 20000;
  spin.scatters = &scatters;
  SlotWinEvaluator& eval = SlotWinEvaluator::Shared();
  // An untimed first evaluation, so that what it allocates once stays out of the count.
  eval.Evaluate(spin, win);
  uint64_t allocs = 0;
  for (auto _ : state) {
    // Drops the last pass's wins so that they can't add to this one's. The final pass leaves its
    // wins in place for the check after the loop.
    win._wins.clear();
    const uint64_t before = benchalloc::Count();
    benchmark::DoNotOptimize(eval.Evaluate(spin, win));
    allocs += benchalloc::Count() - before;
  }
  // The three lines are the first row (four 3s with a wild), the middle row (three 5s) and {1, 1,
  // 0, 1, 1} (5, 5, wild). A different count means that the timed work is no longer the intended
  // one.
  if (win._wins.at(WIN_RESULT_TYPE::NORMAL)._winLines.size() != 3) state.SkipWithError("unexpected lines");
  Report(state, allocs);
  core::ResetAllSingletons();
}
BENCHMARK(BM_CheckWinResult);

// The generator's drawing of one losing grid or one line win, then its evaluation.
void DrawAndEvaluate(benchmark::State& state, bool lineWin) {
  core::ResetAllSingletons();
  Quiet quiet;
  core::EngineRandom::SeedAll(42);
  const auto pays = Pays();
  TargetController tc{json::Node(json::Document::object())};
  tc.SetSize(3, 5);
  tc.SetSymbols(S, W, 0xFFFF, 0xFFFF, pays);
  tc.SetPaylines(k20Lines);
  tc.SetMiniJackpotCount(100);
  std::vector<uint16_t> grid(15, 0);
  SlotWin_ win;
  SlotWinEvaluator::Spin spin;
  spin.grid = &grid;
  spin.payLines = &k20Lines;
  spin.payTable = &pays;
  spin.scatter = S;
  spin.wild = W;
  spin.bet = 20000;
  // The evaluator reads the controller's own scatter list. The pointer is taken once, so this
  // relies on the controller keeping the same list object through all resets and draws.
  spin.scatters = tc._scatters.get();
  SlotWinEvaluator& eval = SlotWinEvaluator::Shared();
  const SlotSymbolSet none;
  uint64_t allocs = 0;
  // Counts line-win draws only. It picks the next target and marks the end of the warm-up; on the
  // losing path it stays 0, which is why the allocation test below also accepts !lineWin.
  int64_t n = 0;
  for (auto _ : state) {
    const uint64_t before = benchalloc::Count();
    tc.ResetDrawState();
    if (lineWin) {
      // The requested win cycles through 0.5, 1.5 and so on up to 7.5, so the timing covers a
      // spread of targets instead of one.
      tc.NormalWin(grid, 0.5f + static_cast<float>(n++ % 8));
    } else {
      tc.Lost(grid, none);
    }
    win._wins.clear();
    benchmark::DoNotOptimize(eval.Evaluate(spin, win));
    // Warm-up spins grow the buffers once.
    if (n > 64 || !lineWin) allocs += benchalloc::Count() - before;
  }
  Report(state, allocs);
  core::ResetAllSingletons();
}
void BM_LostAndEvaluate(benchmark::State& state) {
  DrawAndEvaluate(state, false);
}
void BM_NormalWinAndEvaluate(benchmark::State& state) {
  DrawAndEvaluate(state, true);
}
BENCHMARK(BM_LostAndEvaluate);
BENCHMARK(BM_NormalWinAndEvaluate);

// The paylines are written out from k20Lines, so the rig plays the same lines as the other
// benchmarks. A comma goes before each entry but the first, which keeps the JSON valid.
std::string ThemeData() {
  std::string text = R"({"row": 3, "col": 5, "wild": 10, "scatter": 11, "payline": [)";
  for (size_t i = 0; i < k20Lines.size(); ++i) {
    text += i ? ",[" : "[";
    for (size_t c = 0; c < 5; ++c) {
      if (c) text += ",";
      text += std::to_string(k20Lines[i][c]);
    }
    text += "]";
  }
  text += R"(], "paytable": [
    {"sym": 1, "line": [0, 50, 200, 1000]}, {"sym": 2, "line": [0, 40, 150, 500]},
    {"sym": 3, "line": [0, 30, 100, 300]}, {"sym": 4, "line": [0, 25, 80, 250]},
    {"sym": 5, "line": [0, 20, 60, 200]}, {"sym": 6, "line": [0, 10, 40, 120]},
    {"sym": 7, "line": [0, 8, 30, 100]}, {"sym": 8, "line": [0, 5, 20, 80]},
    {"sym": 9, "line": [0, 5, 15, 60]}, {"sym": 10, "line": [0, 0, 0, 0]},
    {"sym": 11, "line": [0, 2, 10, 50]}]})";
  return text;
}

// The name "normal" is the one passed to SetCurrentTarget below. The two target rates sum to 1, as
// do the four sub rates (0 + 0.05 + 0.25 + 0.7).
constexpr const char* kController = R"({"controller": {"controls": [{"name": "normal", "target": [
    {"type": "win", "rate": 0.35, "subs": [{"name": "cap", "rate": 0, "time": 50},
      {"name": "big", "rate": 0.05, "time": 10}, {"name": "mid", "rate": 0.25, "time": 2},
      {"name": "small", "rate": 0.7, "time": 0.2}]},
    {"type": "lost", "rate": 0.65}]}]}})";

// A whole outcome from the generator's target-set path, then its evaluation.
void BM_OutcomeAndEvaluation(benchmark::State& state) {
  core::ResetAllSingletons();
  Quiet quiet;
  core::EngineRandom::SeedAll(7);
  std::string error;
  auto rig = OutcomeRig::FromText("bench", ThemeData(), kController, &error);
  if (!rig) {
    state.SkipWithError(error.c_str());
    return;
  }
  rig->controller->SetCurrentTarget("normal");
  // Unmeasured spins let buffers reach their working size, so the count reflects steady play.
  for (int i = 0; i < 256; ++i)
    rig->Spin();
  uint64_t allocs = 0;
  for (auto _ : state) {
    const uint64_t before = benchalloc::Count();
    benchmark::DoNotOptimize(rig->Spin());
    allocs += benchalloc::Count() - before;
  }
  Report(state, allocs);
  // The rig goes first, so its destructor runs before the singletons are reset.
  rig.reset();
  core::ResetAllSingletons();
}
BENCHMARK(BM_OutcomeAndEvaluation);

}  // namespace
