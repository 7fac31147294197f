#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/PopupQueue.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotShop/SlotCoinPig.h"
#include "ThemeGame/SlotGame/SpinController.h"
#include "ThemeGame/SlotGame/System/SpinLinks.h"
#include "tests/ThemeGame/SlotGame/SpinTestWorld.h"

namespace {

using spintest::SpinWorld;
using Log = std::vector<std::string>;

// Who pays for a spin: a free context with spins left pays nothing and
// raises only the free-spin events; coins equal to the bet pay for it; fewer
// coins start nothing.
TEST(SpinStart, PaymentFreeSpinsExactCoinsAndTooFewCoins) {
  struct Case {
    const char* name;
    int64_t coins;
    int freeSpinsLeft;  // 0: the base game
    bool started;
    int64_t coinsAfter;
    Log events;
  };
  const Case cases[] = {
      {"one free spin left", 5000, 1, true, 5000, {"spin free 1", "set-feature-spin 0"}},
      {"coins equal to the bet",
       2000,
       0,
       true,
       0,
       {"bet 2000", "spin time 1", "spin gold 2000", "cost-bet-win gold 2000", "spin-time time 1"}},
      {"one coin short", 1999, 0, false, 1999, {}},
  };
  for (const auto& c : cases) {
    SpinWorld s(c.coins);
    SlotGame& g = s.game();
    if (c.freeSpinsLeft > 0) SpinPipeline::Create(c.freeSpinsLeft, 0, true);
    const uint64_t exp = s.player->GetExp();
    s.log.clear();
    spintest::ScriptedTheme::grids = {spintest::kLosing};
    const bool started = g.Spin([] {});
    EXPECT_EQ(started, c.started) << c.name;
    EXPECT_EQ(s.player->GetGold(), num::BigInt(c.coinsAfter)) << c.name;
    EXPECT_EQ(s.log, c.events) << c.name;
    EXPECT_EQ(g.spinCompleteHandlerStack.size(), c.started ? 1u : 0u) << c.name;
    if (c.freeSpinsLeft > 0) {
      EXPECT_EQ(SpinPipeline::Current()->spinTime, 0) << c.name;
      EXPECT_TRUE(g._slotWin->_isFreeSpin) << c.name;
      EXPECT_EQ(s.player->GetExp(), exp) << c.name;
    }
  }
}

// Coins below the bet: "out_of_coins", then three popup steps in order, and
// nothing of the spin itself.
TEST(SpinStart, OutOfCoinsQueuesTheLostEventTheFreeCoinCardAndTheNotice) {
  SpinWorld s(500);
  SlotGame& g = s.game();
  s.log.clear();
  EXPECT_FALSE(g.Spin([] {}));
  const std::string maxLevel = std::to_string(SlotBet::Inst()._maxBetLevel);
  EXPECT_EQ(slotgametest::CountLines(s.h().log(), core::LogLevel::Info,
                                     "out_of_coins,key : theme_id,value : theme_fixturefreejackpot"),
            1);
  EXPECT_EQ(slotgametest::CountLines(s.h().log(), core::LogLevel::Info,
                                     "out_of_coins,key : min_bet_required,value : " + maxLevel),
            1);
  EXPECT_EQ(PopupQueue::Inst().size(), 3u);
  EXPECT_TRUE(s.log.empty()) << "the queue's first step waits 0.5 s";
  s.h().Advance(0.5);
  EXPECT_TRUE(PopupQueue::Inst().IsQueueEmpty());
  // 500 coins are below the history bet (2000): the free-coin card shows.
  EXPECT_EQ(s.log, (Log{"lost theme_fixturefreejackpot", "SHOW_FREE_COIN_CARD", "GOLD_NOT_ENOUGH"}));
  EXPECT_TRUE(g.spinCompleteHandlerStack.empty());
  EXPECT_FALSE(g._slotWin->_completeListener);
  EXPECT_FALSE(g.isNextSpin);
}

// Anticipation: every column after the one holding the second scatter rolls
// six more laps than the one before.
TEST(SpinStart, ColumnsAfterTheSecondScatterRollSixLapsLongerEach) {
  using spintest::kScatter;
  struct Case {
    const char* name;
    spintest::ScriptedTheme::Rows grid;
    std::map<int, float> coefs;
  };
  const Case cases[] = {
      {"scatters in columns 0 and 2",
       {{kScatter, 5, kScatter, 7, 8}, {1, 2, 4, 9, 3}, {5, 6, 7, 8, 9}},
       {{3, 6.0f}, {4, 12.0f}}},
      {"two scatters in column 1",
       {{3, kScatter, 6, 7, 8}, {1, kScatter, 4, 9, 3}, {5, 6, 7, 8, 9}},
       {{2, 6.0f}, {3, 12.0f}, {4, 18.0f}}},
      {"one scatter", {{kScatter, 5, 6, 7, 8}, {1, 2, 4, 9, 3}, {5, 6, 7, 8, 9}}, {}},
  };
  for (const auto& c : cases) {
    SpinWorld s;
    s.BuildReels();
    std::map<int, float> coefs;
    SlotSpinLinks::Inst().setNearWinCoef = [&coefs](SlotReel& reel, float coef) {
      coefs[reel.GetReelIdx()] = coef;
      reel.SetNearWinCoef(coef);
    };
    spintest::ScriptedTheme::grids = {c.grid};
    ASSERT_TRUE(s.game().Spin([] {})) << c.name;
    EXPECT_EQ(coefs, c.coefs) << c.name;
  }
}

// Experience is the bet, capped at the level's experience bet: a level-25
// player (20 spins a level) betting above it fills a level in 20 spins.
TEST(SpinStart, ExperienceIsCappedAtTheExperienceBet) {
  SpinWorld s(1000000000);
  SlotGame& g = s.game();
  s.player->SetLevel(25);
  g.UpdateMaxBetLevel();
  // The first level of the table that bets more than the level's experience bet.
  const auto& levels = SlotBet::Inst()._betLevels;
  size_t above = 0;
  while (above < levels.size() && levels[above].second <= g.GetMaxBetPerLine(-1))
    ++above;
  ASSERT_LT(above, levels.size());
  s.player->SetBetLevel(static_cast<int>(above));
  ASSERT_GT(g.GetBet(), g.GetMaxBetPerLine(-1));
  const uint64_t perSpin = s.player->NextLevelExp() / 20;
  ASSERT_EQ(s.player->GetSpinLevelUpCount(), 20);
  s.player->SetExp(0);
  ASSERT_TRUE(g.Spin([] {}));
  EXPECT_EQ(s.player->GetExp(), perSpin);
}

// A VIP room counts neither into the all-theme average bet nor the coin pigs.
TEST(SpinStart, AVipRoomLeavesTheHistoryBetAndTheCoinPigsAlone) {
  SpinWorld s(1000000000);
  SlotGame& g = s.game();
  s.player->_isVip = true;
  auto banks = [] {
    std::vector<uint64_t> out;
    for (const auto& pig : SlotCoinPigMaster::Inst().coinPigs())
      out.push_back(pig.pigBank());
    return out;
  };
  const std::vector<uint64_t> firstRun = {7272000, 2000000};
  ASSERT_EQ(banks(), firstRun);
  ASSERT_TRUE(g.Spin([] {}));
  EXPECT_EQ(g.GetBet(), 1000000u);
  EXPECT_FALSE(SlotDB::Inst("default").HasLong("hisb"));
  EXPECT_EQ(banks(), firstRun);

  s.player->_isVip = false;
  ASSERT_TRUE(s.SpinAndSettle({spintest::kLosing}));
  EXPECT_TRUE(SlotDB::Inst("default").HasLong("hisbt"));
  // 20% of the 2,000 bet times each pig's multiplier (3 and 1).
  EXPECT_EQ(banks(), (std::vector<uint64_t>{7272000 + 1200, 2000000 + 400}));
}

// A full pig opens the shop on its pig page once, when the reels have
// stopped; the spin then ends as usual, and later spins do not ask again.
TEST(SpinStart, AFullCoinPigOpensTheShopOnce) {
  SpinWorld s(1000000000);
  SlotCoinPigMaster::Inst().GetCoinPigs()[1]._pigBank = 50000000;
  ASSERT_TRUE(s.SpinAndSettle({spintest::kLosing}));
  ASSERT_TRUE(s.SpinAndSettle({spintest::kLineWin}));
  EXPECT_EQ(s.Only("GOLD_NOT_ENOUGH"), (std::vector<std::string>{"GOLD_NOT_ENOUGH 1"}));
  EXPECT_EQ(s.ended, 2);
  EXPECT_TRUE(SlotCoinPigMaster::Inst().fullPopup());
}

// A bought spin takes no bet, and the purchase is used by it: the spins
// after it pay again (the target-set path, which never clears the purchase
// itself).
TEST(SpinStart, OneBoughtSpinThenPaidSpins) {
  SpinWorld s;
  SlotGame& g = s.game();
  ASSERT_FALSE(g._isNewStrategy);
  g.OnFeatureBuy(true);
  const num::BigInt start = s.player->GetGold();
  ASSERT_TRUE(s.SpinAndSettle({spintest::kLosing}));
  EXPECT_EQ(s.player->GetGold(), start);
  EXPECT_FALSE(g.IsFeatureBuy());
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(s.SpinAndSettle({spintest::kLosing}));
    EXPECT_EQ(s.player->GetGold(), start - num::BigInt(2000 * i)) << i;
  }
}

// Every spin is counted, the free ones too, with the player's segment.
TEST(SpinStart, EverySpinIsCounted) {
  SpinWorld s;
  SpinController& counter = SpinController::Inst();
  ASSERT_EQ(counter.spinCount, 0);
  ASSERT_TRUE(s.SpinAndSettle({spintest::kLosing}));
  ASSERT_TRUE(s.SpinAndSettle({spintest::kScatters}));  // and the 8 free spins it wins
  EXPECT_EQ(counter.spinCount, 1 + 1 + 8);
  EXPECT_EQ(counter.playerType, s.player->GetPlayerType());
}

}  // namespace
