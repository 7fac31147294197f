/*
 * Tests the two coin pigs, which collect a share of bets and wins up to a capacity and are paid
 * out when bought. SlotCoinPig does the arithmetic for one pig; SlotCoinPigMaster loads and saves
 * both, keeps the one-time prompt for a full pig and runs the purchase through the shop. Several
 * tests relaunch the world, which clears memory and leaves the files, to tell saved state from
 * state that was merely held.
 */
#include "SlotCore/SlotCore/SlotShop/SlotCoinPig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "tests/SlotCore/SlotCore/SlotShop/ShopTestKit.h"

namespace {

using shoptest::ShopWorld;

// Asks for the master at every call, so it also works after Relaunch has dropped the singletons
// and made earlier references stale.
std::vector<uint64_t> Banks() {
  std::vector<uint64_t> out;
  for (const auto& pig : SlotCoinPigMaster::Inst().coinPigs())
    out.push_back(pig.pigBank());
  return out;
}

TEST(SlotCoinPigMaster, AFirstRunAndTheAmountsOfTheLastSave) {
  ShopWorld w;
  SlotCoinPigMaster& pigs = SlotCoinPigMaster::Inst();
  EXPECT_EQ(Banks(), (std::vector<uint64_t>{7272000, 2000000}));
  ASSERT_EQ(pigs.coinPigs().size(), 2u);
  EXPECT_EQ(pigs.coinPigs()[0].billId(), 5);
  EXPECT_EQ(pigs.coinPigs()[1].billId(), 2);
  EXPECT_EQ(pigs.coinPigs()[0]._pigBankMax, 500000000u);
  EXPECT_EQ(pigs.coinPigs()[1]._pigBankMax, 50000000u);
  EXPECT_TRUE(pigs.pigLover());
  EXPECT_FALSE(pigs.fullPopup());
  EXPECT_TRUE(w.Store().GetBool("pigBankLover"));

  pigs.Update(1000000, false);
  // Set by hand, since neither pig is full, to see the flag survive the relaunch.
  pigs._fullPopup = true;
  pigs.Save();
  // The pig's multiplier of 3 applies before the 20% share, hence 600,000; the other pig, at x1,
  // gains 200,000.
  EXPECT_EQ(w.Store().GetLong("pigBankCoin-0"), 7272000u + 600000);
  // The master's Save puts the amounts in the store, and the store's Save puts them on disk.
  // Relaunch would lose them without the second.
  ASSERT_TRUE(w.Store().Save());
  w.Relaunch();
  EXPECT_EQ(Banks(), (std::vector<uint64_t>{7272000 + 600000, 2000000 + 200000}));
  EXPECT_TRUE(SlotCoinPigMaster::Inst().fullPopup());
}

TEST(SlotCoinPig, SharesOfBetsAndWinsUpToTheCapacity) {
  struct Case {
    uint64_t start, cap;
    int32_t multiply;
    uint64_t coin;
    bool win;
    uint64_t after;
  };
  const Case cases[] = {
      {7272000, 500000000, 3, 1000000, false, 7872000},            // 20% of 3,000,000
      {7272000, 500000000, 3, 1000000, true, 7722000},             // 15% of 3,000,000
      {2000000, 50000000, 1, 333, false, 2000066},                 // 66.6 truncated
      {49999000, 50000000, 1, 1000000, false, 50000000},           // capped
      {50000000, 50000000, 1, 1000000, true, 50000000},            // a full pig does not grow
      {10, 50000000, 1, 18446744073709551615ull, true, 50000000},  // no wrap past the cap
  };
  for (const Case& c : cases) {
    SlotCoinPig pig(c.cap, c.start, 5, c.multiply);
    pig.Update(c.coin, c.win);
    EXPECT_EQ(pig.CurrentCoin(), c.after) << c.coin;
    EXPECT_EQ(pig.IsFull(), c.after == c.cap);
  }
  SlotCoinPig pig(500000000, 7272000, 5, 3);
  EXPECT_EQ(pig.PigBaseCoin(), 20000000u);
  // The base lies above this pig's start of 7,272,000, so Reset raises the bank here.
  pig.Reset();
  EXPECT_EQ(pig.CurrentCoin(), 20000000u);
}

TEST(SlotCoinPigMaster, TheFullPigPromptOnce) {
  ShopWorld w;
  SlotCoinPigMaster& pigs = SlotCoinPigMaster::Inst();
  EXPECT_FALSE(pigs.TakeFullPopup());
  // One full pig is enough for the prompt, and the refused call before this did not use it up.
  pigs.GetCoinPigs()[1]._pigBank = 50000000;
  EXPECT_TRUE(pigs.IsFull());
  EXPECT_TRUE(pigs.TakeFullPopup());
  EXPECT_FALSE(pigs.TakeFullPopup());
  pigs.Save();
  EXPECT_TRUE(w.Store().GetBool("pigPopup"));

  // Switched off by "coinPig-lover": never shown, and the switch is kept at save.
  ShopWorld off;
  // The switch must be in the store before the master is first created in this world, as that is
  // when it is read.
  off.Store().SetBool("coinPig-lover", false);
  SlotCoinPigMaster& quiet = SlotCoinPigMaster::Inst();
  quiet.GetCoinPigs()[0]._pigBank = 500000000;
  EXPECT_FALSE(quiet.TakeFullPopup());
  quiet.Save();
  // The default of true shows that Save really wrote false under this key.
  EXPECT_FALSE(off.Store().GetBool("pigBankLover", true));
}

TEST(SlotCoinPigMaster, ABoughtPigPaysOutOnceAndRestartsFromItsBase) {
  ShopWorld w;
  SlotShop::Inst().Init();
  SlotCoinPigMaster& pigs = SlotCoinPigMaster::Inst();
  pigs.GetCoinPigs()[0]._pigBank = 500000000;
  const num::BigInt before = w.player->GetGold();

  std::vector<std::string> results;
  auto record = [&](bool bought, uint64_t coins) {
    results.push_back((bought ? "bought " : "not bought ") + std::to_string(coins));
  };
  // The queued failure is used up by the first purchase; with nothing queued, the simulated SDK
  // lets the later ones succeed.
  w.sdk().QueuePayment({sdk::PayOutcome::Fail, 0});
  pigs.Buy(0, record);
  w.h.Step(3);
  EXPECT_EQ(results, (std::vector<std::string>{"not bought 0"}));
  EXPECT_EQ(Banks()[0], 500000000u);
  EXPECT_EQ(w.player->GetGold(), before);

  pigs.Buy(0, record);
  w.h.Step(3);
  EXPECT_EQ(results.back(), "bought 500000000");
  EXPECT_EQ(w.player->GetGold(), before + num::BigInt(500000000));
  // The payout empties the pig down to its base of 20,000,000, not to 0.
  EXPECT_EQ(Banks()[0], 20000000u);
  EXPECT_FALSE(pigs.IsFull());
  EXPECT_EQ(w.sdk().calls().Last("pay")->Text(), "pay(5)");

  // A pig need not be full to be bought: this one pays out its 2,000,000.
  pigs.Buy(1, record);
  w.h.Step(3);
  EXPECT_EQ(results.back(), "bought 2000000");
  EXPECT_EQ(w.sdk().calls().Last("pay")->Text(), "pay(2)");
  // There is no pig 2, so the answer comes at once, without a step of the harness.
  pigs.Buy(2, record);
  EXPECT_EQ(results.back(), "not bought 0");

  // The payouts are on disk already: a crash now cannot pay a pig again.
  w.Relaunch();
  EXPECT_EQ(Banks(), (std::vector<uint64_t>{20000000, 2000000}));
  // The two payouts together, 500,000,000 + 2,000,000; Relaunch has replaced the player pointer.
  EXPECT_EQ(w.player->GetGold(), before + num::BigInt(502000000));
}

}  // namespace
