/*
 * Checks a SlotJackpot's coin arithmetic, its unlocking, its reading from JSON and its saved form.
 * Coin amounts depend on the current bet, which the fixture supplies through SlotBet's shared
 * instance and the fake core links, so a test sets the bet before it asks for coins. The pool in
 * _progressived grows with paid spins, feeds Coins and goes back to 0 on Reset or Read.
 */
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "SlotCore/SlotCore/SlotDB.h"
#include "ThemeGame/SlotGame/SlotBet.h"
#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"
#include "platform/json/Node.h"
#include "platform/testing/Harness.h"
#include "tests/ThemeGame/SlotGame/CoreLinksFake.h"

namespace {

struct JackpotFixture : ::testing::Test {
  testkit::Harness h;
  CoreLinksFake core;

  void SetUp() override { core.Install(); }
  // One bet level holding `bet`, chosen.
  void SetBet(uint64_t bet) {
    SlotBet::Inst()._betLevels = {{1, bet}};
    core.betLevel = 0;
  }
};

TEST_F(JackpotFixture, CoinsFillThePoolsTrailingZerosAndAddTheFloatBase) {
  struct Case {
    uint64_t pool;
    int32_t betTimes;
    uint64_t bet;
    uint64_t coins;
  };
  // The pool's trailing zeros take its last nonzero digit, then the base, cut to whole coins, is
  // added: 5000 becomes 5555, and 5555 + 90000 = 95555.
  const Case cases[] = {
      {0, 100, 1000, 90000},                           // base alone: 0.9 x 100 x 1000
      {5000, 100, 1000, 95555},                        // 5000 shows as 5555
      {1205, 100, 1000, 91205},                        // no trailing zero: unchanged
      {12300, 0, 1000, 12333},    {0, 3, 1000, 2699},  // 0.9f x 3 x 1000 is 2699.9998 in single precision
      {0, 50, 1000001, 45000044},  // and 45000044.x here, where exact arithmetic gives 45000045
      {700, -5, 1000, 777},        // a negative base has no coins to add
  };
  for (const Case& c : cases) {
    SetBet(c.bet);
    SlotJackpot jp;
    jp._betTimes = c.betTimes;
    jp._progressived = c.pool;
    EXPECT_EQ(jp.Coins(), c.coins) << "pool " << c.pool << " times " << c.betTimes << " bet " << c.bet;
  }
}

TEST_F(JackpotFixture, EachPaidSpinAddsTheTruncatedFloatShare) {
  struct Case {
    int16_t percent;
    uint64_t bet;
    uint64_t share;
  };
  // The fraction is cut on each spin and not carried over: two spins at bet 49 add 0, though 2% of
  // 98 is 1.96. A negative percent adds nothing.
  const Case cases[] = {{2, 50, 1}, {2, 49, 0}, {2, 100, 2}, {5, 1000, 50}, {0, 1000, 0}, {-3, 1000, 0}};
  for (const Case& c : cases) {
    SlotJackpot jp;
    jp._betPercent = c.percent;
    EXPECT_EQ(jp.PercentCoins(c.bet), c.share) << c.percent << "% of " << c.bet;
    jp.Progressive(c.bet);
    jp.Progressive(c.bet);
    EXPECT_EQ(jp._progressived, 2 * c.share);
  }
  SlotJackpot jp;
  jp.ProgressiveAdd(40);
  jp.ProgressiveAdd(2);
  EXPECT_EQ(jp._progressived, 42u);
  jp.Reset();
  EXPECT_EQ(jp._progressived, 0u);
}

TEST_F(JackpotFixture, LockedBelowItsBetLevel) {
  SlotJackpot jp;
  jp._betLevel = 3;
  for (int b = 0; b <= 5; ++b) {
    core.betLevel = b;
    EXPECT_EQ(jp.Locked(), b < 3) << "bet level " << b;
  }
}

TEST_F(JackpotFixture, LevelTimeComesFromTheControllersTable) {
  SlotJackpot jp;
  core.betLevel = 15;
  EXPECT_EQ(jp.GetLevelTime(), 20);
  // This table has no row for bet level 15, yet that level gets the 7 of its one row.
  SlotBet::Inst().betLevelTimes = {{3, 7}};
  EXPECT_EQ(jp.GetLevelTime(), 7);
}

TEST_F(JackpotFixture, RestoreReadsTheEntryLeniently) {
  SlotJackpot jp;
  EXPECT_EQ(jp.time, 10);  // not read from a file
  // A number given as text is accepted, fractions are cut off (3.9 to 3, 12.8 to 12) and the
  // unknown key x is ignored.
  jp.Restore(json::Parse(
      R"({"name":"grand","bet":"500","percent":2,"level":3.9,"count":6,"rate":0.25,"time":12.8,"x":1})"));
  EXPECT_EQ(jp._name, "grand");
  EXPECT_EQ(jp._betTimes, 500);
  EXPECT_EQ(jp._betPercent, 2);
  EXPECT_EQ(jp._betLevel, 3);
  EXPECT_EQ(jp._triggerCount, 6);
  EXPECT_FLOAT_EQ(jp._rate, 0.25f);
  EXPECT_EQ(jp.time, 12);

  SlotJackpot empty;
  // Missing keys overwrite as well: time goes from its initial 10 to 0.
  empty.Restore(json::Parse("{}"));
  EXPECT_EQ(empty._name, "");
  EXPECT_EQ(empty._betTimes, 0);
  EXPECT_EQ(empty.time, 0);
  EXPECT_EQ(empty._progressived, 0u);
}

TEST_F(JackpotFixture, ClickCoinsUseTheTableRowOfItsOwnNameAndTheRunningAmountOfTheAskedOne) {
  SetBet(1000);
  core.lastBetGetCoin = {{"mini", 7}, {"grand", 300}};
  struct Case {
    const char* own;
    const char* asked;
    bool last, spinChange;
    uint64_t coins;
  };
  // Each sum is the fixed part and the bet's share, both from the row of the jackpot's own name,
  // plus the asked name's entry in lastBetGetCoin. For major asked about mini that is 100000 + 2
  // from major's row and 7 from mini's entry. Either last or spinChange drops the share.
  const Case cases[] = {
      {"mini", "mini", false, false, 10000 + 0 + 7},  // 0.05 x 1000 / 100 = 0.5 -> 0
      {"grand", "grand", false, false, 500000 + 10 + 300}, {"grand", "grand", true, false, 500000 + 300},
      {"grand", "grand", false, true, 500000 + 300},       {"major", "mini", false, false, 100000 + 2 + 7},
  };
  for (const Case& c : cases) {
    SlotJackpot jp;
    jp._name = c.own;
    EXPECT_EQ(jp.ClickCoins(c.asked, true, c.last, c.spinChange), c.coins) << c.own << " " << c.asked;
    EXPECT_EQ(jp.ClickCoins(c.asked, false, c.last, c.spinChange), c.coins)
        << "isfeatureJackpot has no effect";
  }
  EXPECT_EQ(h.log().Errors(), 0);

  // A name without a table row logs one error and leaves just the asked jackpot's running 300.
  SlotJackpot odd;
  odd._name = "super";
  EXPECT_EQ(odd.ClickCoins("grand", false, false, false), 300u);
  EXPECT_EQ(h.log().Errors(), 1);
}

TEST_F(JackpotFixture, ThePoolIsSavedSaltedAndNeverSurvivesARead) {
  SlotJackpot jp;
  jp._progressived = 5000;
  core::ByteWriter w;
  jp.Save(w, -7);
  jp.Save(w, 0);
  core::ByteReader check(w.bytes());
  // The salt is added to the pool on writing: 5000 - 7 = 4993.
  EXPECT_EQ(SlotDB::ReadLong(check), 4993);
  EXPECT_EQ(SlotDB::ReadLong(check), 5000);

  core::ByteReader r(w.bytes());
  jp.Read(r, -7);
  EXPECT_EQ(jp._progressived, 0u);
  // Read still consumes the 8 bytes of one long, so the reader stands at the next saved value
  // although the pool is 0.
  EXPECT_EQ(r.position(), 8u);
}

}  // namespace
