/*
 * Tests how a price and a bet become a number of coins. GetCoin takes the first bet entry whose
 * threshold lies above the bet, multiplies that threshold by its multiple and by the price's
 * increase, and floors the product. Without a bet argument it uses the history bet kept in the
 * player's store. Bad input shows up as a logged error and a result of 0 coins.
 */
#include "SlotCore/SlotCore/SlotShop/SlotBetPrice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "platform/json/Node.h"
#include "platform/testing/Harness.h"
#include "tests/SlotCore/SlotCore/SlotShop/ShopTestKit.h"

namespace {

// The three bet entries come to 100,000, 500,000 and 2,000,000 coins before the increase. "$0.99"
// is listed twice so that the test can tell which entry is kept.
const char* kTable = R"({
  "bet_multiple": [{"bet": 1000, "multiple": 100}, {"bet": 10000, "multiple": 50},
                   {"bet": 100000, "multiple": 20}],
  "price_add": [{"price": "$0.99", "increase": 1.0}, {"price": "$4.99", "increase": 5.5},
                {"price": "$0.99", "increase": 9.0}]
})";

TEST(SlotBetPrice, TheFirstThresholdAboveTheBetDecides) {
  testkit::Harness h;
  SlotBetPrice& bp = SlotBetPrice::Inst();
  bp.Load(json::Parse(kTable));
  struct Case {
    uint64_t bet;
    const char* price;
    uint64_t coins;
  };
  const Case cases[] = {
      {0, "$0.99", 100000},  // 1,000 x 100
      {999, "$0.99", 100000},
      {1000, "$0.99", 500000},     // at a threshold: the next one, 10,000 x 50
      {9999, "$4.99", 2700000},    // 5.5 x 500,000 = 2,750,000, floored
      {10000, "$0.99", 2000000},   // 100,000 x 20
      {100000, "$0.99", 2000000},  // at the last threshold: the last entry
      {5000000000ull, "$4.99", 11000000},
  };
  // The last case has a bet too large for 32 bits and past the last threshold: 2,000,000 x 5.5 =
  // 11,000,000.
  for (const Case& c : cases)
    EXPECT_EQ(bp.GetCoin(c.price, c.bet), c.coins) << c.price << " at " << c.bet;
  // The first entry of a price wins over a later one.
  EXPECT_EQ(bp._prices.at("$0.99"), 1.0);
}

TEST(SlotBetPrice, FloorsToWholeHundredThousandsThenMillions) {
  struct Case {
    uint64_t in, out;
  };
  // The step changes at 100,000,000: 99,999,999 still drops to a multiple of 100,000, while
  // 150,500,000 drops to a whole million. The largest 64-bit value must pass through without
  // wrapping.
  const Case cases[] = {{99999, 0},
                        {99999999, 99900000},
                        {100000000, 100000000},
                        {150500000, 150000000},
                        {1234567, 1200000},
                        {18446744073709551615ull, 18446744073709000000ull}};
  for (const Case& c : cases)
    EXPECT_EQ(SlotBetPrice::Floor(c.in), c.out) << c.in;
}

TEST(SlotBetPrice, AnUnknownPriceOrAnEmptyTableBuysNothing) {
  testkit::Harness h;
  SlotBetPrice& bp = SlotBetPrice::Inst();
  bp.Load(json::Parse(kTable));
  EXPECT_EQ(bp.GetCoin("$2.99", 5000), 0u);
  EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Error, "the price \"$2.99\" is not in \"price_add\""));

  h.log().Clear();
  // None of the four entries is usable: a text bet, a missing bet, a missing price and a text
  // increase. Each is skipped with one error, and the tables of the earlier Load are gone too.
  bp.Load(json::Parse(R"({"bet_multiple": [{"bet": "many", "multiple": 3}, {"multiple": 4}],
                          "price_add": [{"increase": 2}, {"price": "$1", "increase": "lots"}]})"));
  EXPECT_TRUE(bp._bets.empty());
  EXPECT_TRUE(bp._prices.empty());
  EXPECT_EQ(h.log().Errors(), 4);
  EXPECT_EQ(bp.GetCoin("$0.99", 5000), 0u);
}

TEST(SlotBetPrice, AtTheHistoryBet) {
  testkit::Harness h;
  // The history bet lives in the player's store, which has to be opened before GetCoin is called
  // without a bet.
  SlotDB::InitWithUUID("player");
  SlotBetPrice& bp = SlotBetPrice::Inst();
  bp.Load(json::Parse(kTable));
  EXPECT_EQ(bp.GetCoin("$0.99"), 500000u);  // the first run's 2,000
  // The bet is read at every call, so the new one takes effect without another Load: 20,000 falls
  // under the 100,000 threshold.
  SlotDB::Inst("default").SetLong("hisb", 20000);
  EXPECT_EQ(bp.GetCoin("$0.99"), 2000000u);
}

TEST(SlotBetPrice, AMissingOrBrokenFileLeavesTheTablesEmpty) {
  // No file, text cut off in the middle, and valid JSON whose root is an array where an object is
  // needed.
  const std::optional<std::string> files[] = {std::nullopt, std::string("[1, 2"), std::string("[]")};
  for (const auto& bp : files) {
    shoptest::Resources res(nullptr, bp ? &*bp : nullptr);
    testkit::HarnessOptions o;
    o.resourcesDir = res.path();
    testkit::Harness h(o);
    // The first Inst() under the new harness reads the file, so the resources folder must be in
    // place before it.
    EXPECT_TRUE(SlotBetPrice::Inst()._bets.empty());
    EXPECT_TRUE(SlotBetPrice::Inst()._prices.empty());
    EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Error, "Configs/bp")) << bp.value_or("no file");
  }
}

// Every price the built-in bills charge, and "$0.99", buys coins at every bet.
TEST(SlotBetPrice, TheBuiltInTableCoversEveryBuiltInPrice) {
  testkit::Harness h;
  SlotDB::InitWithUUID("player");
  SlotShop::Inst().Init();
  SlotBetPrice& bp = SlotBetPrice::Inst();
  EXPECT_GE(bp._bets.size(), 10u);
  EXPECT_LE(bp._bets.size(), 20u);
  for (uint64_t bet : {uint64_t{0}, uint64_t{2000}, uint64_t{1000000}, uint64_t{2000000000}}) {
    EXPECT_GT(bp.GetCoin("$0.99", bet), 0u);
    for (const auto& [id, bill] : SlotShop::Inst()._slotBills) {
      // Bill 0 is the free one and has no price to look up.
      if (id != 0) {
        EXPECT_GT(bp.GetCoin(bill._price, bet), 0u) << "bill " << int(id);
      }
    }
  }
  EXPECT_EQ(h.log().Errors(), 0);
}

}  // namespace
