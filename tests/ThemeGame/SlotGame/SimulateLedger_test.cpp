/*
 * Plays 10000 spins with a fixed seed on one thread for each of three fixture themes and checks
 * that the coin ledger balances.
 */
#include <gtest/gtest.h>

#include <string>

#include "ThemeGame/SlotGame/SlotSimulation.h"
#include "platform/core/Log.h"

namespace {

TEST(SimulateLedger, TenThousandSpinsOfEveryFixtureThemeBalanceExactly) {
  for (const char* theme : {"theme_fixtureplain", "theme_fixturefreejackpot", "theme_fixturerespin"}) {
    SlotSimulationSetup setup;
    setup.themeId = theme;
    setup.seed = 7;
    SlotSimulationResult r = RunSlotSimulation(setup, 10000, 1);
    ASSERT_TRUE(r.ok()) << theme << ": " << r.error;
    EXPECT_EQ(r.rounds, 10000u) << theme;
    EXPECT_TRUE(r.ledgerExact) << theme << ": start " << r.startCoins.ToString() << " bets " << r.bets.ToString()
                               << " wins " << r.wins.ToString() << " end " << r.endCoins.ToString();
    // One r.bet is multiplied by all 10000 rounds, so this holds only if no spin of the run was
    // placed at a different bet.
    EXPECT_EQ(r.bets, num::BigInt(r.bet) * num::BigInt(r.rounds)) << theme;
    std::printf("%s: rtp %.4f hits %llu free %llu jp %llu\n", theme, r.wins.ToDouble() / r.bets.ToDouble(),
                (unsigned long long)r.hits, (unsigned long long)r.freeGames, (unsigned long long)r.jackpots);
  }
}

}  // namespace
