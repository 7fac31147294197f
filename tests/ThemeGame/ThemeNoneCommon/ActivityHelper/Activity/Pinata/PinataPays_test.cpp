// The blast's pays: coins by size, dice odds and jackpots by name.

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataPays.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

TEST(PinataPays, BaseCoinsStayInTheirSizesBand) {
  const PinataPays pays = PinataPays::Pinata();
  struct Case {
    int w, h;
    uint64_t min, max;  // [min, max)
  } cases[] = {{1, 1, 2000, 4000}, {2, 2, 10000, 20000}, {5, 3, 160000, 200000}, {1, 3, 6000, 10000}};
  for (const Case& c : cases) {
    uint64_t lo = UINT64_MAX;
    uint64_t hi = 0;
    for (int i = 0; i < 20000; ++i) {
      const uint64_t v = pays.GetBaseCoin(c.w, c.h, 2000);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    EXPECT_GE(lo, c.min) << c.w << "x" << c.h;
    EXPECT_LT(hi, c.max) << c.w << "x" << c.h;
    // The band is covered, not a corner of it.
    EXPECT_LT(lo, c.min + (c.max - c.min) / 10);
    // For 1x1 the lowest draw must fall under 2200 and the highest must pass 3800.
    EXPECT_GT(hi, c.max - (c.max - c.min) / 10);
  }
  // A size off the table pays one bet.
  EXPECT_EQ(pays.GetBaseCoin(2, 1, 2000), 2000u);
}

TEST(PinataPays, DiceOddsOfBothGames) {
  struct Case {
    PinataPays pays;
    std::array<double, 5> share;  // coins, mini, minor, major, grand
  } cases[] = {{PinataPays::Pinata(), {0.90, 0.07, 0.025, 0.004, 0.001}},
               {PinataPays::MonkeyKing(), {0.90, 0.06, 0.02, 0.015, 0.005}}};
  constexpr int kDraws = 1000000;
  for (const Case& c : cases) {
    std::array<int, 5> got{};
    for (int i = 0; i < kDraws; ++i) {
      int jackpot = -1;
      int base = -1;
      c.pays.Dice(jackpot, base);
      ASSERT_TRUE(base == 0 || base == 1);
      // Coins must leave the jackpot at 0. Otherwise the sum used as index below would count a
      // coin draw as a jackpot.
      if (base == 0) {
        ASSERT_EQ(jackpot, 0);
      }
      // Coins are 0 + 0 and land in slot 0; a jackpot adds its base of 1, so mini (0) lands in
      // slot 1 and grand (3) in slot 4.
      ++got[static_cast<size_t>(jackpot + base)];
    }
    for (size_t k = 0; k < 5; ++k) {
      const double expected = c.share[k] * kDraws;
      // The tolerance is five standard deviations of a binomial count. Pinata's grand expects 1000
      // hits with a deviation of about 31.6, so 842 to 1158 passes.
      EXPECT_NEAR(got[k], expected, 5 * std::sqrt(expected * (1 - c.share[k]))) << k;
    }
  }
}

TEST(PinataPays, AJackpotPaysItsValueByNameAndStays) {
  slotgametest::GameWorld w;
  SlotGame& game = w.game();
  auto grand = std::make_shared<SlotJackpot>();
  grand->_name = "grand";
  grand->_progressived = 123456;
  // Only "grand" is left in the game, so that asking for index 0 below meets a name without a
  // jackpot.
  game._jackpots.clear();
  game._jackpots.Set("grand", grand);
  const uint64_t value = grand->Coins();
  EXPECT_GT(value, 0u);
  EXPECT_EQ(PinataPays::GetJackpotCoin(&game, 3), value);
  // Reading the value must not reset or change the progressive amount.
  EXPECT_EQ(grand->_progressived, 123456u);
  EXPECT_EQ(PinataPays::GetJackpotCoin(&game, 0), 0u);  // no "mini"
  EXPECT_EQ(PinataPays::GetJackpotCoin(&game, 4), 0u);
  EXPECT_EQ(PinataPays::GetJackpotCoin(&game, -1), 0u);
  EXPECT_EQ(PinataPays::GetJackpotCoin(nullptr, 3), 0u);
  EXPECT_STREQ(PinataPays::GetJackPotName(2), "major");
  game._jackpots.clear();
}

TEST(PinataPays, ABoardPaysPlainPiecesFirstAndAJackpotOnlyItsValue) {
  slotgametest::GameWorld w;
  SlotGame& game = w.game();
  game._jackpots.clear();
  // Every name gets a jackpot, so whichever one the dice pick has a value to pay.
  for (const char* name : PinataPays::kJackpotNames) {
    auto j = std::make_shared<SlotJackpot>();
    j->_name = name;
    j->_progressived = 1000000;
    game._jackpots.Set(name, j);
  }
  const PinataConfigMap config = PinataFeatureGameParas::GetDefaultConfig();
  PinataBoard board(&config, "pinata");
  const PinataList pieces = {board.CreatePinata(0, 0, 2, 2), board.CreatePinata(2, 0, 1, 1),
                             board.CreatePinata(3, 0, 1, 3)};
  // The 2x2 is listed first on purpose: it must move to the end while the 1x1 and the 1x3 keep
  // their order between them.
  const PinataList order = PinataPays::BlastOrder(pieces);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], pieces[1]);
  EXPECT_EQ(order[1], pieces[2]);
  EXPECT_EQ(order[2], pieces[0]);

  const PinataPays pays = PinataPays::Pinata();
  int jackpots = 0;
  // By the pinata odds about one big piece in ten wins a jackpot, some 200 in 2000 rounds, so
  // seeing none at all would mean the dice are not rolled.
  for (int i = 0; i < 2000; ++i) {
    const PinataPays::Pay plain = pays.PayPiece(*pieces[1], 2000, &game);
    EXPECT_EQ(plain.coin, plain.base);
    EXPECT_EQ(plain.result(), 0);
    const PinataPays::Pay big = pays.PayPiece(*pieces[0], 2000, &game);
    if (big.baseDice == 1) {
      ++jackpots;
      // The jackpot replaces the base coins; the two are not added.
      EXPECT_EQ(big.coin, PinataPays::GetJackpotCoin(&game, big.jackpotDice));
    } else {
      EXPECT_EQ(big.coin, big.base);
      EXPECT_GE(big.coin, 10000u);
    }
  }
  EXPECT_GT(jackpots, 0);
  game._jackpots.clear();
}
