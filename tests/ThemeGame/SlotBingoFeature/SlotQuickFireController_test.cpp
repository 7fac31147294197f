#include "ThemeGame/SlotBingoFeature/SlotQuickFireController.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "platform/core/Log.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

using slotgametest::GameWorld;

// 3 rows x 5 columns, the climb and quick-fire grid.
void Grid(GameWorld& w) {
  w.game()._row = 3;
  w.game()._col = 5;
}

TEST(SlotQuickFireController, CountsFollowTheWeights) {
  GameWorld w;
  SlotRandom::SeedForTests(21);
  SlotQuickFireController& qf = SlotQuickFireController::Inst();
  constexpr int kDraws = 100000;
  std::map<int, int> seen;
  int features = 0;
  for (int i = 0; i < kDraws; ++i) {
    ++seen[qf.ProduceQfCountAll(15)];
    features += qf.TriggerFeature() ? 1 : 0;
  }
  // Pearson's statistic over the counts with at least 5 expected; the rare
  // tail is pooled into one cell.
  double chi = 0;
  double tailSeen = 0, tailExpected = 0;
  for (int c = 0; c < SlotQuickFireController::kCounts; ++c) {
    const double expected = kDraws * SlotQuickFireController::kWeights[c] / 10000.0;
    if (expected < 50) {
      tailSeen += seen[c];
      tailExpected += expected;
      continue;
    }
    chi += (seen[c] - expected) * (seen[c] - expected) / expected;
  }
  chi += (tailSeen - tailExpected) * (tailSeen - tailExpected) / tailExpected;
  EXPECT_LT(chi, 24.32);  // 7 degrees of freedom, p = 0.001
  int fivePlus = 0;
  for (int c = 5; c < SlotQuickFireController::kCounts; ++c)
    fivePlus += seen[c];
  EXPECT_EQ(features, fivePlus);
}

TEST(SlotQuickFireController, EasyRoyalAndTheLargeMaximum) {
  GameWorld w;
  SlotRandom::SeedForTests(2);
  SlotQuickFireController& qf = SlotQuickFireController::Inst();
  SlotDB::Inst("default").SetBool("easy royal", true);
  for (int i = 0; i < 2000; ++i) {
    const int c = qf.ProduceQfCountAll(15);
    ASSERT_GE(c, 4);
    ASSERT_LE(c, 7);
  }
  SlotDB::Inst("default").SetBool("easy royal", false);
  for (int max : {101, 500}) {
    EXPECT_EQ(qf.ProduceQfCountAll(max), 8);
    EXPECT_TRUE(qf.TriggerFeature());
    EXPECT_FALSE(qf.TriggerFeature());
  }
  // No count up to the maximum can come up: none, logged, no endless redraw.
  SlotDB::Inst("default").SetBool("easy royal", true);
  EXPECT_EQ(qf.ProduceQfCountAll(3), 0);
  EXPECT_EQ(slotgametest::CountLines(w.h.log(), core::LogLevel::Error, "no count up to 3"), 1);
}

TEST(SlotQuickFireController, RevealOrdersCountDownWithinEachColumn) {
  GameWorld w;
  Grid(w);
  SlotQuickFireController& qf = SlotQuickFireController::Inst();
  qf.SetSym(12);
  // Every cell but 1, 5, 6 and 13 held; a cell held with false is still free.
  std::map<uint16_t, bool> cells;
  for (uint16_t i = 0; i < 15; ++i)
    cells[i] = !(i == 1 || i == 5 || i == 6 || i == 13);
  cells[13] = false;
  std::vector<uint16_t> placed;
  const auto& orders = qf.Apply(
      4, cells,
      [&placed](uint16_t c, uint16_t s) {
        EXPECT_EQ(s, 12);
        placed.push_back(c);
      },
      false);
  EXPECT_EQ(placed, (std::vector<uint16_t>{1, 5, 6, 13}));
  EXPECT_EQ(orders, (std::vector<int32_t>{1, 3, 2, 4}));
  // A second board of the same spin numbers on after the first.
  qf.Clear();
  qf.Apply(4, cells, {}, true);
  EXPECT_EQ(qf.Apply(4, cells, {}, true), (std::vector<int32_t>{5, 7, 6, 8}));
  EXPECT_EQ(qf.GetOrderState(), 5);
  EXPECT_EQ(qf.GetOrderState(), 7);

  int calls = 0;
  EXPECT_TRUE(qf.Apply(
                    0, {}, [&calls](uint16_t, uint16_t) { ++calls; }, false)
                  .empty());
  EXPECT_EQ(calls, 0);
}

// More symbols than free cells would redraw for ever: every free cell gets one.
TEST(SlotQuickFireController, MoreSymbolsThanFreeCellsFillThemAll) {
  GameWorld w;
  Grid(w);
  SlotQuickFireController& qf = SlotQuickFireController::Inst();
  std::map<uint16_t, bool> cells;
  for (uint16_t i = 0; i < 12; ++i)
    cells[i] = true;
  std::vector<uint16_t> placed;
  qf.Apply(
      9, cells, [&placed](uint16_t c, uint16_t) { placed.push_back(c); }, false);
  EXPECT_EQ(placed, (std::vector<uint16_t>{12, 13, 14}));
  EXPECT_EQ(slotgametest::CountLines(w.h.log(), core::LogLevel::Error, "9 symbols for 3 free cells"), 1);
}

}  // namespace
