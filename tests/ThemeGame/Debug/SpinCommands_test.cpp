/*
 * Runs paid spins through the debug console and checks the books they leave: the player's coins,
 * the pig bank and the lost bank. A theme has to be loaded before "spin" works, and the player
 * exists only after the first accepted spin line, so coins are given after that.
 */
#include "ThemeGame/Debug/SpinCommands.h"

#include <gtest/gtest.h>

#include <string>

#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/ShopCommands.h"
#include "SlotCore/SlotCore/SlotShop/SlotCoinPig.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "ThemeGame/Debug/ThemeCommands.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/debug/Console.h"
#include "platform/testing/Harness.h"

namespace {

class SpinCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SlotAudio::Inst();
    RegisterThemeCommands(console);
    RegisterSpinCommands(console);
    RegisterShopCommands(console);
  }
  bool Expect(const std::string& check) { return console.Execute("expect " + check).ok; }

  testkit::Harness h;
  debug::Console console;
};

TEST_F(SpinCommandsTest, PaidSpinsFillThePigsAndBookTheLosses) {
  EXPECT_FALSE(console.Execute("spin 3").ok);  // no theme yet
  ASSERT_TRUE(console.Execute("theme load theme_fixtureplain").ok);
  // The first line logs the player in; a new player has no coins.
  debug::Result broke = console.Execute("spin 3");
  EXPECT_FALSE(broke.ok);
  EXPECT_NE(broke.output.find("out of coins after 0 spins of theme_fixtureplain at bet 2,000"),
            std::string::npos)
      << broke.output;
  SlotPlayer* player = SlotPlayer::Inst();
  ASSERT_NE(player, nullptr);

  player->SetGold(num::BigInt(10000000));
  debug::Result r = console.Execute("spin 200");
  ASSERT_TRUE(r.ok) << r.output;
  EXPECT_NE(r.output.find("200 spins of theme_fixtureplain at bet 2,000: coins 10,000,000 -> "),
            std::string::npos)
      << r.output;
  // 200 spins at bet 2,000 make 400,000.
  EXPECT_NE(r.output.find("(bets 400,000, wins "), std::string::npos) << r.output;
  EXPECT_TRUE(Expect("spin.count == 200"));
  // The probes return text, so both sums are parsed before the balance is checked as start - bets
  // + wins.
  const num::BigInt bets(std::stoull(*console.ReadProbe("spin.bets")));
  const num::BigInt won(std::stoull(*console.ReadProbe("spin.won")));
  EXPECT_EQ(bets, num::BigInt(400000));
  EXPECT_EQ(player->GetGold(), num::BigInt(10000000) - bets + won);

  // 20% of each bet times 3, and 15% of each win times 3.
  const uint64_t wins = static_cast<uint64_t>(won.ToDouble());
  const uint64_t pig0 = SlotCoinPigMaster::Inst().coinPigs()[0].pigBank();
  // Per spin 20% of 2,000 is 400, times 3 is 1,200; a win of 1,000 adds 150 * 3 = 450, the 45 /
  // 100 here. The lower bound leaves one coin per spin for rounding down.
  EXPECT_GE(pig0, 7272000u + 200 * 1200 + wins * 45 / 100 - 200);
  EXPECT_LE(pig0, 7272000u + 200 * 1200 + wins * 45 / 100);
  // Losing spins went to the lost bank.
  EXPECT_GT(SlotShop::Inst()._lostBank, 0u);
  EXPECT_FALSE(console.Execute("spin 0").ok);
}

}  // namespace
