#include "ThemeGame/Themes/Themes/MultiplierSpins.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

MultiplierSpins::Settings Strip(std::vector<int32_t> weights) {
  MultiplierSpins::Settings s;
  s.values = {2, 3, 4, 5};
  s.weights = std::move(weights);
  s.feature = "multiplier";
  return s;
}

SlotWin_ Won(uint64_t total) {
  SlotWin_ win;
  SlotWinResult r;
  r._totalWin = total;
  win._wins.emplace(WIN_RESULT_TYPE::NORMAL, r);
  return win;
}

// Both weight columns, by chi-square over seeded draws (3 degrees of freedom:
// 16.27 is the 0.1 % point).
TEST(MultiplierSpins, DrawsFollowTheirWeights) {
  slotgametest::GameWorld w;
  for (const std::vector<int32_t>& weights :
       {std::vector<int32_t>{60, 30, 8, 2}, std::vector<int32_t>{35, 35, 15, 15}}) {
    SlotRandom::SeedForTests(17);
    auto m = MultiplierSpins::Attach(nullptr, Strip(weights));
    constexpr int kDraws = 20000;
    std::map<int32_t, int> seen;
    for (int i = 0; i < kDraws; ++i)
      ++seen[m->Draw()];
    double chi = 0;
    for (size_t k = 0; k < weights.size(); ++k) {
      const double expected = kDraws * weights[k] / 100.0;
      const double d = seen[static_cast<int32_t>(k) + 2] - expected;
      chi += d * d / expected;
    }
    EXPECT_LT(chi, 16.27) << weights[0];
    EXPECT_EQ(seen.size(), 4u);
  }
}

// A losing spin goes straight on with the strip still; a winning one draws,
// stops the strip's middle on the multiplier and multiplies what the context
// credits, the multiplied share booked.
TEST(MultiplierSpins, OnlyWinningSpinsRollAndEveryCreditIsMultiplied) {
  slotgametest::GameWorld w;
  SlotRandom::SeedForTests(5);
  auto context = SpinPipeline::Create(5, 0, true);
  auto m = MultiplierSpins::Attach(context, Strip({60, 30, 8, 2}));
  int next = 0;
  SlotWin_ lost;
  context->OnReelDone(lost, [&next] { ++next; });
  EXPECT_EQ(next, 1);
  EXPECT_EQ(m->coef(), 1);
  EXPECT_TRUE(m->stops().empty());

  SlotWin_ won = Won(300);
  context->OnReelDone(won, [&next] { ++next; });
  EXPECT_EQ(next, 2);
  ASSERT_EQ(m->stops().size(), 3u);
  EXPECT_EQ(m->stops()[1], m->coef());
  EXPECT_GE(m->coef(), 2);
  context->OnWin(200, true);
  context->OnWin(100, true);
  // Past the records' 300: a credit of its own (a big win's video double), paid as it is.
  context->OnWin(50, true);
  const uint64_t coef = static_cast<uint64_t>(m->coef());
  EXPECT_EQ(context->totalWin(), 300 * coef + 50);
  const auto& f = FeatureStats::Inst().data().at("multiplier");
  EXPECT_EQ(f.coins.at("paid"), num::BigInt(300 * (coef - 1)));
}

}  // namespace
