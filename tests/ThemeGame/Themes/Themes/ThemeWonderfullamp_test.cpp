/*
 * Checks the theme's prize wheel table, the settings of its collect meter and the rewards a full
 * meter draws. The first test calls static functions and needs no world. The last one plays whole
 * rounds with the meter forced full, then compares the feature counters with each other, with the
 * shop's tickets and with the player's gold.
 */
#include "ThemeGame/Themes/Themes/ThemeWonderfullamp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/core/Log.h"
#include "tests/ThemeGame/SlotGame/FeatureStatsReads.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"
#include "tests/ThemeGame/Themes/Themes/HeadlessThemeWorld.h"

namespace {

using themetest::QuietLog;

constexpr const char* kTheme = "theme_wonderfullamp";

using featuretest::Count;

using featuretest::Paid;

struct LampWorld : themetest::HeadlessWorld {
  LampWorld() : HeadlessWorld(kTheme, 1000000000000) {}
  // Hides the base's Round, so the qualified name is needed to reach it.
  void Round() { HeadlessWorld::Round(2400); }
};

TEST(ThemeWonderfullamp, SectorsPayTicketsAtLabelsOneAndSixAndCoinsElsewhere) {
  struct Case {
    int label;
    bool tickets;
    int32_t count;
    uint64_t coins;
  } cases[] = {{1, true, 1, 0},      {6, true, 2, 0},     {2, false, 0, 20000}, {3, false, 0, 15000},
               {7, false, 0, 15000}, {8, false, 0, 5000}, {10, false, 0, 5000}};
  for (const auto& c : cases) {
    EXPECT_EQ(ThemeWonderfullamp::TicketSector(c.label), c.tickets) << c.label;
    if (c.tickets) {
      EXPECT_EQ(ThemeWonderfullamp::Tickets(c.label), c.count) << c.label;
    } else {
      // At 1000 the coin sectors give multiples of it: label 2 pays 20 times, labels 3 and 7 pay
      // 15 times, labels 8 and 10 pay 5 times.
      EXPECT_EQ(ThemeWonderfullamp::SectorCoins(c.label, 1000), c.coins) << c.label;
    }
  }
  int32_t weights = 0;
  // The weights sit at the odd indices of the flat wheel array, hence the start at 1 and the step
  // of 2.
  for (size_t k = 1; k < ThemeWonderfullamp::kWheel.size(); k += 2)
    weights += ThemeWonderfullamp::kWheel[k];
  EXPECT_EQ(weights, 100);
}

TEST(ThemeWonderfullamp, SetsItsMeterToFiveStepsOfOneASpin) {
  LampWorld s;
  // Fatal on a mismatch, because the lines below index the first entry.
  ASSERT_EQ(s.game()._collects.size(), 1u);
  const SlotCollect& meter = *s.game()._collects[0];
  const SlotCollectConfig& config = *s.game()._collectConfigs[0];
  EXPECT_EQ(meter.GetTargetCount(), 5);
  EXPECT_EQ(meter._step, 0);
  EXPECT_EQ(meter._rewardType, "coin");
  EXPECT_TRUE(config._winCount);
  EXPECT_FLOAT_EQ(config._time, 0.8f);
}

TEST(ThemeWonderfullamp, FullMetersDrawEachRewardAlikeAndTheWheelsTicketsAreNoCoins) {
  LampWorld s;
  // Ticket count before the rounds; only the difference is compared at the end.
  const int32_t tickets = SlotShop::Inst().GetTicketCount();
  constexpr int kFills = 90;
  for (int i = 0; i < kFills; ++i) {
    // Set again before each round, so that 90 rounds give 90 fills.
    s.game()._collects[0]->_forceFill = true;
    s.Round();
  }
  const uint64_t fills = Count("lamp gift", FeatureStats::kTriggers);
  EXPECT_EQ(fills, static_cast<uint64_t>(kFills));
  const uint64_t free = Count("lamp gift", "free games");
  const uint64_t wheel = Count("lamp gift", "prize wheel");
  const uint64_t prize = Count("lamp gift", "coin prize");
  EXPECT_EQ(free + wheel + prize, fills);
  // Uniform: each near 30 of 90 (about four standard deviations).
  for (uint64_t n : {free, wheel, prize}) {
    // The spread is sqrt(90 * 1/3 * 2/3), about 4.5, so 30 plus or minus 18 gives the bounds 12
    // and 48, both excluded.
    EXPECT_GT(n, 12u);
    EXPECT_LT(n, 48u);
  }
  EXPECT_EQ(Count("lamp prize wheel", FeatureStats::kTriggers), wheel);
  EXPECT_EQ(Count("lamp coin prize", FeatureStats::kTriggers), prize);
  // Every ticket the wheel counted reached the player; coins went through the books alone.
  const uint64_t counted =
      Count("lamp prize wheel", "tickets from sector 0") + Count("lamp prize wheel", "tickets from sector 5");
  // Sectors 0 and 5 in the counters are the wheel's labels 1 and 6, counted from zero.
  EXPECT_EQ(SlotShop::Inst().GetTicketCount() - tickets, static_cast<int32_t>(counted));
  const auto& l = s.binding->ledger();
  // The gold must balance without a ticket term: tickets credited as coins as well would break
  // this sum.
  EXPECT_EQ(SlotPlayer::Inst()->GetGold(), s.start - l.bets + l.wins + Paid());
}

}  // namespace
