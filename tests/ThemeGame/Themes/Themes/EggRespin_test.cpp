/*
 * Checks the egg round from its plan up to the grids shown to the player. The planner's rules are
 * tested over many seeds, since a plan is random, while frames, points and prizes are compared
 * with fixed values for both twins. The respin tests then set a round's counters directly, and at
 * the end let it make a plan and draw a grid. A plan has to be made with ProduceRouter before
 * ProduceRespinResult can fill a grid from it.
 */
#include "ThemeGame/ThemeNoneCommon/Zeph/Theme/EggRespin.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"

namespace {

// The plan over many seeds: what every round must hold whatever is drawn.
TEST(EggPlanner, EveryPlanHoldsItsRules) {
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    SlotRandom::SeedForTests(seed);
    const EggPlanner::Plan plan = EggPlanner::Make(3, 5);
    ASSERT_FALSE(plan.steps.empty());
    const auto& first = plan.steps[0];
    ASSERT_EQ(first.size(), 7u) << seed;
    EXPECT_EQ(first[0]._type, EasterSymbolType::RED_EGG);
    // Kept over all steps, because an egg holds its cell for the rest of the round.
    std::set<int32_t> cells;
    std::vector<int32_t> kinds(6, 0);
    size_t later = 0;
    for (size_t s = 0; s < plan.steps.size(); ++s) {
      if (s > 0) {
        EXPECT_LE(plan.steps[s].size(), 3u);
        later += plan.steps[s].size();
      }
      for (const EasterSymbol& egg : plan.steps[s]) {
        EXPECT_TRUE(cells.insert(egg.pos).second) << "two eggs in cell " << egg.pos;
        EXPECT_GE(egg.pos, 0);
        EXPECT_LT(egg.pos, 15);
        if (s > 0) {
          EXPECT_NE(egg._type, EasterSymbolType::RED_EGG);
        }
        ++kinds[static_cast<size_t>(egg.Kind())];
      }
    }
    // Eggs that never landed count as well, so even with them just the planned kind has exactly
    // three.
    for (const EasterSymbol& egg : plan.pool)
      ++kinds[static_cast<size_t>(egg.Kind())];
    for (int k = 1; k <= 5; ++k)
      EXPECT_EQ(kinds[static_cast<size_t>(k)] == 3, k == plan.kind) << seed << " kind " << k;
    // Exactly three trailing empty steps, and never more than two between landings.
    const size_t n = plan.steps.size();
    ASSERT_GE(n, 4u);
    EXPECT_TRUE(plan.steps[n - 1].empty() && plan.steps[n - 2].empty() && plan.steps[n - 3].empty());
    EXPECT_FALSE(n - 4 == 0 ? false : plan.steps[n - 4].empty()) << seed;
    int run = 0;
    // Written as s + 3 < n to leave out the three closing steps without an unsigned subtraction.
    for (size_t s = 1; s + 3 < n; ++s) {
      run = plan.steps[s].empty() ? run + 1 : 0;
      EXPECT_LE(run, 2);
    }
    // d against the budget on a 15-cell board.
    const int32_t pool = plan.budget - 3;
    // The first seven eggs leave 15 - 7 = 8 cells. A budget of 10 gives a pool of 7, so 3 to 7
    // eggs land later; a budget of 20 is capped at 8, so 4 to 8 do.
    const int32_t cap = std::min(8, pool);
    EXPECT_GE(static_cast<int32_t>(later), cap / 2) << seed;
    EXPECT_LE(static_cast<int32_t>(later), cap) << seed;
  }
}

TEST(EggPlanner, FramesPointsAndPrizes) {
  const EggTwin& egg = EasterTwin();
  const EggTwin& gift = FavorTwin();
  EasterSymbol e;
  e._type = EasterSymbolType::JACKPOT_3;
  e._count = 2;
  // Each jackpot kind adds 20 to the plain frame: 3 * 20 + 5 = 65, where 5 is the egg worth 2
  // points.
  EXPECT_EQ(EggPlanner::Frame(egg, e), 65);
  EXPECT_EQ(EggPlanner::Frame(gift, e), 68);
  EXPECT_EQ(EggPlanner::RevealPoints(egg, 65), 2);
  e._type = EasterSymbolType::RED_EGG;
  EXPECT_EQ(EggPlanner::Frame(egg, e), 14);
  EXPECT_EQ(EggPlanner::Frame(gift, e), 7);
  struct Case {
    const EggTwin& twin;
    int32_t points;
    uint64_t times;
  };
  const Case cases[] = {{egg, 13, 7}, {egg, 30, 50},  {egg, 45, 50}, {egg, 5, 0},
                        {gift, 6, 2}, {gift, 15, 15}, {gift, 4, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(EggPlanner::Prize(c.twin, c.points, 100), c.times * 100) << c.points;
  EXPECT_EQ(EggPlanner::Level(egg, 7), 1);
}

TEST(EggRespin, JackpotsAndPointsOfTheRound) {
  EggRespin r(EasterTwin());
  // Three or more of a kind win its jackpot, so positions 1 and 4 win and the highest is reported;
  // with no win it is -1.
  r.jackPots = {0, 3, 1, 0, 4};
  EXPECT_EQ(r.CheckWinJackpotsList(), (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(r.CheckWinJackpots(), 4);
  r.jackPots = {};
  EXPECT_TRUE(r.CheckWinJackpotsList().empty());
  EXPECT_EQ(r.CheckWinJackpots(), -1);
  r.eggCounts = {9, 5, 0};
  EXPECT_EQ(r.GetEggCountAll(), 9);
  r.keyCount = 0;
  EXPECT_EQ(r.GetEggCountAll(), 0);
}

// A grid shows every egg of the steps so far in its own cell, fillers elsewhere.
TEST(EggRespin, GridsFollowThePlan) {
  SlotRandom::SeedForTests(5);
  EggRespin r(EasterTwin());
  r.ProduceRouter();
  std::vector<uint16_t> grid(15);
  r.ProduceRespinResult(3, 5, grid);
  int eggs = 0;
  // The red egg's 14 needs its own test, as 14 % 20 is not among 4, 5 and 6.
  for (uint16_t code : grid)
    if (code == 14 || code % 20 == 4 || code % 20 == 5 || code % 20 == 6) ++eggs;
  EXPECT_EQ(eggs, 7);
  // A second plan starts empty.
  r.ProduceRouter();
  EXPECT_EQ(r.eggRouter[0].size(), 7u);
}

}  // namespace
