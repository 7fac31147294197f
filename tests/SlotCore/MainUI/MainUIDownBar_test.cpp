// The bottom bar's "Bonus" button and the mini-game hub: the coin tube, the
// box, the card, the wheel and the slot.

#include "SlotCore/SlotCore/MainUI/Components/MainUIDownBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "SlotCore/SlotCore/MainUI/Components/MainUIDownBarWheel.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotShop/SlotBetPrice.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/SlotGameLinks.h"
#include "ThemeGame/SlotGame/TigerSlotPopup.h"
#include "platform/core/Log.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "sdk_bridge/SimulatedSdk.h"
#include "tests/SlotCore/MainUI/LobbyWorld.h"

namespace {

using lobbytest::LobbyWorld;

const char* kBar = "root/mainui/DownBar";

// A path that finds nothing reads as "-", so a missing node fails the caller's comparison with a
// readable value. Text below does the same.
std::string Anim(const std::string& path) {
  auto s = ui::Query::TryFind(path);
  return s ? s->As<ui::SkeletonLoader>()->animation() : "-";
}

std::string Text(const std::string& path) {
  auto t = ui::Query::TryFind(path);
  return t ? t->As<ui::TextField>()->text() : "-";
}

// Stamps and tube as given, then the lobby built anew.
void Hub(LobbyWorld& l, int boxAge, int cardAge, int coins) {
  // Ages are in seconds before now, and a negative age stores 0, the stamp of a game not yet
  // played, which makes it free at once. All three values are written before Rebuild, because the
  // new lobby has to start from them.
  const int32_t now = SlotTools::GetNowTime();
  l.Default().SetInt("dialygame-bonus-box", boxAge < 0 ? 0 : now - boxAge);
  l.Default().SetInt("dialygame-bonus-card", cardAge < 0 ? 0 : now - cardAge);
  l.Default().SetInt("dailygame-bonus-coin", coins);
  SlotTools::DisposeRetainWindows();
  l.Rebuild();
}

MainUIDownBar& Bar(LobbyWorld& l) {
  return l.UI().downBar();
}

TEST(MainUIDownBar, BonusButtonShowsSpinOrTheTimeToTheNextFreeGame) {
  struct Case {
    int boxAge, cardAge, coins;
    const char* page;
    const char* anim;
  };
  // The first row has both games unstamped, so "Spin" shows even with an empty tube. In the other
  // rows the box and the card are both waiting and the coins alone decide: 50 are enough for the
  // wheel, 49 and 20 are not.
  const Case cases[] = {{-1, -1, 0, "Spin", "turntable"},
                        {100, 1000, 20, "Time", "turntable2"},
                        {100, 1000, 50, "Spin", "turntable"},
                        {100, 1000, 49, "Time", "turntable2"}};
  for (const Case& c : cases) {
    LobbyWorld l;
    ASSERT_TRUE(l.ok);
    Hub(l, c.boxAge, c.cardAge, c.coins);
    EXPECT_EQ(l.Page(kBar, 0), c.page) << c.coins;
    EXPECT_EQ(Anim(std::string(kBar) + "/Bonus/Wheel"), c.anim) << c.coins;
    if (c.coins == 20) {
      l.h().Step(1);
      // 08:20 is 500 seconds. With the box stamped 100 seconds ago, its whole wait is 600 seconds.
      EXPECT_EQ(Text(std::string(kBar) + "/timer"), "08:20");
      // 501 seconds pass the 500 that were left. The tube still holds 20 coins, so it is a free
      // game, not the wheel, that turns the page back to "Spin".
      l.h().Advance(501);
      EXPECT_EQ(l.Page(kBar, 0), "Spin") << "the box is ready again";
    }
  }
}

TEST(MainUIDownBar, TallScreensKeepTheBanner) {
  // With a width of 1000 the two heights sit on either side of the limit: a ratio of 2.07 hides
  // the banner and 2.10 keeps it.
  for (auto [w, h, shown] : {std::tuple{1000, 2070, false}, std::tuple{1000, 2100, true}}) {
    LobbyWorld l;
    ASSERT_TRUE(l.ok);
    engine::ScreenInfo screen;
    screen.width = w;
    screen.height = h;
    l.h().world().app().SetScreen(screen);
    // Called for its effect on the banner; the result is dropped. The screen has to be set first,
    // since its shape decides the outcome.
    Bar(l).IsHideBanner();
    EXPECT_EQ(l.h().sdk()->banner().shown, shown) << h;
  }
}

TEST(MainUIDownBar, PopupDailyGameContinuesAfterASecondWithoutTouches) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  int next = 0;
  SlotUIMaster::Inst().Trigger(SlotUIMSG::POPUP_DAILY_GAME, {}, [&next] { ++next; });
  EXPECT_EQ(l.Top(), "dailygame");
  // Touches stay blocked until the continuation has run, so a player cannot start a game in the
  // hub during that second.
  EXPECT_FALSE(Bar(l).bonusWindow()->content()->touchable());
  // 0.9 and then 0.2 seconds put the two checks on either side of the one-second mark, at 0.9 and
  // 1.1.
  l.h().Advance(0.9);
  EXPECT_EQ(next, 0);
  l.h().Advance(0.2);
  EXPECT_EQ(next, 1);
  EXPECT_TRUE(Bar(l).bonusWindow()->content()->touchable());
}

TEST(MainUIDownBar, FreeBoxAndCardFillTheTubeToAHundred) {
  // "stored" is the saved count after collecting and "flown" the coin images added to the tube.
  // Only what fits below 100 flies: 98 takes 2 from a box, 100 takes none and 85 takes 15 from a
  // card.
  struct Case {
    const char* card;
    int coins, stored, flown;
  };
  for (const Case& c : {Case{"box", 98, 100, 2}, Case{"box", 100, 100, 0}, Case{"card", 85, 100, 15}}) {
    LobbyWorld l;
    ASSERT_TRUE(l.ok);
    Hub(l, -1, -1, c.coins);
    // The rebuilt hub draws one image for each coin already saved, which is the base that the
    // flown coins are added to below.
    EXPECT_EQ(l.UI().images.size(), static_cast<size_t>(c.coins));
    ASSERT_TRUE(l.Tap("root/mainui/DownBar/Bonus"));
    ASSERT_TRUE(l.Tap(std::string("window:dailygame/") + c.card + "/bt_collect"));
    l.h().Advance(3);
    ASSERT_EQ(l.Top(), "popup_collect_coin") << c.card;
    ASSERT_TRUE(l.Tap("window:popup_collect_coin/bt_collect"));
    l.h().Advance(3);
    EXPECT_EQ(l.Default().GetInt("dailygame-bonus-coin", 0), c.stored);
    // The saved count is checked before this wait, the images only after it, because the coins
    // arrive one by one. At 0.15 seconds a coin plus one second to spare, 15 coins get 3.25
    // seconds.
    l.h().Advance(c.flown * 0.15 + 1);
    EXPECT_EQ(l.UI().images.size(), static_cast<size_t>(c.coins + c.flown)) << c.card;
    EXPECT_EQ(Bar(l).dailyGameCoin, c.stored);
    EXPECT_NE(l.Default().GetInt(std::string("dialygame-bonus-") + c.card, 0), 0) << "stamped";
  }
}

TEST(MainUIDownBar, ABoxPaysAHundredthOfTheSmallPackTwentyToThirtyTimes) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  Hub(l, -1, -1, 0);
  // Integer division, so the unit is a whole number of coins and the bounds below are exact
  // multiples of it.
  const uint64_t unit = SlotBetPrice::Inst().GetCoin("$0.99") / 100;
  const num::BigInt before = l.Player().GetGold();
  ASSERT_TRUE(l.Tap("root/mainui/DownBar/Bonus"));
  ASSERT_TRUE(l.Tap("window:dailygame/box/bt_collect"));
  // The result of this second tap is not checked. The upper bound covers both taps together: two
  // payouts of at least 20 units each would make 40 and break the limit of 30.
  l.Tap("window:dailygame/box/bt_collect");
  l.h().Advance(3);
  ASSERT_TRUE(l.Tap("window:popup_collect_coin/bt_collect"));
  l.h().Advance(2);
  const num::BigInt won = l.Player().GetGold() - before;
  EXPECT_GE(won, num::BigInt(20 * unit));
  EXPECT_LE(won, num::BigInt(30 * unit));
  EXPECT_EQ(l.Page("window:dailygame/box", 1), "locked") << "waiting";
}

TEST(MainUIDownBar, CardMessageOpensThreeCardsWithoutCooldownThenContinues) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  Hub(l, -1, -1, 10);
  int next = 0;
  // std::any gives a value back only under the exact type it was stored with, so the count is
  // spelled out as int32_t.
  SlotUIMaster::Inst().Trigger(SlotUIMSG::POPUP_DAILY_CARD, std::any(int32_t{3}), [&next] { ++next; });
  for (int i = 0; i < 3; ++i) {
    l.h().Advance(3);
    ASSERT_EQ(l.Top(), "popup_collect_coin") << i;
    // The continuation has to hold back until the last of the three popups is collected, so it is
    // still 0 on each pass of the loop.
    EXPECT_EQ(next, 0);
    ASSERT_TRUE(l.Tap("window:popup_collect_coin/bt_collect"));
  }
  l.h().Advance(3);
  EXPECT_EQ(next, 1);
  // Hub stored 0 here, and it must still be 0: cards opened by a message leave the player's own
  // free card ready.
  EXPECT_EQ(l.Default().GetInt("dialygame-bonus-card", 0), 0) << "no cooldown";
  EXPECT_EQ(l.Default().GetInt("dailygame-bonus-coin", 0), 10) << "no bonus coins";
}

TEST(MainUIDownBar, AMessageOfNoPlaysOpensNothingAndContinues) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  Hub(l, -1, -1, 10);
  for (SlotUIMSG msg :
       {SlotUIMSG::POPUP_DAILY_BOX, SlotUIMSG::POPUP_DAILY_CARD, SlotUIMSG::POPUP_DAILY_WHEEL}) {
    int next = 0;
    SlotUIMaster::Inst().Trigger(msg, std::any(int32_t{0}), [&next] { ++next; });
    l.h().Advance(3);
    // The continuation has to run even with nothing to play, or whatever waits behind the message
    // would stall. Running it twice would be just as wrong.
    EXPECT_EQ(next, 1) << SlotUIMSGName(msg);
    EXPECT_EQ(l.Top(), "none") << SlotUIMSGName(msg);
    EXPECT_EQ(l.Default().GetInt("dialygame-bonus-box", 0), 0);
  }
}

TEST(MainUIDownBar, ARebuildInTheSameViewAddsNoCoins) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  Hub(l, -1, -1, 40);
  ASSERT_EQ(l.UI().images.size(), 40u);
  // Binds the content that already holds 40 coin images. A bind that drew the saved coins again
  // without counting those would leave 80.
  Bar(l).BindBonus(Bar(l).bonusWindow()->content());
  EXPECT_EQ(l.UI().images.size(), 40u);
}

TEST(MainUIDownBar, WheelNeedsFiftyCoinsAndPaysOnTheClampedBet) {
  for (int coins : {49, 50}) {
    LobbyWorld l;
    ASSERT_TRUE(l.ok);
    l.Default().SetLong("hisb", 5000);
    Hub(l, 100, 100, coins);
    ASSERT_TRUE(l.Tap("root/mainui/DownBar/Bonus"));
    ASSERT_TRUE(l.Tap("window:dailygame/wheel/bt_spin"));
    if (coins == 49) {
      // With 49 coins the button still takes the tap, but the hub stays on top and no coin leaves
      // the tube.
      EXPECT_EQ(l.Top(), "dailygame");
      EXPECT_EQ(l.UI().images.size(), 49u);
      continue;
    }
    EXPECT_EQ(l.Top(), "Wheel");
    EXPECT_EQ(l.UI().images.size(), 0u);
    // The default of -1 tells a saved 0 from a key that was not written.
    EXPECT_EQ(l.Default().GetInt("dailygame-bonus-coin", -1), 0);
    EXPECT_EQ(Text("window:Wheel/bt_spin/num"), "5");
    EXPECT_EQ(Text("window:Wheel/wheel/normal/1/n2"), "640K");
    EXPECT_EQ(Text("window:Wheel/wheel/normal/10/n2"), "1.20M");
  }
}

TEST(MainUIDownBar, FiveSpinsThenTheUpgradeOfferPaidOnlyOnSuccess) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  l.Default().SetLong("hisb", 10000);
  Hub(l, 100, 100, 50);
  const num::BigInt before = l.Player().GetGold();
  ASSERT_TRUE(l.Tap("root/mainui/DownBar/Bonus"));
  ASSERT_TRUE(l.Tap("window:dailygame/wheel/bt_spin"));
  ASSERT_TRUE(l.Tap("window:Wheel/bt_spin"));
  ASSERT_TRUE(l.h().RunUntil([&] { return l.Top() == "popup_collect_coin"; }, 60 * 60));
  const BonusWheelRecord* rec = MainUIDownBar_WheelRecord(Bar(l));
  ASSERT_TRUE(rec);
  ASSERT_EQ(rec->sectors.size(), 5u);
  // The draw is random, so the expected win is worked out from the sectors the wheel recorded.
  // Each one adds its multiplier times the stored bet of 10000: a multiplier of 3 would add 30000.
  uint64_t expected = 0;
  for (int k : rec->sectors)
    expected += MainUIDownBar::NormalFace()[k].multiplier * 10000ull;
  ASSERT_EQ(rec->totals.size(), 1u);
  EXPECT_EQ(rec->totals[0], expected);
  ASSERT_TRUE(l.Tap("window:popup_collect_coin/bt_collect"));
  l.h().Advance(2);
  EXPECT_EQ(l.Player().GetGold() - before, num::BigInt(expected));
  // A failed purchase leaves the offer; a paid one gives five upgraded spins.
  ASSERT_EQ(l.Top(), "Wheel");
  // The queued failure is used up by the first purchase. Nothing is queued for the second, and it
  // succeeds.
  l.h().sdk()->QueuePayment(sdk::PayPlan{sdk::PayOutcome::Fail});
  ASSERT_TRUE(l.Tap("window:Wheel/bt_buy"));
  l.h().Advance(2);
  EXPECT_EQ(Text("window:Wheel/bt_spin/num"), "0");
  ASSERT_TRUE(l.Tap("window:Wheel/bt_buy"));
  l.h().Advance(2);
  EXPECT_EQ(Text("window:Wheel/bt_spin/num"), "5");
  EXPECT_EQ(l.Page("window:Wheel/wheel"), "upgrade");
}

TEST(MainUIDownBar, EachWheelMessageContinuesOnceWhenTheWindowCloses) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  std::vector<std::string> order;
  SlotUIMaster::Inst().Trigger(SlotUIMSG::POPUP_DAILY_WHEEL, std::any(int32_t{3}),
                               [&order] { order.push_back("first"); });
  // This message arrives while the window of the first is still open. Its continuation must be
  // kept beside the first one, and closing the window runs both in the order they came.
  SlotUIMaster::Inst().Trigger(SlotUIMSG::POPUP_DAILY_WHEEL, std::any(int32_t{1}),
                               [&order] { order.push_back("second"); });
  ASSERT_EQ(l.Top(), "Wheel");
  ASSERT_TRUE(l.Tap("window:Wheel/bt_close"));
  l.h().Advance(1);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  l.Default().SetInt("dailygame-bonus-coin", 50);
  // The lobby is not rebuilt here, so the bar's own count has to be set along with the saved one.
  Bar(l).dailyGameCoin = 50;
  ASSERT_TRUE(l.Tap("root/mainui/DownBar/Bonus"));
  ASSERT_TRUE(l.Tap("window:dailygame/wheel/bt_spin"));
  ASSERT_TRUE(l.Tap("window:Wheel/bt_close"));
  l.h().Advance(1);
  EXPECT_EQ(order.size(), 2u) << "a coin play runs no chain";
}

TEST(MainUIDownBar, SlotCardSpendsAHundredCoinsOnFiveMiniSlotSpins) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  Hub(l, 100, 100, 100);
  ASSERT_TRUE(l.Tap("root/mainui/DownBar/Bonus"));
  ASSERT_TRUE(l.Tap("window:dailygame/slot/bt_spin"));
  // The log shows one opening with five spins left, so the hundred coins bought a single round.
  EXPECT_EQ(TigerSlotLog().opened, 1);
  EXPECT_EQ(TigerSlotLog().left, 5);
  // The tube is spent: the mini slot's window is up with the five spins.
  EXPECT_EQ(l.Default().GetInt("dailygame-bonus-coin", -1), 0);
}

TEST(MainUIDownBar, CardFiguresGrowInSinglePrecision) {
  // 0.1 has no exact float value, so the rounding on the way is part of the result. The same sum
  // in double precision could end in another digit.
  EXPECT_EQ(MainUIDownBar::GrowthTick(20000, 10000, 15, 0.1f), 2666666u);
  EXPECT_EQ(MainUIDownBar::GrowthTick(5000, 8000, 10, 0.1f), 400000u) << "clamped up, times the bet";
}

TEST(MainUIDownBar, WheelSectorsFollowTheirWeights) {
  testkit::Harness h;
  // The draw the wheel widget makes from the face's (multiplier, weight) pairs.
  std::vector<int32_t> ws;
  for (const auto& s : MainUIDownBar::NormalFace())
    ws.insert(ws.end(), {s.multiplier, s.weight});
  constexpr int kDraws = 20000;
  std::map<int, int> seen;
  for (int i = 0; i < kDraws; ++i)
    ++seen[SlotTools::RandomSelect(ws, 100, 2, 1)];
  for (size_t k = 0; k < MainUIDownBar::NormalFace().size(); ++k) {
    const double p = MainUIDownBar::NormalFace()[k].weight / 100.0;
    // The standard deviation of a share over 20000 draws. For a weight of 10 it is about 0.0021,
    // so the share may stray by about 0.0085. A sector of weight 0 gets no tolerance at all, and
    // one draw of it fails the test.
    const double sd = std::sqrt(p * (1 - p) / kDraws);
    EXPECT_NEAR(seen[static_cast<int>(k)] / static_cast<double>(kDraws), p, 4 * sd) << k;
  }
}

}  // namespace
