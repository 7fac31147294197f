/*
 * Checks the payout of the theme's collect meter twice, first in a world without a screen and then
 * on a built one. Both tests fill the meter by hand, call the config's OnCollected and tell apart
 * what is done when it returns, the credited coins, from what follows later, the continuation that
 * lets the spin go on. The first also traces how the reward grows over three fills, the second the
 * dancer and the reward text.
 */
#include "ThemeGame/Themes/Themes/ThemeVegasnight.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/anim/SkeletonState.h"
#include "platform/core/Log.h"
#include "platform/ui/SkeletonLoader.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"
#include "tests/ThemeGame/Themes/Themes/HeadlessThemeWorld.h"

namespace {

using themetest::QuietLog;

constexpr const char* kTheme = "theme_vegasnight";

// Without a screen the meter has no reward text to fly from: the steps
// after the flight run once the engine has completed the meter.
TEST(ThemeVegasnight, FillsPayOneThreeFiveTimesTheBaseWithoutAFlight) {
  themetest::HeadlessWorld world(kTheme);
  slotgametest::GameWorld& w = world.w;
  SlotPlayer* player = SlotPlayer::Inst();
  HeadlessUiBinding& binding = *world.binding;
  SlotCollect& meter = *w.game()._collects.at(0);
  SlotCollectConfig& config = *w.game()._collectConfigs.at(0);
  EXPECT_FLOAT_EQ(config._time, ThemeVegasnight::kFlightTime);
  // Room for three fills of two levels each.
  meter._topCount = 1000;
  // Fixed before the first fill, since GetReward grows with the level: after the payout of 3 times
  // this base the level is 4 and the next reward is 5 times the base.
  const uint64_t base = meter._reward * SlotTools::HistoryBet();
  for (uint64_t multiple : {1u, 3u, 5u}) {
    SCOPED_TRACE(multiple);
    meter._collectCount = meter.GetTargetCount();
    const num::BigInt before = player->GetGold();
    int continued = 0;
    ASSERT_TRUE(config.OnCollected([&continued] { ++continued; }));
    EXPECT_EQ(player->GetGold() - before, num::BigInt(base * multiple));
    EXPECT_EQ(continued, 0);
    // The continuation runs only as the binding is pumped and time moves on; five frames of 1/60
    // are enough for it here.
    for (int i = 0; i < 5; ++i) {
      binding.Pump();
      w.h.Advance(1.0 / 60);
    }
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(meter.CurrentLevel(), static_cast<int>(multiple + 1));
    EXPECT_EQ(meter.GetReward(), base * (multiple + 2));
  }
}

struct VegasScreen {
  VegasScreen() : s(Opts()) {}
  static screentest::Options Opts() {
    screentest::Options o;
    o.theme = kTheme;
    o.scripted = false;
    o.coins = 1000000000;
    return o;
  }
  std::string GirlAnim() {
    auto girl = s.Find<ui::SkeletonLoader>(s.Root() + "/MainWheel/Girl");
    auto* state = girl ? girl->statePtr() : nullptr;
    auto entry = state ? state->Current(0) : nullptr;
    return entry ? entry->name() : "<none>";
  }
  // Declared before the screen world, so it is built first and destroyed last and spans the
  // world's whole life.
  QuietLog quiet;
  screentest::ScreenWorld s;
};

// A fresh player's first payout: the coins at once, the dance "vegas_bigwin1"
// and the flight from the reward text; the spin goes on after the flight,
// and the other dancer takes the stage, stored.
TEST(ThemeVegasnight, FirstPayoutCreditsBeforeTheFlightAndSwapsTheDancer) {
  VegasScreen v;
  EXPECT_EQ(v.GirlAnim(), "vegas_girl1");
  SlotCollect& meter = *v.s.game()._collects.at(0);
  SlotCollectConfig& config = *v.s.game()._collectConfigs.at(0);
  ASSERT_NE(config._reward, nullptr);
  meter._collectCount = meter.GetTargetCount();
  // Read before the payout: once the spin goes on, the meter is at level 2 and GetReward gives the
  // next reward.
  const uint64_t pay = meter.GetReward();
  const num::BigInt before = v.s.player->GetGold();
  int continued = 0;
  ASSERT_TRUE(config.OnCollected([&continued] { ++continued; }));
  EXPECT_EQ(v.s.player->GetGold() - before, num::BigInt(pay));
  EXPECT_EQ(v.GirlAnim(), "vegas_bigwin1");
  v.s.h().Step();
  EXPECT_EQ(continued, 0) << "the spin waits for the flight";
  ASSERT_TRUE(v.s.h().RunUntil([&continued] { return continued > 0; }, 600));
  EXPECT_EQ(meter.CurrentLevel(), 2);
  EXPECT_EQ(v.s.Text(v.s.Root() + "/MainWheel/reward_coin"),
            SlotTools::FormatGoldUnit(num::BigInt(meter.GetReward()), 2));
  ASSERT_TRUE(v.s.h().RunUntil([&v] { return v.GirlAnim() == "vegas_girl2"; }, 600));
  // The default of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(SlotDB::Inst("default").GetInt(ThemeVegasnight::kDancerKey, -1), 1);
  // Extra time after the swap, to catch a continuation that runs a second time.
  v.s.h().Advance(2);
  EXPECT_EQ(continued, 1);
  EXPECT_TRUE(ui::Diagnostics::Inst().empty()) << ui::Diagnostics::Inst().Report();
}

}  // namespace
