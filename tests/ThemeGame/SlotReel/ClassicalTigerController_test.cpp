#include "ThemeGame/SlotReel/ClassicalTigerController.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

using slotgametest::GameWorld;

const std::vector<float> kBets = {500, 400, 300, 280, 250, 200, 180, 150, 0};
const std::vector<float> kSame = {500, 400, 300, 250, 200, 180};

ClassicalTigerController Tiger(int produced) {
  SlotDB::Inst("default").SetInt(ClassicalTigerController::kProduceCountKey, produced);
  ClassicalTigerController t;
  t.winBets = kBets;
  t.sameBets = kSame;
  return t;
}

// The first two results of an install draw from the base table.
TEST(ClassicalTigerController, FirstTwoResultsFollowTheBaseTable) {
  GameWorld w;
  SlotRandom::SeedForTests(17);
  const double p[] = {0.005, 0.01, 0.02, 0.03, 0.05, 0.06, 0.08, 0.6, 0.145};
  constexpr int kInstalls = 30000;
  std::map<int, int> seen;
  std::vector<uint16_t> cells;
  std::vector<int> middle;
  float bet = 0;
  for (int i = 0; i < kInstalls; ++i) {
    ClassicalTigerController t = Tiger(0);
    for (int k = 0; k < 2; ++k) {
      t.ProduceResult(cells, middle, bet);
      ++seen[t.index];
      EXPECT_EQ(bet, kBets[static_cast<size_t>(t.index)]);
    }
  }
  EXPECT_EQ(SlotDB::Inst("default").GetInt(ClassicalTigerController::kProduceCountKey), 2);
  double chi = 0;
  for (int b = 0; b < 9; ++b) {
    const double expected = 2.0 * kInstalls * p[b];
    chi += (seen[b] - expected) * (seen[b] - expected) / expected;
  }
  EXPECT_LT(chi, 26.12);  // 8 degrees of freedom, p = 0.001
}

// From the third result on, each result scales the table it draws from
// again; a reset brings the base back with the next change.
TEST(ClassicalTigerController, RatesDecayFromResultToResult) {
  GameWorld w;
  std::vector<uint16_t> cells;
  std::vector<int> middle;
  float bet = 0;
  const auto& base = ClassicalTigerController::BaseRates();
  ClassicalTigerController fresh = Tiger(2);
  fresh.ProduceResult(cells, middle, bet);  // the third: -15%
  EXPECT_FLOAT_EQ((*fresh.winRatesNow)[0], base[0] * 0.85f);
  ClassicalTigerController old = Tiger(40);
  old.ProduceResult(cells, middle, bet);
  old.ProduceResult(cells, middle, bet);
  for (size_t i = 0; i + 1 < base.size(); ++i)
    EXPECT_FLOAT_EQ((*old.winRatesNow)[i], base[i] * 0.25f) << i;
  EXPECT_EQ(old.winRatesNow->back(), 1.0f);
  old.ResetWinRatesRaw();
  EXPECT_FLOAT_EQ((*old.winRatesNow)[0], base[0] * 0.25f);  // drawn until the next change
  old.ProduceResult(cells, middle, bet);
  EXPECT_FLOAT_EQ((*old.winRatesNow)[0], base[0] * 0.5f);
}

TEST(ClassicalTigerController, ADrawOfOneIsALoss) {
  const auto& base = ClassicalTigerController::BaseRates();
  EXPECT_EQ(ClassicalTigerController::Bucket(base, 1.0f), 8);
  EXPECT_EQ(ClassicalTigerController::Bucket(base, 0.0f), 0);
  EXPECT_EQ(ClassicalTigerController::Bucket(base, 0.855f), 8);
  EXPECT_EQ(ClassicalTigerController::Bucket(base, 0.8549f), 7);
}

// The middle row: a loss never three equal, a same-kind win always its
// symbol three times, a mixed win never three equal; shown symbols are 1..6.
TEST(ClassicalTigerController, MiddleRowMatchesTheBucket) {
  GameWorld w;
  SlotRandom::SeedForTests(4);
  std::vector<uint16_t> cells;
  std::vector<int> middle;
  float bet = 0;
  std::map<int, int> byBucket;
  for (int i = 0; i < 20000; ++i) {
    ClassicalTigerController t = Tiger(0);
    t.ProduceResult(cells, middle, bet);
    ASSERT_EQ(cells.size(), 9u);
    for (uint16_t c : cells) {
      ASSERT_GE(c, 1);
      ASSERT_LE(c, 6);
    }
    const bool three = cells[3] == cells[4] && cells[4] == cells[5];
    ++byBucket[t.index];
    switch (t.index) {
      case 3:
      case 7:
      case 8:
        EXPECT_FALSE(three) << "bucket " << t.index;
        break;
      default: {
        EXPECT_TRUE(three) << "bucket " << t.index;
        int symbol = 0;
        while (kSame[static_cast<size_t>(symbol)] != bet)
          ++symbol;
        EXPECT_EQ(cells[3], symbol + 1);
      }
    }
  }
  EXPECT_EQ(byBucket.size(), 9u);
}

}  // namespace
