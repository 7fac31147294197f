#include "ThemeGame/Themes/Themes/SlotPigController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "tests/ThemeGame/Themes/Themes/PigDraws.h"

namespace {

using pigtest::PigCount;
using pigtest::ScriptedDraws;
using pigtest::UseDraws;

std::vector<uint16_t> Reported(SlotPigController& p) {
  std::vector<uint16_t> out;
  p.Apply([&out](uint16_t cell, uint16_t symbol) {
    EXPECT_EQ(symbol, 13);
    out.push_back(cell);
  });
  return out;
}

std::vector<size_t> Shape(const SlotPigController& p) {
  std::vector<size_t> sizes;
  for (const SlotPigFrame& f : p.frames)
    sizes.push_back(f.icons.size());
  return sizes;
}

// The draws of 0, 6, 7 and 14 pigs on the 5 x 4 grid: what the first call
// reports (sorted by column, the top row first), the numbers on the pigs,
// and the plan left behind.
TEST(SlotPigController, ApplyReportsSortedPigsAndPlansFromSeven) {
  struct Case {
    const char* name;
    std::vector<int> draws;
    std::vector<uint16_t> cells;
    std::vector<uint16_t> reported;
    std::vector<size_t> planLeft;
    bool triggered;
  } cases[] = {
      {"no pig", {PigCount(0)}, {}, {}, {}, false},
      {"six pigs", {PigCount(6)}, {0, 19, 5, 17, 2, 7}, {5, 0, 17, 7, 2, 19}, {}, false},
      // d = 3 is below 7: the first step takes 7; only the closing steps are left.
      {"seven pigs", {PigCount(7), 3}, {1, 2, 3, 4, 5, 6, 7}, {5, 6, 1, 7, 2, 3, 4}, {0, 0, 0}, true},
      // d = 9: nine first, then (1 empty, 2 pigs), (0 empty, 1 pig), (2 empty, 2 pigs), three closing.
      {"fourteen pigs",
       {PigCount(14), 9, 1, 1, 0, 0, 2, 1},
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
       {10, 5, 11, 6, 12, 7, 13, 8, 9},
       {0, 2, 1, 0, 0, 2, 0, 0, 0},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDraws d;
    UseDraws use(d);
    SlotPigController& p = SlotPigController::Inst();
    p.sym = 13;
    d.values.assign(c.draws.begin(), c.draws.end());
    if (!c.cells.empty()) d.cells.push_back(c.cells);
    EXPECT_EQ(Reported(p), c.reported);
    EXPECT_EQ(Shape(p), c.planLeft);
    EXPECT_TRUE(d.values.empty());
    EXPECT_EQ(p.TriggeredRespin(), c.triggered);
    EXPECT_FALSE(p.TriggeredRespin());
    // The numbers run on across the plan: the reported pigs first, in order.
    std::vector<uint16_t> orders;
    for (uint16_t cell : c.reported)
      orders.push_back(p.GetPig(cell)->order);
    for (const SlotPigFrame& f : p.frames)
      for (uint16_t cell : f.icons)
        orders.push_back(p.GetPig(cell)->order);
    for (size_t i = 0; i < orders.size(); ++i)
      EXPECT_EQ(orders[i], i + 1);
    EXPECT_EQ(orders.size(), c.cells.size());
  }
}

// Each Apply takes one planned step, empty or not, and draws afresh only
// once the plan is used up: a plan a theme left is played by the next spin.
TEST(SlotPigController, PendingStepsComeBeforeAFreshDraw) {
  ScriptedDraws d;
  UseDraws use(d);
  SlotPigController& p = SlotPigController::Inst();
  p.sym = 13;
  d.values = {PigCount(8), 0, 0, 0};
  d.cells.push_back({0, 1, 2, 3, 4, 5, 6, 7});
  EXPECT_EQ(Reported(p).size(), 7u);
  ASSERT_EQ(Shape(p), (std::vector<size_t>{1, 0, 0, 0}));
  d.values = {PigCount(3)};
  d.cells.push_back({10, 11, 12});
  EXPECT_EQ(Reported(p), (std::vector<uint16_t>{0}));
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(Reported(p).empty());
  // The draw scripted meanwhile waited for the plan's end.
  EXPECT_EQ(d.values.size(), 1u);
  EXPECT_EQ(Reported(p), (std::vector<uint16_t>{10, 11, 12}));
}

// Icons exist for cells 0-19 only: a drawn cell past them is left out, and
// its icon answers none.
TEST(SlotPigController, CellsPastTheIconsAreIgnored) {
  ScriptedDraws d;
  UseDraws use(d);
  SlotPigController& p = SlotPigController::Inst();
  p.sym = 13;
  d.values = {PigCount(2)};
  d.cells.push_back({3, 21});
  EXPECT_EQ(Reported(p), (std::vector<uint16_t>{3}));
  EXPECT_EQ(p.GetPig(20), nullptr);
  EXPECT_EQ(p.Pick(20, 1), nullptr);
}

// Picks: the kind table of the picks left, the mirrored value of an unpicked
// pig, one icon per cell, and the coin in single precision.
TEST(SlotPigController, PicksDrawFromTheirTables) {
  SlotPigController& p = SlotPigController::Inst();
  SlotRandom::SeedForTests(17);
  constexpr int kDraws = 20000;
  std::array<std::array<int, 5>, 3> kinds{};
  std::array<int, 8> shownRows{};
  for (int i = 0; i < kDraws; ++i) {
    for (int left = 0; left < 3; ++left)
      ++kinds[static_cast<size_t>(left)][static_cast<size_t>(p.Pick(4, left)->type)];
    SlotPigIcon* shown = p.Pick(4, -1);
    EXPECT_EQ(shown->type, PIGTYPE::COIN);
    ++shownRows[static_cast<size_t>(p.lastRow())];
  }
  EXPECT_EQ(kinds[2][static_cast<size_t>(PIGTYPE::DIAMOND)], 0);
  EXPECT_EQ(kinds[2][static_cast<size_t>(PIGTYPE::PICK2)], 0);
  // The kinds come at their weights (10000 a table), within a few sigma.
  const PIGTYPE walk[] = {PIGTYPE::COIN, PIGTYPE::DIAMOND, PIGTYPE::PICK1, PIGTYPE::PICK2, PIGTYPE::MOVEUP};
  for (size_t left = 0; left < 3; ++left) {
    for (size_t k = 0; k < 5; ++k) {
      const double want = SlotPigController::kKindWeights[left][k] / 10000.0 * kDraws;
      EXPECT_NEAR(kinds[left][static_cast<size_t>(walk[k])], want, 5 * std::sqrt(want) + 1)
          << left << " " << k;
    }
  }
  // Mirrored: x10 is shown most, x1 least.
  EXPECT_EQ(std::max_element(shownRows.begin(), shownRows.end()) - shownRows.begin(), 7);
  EXPECT_EQ(std::min_element(shownRows.begin(), shownRows.end()) - shownRows.begin(), 0);
  EXPECT_EQ(p.Pick(4, 0), p.GetPig(4));
  EXPECT_EQ(SlotPigController::CoinOf(1.5f, 3), 4u);
  EXPECT_EQ(SlotPigController::CoinOf(10, 2000), 20000u);
}

// The pig count comes at its weights: 7 or more, a respin, 1.4 % of draws.
TEST(SlotPigController, PigCountsFollowTheirWeights) {
  SlotPigController& p = SlotPigController::Inst();
  SlotRandom::SeedForTests(23);
  constexpr int kDraws = 200000;
  std::array<int, 15> counts{};
  for (int i = 0; i < kDraws; ++i)
    ++counts[static_cast<size_t>(p.DrawPigCount())];
  int respins = 0;
  for (size_t n = 0; n < counts.size(); ++n) {
    const double want = SlotPigController::kCountWeights[n] / 100000.0 * kDraws;
    EXPECT_NEAR(counts[n], want, 5 * std::sqrt(want) + 1) << n;
    if (n >= 7) respins += counts[n];
  }
  EXPECT_NEAR(respins / static_cast<double>(kDraws), 0.014, 0.0015);
  // A forced draw gives 7 to 14, once.
  for (int i = 0; i < 200; ++i) {
    p.forceRespin = true;
    const int n = p.DrawPigCount();
    EXPECT_GE(n, 7);
    EXPECT_LE(n, 14);
    EXPECT_FALSE(p.forceRespin);
  }
}

}  // namespace
