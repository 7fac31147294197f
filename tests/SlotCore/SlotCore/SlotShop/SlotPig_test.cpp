/*
 * Tests the main piggy bank, whose capacity rises with its level and whose bank is written to the
 * store as it grows, and the weighted draw of the shop wheel.
 */
#include "SlotCore/SlotCore/SlotShop/SlotPig.h"

#include <gtest/gtest.h>

#include "SlotCore/SlotCore/SlotShop/SlotFortuneWheel.h"
#include "platform/core/EngineRandom.h"
#include "tests/SlotCore/SlotCore/SlotShop/ShopTestKit.h"

namespace {

using shoptest::ShopWorld;

// Sets the figures on the singleton by hand, with the ratios in percent. Init must follow to work
// out the bank from them and the store.
SlotPig& MainPig() {
  SlotPig& pig = SlotPig::Inst();
  pig._maxCoin = 100000000;
  pig._maxLv = 2;
  pig._upgradeRadio = 20;
  pig._baseRadio = 10;
  pig._winRadio = 5;
  pig._betRadio = 10;
  return pig;
}

TEST(SlotPig, GrowsByLevelAndFillsByRatio) {
  ShopWorld w;
  SlotPig& pig = MainPig();
  pig.Init();
  EXPECT_EQ(pig._lv, 0);
  EXPECT_EQ(pig.PigMaxCoin(), 100000000u);
  EXPECT_EQ(pig.PigBaseCoin(), 10000000u);
  EXPECT_EQ(pig.CurrentCoin(), 10000000u);
  // 10% of a bet and 5% of a win, truncated: 1,234.5 and 617.25.
  EXPECT_EQ(pig.RadioCoin(12345, false), 1234u);
  EXPECT_EQ(pig.RadioCoin(12345, true), 617u);

  pig.Update(1000000, false);
  EXPECT_EQ(pig.CurrentCoin(), 10100000u);
  EXPECT_EQ(w.Store().GetLong("pigbank"), 10100000u);
  pig.Update(2000000000, true);
  EXPECT_EQ(pig.CurrentCoin(), 100000000u);  // capped

  pig.Reset();
  EXPECT_EQ(pig._lv, 1);
  EXPECT_EQ(pig.PigMaxCoin(), 120000000u);
  EXPECT_EQ(pig.CurrentCoin(), 12000000u);
  pig.Reset();
  pig.Reset();  // stays at the top level
  EXPECT_EQ(pig._lv, 2);
  // The 20% compounds: 100,000,000 x 1.2 x 1.2.
  EXPECT_EQ(pig._pigBankMax, 144000000u);
  EXPECT_EQ(w.Store().GetInt("pigbanklv"), 2);

  // The next login reads level and amount back.
  SlotPig fresh = MainPig();
  // This is a copy of the singleton, so its level is cleared to prove that Init reads it from the
  // store.
  fresh._lv = 0;
  fresh.Init();
  EXPECT_EQ(fresh._lv, 2);
  EXPECT_EQ(fresh.CurrentCoin(), 14400000u);
}

TEST(FortuneWheelConfigShop, DrawsAgainstTheRunningWeights) {
  ShopWorld w;
  FortuneWheelConfigShop c;
  c._golds = {100, 200};
  c._weights = {25, 75};
  c.Sort();
  ASSERT_FLOAT_EQ(c._weights.back(), 100);
  int draws[2] = {0, 0};
  for (int i = 0; i < 4000; ++i)
    ++draws[c.Random()];
  // Sort may swap the pairs, so the prize of 100 has to be found first. Its weight of 25 in 100
  // means about 1,000 of 4,000 draws.
  const int small = c._golds[0] == 100 ? draws[0] : draws[1];
  EXPECT_NEAR(small, 1000, 120);

  // One prize: no draw at all, so the engine's generator does not move.
  FortuneWheelConfigShop one;
  one._golds = {5};
  one._weights = {100};
  // Copied before Sort, so neither the shuffle nor the draw may touch the generator.
  core::Prng copy = core::EngineRandom::Global();
  one.Sort();
  EXPECT_EQ(one.Random(), 0);
  EXPECT_TRUE(core::EngineRandom::Global() == copy);
  EXPECT_EQ(FortuneWheelConfigShop().Random(), -1);
}

}  // namespace
