/*
 * Tests the shop from price list to payout: reading bills and merging the store's price texts,
 * building the item lists, buying through the simulated SDK, and keeping the item counters and the
 * record of lost coins. A purchase goes from Pay to the SDK and returns through PayDone, which
 * finds the pending purchase by its bill, books a success and calls the buyer's callback. PayRun
 * records those callbacks and the two payment events, so that tests can compare whole sequences.
 * Relaunch separates what was written to disk from what was only in memory.
 */
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"

#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotShop/SlotBetPrice.h"
#include "SlotCore/SlotCore/SlotShop/SlotFortuneWheel.h"
#include "SlotCore/SlotCore/SlotShop/SlotPig.h"
#include "platform/core/Clock.h"
#include "platform/json/Node.h"
#include "tests/SlotCore/SDK/AnalyticsSent.h"
#include "tests/SlotCore/SlotCore/SlotShop/ShopTestKit.h"

namespace {

using shoptest::ShopWorld;

using shoptest::Toasts;
using Pages = std::vector<int>;

// ---- price list and items ----

const char* kBills = R"({"bills": [
  {"billId": 0, "price": "$9.99"},
  {"billId": 1, "price": "$0.99"},
  {"billId": 2, "price": "$1.99"},
  {"billId": 2, "price": "$2.49"},
  {"billId": 3, "price": "€2,99"},
  {"billId": 4},
  {"billId": 261, "price": "$5.99"}
]})";

TEST(SlotShopInit, BillsFromTheFileWithTheStoresPriceTexts) {
  ShopWorld w;
  // Given before Init, which matches the texts to bills by key. "x" is no number and "2" has no
  // price, so each of them leaves a warning.
  w.sdk().SetPaymentDatas(
      R"({"1": {"price": "1,09 €"}, "x": {"price": "?"}, "2": {}, "9": {"price": "$9"}})");
  SlotShop& shop = SlotShop::Inst();
  shop.Init(json::Parse(kBills));

  struct Case {
    uint8_t id;
    const char* price;
    const char* local;
    float number;
  };
  const Case cases[] = {
      {0, "FREE", "FREE", 0},         // bill 0 is always the free one
      {1, "$0.99", "1,09 €", 0.99f},  // the store's price text
      {2, "$2.49", "$2.49", 2.49f},   // a later entry wins; its store entry has no price
      {3, "€2,99", "€2,99", 0},       // no number after the sign
      {4, "", "", 0},                 // an entry without a price is no bill
      {5, "$5.99", "$5.99", 5.99f},   // 261 as a byte
  };
  for (const Case& c : cases) {
    const SlotBill b = shop.GetBillInfo(c.id);
    // Even the missing bill 4 comes back carrying the id that was asked for, with blank prices, so
    // callers get a record and not a failure.
    EXPECT_EQ(b._billId, c.id);
    EXPECT_EQ(b._price, c.price) << int(c.id);
    EXPECT_EQ(b._localPrice, c.local) << int(c.id);
    EXPECT_FLOAT_EQ(b._priceNumber, c.number) << int(c.id);
  }
  const auto& log = w.h.log();
  EXPECT_TRUE(log.ContainsAt(core::LogLevel::Error, "bill 3 has the price \"€2,99\", which is no number"));
  // The number in this message is the position in the list counted from 0, not a bill id: entry 5
  // is the one for bill 4.
  EXPECT_TRUE(log.ContainsAt(core::LogLevel::Error, "\"bills\" entry 5 has no billId or price"));
  EXPECT_TRUE(log.ContainsAt(core::LogLevel::Error, "no bill 4 in the price list"));
  EXPECT_TRUE(log.ContainsAt(core::LogLevel::Warning, "payment data key \"x\" is no bill id"));
  EXPECT_TRUE(log.ContainsAt(core::LogLevel::Warning, "payment data of bill 2 has no price"));
  // The diamond pack charging bill 1 keeps the configured text in its copy.
  ASSERT_EQ(shop.GetDiamondItems()[1]._bill._billId, 1);
  EXPECT_EQ(shop.GetDiamondItems()[1]._bill._localPrice, "$0.99");
}

TEST(SlotShopInit, ItemListsFromTheBuiltInTables) {
  ShopWorld w;
  SlotShop& shop = SlotShop::Inst();
  shop.Init();
  struct Case {
    const std::vector<SlotShopIt>* list;
    size_t index;
    const char* tag;
    int bill, nbill, diamonds, cards, id;
  };
  // The gift is charged at bill 5 but carries bill 7 beside it; where the two columns agree, the
  // item has no reduced price. Ids run on through the three lists: coins 0 to 6, diamonds 7 to 13,
  // props 14 to 17.
  const Case cases[] = {
      {&shop.GetCoinItems(), 0, "shop_gift", 5, 7, 500, 20, 0},
      {&shop.GetCoinItems(), 3, "shop_coin3", 6, 22, 0, 0, 3},
      {&shop.GetCoinItems(), 6, "shop_coin6", 11, 13, 0, 0, 6},
      {&shop.GetDiamondItems(), 0, "shop_gift", 5, 5, 500, 20, 7},
      {&shop.GetDiamondItems(), 1, "shop_diamond1", 1, 1, 100, 0, 8},
      {&shop.GetDiamondItems(), 6, "shop_diamond6", 9, 9, 5000, 0, 13},
      {&shop.GetPropsItems(), 1, "shop_props1", 3, 3, 0, 10, 15},
      {&shop.GetPropsItems(), 3, "shop_props3", 7, 7, 0, 50, 17},
  };
  EXPECT_EQ(shop.GetCoinItems().size(), 7u);
  EXPECT_EQ(shop.GetDiamondItems().size(), 7u);
  EXPECT_EQ(shop.GetPropsItems().size(), 4u);
  for (const Case& c : cases) {
    const SlotShopIt& it = (*c.list)[c.index];
    EXPECT_EQ(it.tag, c.tag);
    EXPECT_EQ(it._bill._billId, c.bill) << c.tag;
    EXPECT_EQ(it._nbill._billId, c.nbill) << c.tag;
    EXPECT_EQ(it.diamondCount, c.diamonds) << c.tag;
    EXPECT_EQ(it.doubleCardCount, c.cards) << c.tag;
    EXPECT_EQ(it._id, c.id) << c.tag;
    EXPECT_EQ(it._extra, 2.0);
    EXPECT_FALSE(it._upgradeIt);
  }
  // Coins follow the history bet; the record keeps the amount of its build.
  const SlotShopIt& gift = shop.GetCoinItems()[0];
  EXPECT_EQ(gift._baseCoin, gift.BaseCount());
  // The coin amount follows _nbill, $9.99, and not the $4.99 that is charged; OldBaseCount gives
  // the amount for the charged price.
  EXPECT_EQ(gift.BaseCount(), SlotBetPrice::Inst().GetCoin("$9.99", 2000));
  EXPECT_EQ(gift.OldBaseCount(), SlotBetPrice::Inst().GetCoin("$4.99", 2000));
  // The base plus an extra of 2.0 times the base makes three times the base.
  EXPECT_EQ(gift.ExtraCount(), 3 * gift.BaseCount());
  // BaseCount is worked out at each call and so follows the new bet, while _baseCoin stays as it
  // was when the list was built.
  w.Store().SetLong("hisb", 1000000);
  EXPECT_EQ(gift.BaseCount(), SlotBetPrice::Inst().GetCoin("$9.99", 1000000));
  EXPECT_GT(gift.BaseCount(), gift._baseCoin);
  EXPECT_EQ(w.h.log().Errors(), 0);
}

TEST(SlotShopInit, AMissingOrBrokenFileLeavesOnlyTheFreeBill) {
  // One run without the file and one with JSON that breaks off inside the list.
  const std::optional<std::string> files[] = {std::nullopt, std::string("{\"bills\": [")};
  for (const auto& spa : files) {
    shoptest::Resources res(spa ? &*spa : nullptr, nullptr);
    testkit::HarnessOptions o;
    o.resourcesDir = res.path();
    ShopWorld w(o);
    SlotShop& shop = SlotShop::Inst();
    shop.Init();
    ASSERT_EQ(shop._slotBills.size(), 1u);
    EXPECT_EQ(shop.GetBillInfo(0)._price, "FREE");
    EXPECT_TRUE(w.h.log().ContainsAt(core::LogLevel::Error, "Configs/spa"));
    // The items are listed but cannot be bought.
    EXPECT_EQ(shop.GetCoinItems().size(), 7u);
    // Starts as true so that the check below fails if the callback is never called.
    bool answer = true;
    shop.Pay("shop_coin1", shop.GetCoinItems()[1]._bill, [&](bool ok) { answer = ok; });
    EXPECT_FALSE(answer);
    // The purchase is turned down before it reaches the SDK, as the item's bill has no price.
    EXPECT_EQ(w.sdk().calls().Count("pay"), 0);
  }
}

// The main piggy bank and the shop wheel come with the price list.
TEST(SlotShopInit, PigAndWheelSections) {
  ShopWorld w;
  SlotShop::Inst().Init(json::Parse(R"({
    "bills": [{"billId": 6, "price": "$5.99"}, {"billId": 7, "price": "$9.99"}],
    "pig": {"billId": 6, "maxCoin": 1000000, "maxLv": 3, "upgradeRadio": 50, "baseRadio": 10,
            "winRadio": 5, "betRadio": 10},
    "fortuneWheel": {"billId": 7, "configs": [
      {"level": 20, "times": 1, "golds": [1, 2, 3], "weights": [50, 30, 20]},
      {"level": -1, "times": 2, "golds": [7, 8, 9], "weights": [60, 40]}]}})"));
  const SlotPig& pig = SlotPig::Inst();
  EXPECT_EQ(pig._bill._price, "$5.99");
  EXPECT_EQ(pig._maxCoin, 1000000u);
  // 10% of the 1,000,000 capacity at level 0.
  EXPECT_EQ(pig._pigBank, 100000u);  // the base share of a new install
  EXPECT_EQ(pig._pigBankMax, 1000000u);

  const SlotFortuneWheel& wheel = SlotFortuneWheel::Inst();
  EXPECT_EQ(wheel._bill._billId, 7);
  ASSERT_EQ(wheel._configs.size(), 2u);
  // Shuffled in pairs, the weights summed up.
  const FortuneWheelConfigShop& first = wheel._configs[0];
  ASSERT_EQ(first._golds.size(), 3u);
  EXPECT_FLOAT_EQ(first._weights.back(), 100);
  for (size_t i = 0; i < 3; ++i) {
    // Sort has turned the weights into running sums, so an entry's own weight is the difference
    // from the one before: sums of 50, 80 and 100 give back 50, 30 and 20.
    const float own = first._weights[i] - (i ? first._weights[i - 1] : 0);
    // The order after the shuffle is not known, so the prize itself tells which weight must have
    // travelled with it.
    const float expected = first._golds[i] == 1 ? 50 : first._golds[i] == 2 ? 30 : 20;
    EXPECT_FLOAT_EQ(own, expected);
  }
  // Unequal lists: the shorter length.
  EXPECT_EQ(wheel._configs[1]._golds.size(), 2u);
  EXPECT_TRUE(w.h.log().ContainsAt(core::LogLevel::Error, "wheel level -1 has 3 golds and 2 weights"));
  // Level 0 is below 20.
  EXPECT_EQ(wheel.GetConfig(), &wheel._configs[0]);
  w.player->SetLevel(25);
  // Level 25 is not below 20, so the choice falls to the entry with level -1, which has no upper
  // limit.
  EXPECT_EQ(wheel.GetConfig(), &wheel._configs[1]);
}

// ---- purchases ----

struct Purchase {
  int bill;
  const char* tag;
};

// One row of the outcome table. The simulated SDK uses up the plans in the order of the purchases,
// one for each; the second figure of a plan delays its answer. The remaining fields are what must
// be seen once all answers are in.
struct PayCase {
  const char* name;
  std::vector<sdk::PayPlan> plans;
  std::vector<Purchase> pays;
  std::vector<std::string> answers;  // "tag true|false", in the order they came
  int toasts;
  int buys;
  float totalPaid;
  size_t pending;
};

// A logged-in player with the built-in price list, and what the purchases answered.
struct PayRun {
  explicit PayRun(testkit::HarnessOptions o = {}) : w(o) {
    SlotShop::Inst().Init();
    // The "paid" event carries the running total and "paid-price" the price of the one purchase.
    // Both handlers hold this, so a PayRun must stay where it is while events can fire.
    SlotEvent::RegisterEvent("paid", [this](const UniValue& v) { paid.push_back(v.Get<float>()); });
    SlotEvent::RegisterEvent("paid-price", [this](const UniValue& v) { prices.push_back(v.Get<float>()); });
  }
  // An unknown bill is passed on as the blank record of GetBillInfo, so the refusal by Pay can be
  // tested as well. The tag is copied into the callback, because the answer may come long after
  // this call has returned.
  void Buy(int bill, const std::string& tag) {
    SlotShop& shop = SlotShop::Inst();
    shop.Pay(tag, shop.GetBillInfo(static_cast<uint8_t>(bill)),
             [this, tag](bool ok) { answers.push_back(tag + (ok ? " true" : " false")); });
  }

  ShopWorld w;
  std::vector<std::string> answers;
  std::vector<float> paid, prices;
};

// Deriving from PayRun gives every test its own world and lets it use Buy, w and the recorded
// lists directly.
class SlotShopPay : public ::testing::Test, public PayRun {};

TEST(SlotShopPayTable, OutcomesOnTheSimulatedStore) {
  using sdk::PayOutcome;
  // The two-bill row delays the first answer so that the second overtakes it, which shows that an
  // answer is matched by bill and not by arrival. The row for bill 5 cannot be told apart that
  // way, so the order of purchase decides.
  const PayCase cases[] = {
      {"success", {{PayOutcome::Success, 0}}, {{2, "shop_coin1"}}, {"shop_coin1 true"}, 0, 1, 1.99f, 0},
      {"fail", {{PayOutcome::Fail, 0}}, {{2, "shop_coin1"}}, {"shop_coin1 false"}, 1, 0, 0, 0},
      {"silent", {{PayOutcome::Silent, 0}}, {{2, "shop_coin1"}}, {}, 0, 0, 0, 1},
      // The first purchase's success comes last; neither is dropped.
      {"two bills pending",
       {{PayOutcome::Success, 3}, {PayOutcome::Success, 0}},
       {{2, "shop_coin1"}, {3, "shop_coin2"}},
       {"shop_coin2 true", "shop_coin1 true"},
       0,
       2,
       1.99f + 2.99f,
       0},
      // Bill 5 is charged by several packs: its answers go to its purchases oldest first.
      {"bill 5 shared",
       {{PayOutcome::Success, 0}, {PayOutcome::Fail, 1}},
       {{5, "shop_gift"}, {5, "shop_diamond3"}},
       {"shop_gift true", "shop_diamond3 false"},
       1,
       1,
       4.99f,
       0},
  };
  // A new PayRun for each row keeps the counts, toasts and pending bills of one case out of the
  // next.
  for (const PayCase& c : cases) {
    SCOPED_TRACE(c.name);
    PayRun r;
    for (const auto& plan : c.plans)
      r.w.sdk().QueuePayment(plan);
    for (const Purchase& p : c.pays)
      r.Buy(p.bill, p.tag);
    // Ten steps are enough for the longest delay in the table, which is 3.
    r.w.h.Step(10);
    EXPECT_EQ(r.answers, c.answers);
    // With parentheses this is a count and a value: as many entries of page 3 as there were
    // failures. Pages{3}, used further down, is a list holding the single page 3.
    EXPECT_EQ(Toasts(), Pages(static_cast<size_t>(c.toasts), 3));
    EXPECT_EQ(r.w.Store().GetInt("shop-shop-buy"), c.buys);
    EXPECT_FLOAT_EQ(r.w.Store().GetFloat("total-paid"), c.totalPaid);
    EXPECT_EQ(SlotShop::Inst().PendingCount(), c.pending);
    // One "paid" event goes out for each booked purchase, and none for a failed or silent one.
    EXPECT_EQ(static_cast<int>(r.paid.size()), c.buys);
    if (!r.paid.empty()) {
      EXPECT_FLOAT_EQ(r.paid.back(), c.totalPaid);
    }
  }
}

TEST_F(SlotShopPay, AnalyticsOfAClickAndASuccess) {
  auto sent = testkit::SentBy(w.h, [&] {
    Buy(7, "sale_super_pack");
    w.h.Step(3);
  });
  // The click is sent when Pay is called and the other two when the success arrives. The space at
  // the end of the "sale_action " key is part of what is sent, so it has to be matched here.
  EXPECT_EQ(sent,
            (std::vector<std::string>{
                R"(purchase {"purchase_condition":"purchase_click","purchase_mode":"sale_super_pack"})",
                R"(purchase {"purchase_condition":"purchase_success","purchase_mode":"sale_super_pack"})",
                R"(sale_purchase {"sale_action ":"sale_super_pack"})"}));
  EXPECT_TRUE(w.h.log().Contains("MakeArrangements: iap_success: sale_super_pack"));
  EXPECT_TRUE(w.h.log().Contains("MakeArrangements: sale_purchase: sale_super_pack"));
  EXPECT_EQ(prices, (std::vector<float>{9.99f}));

  w.sdk().QueuePayment({sdk::PayOutcome::Fail, 0});
  sent = testkit::SentBy(w.h, [&] {
    Buy(2, "shop_coin1");
    w.h.Step(3);
  });
  // A failed purchase leaves just its click behind.
  EXPECT_EQ(sent, (std::vector<std::string>{
                      R"(purchase {"purchase_condition":"purchase_click","purchase_mode":"shop_coin1"})"}));
}

TEST_F(SlotShopPay, ASuccessIsOnDiskAtOnceAndSumsThePrices) {
  Buy(2, "shop_coin1");
  Buy(13, "shop_coin6");
  w.h.Step(3);
  // Summed in whole cents: each figure is the float nearest the exact amount.
  EXPECT_EQ(paid, (std::vector<float>{1.99f, 51.98f}));
  // Unlike "paid", this event is not summed up: 1.99 and 49.99 here, against a total of 51.98.
  EXPECT_EQ(prices, (std::vector<float>{1.99f, 49.99f}));
  // No Save is called before this, so what is read below was written by the purchase itself.
  w.Relaunch();
  EXPECT_EQ(w.Store().GetInt("shop-shop-buy"), 2);
  EXPECT_EQ(w.Store().GetFloat("total-paid"), 51.98f);
  // 199 + 4,999 cents. The sum is exact, where adding floats could drift by a cent over many
  // purchases.
  EXPECT_EQ(SlotShop::TotalPaidCents(), 5198);
  EXPECT_EQ(SlotShop::TotalPaidText(), "51.98");
  // The "paid" event told the player record its spending tier.
  EXPECT_TRUE(w.Store().HasInt("paid-user"));
}

// No answer in time counts as failed for the screen; the bill stays pending,
// so the store's late success is still booked, once.
TEST_F(SlotShopPay, ALateSuccessIsStillBooked) {
  w.sdk().QueuePayment({sdk::PayOutcome::Silent, 0});
  Buy(3, "shop_coin2");
  // One second short of the limit, the buyer must not have been answered yet.
  w.h.Advance(SlotShop::kPayAnswerSeconds - 1);
  EXPECT_TRUE(answers.empty());
  w.h.Advance(3600);
  // Passing the limit answers false once, however much longer the wait goes on.
  EXPECT_EQ(answers, (std::vector<std::string>{"shop_coin2 false"}));
  EXPECT_EQ(SlotShop::Inst().PendingCount(), 1u);
  w.sdk().Send("onPaymentSuccess", "3|late-order");
  // The repeat finds nothing pending any more, so the purchase count below stays at 1.
  w.sdk().Send("onPaymentSuccess", "3|late-order");
  w.h.Step(2);
  // The callback runs a second time, so a buyer must be ready for a true after a false.
  EXPECT_EQ(answers, (std::vector<std::string>{"shop_coin2 false", "shop_coin2 true"}));
  EXPECT_EQ(w.Store().GetInt("shop-shop-buy"), 1);
}

// The store may confirm with a payload; that uses up the SDK's bill, so the
// shop must book it or the purchase would stay pending for ever.
TEST_F(SlotShopPay, ASuccessWithAPayloadIsBooked) {
  w.sdk().QueuePayment({sdk::PayOutcome::Silent, 0});
  Buy(3, "shop_coin2");
  w.h.Step(2);
  // The message has a third part, the receipt, after bill and order; the bill alone decides which
  // purchase it settles.
  w.sdk().Send("onPaymentSuccessWithPayload", "3|order-7|receipt");
  w.h.Step(2);
  EXPECT_EQ(answers, (std::vector<std::string>{"shop_coin2 true"}));
  EXPECT_EQ(SlotShop::Inst().PendingCount(), 0u);
  EXPECT_EQ(w.Store().GetInt("shop-shop-buy"), 1);
  EXPECT_EQ(prices, (std::vector<float>{2.99f}));
  // The SDK's bill is used up: a repeat is refused before it reaches the shop.
  w.sdk().Send("onPaymentSuccessWithPayload", "3|order-7|receipt");
  w.h.Step(2);
  EXPECT_EQ(w.Store().GetInt("shop-shop-buy"), 1);
  EXPECT_TRUE(Toasts().empty());
}

TEST_F(SlotShopPay, AnswersForNothingPendingChangeNothing) {
  SlotShop& shop = SlotShop::Inst();
  // Bill 4 was never bought, so this success is neither counted nor shown. The second call reports
  // on the payment system, not on a purchase, and is ignored as well.
  shop.PayDone(PaymentResult::Success, 4, "x");
  shop.PayDone(PaymentResult::PaymentSystemValid, 0, "");
  EXPECT_EQ(w.Store().GetInt("shop-shop-buy"), 0);
  EXPECT_TRUE(Toasts().empty());

  w.sdk().QueuePayment({sdk::PayOutcome::Silent, 0});
  Buy(2, "shop_coin1");
  // A cancel never comes from the SDK, but it fails the purchase like any other answer.
  shop.PayDone(PaymentResult::Cancel, 2, "");
  EXPECT_EQ(answers, (std::vector<std::string>{"shop_coin1 false"}));
  EXPECT_EQ(Toasts(), Pages{3});
}

TEST_F(SlotShopPay, UnknownBillsAndTheFreeBill) {
  Buy(77, "sale_other");
  // The answer is there without a step of the harness, as a bill missing from the price list never
  // goes to the SDK.
  EXPECT_EQ(answers, (std::vector<std::string>{"sale_other false"}));
  EXPECT_EQ(Toasts(), Pages{3});
  EXPECT_EQ(w.sdk().calls().Count("pay"), 0);

  // "FREE" is no number: a success of bill 0 books nothing paid, and says why.
  Buy(0, "free_gift");
  w.h.Step(3);
  EXPECT_EQ(answers.back(), "free_gift true");
  // The price event is still raised, with 0. The amount is read after dropping the first character
  // of the price as its currency sign, which is how "FREE" becomes the "REE" of the log.
  EXPECT_EQ(prices, (std::vector<float>{0}));
  EXPECT_TRUE(
      w.h.log().ContainsAt(core::LogLevel::Error, "free_gift was bought at \"REE\", which is no number"));
}

TEST(SlotShopBridgeDown, PayAnswersFalseAtOnce) {
  testkit::HarnessOptions o;
  // Without the simulated SDK the bridge never comes up, and no answer could arrive later.
  o.simulatedSdk = false;
  PayRun r(o);
  r.Buy(2, "shop_coin1");
  EXPECT_EQ(r.answers, (std::vector<std::string>{"shop_coin1 false"}));
  EXPECT_EQ(Toasts(), Pages{3});
  // Nothing may stay pending here, because no store answer would ever clear it.
  EXPECT_EQ(SlotShop::Inst().PendingCount(), 0u);
  EXPECT_TRUE(r.w.h.log().ContainsAt(core::LogLevel::Warning, "the SDK bridge is down"));
}

// ---- counters and the lost bank ----

TEST(SlotShopCounters, UsingTicketsAndDiamonds) {
  ShopWorld w;
  SlotShop& shop = SlotShop::Inst();
  shop.Init();
  std::vector<std::string> uses;
  SlotEvent::RegisterEvent("use-item", [&](const std::any& data) {
    // The event data is untyped; the pointer form of any_cast gives null for another type, so such
    // an event is passed over instead of throwing.
    if (const auto* e = std::any_cast<TaskEvent>(&data))
      uses.push_back(e->_name + " " + e->_type + " " + e->_theme + " " + std::to_string(e->_count));
  });

  // Adding 0 is no change at all: no analytics, no event, and not even a key in the store.
  auto sent = testkit::SentBy(w.h, [&] { shop.AddTicketCount(0); });
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(uses.empty());
  EXPECT_FALSE(w.Store().HasInt("tk-cnt"));

  shop.AddTicketCount(5);
  sent = testkit::SentBy(w.h, [&] { shop.AddTicketCount(-3); });
  // The amount is sent as a positive number, although the counter was changed by -3.
  EXPECT_EQ(sent, (std::vector<std::string>{R"(props_use {"props_use":"double","props_num":3})"}));
  // Gaining five tickets raised no event. Spending three raised one with a count of 1, so it
  // counts the act of using and not the tickets.
  EXPECT_EQ(uses, (std::vector<std::string>{"use-item time any 1"}));
  EXPECT_EQ(shop.GetTicketCount(), 2);
  EXPECT_EQ(w.Store().GetInt("tk-cnt"), 2);

  shop.AddDiamondCount(100);
  sent = testkit::SentBy(w.h, [&] { shop.AddDiamondCount(-40); });
  EXPECT_EQ(sent, (std::vector<std::string>{R"(props_use {"props_use":"diamond","props_num":40})"}));
  EXPECT_EQ(uses.size(), 2u);
  EXPECT_EQ(shop.getDiamondCount(), 60);

  struct Case {
    void (SlotShop::*add)(int32_t);
    const char* key;
  };
  // These counters share one pattern: 0 writes nothing, and 4 followed by -1 leaves 3 in the
  // store.
  for (const Case& c :
       {Case{&SlotShop::AddShieldCount, "it-sh-cnt"}, Case{&SlotShop::AddCardCount, "it-sc-cnt"},
        Case{&SlotShop::AddDiceCount, "di-cnt"}, Case{&SlotShop::AddBallCount, "bg-cnt"},
        Case{&SlotShop::AddSantaDiceCount, "st-di-cnt"}}) {
    (shop.*c.add)(0);
    EXPECT_FALSE(w.Store().HasInt(c.key)) << c.key;
    (shop.*c.add)(4);
    (shop.*c.add)(-1);
    EXPECT_EQ(w.Store().GetInt(c.key), 3) << c.key;
  }
  EXPECT_EQ(shop.GetSantaDiceCount(), 3);
  // Still the two events from tickets and diamonds: spending from the other counters raises none.
  EXPECT_EQ(uses.size(), 2u);

  // Counters written at a save point come back at the next login.
  ASSERT_TRUE(w.Store().Save());
  w.Relaunch();
  SlotShop::Inst().Init();
  // Init reads the counters back from the store into the new shop.
  EXPECT_EQ(SlotShop::Inst().GetTicketCount(), 2);
  EXPECT_EQ(SlotShop::Inst()._diamondCount, 60);
}

TEST(SlotShopCounters, TheFirstPurchaseBonusOfAnItem) {
  ShopWorld w;
  SlotShop& shop = SlotShop::Inst();
  EXPECT_TRUE(shop.HasExtra(3));
  // The bonus is used up for this one item id; item 4 keeps its own.
  shop.OnConsumeExtra(3);
  EXPECT_FALSE(shop.HasExtra(3));
  EXPECT_TRUE(shop.HasExtra(4));
  EXPECT_EQ(shop.GetSpecialOffer("any"), nullptr);
}

TEST(SlotShopLostBank, TodayAndThePreviousDay) {
  // Noon, 2026-01-01 UTC.
  ShopWorld w(testkit::At(1767268800));
  SlotShop& shop = SlotShop::Inst();
  shop.Init();
  // With no loss on record a starting amount is reported, and the first real loss replaces it.
  EXPECT_EQ(shop.TodayLost(), 10000000u);  // a new install

  shop.OnLost(3000);
  shop.OnLost(2000);
  EXPECT_EQ(shop._lostBank, 5000u);
  EXPECT_EQ(shop._todayLostBank, 5000u);
  EXPECT_EQ(shop._lastLostBank, 0u);  // the first loss ever starts a day
  // There is no previous day yet, so today's 5,000 is reported.
  EXPECT_EQ(shop.TodayLost(), 5000u);

  // Noon plus 13 hours is 01:00 on the next day.
  core::Clock::Get().Shift(13 * 3600);  // past midnight
  shop.OnLost(700);
  EXPECT_EQ(shop._lastLostBank, 5000u);
  EXPECT_EQ(shop._todayLostBank, 700u);
  // From the second day on, the figure reported is the previous day's 5,000 and not the 700 lost
  // so far today.
  EXPECT_EQ(shop.TodayLost(), 5000u);
  EXPECT_EQ(w.Store().GetLong("la-lostbank"), 5000u);
  EXPECT_EQ(w.Store().GetLong("td-lostbank"), 700u);
  // This total runs across days, 5,000 + 700, until ResetLost clears it.
  EXPECT_EQ(w.Store().GetLong("lostbank"), 5700u);

  // A day without losses: the next loss still moves today's total back.
  core::Clock::Get().Shift(2 * 86400);
  // The day changes when a loss is booked, not by the clock alone, so the 700 moves back although
  // it is older than yesterday.
  shop.OnLost(10);
  EXPECT_EQ(shop._lastLostBank, 700u);
  EXPECT_EQ(shop._todayLostBank, 10u);

  shop.ResetLost();
  // The default of 1 shows that a 0 was really stored and the key is not just absent.
  EXPECT_EQ(w.Store().GetLong("lostbank", 1), 0u);
}

// A loss booked before the login's Init adds to what the store holds.
TEST(SlotShopLostBank, ALossBeforeInitKeepsTheStoredBank) {
  ShopWorld w;
  w.Store().SetLong("lostbank", 900);
  core::Lazy<SlotShop>::Reset();
  // This shop is new and Init has not run. OnLost must therefore start from the stored 900;
  // counting from 0 would overwrite it with 100.
  SlotShop::Inst().OnLost(100);
  EXPECT_EQ(w.Store().GetLong("lostbank"), 1000u);
}

}  // namespace
