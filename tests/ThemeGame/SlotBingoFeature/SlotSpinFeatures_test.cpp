// The per-spin symbol features: exclusion, pinned symbols and coin values.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "ThemeGame/SlotBingoFeature/SlotCoinFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotStickyFeature.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "platform/core/EngineRandom.h"
#include "platform/testing/Harness.h"

namespace {

constexpr int32_t kMain = static_cast<int32_t>(SlotGameType::MAIN_GAME);
constexpr int32_t kFree = static_cast<int32_t>(SlotGameType::FREE_GAME);
constexpr int32_t kRespin = static_cast<int32_t>(SlotGameType::Respin_GAME);

TEST(SlotExcludeFeature, ExcludesByGameTypeFlagsAndTheBoostSymbol) {
  testkit::Harness h;
  SlotExcludeFeature& f = SlotExcludeFeature::Inst();
  f.AddSym(4, kMain);
  f.AddSym(5, kMain | kFree);
  f.AddSym(5000, kRespin);  // beyond the flat table
  struct Case {
    int32_t sym, type;
    bool excluded;
  };
  const std::vector<Case> cases = {
      {4, kMain, true},  {4, kFree, false},     {5, kFree, true},     {5, kRespin, false},
      {6, kMain, false}, {5000, kRespin, true}, {5000, kMain, false}, {-1, kMain, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(f.IsExclude(c.sym, c.type), c.excluded) << c.sym << "/" << c.type;

  // A later registration replaces the flags.
  f.AddSym(4, SlotGameType::FREE_GAME);
  EXPECT_FALSE(f.IsExclude(4, kMain));
  EXPECT_TRUE(f.IsExclude(4, SlotGameType::FREE_GAME));

  // The hold-and-spin boost symbol is never drawn, in any phase.
  SlotRespinMaster::Inst()._boost = 9;
  EXPECT_TRUE(f.IsExclude(9, kFree));
  SlotRespinMaster::Inst()._boost = -1;
  EXPECT_FALSE(f.IsExclude(9, kFree));

  f.RmSym(5);
  f.RmSym(5000);
  EXPECT_FALSE(f.IsExclude(5, kFree));
  EXPECT_FALSE(f.IsExclude(5000, kRespin));
  EXPECT_EQ(f.symbols().size(), 1u);
  f.ClearSyms();
  EXPECT_FALSE(f.IsExclude(4, kFree));
  EXPECT_TRUE(f.symbols().empty());
}

TEST(SlotStickyFeature, PinsOneSymbolPerCellInPinningOrder) {
  testkit::Harness h;
  SlotStickyFeature& f = SlotStickyFeature::Inst();
  f.AddSymbol(10, 2, 2, 1);  // centre of a 5x3 grid: cell 12
  f.AddSymbol(7, 0, 1, 3);
  f.AddSymbol(11, 2, 2, 2);  // replaces the centre, keeping its place

  std::vector<std::tuple<int32_t, uint16_t, uint16_t>> seen;
  f.Apply([&](int32_t cell, uint16_t sym, uint16_t mul) { seen.emplace_back(cell, sym, mul); });
  EXPECT_EQ(seen, (std::vector<std::tuple<int32_t, uint16_t, uint16_t>>{{12, 11, 2}, {1, 7, 3}}));

  std::vector<uint16_t> grid(15, 1);
  f.Apply(grid);
  EXPECT_EQ(grid[12], 11);
  EXPECT_EQ(grid[1], 7);
  EXPECT_EQ(std::count(grid.begin(), grid.end(), 1), 13);

  // A grid too small for a pinned cell is left alone there.
  core::LogCapture log;
  std::vector<uint16_t> small(5, 1);
  f.Apply(small);
  EXPECT_EQ(small[1], 7);
  EXPECT_EQ(log.Errors(), 1);

  f.RemoveSymbol(0, 1);
  EXPECT_EQ(f.stickySymbols.size(), 1u);
  f.ClearSymbols();
  EXPECT_TRUE(f.stickySymbols.empty());
}

TEST(SlotCoinFeature, DrawsAMultipleFromTheSharedValueTable) {
  testkit::Harness h;
  SlotCoinFeature& f = SlotCoinFeature::Inst();
  // Before any theme: nothing has a value.
  for (int32_t s : {0, 1, 7})
    EXPECT_EQ(f.Apply(s), 0.0f);

  auto table = std::make_shared<std::vector<float>>(std::vector<float>{0.5f, 1.0f, 0.3f, 2.0f, 0.2f, 5.0f});
  f.AddSymbol(7, table);
  EXPECT_EQ(f.Apply(3), 0.0f);
  int ones = 0, twos = 0, fives = 0;
  for (int seed = 1; seed <= 2000; ++seed) {
    core::EngineRandom::SeedAll(static_cast<uint64_t>(seed));
    const float v = f.Apply(7);
    ones += v == 1.0f;
    twos += v == 2.0f;
    fives += v == 5.0f;
  }
  EXPECT_EQ(ones + twos + fives, 2000);
  EXPECT_GT(ones, twos);
  EXPECT_GT(twos, fives);

  // Probabilities short of 1 leave the rest at 0, with no fallback to the first pair.
  *table = {0.0f, 3.0f};
  int zeros = 0;
  for (int seed = 1; seed <= 50; ++seed) {
    core::EngineRandom::SeedAll(static_cast<uint64_t>(seed));
    zeros += f.Apply(7) == 0.0f;
  }
  EXPECT_EQ(zeros, 50);

  f.ClearSymbols();
  EXPECT_EQ(f.sym, -1);
  EXPECT_TRUE(table->empty());  // the theme's own list is emptied too
  EXPECT_EQ(f.Apply(7), 0.0f);
}

}  // namespace
