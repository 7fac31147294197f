#include "ThemeGame/SlotGame/FeatureStats.h"

#include <gtest/gtest.h>

#include "platform/testing/Harness.h"

namespace {

// Figures add up under their feature and name, and a run split over games
// merges them as if one game had played every round.
TEST(FeatureStats, FiguresAddUpAndMergeAcrossGames) {
  testkit::Harness h;
  FeatureStats& stats = FeatureStats::Inst();
  stats.Count("bingo", "lines");
  stats.Count("bingo", "lines", 2);
  stats.AddCoins("bingo", "paid", num::BigInt::Parse("123456789012345678901").value());
  stats.Histogram("bingo", "centre", 3);
  stats.Histogram("bingo", "centre", 3);
  stats.Histogram("bingo", "centre", -1);
  stats.Count("meter 1", "completions");

  FeatureStats::Data other;
  other["bingo"].counts["lines"] = 4;
  other["bingo"].histograms["centre"][5] = 1;
  other["boss"].counts["beaten"] = 7;

  FeatureStats::Data run = stats.data();
  FeatureStats::Merge(run, other);
  EXPECT_EQ(run["bingo"].counts["lines"], 7u);
  EXPECT_EQ(run["bingo"].coins["paid"].ToString(), "123456789012345678901");
  EXPECT_EQ(run["bingo"].histograms["centre"], (std::map<int64_t, uint64_t>{{-1, 1}, {3, 2}, {5, 1}}));
  EXPECT_EQ(run["meter 1"].counts["completions"], 1u);
  EXPECT_EQ(run["boss"].counts["beaten"], 7u);

  stats.Clear();
  EXPECT_TRUE(stats.empty());
}

}  // namespace
