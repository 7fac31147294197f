#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/ui/Input.h"
#include "tests/SlotCore/SlotCore/RewardTestWorld.h"

namespace {

using rewardtest::RewardWorld;

// A stop, the 60-frame roll and its half second, with a frame to spare.
constexpr double kSpinAndRoll = 7.8 + 1.0 + 0.5 + 0.1;

const std::set<int> kNormalMultiples = {80, 90, 100, 115, 120, 130, 135, 140, 150};

const SlotTools::PopupWheelRecord& Record() {
  return SlotTools::popupWheelRecord();
}

struct WheelRun {
  explicit WheelRun(uint64_t hisb = 2000) {
    w.Store().SetLong("hisb", static_cast<int64_t>(hisb));
    SlotTools::PopupWheel([this] { ++closes; });
  }
  bool Reachable(const std::string& path) {
    auto obj = w.h.Find(path);
    return obj && ui::Input::Blocker(*obj).empty();
  }
  // The normal spin, then its win collected.
  num::BigInt SpinAndCollect() {
    const num::BigInt before = w.Gold();
    EXPECT_TRUE(w.h.Tap("window:Wheel/bt_spin"));
    w.h.Advance(kSpinAndRoll);
    EXPECT_TRUE(w.h.Tap("window:popup_collect_coin/bt_collect"));
    w.h.Advance(4);
    EXPECT_FALSE(w.Shown("popup_collect_coin"));
    return w.Gold() - before;
  }

  RewardWorld w;
  int closes = 0;
};

TEST(PopupWheel, TheNormalSpinPays80To150TimesTheClampedBet) {
  struct Case {
    uint64_t hisb, betValue, seed;
  };
  const Case cases[] = {{2000, 8000, 1}, {2000, 8000, 2}, {100000, 100000, 3}, {2000000, 500000, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hisb);
    SlotRandom::SeedForTests(c.seed);
    WheelRun r(c.hisb);
    ASSERT_TRUE(r.w.Shown("Wheel"));
    EXPECT_EQ(Record().betValue, c.betValue);
    EXPECT_EQ(r.w.Text("window:Wheel/wheel/normal/1/n2"),
              SlotTools::FormatGoldUnit(num::BigInt(80 * c.betValue), 2));
    EXPECT_EQ(r.w.Text("window:Wheel/wheel/normal/10/n2"),
              SlotTools::FormatGoldUnit(num::BigInt(150 * c.betValue), 2));
    EXPECT_TRUE(r.Reachable("window:Wheel/bt_spin"));
    EXPECT_FALSE(r.Reachable("window:Wheel/bt_buy"));

    ASSERT_TRUE(r.w.h.Tap("window:Wheel/bt_spin"));
    r.w.h.Advance(7);
    EXPECT_FALSE(r.w.Shown("popup_collect_coin"));
    r.w.h.Advance(2);  // stopped, rolled, in the roll's half second
    EXPECT_EQ(Record().normalSpins, 1);
    const std::string rolled = r.w.Text("window:Wheel/coin");
    r.w.h.Advance(kSpinAndRoll - 9);
    ASSERT_TRUE(r.w.Shown("popup_collect_coin"));
    EXPECT_EQ(r.w.Text("window:Wheel/coin"), "") << "the super face starts from nothing";
    const num::BigInt won = Record().normalWon;
    ASSERT_EQ(won % num::BigInt(c.betValue), num::BigInt(0));
    EXPECT_TRUE(kNormalMultiples.count(static_cast<int>((won / num::BigInt(c.betValue)).ToInt64())))
        << won.ToString();
    EXPECT_EQ(rolled, SlotTools::FormatGoldUnit(won, 0, 11));
    EXPECT_EQ(r.w.Text("window:popup_collect_coin/coin"), SlotTools::FormatGoldUnit(won, 0, 11));
    EXPECT_TRUE(r.w.h.log().Contains("dailygame wheel idx is"));
    EXPECT_FALSE(r.w.h.log().Contains("sound not find"));  // the stop's "wheel_down" is in the package

    const num::BigInt before = r.w.Gold();
    ASSERT_TRUE(r.w.h.Tap("window:popup_collect_coin/bt_collect"));
    r.w.h.Advance(4);
    EXPECT_EQ(r.w.Gold() - before, won);
    // Now the super wheel's offer, with nothing left to spin.
    EXPECT_TRUE(r.Reachable("window:Wheel/bt_buy"));
    EXPECT_FALSE(r.Reachable("window:Wheel/bt_spin"));
    EXPECT_EQ(r.w.Text("window:Wheel/wheel/upgrade/8/n2"),
              SlotTools::FormatGoldUnit(num::BigInt(1600 * c.betValue), 2));
    EXPECT_EQ(r.closes, 0);

    ASSERT_TRUE(r.w.h.Tap("window:Wheel/bt_close"));
    r.w.h.Step();
    EXPECT_FALSE(r.w.Shown("Wheel"));
    EXPECT_EQ(r.closes, 1);
    EXPECT_EQ(r.w.h.log().Errors(), 0);
  }
}

TEST(PopupWheel, FiveBoughtSpinsRunOneAfterAnother) {
  SlotRandom::SeedForTests(7);
  WheelRun r;
  const num::BigInt normal = r.SpinAndCollect();
  EXPECT_EQ(normal, Record().normalWon);

  r.w.sdk().QueuePayment({sdk::PayOutcome::Success, 30});
  ASSERT_TRUE(r.w.h.Tap("window:Wheel/bt_buy"));
  r.w.h.Step();
  // Until the store answers the popup cannot be closed, nor bought twice.
  EXPECT_FALSE(r.w.h.Tap("window:Wheel/bt_close"));
  EXPECT_FALSE(r.w.h.Tap("window:Wheel/bt_buy"));
  r.w.h.Advance(1);
  EXPECT_EQ(Record().purchases, 1);
  EXPECT_EQ(r.w.Store().GetInt("shop-shop-buy", 0), 1);
  EXPECT_TRUE(r.Reachable("window:Wheel/bt_close"));
  EXPECT_EQ(r.w.Text("window:Wheel/bt_spin/num"), "5");

  // One tap starts them; the other four follow by themselves.
  ASSERT_TRUE(r.w.h.Tap("window:Wheel/bt_spin"));
  for (int spin = 1; spin <= 5; ++spin) {
    r.w.h.Advance(kSpinAndRoll);
    EXPECT_EQ(Record().superSpins, spin);
    // The next spin has started by itself.
    EXPECT_EQ(r.w.Text("window:Wheel/bt_spin/num"), std::to_string(std::max(0, 4 - spin)));
    EXPECT_EQ(r.w.Shown("popup_collect_coin"), spin == 5);
  }
  const num::BigInt superWon = Record().superWon;
  EXPECT_GE(superWon, num::BigInt(5 * 120 * 8000));
  EXPECT_LE(superWon, num::BigInt(5 * 8720 * 8000));
  EXPECT_EQ(superWon % num::BigInt(8000), num::BigInt(0));
  const num::BigInt before = r.w.Gold();
  ASSERT_TRUE(r.w.h.Tap("window:popup_collect_coin/bt_collect"));
  r.w.h.Advance(4);
  EXPECT_EQ(r.w.Gold() - before, superWon);
  EXPECT_TRUE(r.Reachable("window:Wheel/bt_buy")) << "the offer stands again";
}

// A close mid-spin, mid-roll or once a purchase has answered ends the flow:
// nothing later touches the disposed window, pays or opens the win popup.
TEST(PopupWheel, ClosingMidwayEndsTheFlowCleanly) {
  struct Case {
    const char* name;
    double at;  // seconds after the spin tap
  };
  const Case cases[] = {{"mid-spin", 3}, {"mid-roll", 8.2}, {"just after the stop", 7.85}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WheelRun r;
    const num::BigInt before = r.w.Gold();
    ASSERT_TRUE(r.w.h.Tap("window:Wheel/bt_spin"));
    r.w.h.Advance(c.at);
    ASSERT_TRUE(r.w.h.Tap("window:Wheel/bt_close"));
    r.w.h.Advance(20);
    EXPECT_FALSE(r.w.Shown("Wheel"));
    EXPECT_FALSE(r.w.Shown("popup_collect_coin"));
    EXPECT_EQ(r.w.Gold(), before);
    EXPECT_EQ(Record().normalWon, num::BigInt(0));
    EXPECT_EQ(r.closes, 1);
    EXPECT_EQ(r.w.h.log().Errors(), 0);
  }
}

TEST(PopupWheel, APurchaseAnsweringAfterTheWindowWentIsLogged) {
  WheelRun r;
  r.SpinAndCollect();
  r.w.sdk().QueuePayment({sdk::PayOutcome::Success, 30});
  ASSERT_TRUE(r.w.h.Tap("window:Wheel/bt_buy"));
  r.w.h.Step();
  // Taken down by other means than its close button (a scene switch).
  ui::Root::Inst().Restart();
  r.w.h.Advance(1);
  EXPECT_TRUE(r.w.h.log().ContainsAt(core::LogLevel::Error, "the wheel closed before the purchase answered"));
  EXPECT_EQ(Record().purchases, 0);
  EXPECT_EQ(Record().superSpins, 0);
}

// The store never answers: after a bounded wait the wheel can be left, and
// an answer that comes later still books the purchase once.
TEST(PopupWheel, AnUnansweredPurchaseNeverLocksTheWheel) {
  WheelRun r;
  r.SpinAndCollect();
  r.w.sdk().QueuePayment({sdk::PayOutcome::Silent, 0});
  ASSERT_TRUE(r.w.h.Tap("window:Wheel/bt_buy"));
  r.w.h.Advance(1);
  EXPECT_FALSE(r.Reachable("window:Wheel/bt_close")) << "the close waits for the answer a while";
  r.w.h.Advance(SlotShop::kPayAnswerSeconds + 3);
  EXPECT_TRUE(r.Reachable("window:Wheel/bt_close"));
  EXPECT_TRUE(r.Reachable("window:Wheel/bt_buy"));
  EXPECT_EQ(SlotShop::Inst().PendingCount(), 1u) << "the bill stays pending";
  EXPECT_EQ(Record().purchases, 0);
  // The store's late success.
  SlotShop::Inst().PayDone(PaymentResult::Success, SlotShop::Inst().GetBillInfo(1)._billId, "");
  SlotShop::Inst().PayDone(PaymentResult::Success, SlotShop::Inst().GetBillInfo(1)._billId, "");
  EXPECT_EQ(Record().purchases, 1);
  EXPECT_EQ(SlotShop::Inst().PendingCount(), 0u);
  ASSERT_TRUE(r.w.h.Tap("window:Wheel/bt_close"));
  r.w.h.Advance(2);
  EXPECT_FALSE(r.w.Shown("Wheel"));
}

TEST(PopupWheel, AFailedPurchaseKeepsTheOffer) {
  WheelRun r;
  r.SpinAndCollect();
  r.w.sdk().QueuePayment({sdk::PayOutcome::Fail, 0});
  ASSERT_TRUE(r.w.h.Tap("window:Wheel/bt_buy"));
  r.w.h.Advance(0.5);
  EXPECT_EQ(Record().purchases, 0);
  EXPECT_TRUE(r.w.Shown("Popup_Tip"));
  r.w.h.Advance(2.5);  // the toast goes by itself
  EXPECT_TRUE(r.Reachable("window:Wheel/bt_buy"));
  EXPECT_TRUE(r.Reachable("window:Wheel/bt_close"));
}

}  // namespace
