#include "ThemeGame/SlotRespin/SlotRespinPipeline.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/testing/Harness.h"
#include "platform/ui/PackageRegistry.h"

namespace {

constexpr uint64_t kCoin = 1000;

std::shared_ptr<SlotRespinPipeline> Pipeline(int col, int row) {
  auto p = SlotRespinPipeline::Create(0);
  p->col = col;
  p->row = row;
  p->SetSymbol(13, 12);
  return p;
}

struct Plan {
  uint64_t total = 0;
  std::set<int32_t> cells;
  int maxGap = 0;
  int trailing = 0;
  // Coins that are not whole units: at most the one carrying the rest.
  int odd = 0;
};

Plan Read(const SlotRespinPipeline& p) {
  Plan plan;
  int gap = 0;
  for (const auto& f : p.frames) {
    if (f.empty()) {
      ++gap;
      continue;
    }
    plan.maxGap = std::max(plan.maxGap, gap);
    gap = 0;
    EXPECT_LE(f.size(), 2u);
    for (const auto& [cell, value] : f) {
      EXPECT_TRUE(plan.cells.insert(cell).second) << "cell " << cell << " planned twice";
      EXPECT_GT(value, 0u);
      if (value % kCoin != 0) ++plan.odd;
      plan.total += value;
    }
  }
  plan.trailing = gap;
  return plan;
}

// Over many seeds: the coins sum to the total on distinct cells of the grid
// (one of them carries the half unit left over), their count is in range, at
// most two empty respins lie between two that land coins, and three end the
// plan unless the grid is full.
TEST(SlotRespinPipeline, PlansSplitTheTotalAcrossDistinctCells) {
  struct Case {
    int col, row;
    uint64_t units;
    size_t fewest, most;
  };
  const Case cases[] = {
      {5, 3, 20, 8, 15},
      {5, 3, 10, 4, 10},
      {5, 3, 15, 4, 15},
      {5, 3, 400, 8, 15},
      // Mended ranges: a grid under 8 cells (the draws may miss a cell of
      // so few), a total under 4 coins.
      {2, 3, 20, 4, 6},
      {5, 3, 2, 1, 2},
      {5, 3, 1, 1, 1},
  };
  for (const Case& c : cases) {
    for (uint64_t seed = 1; seed <= 60; ++seed) {
      testkit::Harness h;
      SlotRandom::SeedForTests(seed);
      auto p = Pipeline(c.col, c.row);
      p->ProduceFrames(c.units * kCoin + kCoin / 2, kCoin);
      const Plan plan = Read(*p);
      const size_t area = static_cast<size_t>(c.col * c.row);
      EXPECT_EQ(plan.total, c.units * kCoin + kCoin / 2) << c.units << " seed " << seed;
      EXPECT_EQ(plan.odd, 1) << c.units << " seed " << seed;
      EXPECT_GE(plan.cells.size(), c.fewest) << c.units << " seed " << seed;
      EXPECT_LE(plan.cells.size(), c.most) << c.units << " seed " << seed;
      for (int32_t cell : plan.cells)
        EXPECT_LT(static_cast<size_t>(cell), area);
      EXPECT_LE(plan.maxGap, 2);
      EXPECT_EQ(plan.trailing, plan.cells.size() == area ? 0 : 3) << c.units << " seed " << seed;
    }
  }
}

// A coin of 0 cannot split anything: no respins, and the listener at once; a
// total under one coin plans nothing either.
TEST(SlotRespinPipeline, ACoinOfZeroOrATotalBelowOnePlansNothing) {
  testkit::Harness h;
  for (uint64_t minBet : {uint64_t{0}, uint64_t{5000}}) {
    auto p = Pipeline(5, 3);
    int done = 0;
    p->StartRespin(minBet, 4000, [&] { ++done; });
    EXPECT_EQ(done, 1) << minBet;
    EXPECT_TRUE(p->frames.empty()) << minBet;
  }
  EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Error, "SlotRespinPipeline: a coin of 0"));
}

// Played without reels: a respin that lands coins gives back 3 respins, an
// empty one takes one, three empty in a row end it; every planned coin is
// held as an overlay of its own on the layer, and Reset clears them.
TEST(SlotRespinPipeline, LandingResetsTheRespinsAndThreeEmptyOnesEnd) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    testkit::Harness h;
    LegacySlot::SlotGame::Install(std::make_unique<SlotGame>());
    SlotGame::Inst()->_gameId() = "theme_fixturerespin";
    ASSERT_NE(ui::PackageRegistry::Inst().Add("theme_fixturerespin", ui::PackageRegistry::DirectoryLoader(
                                                                         "assets/packages/DefaultPackage")),
              nullptr);
    SlotRandom::SeedForTests(seed);
    auto p = Pipeline(5, 3);
    uint64_t held = 0;
    p->stickSymbolListener = [&](std::shared_ptr<ui::Object>, int32_t symbol, uint64_t coins) {
      EXPECT_EQ(symbol, 13);
      held += coins;
    };
    int lastLeft = 3;
    int empties = 0;
    p->afterSpinListener = [&](int32_t left, SlotRespinPipeline::Action next) {
      if (p->frame.empty()) {
        ++empties;
        EXPECT_EQ(left, lastLeft - 1);
      } else {
        empties = 0;
        EXPECT_EQ(left, 3);
      }
      EXPECT_LT(empties, 3);
      lastLeft = left;
      next();
    };
    int done = 0;
    p->StartRespin(kCoin, 12 * kCoin, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(held, 12 * kCoin) << seed;
    EXPECT_TRUE(p->frames.empty());
    EXPECT_FALSE(p->effect->GeteStickSyms().empty());
    p->Reset();
    EXPECT_TRUE(p->effect->GeteStickSyms().empty());
  }
}

}  // namespace
