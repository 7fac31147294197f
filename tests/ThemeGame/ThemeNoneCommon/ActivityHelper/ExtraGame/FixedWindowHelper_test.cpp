/*
 * Checks the wheel's resting angles exactly and its random draws statistically. The angle tests
 * need no random source; the others tally thousands of draws and compare the tallies with the
 * expected shares through ChiSquare.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/ExtraGame/FixedWindowHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "platform/testing/Harness.h"

namespace {

// Pearson's statistic of counts against expected shares; the bound is well
// past the 99.9 % point for the degrees of freedom used here (at most 7: 24.3).
double ChiSquare(const std::map<int, int>& counts, const std::map<int, double>& shares, int n) {
  double chi = 0;
  // The loop goes over the expected values, so one that was not drawn still counts as 0 seen. A
  // drawn value without a share is not visited and needs a check of its own.
  for (const auto& [value, share] : shares) {
    const double expected = share * n;
    const auto it = counts.find(value);
    const double seen = it == counts.end() ? 0 : it->second;
    chi += (seen - expected) * (seen - expected) / expected;
  }
  return chi;
}

TEST(FixedWindowHelper, TheRingsComeToRestOnTheDrawnSectors) {
  const auto d = FixedWindowHelper::TurntableAngles(8, 3, 7, 14);
  // With 14 full turns the inner ring goes 5040 + 360 - 3 * 45 = 5265 forwards, and the outer one
  // 5040 + 7 * 45 = 5355 backwards.
  EXPECT_EQ(d.innerAngle, 5265.0f);
  EXPECT_EQ(d.outerAngle, -5355.0f);
  for (int b = 0; b < 8; ++b) {
    const auto a = FixedWindowHelper::TurntableAngles(8, b, b, 14);
    EXPECT_EQ(std::fmod(a.innerAngle, 360.0f), std::fmod(360.0f - 45.0f * b, 360.0f)) << b;
    // fmod keeps the sign of its first argument, so 15 turns are added to bring the negative angle
    // to zero or above before it is reduced.
    EXPECT_EQ(std::fmod(a.outerAngle + 360.0f * 15, 360.0f), std::fmod(360.0f - 45.0f * b, 360.0f)) << b;
  }
}

TEST(FixedWindowHelper, TheRingsDrawUniformlyAndApart) {
  testkit::Harness h;
  constexpr int kDraws = 16000;
  std::map<int, int> inner, outer, pairs;
  for (int i = 0; i < kDraws; ++i) {
    const auto d = FixedWindowHelper::DrawTurntable(8);
    ++inner[d.inner];
    ++outer[d.outer];
    // With outer below 8 this gives each pair its own key from 0 to 63. Rings that moved together
    // would pass the two single tallies but fail this one, where about 250 draws are expected per
    // pair.
    ++pairs[d.inner * 8 + d.outer];
  }
  std::map<int, double> eighth, pairShares;
  for (int i = 0; i < 8; ++i)
    eighth[i] = 1.0 / 8;
  for (int i = 0; i < 64; ++i)
    pairShares[i] = 1.0 / 64;
  EXPECT_LT(ChiSquare(inner, eighth, kDraws), 24.3);
  EXPECT_LT(ChiSquare(outer, eighth, kDraws), 24.3);
  // 63 degrees of freedom: the 99.9 % point is about 103.4.
  EXPECT_LT(ChiSquare(pairs, pairShares, kDraws), 103.4);
}

TEST(FixedWindowHelper, TheStripsDrawByTheirWeights) {
  testkit::Harness h;
  constexpr int kDraws = 20000;
  std::map<int, int> counts, wilds;
  for (int i = 0; i < kDraws; ++i) {
    ++counts[FixedWindowHelper::DrawSlotCount()];
    ++wilds[FixedWindowHelper::DrawWildSet()];
  }
  // A count of 1 has no share in the list below, so ChiSquare would not see it.
  EXPECT_EQ(counts.count(1), 0u);
  // Three outcomes leave two degrees of freedom, hence the lower bound.
  EXPECT_LT(ChiSquare(counts, {{2, 0.8}, {3, 0.1}, {4, 0.1}}, kDraws), 13.8);
  const std::map<int, double> wildShares = {{15, 0.10}, {24, 0.10}, {45, 0.08}, {5, 0.22},
                                            {1, 0.22},  {12, 0.08}, {13, 0.10}, {14, 0.10}};
  EXPECT_LT(ChiSquare(wilds, wildShares, kDraws), 24.3);
}

}  // namespace
