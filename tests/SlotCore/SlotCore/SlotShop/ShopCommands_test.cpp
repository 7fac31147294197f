/*
 * Runs the shop, pig and SDK console commands against a simulated SDK and a fake game, and
 * compares their printed text with the values the probes report. Run executes a line that must
 * succeed and hands back its output, while Expect wraps a probe comparison and returns whether it
 * held. State carries over from line to line within a test, so the counts in a later purchase
 * include the earlier ones.
 */
#include "SlotCore/SlotCore/SlotShop/ShopCommands.h"

#include <gtest/gtest.h>

#include <string>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotCoinPig.h"
#include "platform/debug/Console.h"
#include "platform/testing/Harness.h"
#include "sdk_bridge/SimulatedSdk.h"
#include "tests/SlotCore/LegacyThemeAdapter/FakeLegacySlotGame.h"
#include "tests/SlotCore/SlotCore/SlotShop/ShopTestKit.h"

namespace {

class ShopCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LegacySlot::SlotGame::Install(std::make_unique<FakeLegacySlotGame>());
    RegisterShopCommands(console);
    h.sdk()->RegisterCommands(console);
    shoptest::RegisterCommon();
  }
  std::string Run(const std::string& line) {
    debug::Result r = console.Execute(line);
    // A non-fatal check lets Run still return the output, so a failing line is reported with its
    // text and the test goes on.
    EXPECT_TRUE(r.ok) << line << ": " << r.output;
    return r.output;
  }
  bool Expect(const std::string& check) { return console.Execute("expect " + check).ok; }

  testkit::Harness h;
  debug::Console console;
};

TEST_F(ShopCommandsTest, ItemCoinsAtAHistoryBet) {
  // The probes read nothing before a login.
  EXPECT_TRUE(Expect("pig.bank(0) == null"));
  const std::string out = Run("shop coins 2000");
  EXPECT_NE(out.find("0 shop_gift: bill 5 ($4.99), coins of $9.99: 11,200,000 (x2 gift: 22,400,000), "
                     "500 diamonds, 20 double cards"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("3 shop_props3: bill 7 ($9.99), coins of $9.99: 11,200,000, 50 double cards"),
            std::string::npos)
      << out;
  EXPECT_TRUE(Expect("shop.coin(0,2000) == 11200000"));
  EXPECT_TRUE(Expect("shop.coin(0,1000000) == 2250000000"));
  // Leaving out the bet gives the same 11,200,000 as the explicit 2000 above.
  EXPECT_TRUE(Expect("shop.coin(0) == 11200000"));  // the first run's history bet
  EXPECT_TRUE(Expect("shop.coin(9) == null"));
  // The line logged the SDK's player in, with the game's login handlers.
  ASSERT_NE(SlotPlayer::Inst(), nullptr);
  EXPECT_EQ(FakeLegacySlotGame::Installed()->calls, (std::vector<std::string>{"AfterLogin"}));
  EXPECT_FALSE(console.Execute("shop coins -5").ok);
}

TEST_F(ShopCommandsTest, AGoodAndAFailedPurchaseWithTheirBookkeeping) {
  Run("sdk pay success");
  EXPECT_EQ(Run("shop pay 5 shop_gift"),
            "bill 5 ($4.99, shop_gift): bought; purchases 1, total paid 4.99, pending 0");
  EXPECT_TRUE(Expect("shop.last == bought"));
  EXPECT_TRUE(Expect("shop.buys == 1"));
  EXPECT_TRUE(Expect("shop.paid == 4.99"));
  // The toast probe reads -1 after a success and 3, the page of the failure toast, after a failed
  // purchase.
  EXPECT_TRUE(Expect("shop.toast == -1"));

  Run("sdk pay fail");
  EXPECT_EQ(Run("shop pay 3"), "bill 3 ($2.99, console): failed; purchases 1, total paid 4.99, pending 0");
  EXPECT_TRUE(Expect("shop.last == failed"));
  EXPECT_TRUE(Expect("shop.toast == 3"));

  Run("sdk pay silent");
  EXPECT_EQ(Run("shop pay 2"),
            "bill 2 ($1.99, console): no answer yet; purchases 1, total paid 4.99, pending 1");
  // A silent store leaves the bill pending without adding to the purchases or the total, and it is
  // still counted as pending after the next command.
  EXPECT_TRUE(Expect("shop.pending == 1"));
  EXPECT_TRUE(Expect("shop.last == pending"));

  Run("sdk pay success");
  // Bill 77 is not in the price list, so it fails although the SDK is set to succeed, and its
  // price prints as a question mark.
  EXPECT_EQ(Run("shop pay 77"), "bill 77 (?, console): failed; purchases 1, total paid 4.99, pending 1");
  // Bill ids are bytes, so 256 is refused here and does not wrap round to bill 0.
  EXPECT_FALSE(console.Execute("shop pay 256").ok);
  EXPECT_FALSE(console.Execute("shop pay").ok);
}

TEST_F(ShopCommandsTest, PigDump) {
  const std::string out = Run("pig dump");
  EXPECT_EQ(out,
            "pig 0: 7,272,000 of 500,000,000, bill 5 ($4.99), x3, full no\n"
            "pig 1: 2,000,000 of 50,000,000, bill 2 ($1.99), x1, full no\n"
            "full-pig prompt: enabled yes, shown no\n"
            "main piggy bank: level 0 of 10, 10,000,000 of 100,000,000, bill 6 ($5.99)\n");
  SlotCoinPigMaster::Inst().Update(1000000, false);
  // Pig 0 takes 20% of the bet times its multiplier of 3: 7,272,000 + 600,000.
  EXPECT_TRUE(Expect("pig.bank(0) == 7872000"));
  EXPECT_TRUE(Expect("pig.full(1) == false"));
  EXPECT_TRUE(Expect("pig.prompted == false"));
  // There are two pigs, so index 2 reads as null.
  EXPECT_TRUE(Expect("pig.bank(2) == null"));
}

}  // namespace
