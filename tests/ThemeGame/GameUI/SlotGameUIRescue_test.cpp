#include <gtest/gtest.h>

#include <string>

#include "SlotCore/SDK/OrvelSdkTypes.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

using screentest::ScreenWorld;

// The offer's amount by the rescue base and the declined offers, and what
// declining and accepting do; the listener runs once either way.
TEST(CoinRescue, Table) {
  struct Case {
    const char* name;
    int64_t base;
    int declined;
    bool accept;
    uint64_t offered;
  };
  const Case cases[] = {
      {"a base of 10000000, nothing declined", 10000000, 0, false, 5000000},
      {"five declined", 10000000, 5, false, 5500000},
      {"ten or more declined stay at 60%", 10000000, 12, false, 6000000},
      {"a small base gives the floor", 20000, 0, false, 10000},
      {"accepted by video", 10000000, 3, true, 5300000},
  };
  for (const auto& c : cases) {
    ScreenWorld s;
    s.player->rescureCoinStart = num::BigInt(c.base);
    s.player->rescurePellorCount = c.declined;
    s.player->todayStartCoin = num::BigInt(100000000);
    s.sdk().SetRewardedAvailable(c.accept);
    const num::BigInt before = s.player->GetGold();
    int done = 0;
    s.screen().PopupRescuePrize([&done] { ++done; });
    ASSERT_TRUE(s.Showing("Popup_coin_rescue")) << c.name;
    EXPECT_EQ(s.Text("window:Popup_coin_rescue/coin"),
              SlotTools::FormatGoldUnit(num::BigInt(c.offered), 0, 11))
        << c.name;
    if (c.accept) {
      ASSERT_TRUE(s.h().Tap("window:Popup_coin_rescue/bt_collect_2")) << c.name;
      s.h().Advance(0.5);
      EXPECT_EQ(s.player->GetGold(), before + num::BigInt(c.offered)) << c.name;
      EXPECT_EQ(s.player->rescurePellorCount, 0) << c.name;
      ASSERT_TRUE(s.h().RunUntil([&done] { return done > 0; }, 600)) << c.name;
      EXPECT_EQ(s.player->GetGold(), before + num::BigInt(c.offered)) << c.name;
    } else {
      // Without a video the accept only shows the toast; the offer stays.
      ASSERT_TRUE(s.h().Tap("window:Popup_coin_rescue/bt_collect_2")) << c.name;
      EXPECT_TRUE(s.Showing("Popup_coin_rescue")) << c.name;
      // The toast lies above it until it has closed itself.
      EXPECT_FALSE(s.h().Tap("window:Popup_coin_rescue/bt_close")) << c.name;
      s.h().Advance(2.1);
      ASSERT_TRUE(s.h().Tap("window:Popup_coin_rescue/bt_close")) << c.name;
      s.h().Advance(0.5);
      EXPECT_EQ(s.player->rescurePellorCount, c.declined + 1) << c.name;
      EXPECT_EQ(s.player->GetGold(), before) << c.name;
    }
    EXPECT_EQ(done, 1) << c.name;
    EXPECT_FALSE(s.Showing("Popup_coin_rescue")) << c.name;
    EXPECT_EQ(s.player->GetTStartCoin(), s.player->GetGold()) << c.name;
    s.h().Advance(5);
    EXPECT_EQ(done, 1) << c.name;
  }
}

// A video that answers after the offer was declined pays nothing.
TEST(CoinRescue, ALateVideoAfterTheDeclinePaysNothing) {
  ScreenWorld s;
  s.sdk().SetRewardedAvailable(true);
  s.sdk().QueueAd(sdk::AdOutcome::Close);
  const num::BigInt before = s.player->GetGold();
  int done = 0;
  s.screen().PopupRescuePrize([&done] { ++done; });
  ASSERT_TRUE(s.h().Tap("window:Popup_coin_rescue/bt_collect_2"));
  s.h().Advance(0.5);
  EXPECT_TRUE(s.Showing("Popup_coin_rescue"));
  ASSERT_TRUE(s.h().Tap("window:Popup_coin_rescue/bt_close"));
  s.h().Advance(0.5);
  SlotTools::adDone(AdEvents::AD_REWARD_USER, "coin_rescue");
  s.h().Advance(2);
  EXPECT_EQ(s.player->GetGold(), before);
  EXPECT_EQ(done, 1);
}

// Without a screen on the stage the offer is declined at once.
TEST(CoinRescue, WithoutAScreenItIsDeclined) {
  screentest::Options o;
  o.enter = false;
  ScreenWorld s(o);
  int done = 0;
  s.screen().PopupRescuePrize([&done] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_EQ(s.player->rescurePellorCount, 1);
}

// A heavy loss offers the rescue at the spin's end; its decline ends the spin.
TEST(CoinRescue, ALosingSpinOffersIt) {
  ScreenWorld s;
  s.player->todayStartCoin = num::BigInt(10000000);
  ASSERT_TRUE(s.TapSpin({spintest::kLosing}));
  s.h().Advance(4.8);
  ASSERT_TRUE(s.Showing("Popup_coin_rescue"));
  EXPECT_TRUE(s.bar().spinning);
  ASSERT_TRUE(s.h().Tap("window:Popup_coin_rescue/bt_close"));
  ASSERT_TRUE(s.SettleSpin(2));
}

}  // namespace
