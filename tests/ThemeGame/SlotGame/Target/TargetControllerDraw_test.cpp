#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotGame/System/WinSystem.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "platform/core/EngineRandom.h"
#include "platform/testing/Harness.h"

namespace {

constexpr uint16_t W = 10, S = 11, J = 12, R = 13;
constexpr int kSeeds = 1500;

using Grid = std::vector<uint16_t>;

// The usual 20 lines of a 5x3 grid, rows counted from the bottom.
const std::vector<std::vector<int32_t>> k20Lines = {
    {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, {0, 0, 0, 0, 0}, {2, 1, 0, 1, 2}, {0, 1, 2, 1, 0},
    {2, 2, 1, 0, 0}, {0, 0, 1, 2, 2}, {1, 2, 1, 0, 1}, {1, 0, 1, 2, 1}, {2, 1, 1, 1, 0},
    {0, 1, 1, 1, 2}, {1, 2, 2, 2, 1}, {1, 0, 0, 0, 1}, {2, 1, 2, 1, 2}, {0, 1, 0, 1, 0},
    {1, 1, 2, 1, 1}, {1, 1, 0, 1, 1}, {2, 2, 0, 2, 2}, {0, 0, 2, 0, 0}, {2, 0, 2, 0, 2}};

// Nine line symbols, a wild, a scatter, a jackpot and a respin symbol.
SlotOrderedMap<int32_t, std::vector<int32_t>> ThemePays(bool withWild = true, bool twoRuns = true) {
  SlotOrderedMap<int32_t, std::vector<int32_t>> p;
  for (int32_t s = 1; s <= 9; ++s)
    p.Set(s, {twoRuns && s >= 8 ? s - 6 : 0, 5 * s, 10 * s, 25 * s});
  if (withWild) p.Set(W, {0, 50, 100, 250});
  p.Set(S, {0, 2, 10, 50});
  p.Set(J, {0, 0, 0, 0});
  p.Set(R, {0, 0, 0, 0});
  return p;
}

struct DrawFixture : ::testing::Test {
  testkit::Harness h;
  TargetController tc{json::Node(json::Document::object())};
  std::map<uint16_t, bool> occupied;
  int32_t disabled = -1;
  std::vector<int32_t> scatterArea, respinArea;
  std::string freeName = "mini";
  SlotOrderedMap<std::string, std::shared_ptr<SlotJackpot>> jackpotMap;
  SlotOrderedMap<std::string, std::shared_ptr<SlotFreeGame>> freeMap;
  Grid grid = Grid(15, 0);

  void SetUp() override { Configure(ThemePays()); }

  void Configure(const SlotOrderedMap<int32_t, std::vector<int32_t>>& pays, bool wild = true) {
    tc.SetSize(3, 5);
    tc.SetSymbols(S, wild ? W : 0xFFFF, J, R, pays);
    tc.SetPaylines(k20Lines);
    tc.SetMiniJackpotCount(3);
    tc._host.occupiedCells = &occupied;
    tc._host.disableSymbol = &disabled;
    tc._host.customScatterArea = &scatterArea;
    tc._host.customRespinArea = &respinArea;
    tc._host.jackpots = &jackpotMap;
    tc._host.freeGames = &freeMap;
    tc._host.currentFreeGameName = &freeName;
  }

  // What the generator does before each outcome.
  void NewSpin(uint64_t seed) {
    core::EngineRandom::SeedAll(seed);
    tc.ResetDrawState();
    std::fill(grid.begin(), grid.end(), 0);
  }

  uint16_t At(int r, int c) const { return grid[static_cast<size_t>(r * 5 + c)]; }
  int Count(uint16_t s) const { return static_cast<int>(std::count(grid.begin(), grid.end(), s)); }
  int ColumnsWith(uint16_t s) const {
    int n = 0;
    for (int c = 0; c < 5; ++c)
      n += (At(0, c) == s || At(1, c) == s || At(2, c) == s) ? 1 : 0;
    return n;
  }
  // The longest run from column 0 of any line, wilds standing in.
  int LongestRun() const {
    int best = 0;
    for (const auto& line : k20Lines) {
      uint16_t s = At(line[0], 0);
      int n = 1;
      for (; n < 5; ++n) {
        const uint16_t t = At(line[static_cast<size_t>(n)], n);
        if (t != s && t != W && s != W) break;
        if (s == W) s = t;
      }
      best = std::max(best, n);
    }
    return best;
  }
};

// ---- set-up ----

TEST_F(DrawFixture, SetSymbolsDerivesTheAlphabetPayRowsAndLinePayRange) {
  EXPECT_EQ(tc._symbols.size(), 13u);
  EXPECT_EQ(tc._symbols.front(), 1);
  EXPECT_EQ(tc._normalSymbols.size(), 10u);  // the respin symbol stays ordinary
  for (const auto& row : tc._paytables) {
    EXPECT_NE(row._reward, 0);
    EXPECT_GE(row._nLink, 2);
  }
  // Ordinary symbols only: 2 (symbol 8's 2-run) up to 225 (symbol 9's 5-run).
  EXPECT_EQ(tc._miniTarget, 2);
  EXPECT_EQ(tc._maxTarget, 225);
  // The largest pay is only ever raised by later set-ups.
  SlotOrderedMap<int32_t, std::vector<int32_t>> small;
  small.Set(1, {0, 3});
  tc.SetSymbols(S, W, J, R, small);
  EXPECT_EQ(tc._miniTarget, 3);
  EXPECT_EQ(tc._maxTarget, 225);
}

// ---- losing grids ----

TEST_F(DrawFixture, LosingGridsNeverPayAndRespectTheSpecialSymbolLimits) {
  int wildsSeen = 0;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    NewSpin(static_cast<uint64_t>(seed));
    SlotSymbolSet none;
    tc.Lost(grid, none);
    SCOPED_TRACE(seed);
    ASSERT_EQ(std::count(grid.begin(), grid.end(), 0), 0);
    ASSERT_EQ(tc.Rewards(grid), 0);
    ASSERT_LE(LongestRun(), 2);
    ASSERT_LE(Count(S), 2);
    ASSERT_EQ(Count(S), ColumnsWith(S));
    ASSERT_EQ(tc._scatters->size(), static_cast<size_t>(Count(S)));
    ASSERT_LT(Count(J), 3);  // fewer than the smallest trigger count
    ASSERT_EQ(Count(J), ColumnsWith(J));
    ASSERT_LE(Count(R), 3);
    int wildsLeft = 0;
    for (int c = 0; c < 3; ++c)
      wildsLeft += (At(0, c) == W) + (At(1, c) == W) + (At(2, c) == W);
    ASSERT_LE(wildsLeft, 1);
    wildsSeen += wildsLeft;
    // A wild in column 0 or 1 keeps column 2 clear of the other column's symbols.
    for (int wc : {0, 1}) {
      bool hasWild = false;
      for (int r = 0; r < 3; ++r)
        hasWild |= At(r, wc) == W;
      if (!hasWild) continue;
      const int other = 1 - wc;
      for (int r = 0; r < 3; ++r)
        for (int r2 = 0; r2 < 3; ++r2)
          ASSERT_NE(At(r, 2), At(r2, other));
    }
  }
  EXPECT_GT(wildsSeen, 0);
}

TEST_F(DrawFixture, LosingGridWithoutWildHasNoRunOfTwo) {
  Configure(ThemePays(false), false);
  for (int seed = 1; seed <= kSeeds; ++seed) {
    NewSpin(static_cast<uint64_t>(seed));
    SlotSymbolSet none;
    tc.Lost(grid, none);
    ASSERT_EQ(LongestRun(), 1) << seed;
  }
}

TEST_F(DrawFixture, LosingGridsEvaluateAsLossesWhenTwoRunsDoNotPay) {
  Configure(ThemePays(true, false));
  SlotOrderedMap<int32_t, std::vector<int32_t>> pays = ThemePays(true, false);
  SlotWin_ win;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    NewSpin(static_cast<uint64_t>(seed));
    SlotSymbolSet none;
    // Lost2 too: a respin game's first frame is drawn on it and pays nothing else.
    if (seed % 2) {
      tc.Lost(grid, none);
    } else {
      tc.Lost2(grid, none);
    }
    SlotWinEvaluator::Spin spin;
    spin.grid = &grid;
    spin.payLines = &k20Lines;
    spin.payTable = &pays;
    spin.scatter = S;
    spin.wild = W;
    spin.jackpot = J;
    spin.respin = R;
    spin.bet = 2000;
    spin.scatters = tc._scatters.get();
    win._wins.clear();
    ASSERT_TRUE(SlotWinEvaluator::Shared().Evaluate(spin, win)) << seed;
    ASSERT_TRUE(win._wins.empty()) << seed;
  }
}

TEST_F(DrawFixture, LosingGridsKeepOffOccupiedDisabledAndExcludedSymbols) {
  occupied = {{7, true}, {0, true}};
  disabled = 3;
  SlotExcludeFeature::Inst().AddSym(4, SlotGameType::MAIN_GAME);
  SlotExcludeFeature::Inst().AddSym(5, SlotGameType::FREE_GAME);
  bool saw5 = false;
  for (int seed = 1; seed <= 300; ++seed) {
    NewSpin(static_cast<uint64_t>(seed));
    grid[0] = 99;
    grid[7] = 98;
    SlotSymbolSet excl{6};
    if (seed % 2) {
      tc.Lost(grid, excl);
    } else {
      tc.Lost2(grid, excl);
    }
    ASSERT_EQ(grid[0], 99);
    ASSERT_EQ(grid[7], 98);
    ASSERT_EQ(Count(3), 0);
    ASSERT_EQ(Count(4), 0);
    // Lost keeps the caller's set out of columns 0, 3 and 4; Lost2 out of all.
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 5; ++c) {
        if (seed % 2 == 0 || c == 0 || c >= 3) {
          ASSERT_NE(At(r, c), 6) << seed;
        }
      }
    }
    saw5 |= Count(5) > 0;
  }
  EXPECT_TRUE(saw5);  // excluded only in free games
}

// The refusals are read once and kept: every change between grids still counts at once.
TEST_F(DrawFixture, RefusalsChangedBetweenGridsHoldFromTheNextGrid) {
  SlotExcludeFeature& feature = SlotExcludeFeature::Inst();
  struct Step {
    const char* change;
    std::function<void()> apply;
    uint16_t refused;  // never drawn after the change
    uint16_t freed;    // drawn again after the change
  };
  const std::vector<Step> steps = {
      {"nothing yet", [] {}, 0, 4},
      {"excluded", [&] { feature.AddSym(4, SlotGameType::MAIN_GAME); }, 4, 0},
      {"allowed again", [&] { feature.RmSym(4); }, 0, 4},
      {"disabled", [&] { disabled = 2; }, 2, 0},
      {"free-game exclusion", [&] { feature.AddSym(5, SlotGameType::FREE_GAME); }, 0, 5},
      {"in a free game", [&] { tc.OnFreeGameStart(); }, 5, 0},
      {"emptied table", [&] { feature.ClearSyms(); }, 0, 5},
  };
  for (const Step& step : steps) {
    step.apply();
    bool sawFreed = false;
    for (int seed = 1; seed <= 40; ++seed) {
      NewSpin(static_cast<uint64_t>(seed));
      tc.Lost(grid, SlotSymbolSet());
      if (step.refused != 0) {
        ASSERT_EQ(Count(step.refused), 0) << step.change;
      }
      sawFreed |= step.freed != 0 && Count(step.freed) > 0;
    }
    if (step.freed != 0) {
      EXPECT_TRUE(sawFreed) << step.change;
    }
  }
}

TEST_F(DrawFixture, RandomFillHonoursTheScatterAndRespinAreas) {
  scatterArea = {0, 1, 2, 3, 4};  // bottom row
  respinArea = {10, 11};
  for (int seed = 1; seed <= 400; ++seed) {
    NewSpin(static_cast<uint64_t>(seed));
    SlotSymbolSet none;
    tc.Lost(grid, none);
    for (int cell = 5; cell < 15; ++cell)
      ASSERT_NE(grid[static_cast<size_t>(cell)], S) << seed;
    for (int cell = 0; cell < 15; ++cell) {
      if (cell != 10 && cell != 11) {
        ASSERT_NE(grid[static_cast<size_t>(cell)], R) << seed;
      }
    }
  }
}

TEST_F(DrawFixture, RandomSymbolWithEverySymbolExcludedReturnsOneOfThem) {
  SlotSymbolSet all;
  for (uint16_t s : tc._symbols)
    all.insert(s);
  NewSpin(5);
  const uint16_t s = tc.RandomSymbol(0, 3, all);
  EXPECT_TRUE(all.contains(s));
}

TEST_F(DrawFixture, RandomSymbolThatTheLimitsCannotSatisfyGivesUpAndLogs) {
  SlotOrderedMap<int32_t, std::vector<int32_t>> onlySpecial;
  onlySpecial.Set(S, {0, 1});
  onlySpecial.Set(1, {0, 1});
  Configure(onlySpecial);
  NewSpin(9);
  // Two scatters already placed and the one ordinary symbol refused by the caller.
  tc._scatterCount = 2;
  SlotSymbolSet excl{1};
  core::LogCapture log;
  const uint16_t s = tc.RandomSymbol(1, 4, excl);
  EXPECT_EQ(s, 1);
  EXPECT_GE(log.Errors() + log.Warnings(), 1);
  EXPECT_EQ(tc._scatterCount, 2);
}

// A theme's filter sees the whole 16-bit id, also above 127.
TEST_F(DrawFixture, ASymbolFilterSeesWholeSymbolIds) {
  struct OnlyHigh : RandomSymbolCus {
    std::set<uint16_t> offered;
    bool Allow(uint16_t sym) override {
      offered.insert(sym);
      return sym == 300;
    }
  };
  SlotOrderedMap<int32_t, std::vector<int32_t>> pays;
  pays.Set(200, {0, 5, 10, 20});
  pays.Set(300, {0, 5, 10, 20});
  Configure(pays, false);
  auto filter = std::make_shared<OnlyHigh>();
  tc.rsCus = filter;
  for (int seed = 0; seed < 50; ++seed) {
    NewSpin(static_cast<uint64_t>(seed));
    EXPECT_EQ(tc.RandomSymbol(1, 3, SlotSymbolSet()), 300);
  }
  EXPECT_EQ(filter->offered, (std::set<uint16_t>{200, 300}));
}

// A theme whose smallest trigger count is 0 draws no jackpot symbol at random
// (not "up to 65535" of them).
TEST_F(DrawFixture, AMiniJackpotCountOfZeroDrawsNoJackpotSymbol) {
  tc.SetMiniJackpotCount(0);
  EXPECT_EQ(tc._miniJackpotCount, 0);
  int jackpots = 0;
  for (int seed = 0; seed < kSeeds; ++seed) {
    NewSpin(static_cast<uint64_t>(seed));
    tc.Lost(grid, SlotSymbolSet());
    jackpots += Count(J);
  }
  EXPECT_EQ(jackpots, 0);
  tc.SetMiniJackpotCount(3);
  int some = 0;
  for (int seed = 0; seed < kSeeds; ++seed) {
    NewSpin(static_cast<uint64_t>(seed));
    tc.Lost(grid, SlotSymbolSet());
    some += Count(J);
  }
  EXPECT_GT(some, 0);
}

TEST_F(DrawFixture, RandomSymbolsDrawsALosingGridOfTheRowsAsked) {
  Grid two(10, 0);
  NewSpin(3);
  tc.RandomSymbols(2, two);
  EXPECT_EQ(std::count(two.begin(), two.end(), 0), 0);
  EXPECT_EQ(tc._row, 3);
}

// ---- line pay and line wins ----

TEST_F(DrawFixture, RewardsCountsRunsOfThreeOrMoreThroughWilds) {
  SlotOrderedMap<int32_t, std::vector<int32_t>> pays = ThemePays();
  tc.SetPaylines({{1, 1, 1, 1, 1}});
  struct Case {
    std::vector<uint16_t> mid;
    int32_t pay;
  };
  const std::vector<Case> cases = {
      {{1, 1, 1, 2, 3}, 5}, {{W, W, 2, 2, 3}, 20},  {{1, W, W, W, 1}, 25},
      {{9, 9, 3, 4, 5}, 0}, {{W, W, W, W, W}, 250}, {{1, 2, 1, 1, 1}, 0},
  };
  for (const auto& c : cases) {
    grid.assign(15, 7);
    for (int col = 0; col < 5; ++col)
      grid[static_cast<size_t>(5 + col)] = c.mid[static_cast<size_t>(col)];
    EXPECT_EQ(tc.Rewards(grid), c.pay) << c.mid[0] << c.mid[1] << c.mid[2];
  }
}

TEST_F(DrawFixture, LineWinsLandWithinFivePercentOfTheirTarget) {
  // Runs of two are not counted by the tuning, so a theme paying them can
  // only meet small targets on the next larger pay; here they pay nothing.
  SlotOrderedMap<int32_t, std::vector<int32_t>> pays = ThemePays(true, false);
  tc._maxTarget = 0;
  Configure(pays);
  ASSERT_EQ(tc._miniTarget, 5);
  SlotWin_ win;
  int spread = 0;
  int misses = 0;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    const float tar = 0.1f * static_cast<float>(seed % 150);
    NewSpin(static_cast<uint64_t>(seed));
    tc.NormalWin(grid, tar);
    const int32_t T = std::max<int32_t>(tc._miniTarget, static_cast<int32_t>(std::min(tar, 225.0f) * 20));
    const int32_t g = tc.Rewards(grid);
    SCOPED_TRACE(testing::Message() << "seed " << seed << " target " << T);
    ASSERT_GT(g, 0);
    // Each cell is tried once; a grid whose last cells cannot be changed
    // without losing every line keeps what it pays then.
    misses += static_cast<float>(g - T) > 0.05f * static_cast<float>(T);
    spread += g != T;
    // The evaluation pays it as a line win.
    SlotWinEvaluator::Spin spin;
    spin.grid = &grid;
    spin.payLines = &k20Lines;
    spin.payTable = &pays;
    spin.scatter = S;
    spin.wild = W;
    spin.jackpot = J;
    spin.respin = R;
    spin.bet = 20;
    win._wins.clear();
    ASSERT_FALSE(SlotWinEvaluator::Shared().Evaluate(spin, win));
  }
  EXPECT_GT(spread, 0);
  EXPECT_LE(misses, kSeeds / 50);
}

TEST_F(DrawFixture, LineWinTargetsAreClampedToThePayRange) {
  // One ordinary paying symbol; the others fill but pay nothing.
  SlotOrderedMap<int32_t, std::vector<int32_t>> pays;
  pays.Set(1, {0, 10, 10, 10});
  for (int32_t s = 2; s <= 6; ++s)
    pays.Set(s, {0, 0, 0, 0});
  tc._maxTarget = 0;  // as a new generator has it
  Configure(pays, false);
  ASSERT_EQ(tc._maxTarget, 10);
  // Far above the largest pay: capped at 10 x 20 lines, which the full grid pays exactly.
  NewSpin(1);
  tc.NormalWin(grid, 1000.0f);
  EXPECT_EQ(Count(1), 15);
  EXPECT_EQ(tc.Rewards(grid), 200);
  // Below the smallest pay: raised to 10, one paying line.
  NewSpin(2);
  tc.NormalWin(grid, 0.0f);
  EXPECT_EQ(tc.Rewards(grid), 10);
}

TEST_F(DrawFixture, SmallLineWinsDrawNoNewWild) {
  for (int seed = 1; seed <= 500; ++seed) {
    NewSpin(static_cast<uint64_t>(seed));
    // 10 line bets, below the 20 lines; the wild's own pays are too large to be chosen.
    tc.NormalWin(grid, 0.5f);
    ASSERT_EQ(Count(W), 0) << seed;
  }
}

TEST_F(DrawFixture, LineWinWithNoFittingSymbolDrawsALosingGrid) {
  tc._host.reduceSymWinProbability = [](int32_t s) { return s == 1; };
  for (int seed = 1; seed <= 200; ++seed) {
    NewSpin(static_cast<uint64_t>(seed));
    tc.NormalWin(grid, 0.25f);
    ASSERT_NE(Count(1), 15) << seed;
  }
  // The theme refuses the only symbol that fits.
  SlotOrderedMap<int32_t, std::vector<int32_t>> one;
  one.Set(1, {0, 10, 10, 10});
  for (int32_t s = 2; s <= 6; ++s)
    one.Set(s, {0, 0, 0, 0});
  Configure(one, false);
  tc._host.reduceSymWinProbability = [](int32_t) { return true; };
  for (int seed = 1; seed <= 100; ++seed) {
    NewSpin(static_cast<uint64_t>(seed));
    tc.NormalWin(grid, 5.0f);
    ASSERT_EQ(tc.Rewards(grid), 0) << seed;
    ASSERT_EQ(std::count(grid.begin(), grid.end(), 0), 0);
  }
  // No pay line at all: nothing fits.
  tc._host.reduceSymWinProbability = nullptr;
  tc.SetPaylines({});
  NewSpin(4);
  tc.NormalWin(grid, 5.0f);
  EXPECT_EQ(std::count(grid.begin(), grid.end(), 0), 0);
}

TEST_F(DrawFixture, LineWinOfATargetDrawsWithinTheChosenBand) {
  Target t;
  SubTarget big, mid, small;
  big._name = "big";
  big._time = 50;
  mid._name = "mid";
  mid._time = 5;
  mid._rate = 1.0f;
  small._name = "small";
  small._time = 1;
  t._subTargets = {big, mid, small};
  for (int seed = 1; seed <= 200; ++seed) {
    NewSpin(static_cast<uint64_t>(seed));
    tc.NormalWin(grid, t);
    // mid's band is [5, 50] bets: 100 to 1000 line bets.
    const int32_t g = tc.Rewards(grid);
    ASSERT_GT(g, 0);
    ASSERT_LE(g, 1050) << seed;
  }
}

// ---- placements ----

TEST_F(DrawFixture, JackpotPlacementCompletesTheTriggerCountInDistinctColumns) {
  SlotJackpot jp;
  jp._triggerCount = 4;
  for (int seed = 1; seed <= 500; ++seed) {
    NewSpin(static_cast<uint64_t>(seed));
    SlotSymbolSet none;
    tc.Lost(grid, none);
    tc.Jackpot(grid, jp);
    ASSERT_EQ(Count(J), 4) << seed;
    ASSERT_EQ(ColumnsWith(J), 4) << seed;
    ASSERT_EQ(tc._jackpots->size(), 4u);
  }
}

TEST_F(DrawFixture, PlacementsThatCannotFinishFallBackToALosingGrid) {
  core::LogCapture log;
  SlotJackpot jp;
  jp._triggerCount = 6;  // more than the 5 columns
  NewSpin(1);
  SlotSymbolSet none;
  tc.Lost(grid, none);
  tc.Jackpot(grid, jp);
  EXPECT_LT(Count(J), 3);
  EXPECT_EQ(tc.Rewards(grid), 0);
  EXPECT_EQ(log.Errors(), 1);

  // Two columns completely held: a free game of 4 scatters cannot fit.
  for (uint16_t cell : {0, 5, 10, 1, 6, 11})
    occupied[cell] = true;
  auto f = std::make_shared<SlotFreeGame>();
  f->_name = "super";
  f->_symbolCount = 4;
  NewSpin(2);
  tc.Lost(grid, none);
  EXPECT_EQ(tc.FreeGame(grid, f), nullptr);
  EXPECT_LE(Count(S), 2);
  EXPECT_EQ(tc._scatterCount, tc._scatters->size());
  EXPECT_EQ(log.Errors(), 2);
}

TEST_F(DrawFixture, FreeGamePlacementFillsTheScatterCountInsideItsArea) {
  auto f = std::make_shared<SlotFreeGame>();
  f->_name = "major";
  f->_symbolCount = 3;
  scatterArea = {10, 11, 12, 13, 14};  // top row
  for (int seed = 1; seed <= 500; ++seed) {
    NewSpin(static_cast<uint64_t>(seed));
    SlotSymbolSet none;
    tc.Lost(grid, none);
    ASSERT_EQ(tc.FreeGame(grid, f), f);
    ASSERT_EQ(Count(S), 3) << seed;
    ASSERT_EQ(ColumnsWith(S), 3);
    for (int cell = 0; cell < 10; ++cell)
      ASSERT_NE(grid[static_cast<size_t>(cell)], S);
    ASSERT_EQ(tc._scatters->size(), 3u);
  }
  EXPECT_EQ(freeName, "major");
}

TEST_F(DrawFixture, PlacementsByTargetUseTheThemesNamedEntries) {
  auto jp = std::make_shared<SlotJackpot>();
  jp->_triggerCount = 3;
  jackpotMap.Set("grand", jp);
  auto f = std::make_shared<SlotFreeGame>();
  f->_symbolCount = 3;
  freeMap.Set("mini", f);
  Target t;
  SubTarget s;
  s._name = "grand";
  s._rate = 1.0f;
  t._subTargets = {s};
  NewSpin(1);
  SlotSymbolSet none;
  tc.Lost(grid, none);
  tc.Jackpot(grid, t);
  EXPECT_EQ(Count(J), 3);
  EXPECT_EQ(tc.FreeGame(grid, t), nullptr);  // no free game named "grand"
  t._subTargets[0]._name = "mini";
  EXPECT_EQ(tc.FreeGame(grid, t), f);
  EXPECT_LE(Count(S), 2);  // the lookup places nothing
}

TEST_F(DrawFixture, ResetRespinCountClearsTheColumnFlags) {
  NewSpin(1);
  tc._respinCount = 3;
  tc._scs[2] = true;
  tc._jps[4] = true;
  tc.ResetRespinCount();
  EXPECT_EQ(tc._respinCount, 0);
  EXPECT_EQ(std::count(tc._scs.begin(), tc._scs.end(), true), 0);
  EXPECT_EQ(std::count(tc._jps.begin(), tc._jps.end(), true), 0);
}

}  // namespace

namespace {

// The draws' order is part of every seeded replay: a change to it changes
// this hash, and the commit that does so says why.
TEST_F(DrawFixture, DrawOrderIsStable) {
  core::EngineRandom::SeedAll(20260101);
  uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  SlotJackpot jp;
  jp._triggerCount = 3;
  auto f = std::make_shared<SlotFreeGame>();
  f->_symbolCount = 3;
  SlotSymbolSet none;
  for (int spin = 0; spin < 120; ++spin) {
    tc.ResetDrawState();
    std::fill(grid.begin(), grid.end(), 0);
    switch (spin % 4) {
      case 0:
        tc.Lost(grid, none);
        break;
      case 1:
        tc.NormalWin(grid, 0.25f * static_cast<float>(spin % 40));
        break;
      case 2:
        tc.Lost(grid, none);
        tc.Jackpot(grid, jp);
        break;
      default:
        tc.Lost2(grid, none);
        tc.FreeGame(grid, f);
        break;
    }
    for (uint16_t s : grid)
      mix(s);
  }
  EXPECT_EQ(h, 3162680190608522321ull);
}

}  // namespace
