#include <gtest/gtest.h>

#include <string>

#include "SlotCore/SlotCore/SlotShop/SlotBetPrice.h"
#include "SlotCore/SlotCore/SlotShop/SlotCoinPig.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Clock.h"
#include "sdk_bridge/SimulatedSdk.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

using screentest::Options;
using screentest::ScreenWorld;

constexpr int32_t kUtcOffset = 2 * 3600;
// 2026-01-01 23:59:00 local time at UTC+2.
constexpr int64_t kLocal2359 = 1767225600 + 23 * 3600 + 59 * 60 - kUtcOffset;

Options At(int64_t epoch) {
  Options o;
  o.harness = testkit::At(epoch, kUtcOffset);
  return o;
}

const char* kFirst = "window:shop/list_coin/list_coin/1";

// Item "1" of the coin list, by name (a path's number may name an index).
bool HasFirst(ScreenWorld& s) {
  auto list = s.Find<ui::Component>("window:shop/list_coin/list_coin");
  return list && list->FindChild("1") != nullptr;
}

void Open(ScreenWorld& /*s*/, std::any payload = {}) {
  SlotUIMaster::Inst().Trigger(SlotUIMSG::GOLD_NOT_ENOUGH, payload, {});
}

void Close(ScreenWorld& s) {
  ASSERT_TRUE(s.h().Tap("window:shop/bt_close"));
  s.h().Advance(0.5);
}

// The first-item offer: bought at 23:59 it pays twice the first pack and goes;
// at local midnight it is back.
TEST(Shop, TheFirstItemOfferComesBackAtMidnight) {
  ScreenWorld s(At(kLocal2359));
  ASSERT_TRUE(s.h().Tap(s.Top("Shop_Button")));
  EXPECT_TRUE(s.game().isOnGameOpenPage());
  ASSERT_TRUE(s.Showing("shop"));
  ASSERT_TRUE(HasFirst(s));
  const num::BigInt before = s.player->GetGold();
  const uint64_t pack = SlotShop::Inst().GetCoinItems().front().BaseCount();
  ASSERT_TRUE(s.h().Tap(std::string(kFirst) + "/bt_buy"));
  s.h().Advance(0.2);
  EXPECT_EQ(s.player->GetGold(), before + num::BigInt(2 * pack));
  EXPECT_FALSE(HasFirst(s));
  EXPECT_EQ(s.PageIndex(s.Top("Shop_Button")), 1);
  Close(s);
  EXPECT_FALSE(s.game().isOnGameOpenPage());
  Open(s);
  EXPECT_FALSE(HasFirst(s));
  Close(s);
  core::Clock::Get().Shift(60);
  Open(s);
  EXPECT_TRUE(HasFirst(s));
}

// Free coins, shown in the lobby's shop: collected at T, offered again only
// after T + 1800.
TEST(Shop, FreeCoinsComeBackAfterHalfAnHour) {
  ScreenWorld s;
  auto lobbyButton = std::make_shared<ui::Button>();
  SlotGameUITopBar::BindShop(lobbyButton, true);
  Open(s);
  ASSERT_EQ(s.PageIndex("window:shop/free_coin"), 1);
  const num::BigInt before = s.player->GetGold();
  const uint64_t amount = SlotBetPrice::Inst().GetCoin("$0.99") / 10;
  ASSERT_TRUE(s.h().Tap("window:shop/free_coin/bt_collect"));
  EXPECT_EQ(s.player->GetGold(), before + num::BigInt(amount));
  EXPECT_EQ(s.PageIndex("window:shop/free_coin"), 0);
  s.h().Advance(1.5);
  Close(s);
  const int64_t collected = SlotDB::Inst("default").GetInt("shop-freecoin-time");
  for (int64_t later : {1800, 1801}) {
    core::Clock::Get().Set(collected + later);
    Open(s);
    EXPECT_EQ(s.PageIndex("window:shop/free_coin"), later > 1800 ? 1 : 0) << later;
    Close(s);
  }
  // The game's own shop binds the area but never shows it.
  SlotGameUITopBar::BindShop(s.Find(s.Top("Shop_Button")), false);
  Open(s);
  EXPECT_FALSE(s.Find("window:shop/free_coin")->visible());
}

// A stored time later than now reads as never.
TEST(Shop, TimesInTheFutureReadAsNever) {
  ScreenWorld s;
  SlotDB::Inst("default").SetInt("shop-big-shopping-time", SlotTools::GetNowTime() + 100000);
  Open(s);
  EXPECT_TRUE(HasFirst(s));
}

// Payload 1 opens on the pig page; a props pack without diamonds shows its tickets.
TEST(Shop, PigPageAndTicketPacks) {
  ScreenWorld s;
  Open(s, std::any(int32_t{1}));
  EXPECT_EQ(s.PageIndex("window:shop"), 1);
  EXPECT_TRUE(s.audio().Played("MainPig"));
  Close(s);
  Open(s);
  EXPECT_EQ(s.PageIndex("window:shop"), 0);
  const auto& props = SlotShop::Inst().GetPropsItems();
  ASSERT_GE(props.size(), 2u);
  ASSERT_EQ(props[1].diamondCount, 0);
  EXPECT_EQ(s.Text("window:shop/list_coin/list_props/2/nums"), std::to_string(props[1].doubleCardCount));
  const int tickets = SlotShop::Inst().GetTicketCount();
  ASSERT_TRUE(s.h().Tap("window:shop/bt_props"));
  ASSERT_TRUE(s.h().Tap("window:shop/list_coin/list_props/2/bt_buy"));
  s.h().Advance(0.1);
  EXPECT_EQ(SlotShop::Inst().GetTicketCount(), tickets + props[1].doubleCardCount);
}

// A purchase left unanswered when its shop closed is answered while the shop
// shows again: the coins come in, and with no button of the old shop to fly
// from, no flight is made and nothing is logged.
TEST(Shop, AnAnswerForAClosedShopCreditsWithoutAFlight) {
  ScreenWorld s;
  s.h().sdk()->QueuePayment({sdk::PayOutcome::Silent, 0});
  Open(s);
  ASSERT_TRUE(s.h().Tap("window:shop/list_coin/list_coin/2/bt_buy"));
  s.h().Advance(0.1);
  Close(s);
  Open(s);
  const num::BigInt before = s.player->GetGold();
  ASSERT_TRUE(s.h().Tap("window:shop/list_coin/list_coin/2/bt_buy"));
  s.h().Advance(3);
  const uint64_t pack = SlotShop::Inst().GetCoinItems()[1].BaseCount();
  EXPECT_EQ(s.player->GetGold(), before + num::BigInt(pack)) << "the first purchase's answer";
  EXPECT_EQ(s.h().log().Errors(), 0);
}

// A bought pig pays its bank once: it restarts from its base share.
TEST(Shop, APigIsSoldOnce) {
  ScreenWorld s;
  SlotCoinPig& pig = SlotCoinPigMaster::Inst().GetCoinPigs()[0];
  pig._pigBank = pig._pigBankMax;
  const uint64_t full = pig.pigBank();
  Open(s, std::any(int32_t{1}));
  EXPECT_TRUE(s.Find("window:shop/coin_pig/gold_pig/max")->visible());
  const num::BigInt before = s.player->GetGold();
  ASSERT_TRUE(s.h().Tap("window:shop/coin_pig/gold_pig/bt_buy"));
  s.h().Advance(0.1);
  EXPECT_EQ(s.player->GetGold(), before + num::BigInt(full));
  EXPECT_EQ(pig.pigBank(), pig.PigBaseCoin());
  s.h().Advance(4);
  EXPECT_FALSE(s.Find("window:shop/coin_pig/gold_pig/max")->visible());
  EXPECT_EQ(s.Text("window:shop/coin_pig/gold_pig/coin"),
            SlotTools::FormatGoldUnit(num::BigInt(pig.pigBank()), 0, 11));
  Close(s);
  Open(s, std::any(int32_t{1}));
  ASSERT_TRUE(s.h().Tap("window:shop/coin_pig/gold_pig/bt_buy"));
  s.h().Advance(0.1);
  EXPECT_EQ(s.player->GetGold(), before + num::BigInt(full) + num::BigInt(pig.PigBaseCoin()));
}

// The shop pauses auto-spin while it shows and the continuation runs on close.
TEST(Shop, TheShopPausesAutoSpinAndContinuesOnClose) {
  ScreenWorld s;
  s.Listen({"pause-autospin", "resume-autospin"});
  int nexts = 0;
  SlotUIMaster::Inst().Trigger(SlotUIMSG::GOLD_NOT_ENOUGH, {}, [&nexts] { ++nexts; });
  EXPECT_EQ(s.Count("pause-autospin 0"), 1);
  Close(s);
  EXPECT_EQ(nexts, 1);
  EXPECT_EQ(s.Count("resume-autospin 0"), 1);
  EXPECT_TRUE(s.sdk().banner().shown);
}

}  // namespace
