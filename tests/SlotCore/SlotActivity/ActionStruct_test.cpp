// The campaign data: loading "Configs/cam", derived prices and rewards, and
// the record file in its three versions.

#include "SlotCore/ActionStruct/ActionStruct.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotShop/SlotBetPrice.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"
#include "platform/testing/Harness.h"
#include "tests/SlotCore/SlotActivity/ConfigOverlay.h"

namespace {

using activitytest::ConfigOverlay;

// The shop's bills and a price table where $0.99 buys 1,000,000 coins and
// $2.99 buys 2,900,000 at the default history bet of 2,000.
void Prices() {
  SlotShop::Inst().Init();
  SlotBetPrice::Inst().Load(json::Parse(R"({"bet_multiple": [{"bet": 5000, "multiple": 200}],
      "price_add": [{"price": "$0.99", "increase": 1.0}, {"price": "$2.99", "increase": 2.9},
                    {"price": "$4.99", "increase": 5.0}]})"));
}

// Restores a campaign from JSON text alone, with no record read, so its counts are the configured
// ones.
ActionStruct Campaign(const std::string& text) {
  ActionStruct a;
  a.Restore(json::Parse(text));
  return a;
}

// A campaign stays when its list holds version 1, either as the text "1" or as the number 1.
// "both" stays although it also lists "2", and "odd" stays although "x" is logged as unreadable.
// "two" lacks the 1 and "none" has no list, so both are dropped.
TEST(Campaigns, OnlyFormatOneCampaignsAreKept) {
  testkit::Harness h;
  ConfigOverlay res(ConfigOverlay::Texts{{"Configs/cam", R"({"data": [
      {"name": "both", "versions": ["1", "2"]}, {"name": "two", "versions": [2]}, {"name": "none"},
      {"name": "odd", "versions": ["x", "1.5", 1]}]})"}});
  std::vector<std::string> kept;
  for (const auto& a : SlotActivityMaster::Inst().RestoreActionStruct())
    kept.push_back(a->name);
  EXPECT_EQ(kept, (std::vector<std::string>{"both", "odd"}));
  EXPECT_TRUE(h.log().Contains("version \"x\" is no whole number"));

  // An empty text, JSON that is cut off and a "data" that is an object instead of an array all
  // give an empty list.
  for (const char* text : {"", "[1, 2", R"({"data": {}})"}) {
    ConfigOverlay bad(ConfigOverlay::Texts{{"Configs/cam", text}});
    EXPECT_TRUE(SlotActivityMaster::Inst().RestoreActionStruct().empty()) << text;
  }
}

TEST(Campaigns, DerivedPricesStepsAndRewards) {
  testkit::Harness h;
  Prices();
  // The same bill stands against two different origins, so the discount and the coin extra depend
  // on the pair. The last bill, 0, is the free one.
  ActionStruct a = Campaign(R"({"name": "A", "loop": 2, "cards": [
      {"action": {"name": "shop", "shop": {"bills": [{"bill": 1, "origin": 5}, {"bill": 1, "origin": 3},
                                                     {"bill": 0, "origin": 0}]}},
       "rewards": [{"name": "coin", "count": 10, "extra": 50}, {"name": "lucky-bonus", "count": 3, "extra": 10},
                   {"name": "ticket", "count": 5, "extra": -150}, {"name": "gem", "count": 1}]}]})");
  ASSERT_EQ(a.cards.size(), 1u);
  const SHOPStruct& shop = a.cards[0].act.shop;
  ASSERT_EQ(shop.bills.size(), 3u);
  EXPECT_EQ(shop.bills[0].priceDiscount, 80) << "0.99 against 4.99 is 80.16 % off";
  EXPECT_EQ(shop.bills[1].coinExtra, 200) << "a coin ratio of 2.9";
  EXPECT_EQ(shop.bills[2].priceDiscount, 0) << "an origin of no price";
  EXPECT_EQ(shop.bills[2].coinExtra, 0);
  // A purchase count past the last bill keeps using the last one: 0, 1 and 2 pick their own
  // entries, 3 and 9 pick index 2. The origins 5, 3 and 0 differ, so a wrong pick would show.
  for (uint32_t done : {0u, 1u, 2u, 3u, 9u})
    EXPECT_EQ(shop.GetPrice(done).originBill, shop.bills[std::min<size_t>(done, 2)].originBill) << done;
  EXPECT_FALSE(a.cards[0].IsFree(0));
  // Five purchases fall on the last entry, whose bill is 0, so the card is free.
  EXPECT_TRUE(a.cards[0].IsFree(5));

  std::vector<REWARDStruct>& r = a.cards[0].rewards;
  // Coins scale with the history bet: 10 x 2,000 is 20,000, and the extra of 50 % makes
  // RewardCount 30,000. realCount stays without the extra.
  EXPECT_EQ(r[0].realCount, 20000u);
  EXPECT_EQ(r[0].RewardCount(), 30000u);
  EXPECT_TRUE(r[0].isCoin);
  // The losses come after the campaign was restored, so the lucky bonus has to take the bank as it
  // is when RewardCount is called.
  for (int i = 0; i < 4; ++i)
    SlotShop::Inst().OnLost(250);
  EXPECT_EQ(r[1].RewardCount(), 3300u) << "three times the lost bank of 1,000, plus 10 %";
  // 5 tickets at -150 % would be -2.5, which an unsigned count cannot hold, so the result stops at
  // 0.
  EXPECT_EQ(r[2].RewardCount(), 0u) << "an extra below -100 %";
  EXPECT_TRUE(h.log().Contains("unknown kind \"gem\""));
  // The tag is the name in lower case behind "sale_", with a space turned into an underscore as
  // the next check shows.
  EXPECT_EQ(a.PayTag(), "sale_a");
  EXPECT_EQ(Campaign(R"({"name": "SUPER PACK"})").PayTag(), "sale_super_pack");
  EXPECT_TRUE(Campaign(R"({"name": "x", "loop": 0})").IsDone());
}

// The record of a shop card with two rewards and a play card with one goal.
const char* kTwoCards = R"({"name": "R", "loop": 5, "cards": [
    {"action": {"name": "shop", "shop": {"bills": [{"bill": 1, "origin": 5}]}},
     "rewards": [{"name": "ticket", "count": 7}, {"name": "dice", "count": 2}]},
    {"action": {"name": "play", "play": {"game": "g", "targets": [{"name": "spin", "count": 3}]}},
     "rewards": [{"name": "ball", "count": 4}]}]})";

// The values set here differ from the configured ones, such as 9 tickets against 7, so after the
// round trip they can only have come from the record.
TEST(CampaignRecord, ByteExactSaveAndRoundTrip) {
  testkit::Harness h;
  ActionStruct a = Campaign(kTwoCards);
  a.popup.lastPopupTime = 1000;
  a.time.begin = 77;
  a.doneTime = 1;
  a.cards[0].rewards[0].realCount = 9;
  a.cards[1].act.play.targets[0].currentCount = 2;
  core::ByteWriter w;
  a.Save(w, -12345, 2);
  const core::Bytes bytes = w.Take();
  // The record opens with the popup time, the begin time and the card count, each with the salt
  // added.
  core::ByteReader peek(bytes);
  EXPECT_EQ(peek.ReadInt32(), -11345) << "lastPopupTime 1000 plus the salt";
  EXPECT_EQ(peek.ReadInt32(), 77 - 12345);
  EXPECT_EQ(peek.ReadInt32(), 2 - 12345) << "the card count";
  uint32_t tail = 0;
  std::memcpy(&tail, bytes.data() + bytes.size() - 4, 4);
  EXPECT_EQ(tail, 3u) << "doneTime 1 plus the version, not salted";

  ActionStruct b = Campaign(kTwoCards);
  core::ByteReader r(bytes);
  b.Read(r, -12345, 2);
  EXPECT_TRUE(r.ok());
  // Nothing left over means that Read took exactly the bytes that Save wrote, which any change to
  // one of them must keep.
  EXPECT_EQ(r.remaining(), 0u);
  EXPECT_EQ(b.popup.lastPopupTime, 1000);
  EXPECT_EQ(b.time.begin, 77);
  EXPECT_EQ(b.doneTime, 1u);
  EXPECT_EQ(b.cards[0].rewards[0].realCount, 9u);
  EXPECT_EQ(b.cards[1].act.play.targets[0].currentCount, 2u);
  // The goal is 3 spins x 2,000, the history bet, and is the same after reading as after loading.
  EXPECT_EQ(b.cards[1].act.play.targets[0].realCount, 6000u);
}

TEST(CampaignRecord, OlderVersionsAndRecordsOfOtherShapes) {
  testkit::Harness h;
  const int32_t salt = 100;
  // Version 0 and 1: the first card only, no count and no purchases.
  for (int32_t ver : {0, 1}) {
    core::ByteWriter w;
    // Version 0 differs from version 1 only by this leading flag. Reading it with the wrong
    // version would shift every later field by its size.
    if (ver == 0) w.WriteBool(true);
    w.WriteInt32(500 + salt);
    w.WriteInt32(60 + salt);
    w.WriteInt32(1 + salt);  // rewards of card 1
    SlotDB::WriteUTF8(w, "ticket");
    // The reward is stored by name with a salted count, here 11 + 100 = 111.
    w.WriteUInt64(11 + salt);
    const core::Bytes bytes = w.Take();
    ActionStruct a = Campaign(kTwoCards);
    a.doneTime = 4;
    core::ByteReader r(bytes);
    a.Read(r, salt, ver);
    EXPECT_EQ(a.popup.lastPopupTime, 500) << ver;
    EXPECT_EQ(a.time.begin, 60) << ver;
    EXPECT_EQ(a.cards[0].rewards[0].realCount, 11u) << ver;
    // The record names no dice, so that reward keeps its configured count of 2.
    EXPECT_EQ(a.cards[0].rewards[1].realCount, 2u) << ver;
    EXPECT_EQ(a.doneTime, 4u) << "a read of an old record leaves the count";
  }

  // Written when there were three cards: times and the count survive.
  ActionStruct three =
      Campaign(R"({"name": "T", "cards": [{"action": {"name": "shop"}}, {"action": {"name": "shop"}},
                                     {"action": {"name": "shop"}, "rewards": [{"name": "coin", "count": 1}]}]})");
  three.popup.lastPopupTime = 42;
  three.doneTime = 2;
  core::ByteWriter w;
  three.Save(w, salt, 2);
  const core::Bytes bytes = w.Take();
  // The campaign now has one card against three in the record, yet the purchase count stored
  // behind the cards must still be found.
  ActionStruct one = Campaign(R"({"name": "T", "cards": [{"action": {"name": "shop"}}]})");
  core::ByteReader r(bytes);
  one.Read(r, salt, 2);
  EXPECT_EQ(one.popup.lastPopupTime, 42);
  EXPECT_EQ(one.doneTime, 2u);

  // A stored purchase count below the version reads 0.
  core::ByteWriter low;
  // Three bare salts stand for a popup time, a begin time and a card count of 0. The count that
  // follows is 1, and taking version 2 from it would wrap around in an unsigned number.
  low.WriteInt32(salt);
  low.WriteInt32(salt);
  low.WriteInt32(salt);
  low.WriteUInt32(1);
  const core::Bytes lowBytes = low.Take();
  ActionStruct none = Campaign(R"({"name": "N"})");
  // Starting from 3 shows that the 0 below was set by Read and was not there before.
  none.doneTime = 3;
  core::ByteReader lr(lowBytes);
  none.Read(lr, salt, 2);
  EXPECT_EQ(none.doneTime, 0u);
}

TEST(CampaignRecord, RandomBytesNeitherCrashNorHang) {
  testkit::Harness h;
  // A fixed seed makes a failing record come back on the next run.
  std::mt19937 rng(7);
  for (int i = 0; i < 3000; ++i) {
    // Lengths run from 0 to 63 bytes, so empty records and ones cut off inside a field both occur.
    core::Bytes bytes(static_cast<size_t>(rng() % 64));
    for (auto& b : bytes)
      b = static_cast<uint8_t>(rng());
    ActionStruct a = Campaign(kTwoCards);
    core::ByteReader r(bytes);
    a.Read(r, static_cast<int32_t>(rng()), static_cast<int32_t>(rng() % 3));
    // A random card count in the record must not add cards to the campaign, which has two.
    EXPECT_LE(a.cards.size(), 2u);
  }
}

}  // namespace
