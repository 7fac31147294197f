/*
 * Checks how SlotBet turns a table of unlock levels and bets, the player's level and the saved bet
 * level into a selectable range, a current bet and running bet averages. The fixture tests put a
 * table straight into the shared instance, while the table tests go through ReadConfig;
 * CoreLinksFake supplies the player's side in both. The limits are stored fields, so a test that
 * changes the level or the open-to-all flag calls UpdateMaxBetLevel before it relies on them.
 */
#include "ThemeGame/SlotGame/SlotBet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/json/Node.h"
#include "platform/testing/Harness.h"
#include "platform/testing/TempDir.h"
#include "tests/ThemeGame/SlotGame/CoreLinksFake.h"

namespace {

using Table = std::vector<std::pair<int32_t, uint64_t>>;

// Unlock levels 1, 1, 5, 10 with bets 100, 200, 500, 1000.
const Table kTable = {{1, 100}, {1, 200}, {5, 500}, {10, 1000}};

// Members are built in declaration order, so the harness and the fake exist before the fixture
// asks for the SlotBet instance. GoogleTest builds a new fixture for each test, so both counters
// start at 0.
struct BetFixture : ::testing::Test {
  testkit::Harness h;
  CoreLinksFake core;
  SlotBet& bet = SlotBet::Inst();
  int betChanged = 0;
  int manualChanges = 0;

  void SetUp() override {
    core.Install();
    // Assigning the table directly bypasses ReadConfig and does not compute the limits; tests that
    // need them call UpdateMaxBetLevel themselves.
    bet._betLevels = kTable;
    bet.onBetChanged = [this] { ++betChanged; };
    bet.onManualBetChange = [this] { ++manualChanges; };
  }
};

// ---- limits ----

TEST_F(BetFixture, MaxBetLevelFollowsThePlayersLevelPlusOne) {
  struct Case {
    int level;
    bool openToAll;
    int maxBetLevel;
    int forExp;
  };
  // Both limits are indices into kTable, not player levels. Level 8 counts as 9 and stays at index
  // 2, level 9 counts as 10 and reaches index 3, and level 50 cannot go past that last index.
  const Case cases[] = {
      {0, false, 1, 1},                     // level 1 opens the two first
      {3, false, 1, 1},  {4, false, 2, 2},  // level 5 unlocks at player level 4 + 1
      {8, false, 2, 2},  {9, false, 3, 3},
      {50, false, 3, 3}, {0, true, 3, 1},  // open to all: every level selectable, experience still by level
  };
  for (const Case& c : cases) {
    core.level = c.level;
    core.openToAll = c.openToAll;
    bet.UpdateMaxBetLevel();
    EXPECT_EQ(bet._maxBetLevel, c.maxBetLevel) << "level " << c.level << " open " << c.openToAll;
    EXPECT_EQ(bet._maxBetLevelForExp, c.forExp) << "level " << c.level << " open " << c.openToAll;
  }
}

TEST_F(BetFixture, MinBetLevelIsTheStepBelowTheMaxCutAtTheGroupsMinimum) {
  struct Case {
    int16_t step;
    int groupMin;
    int min;
  };
  // The top index is 3 here, and the larger of 3 - step, the group's minimum and 0 wins. Step 5
  // gives -2, which becomes 0, or 2 with a group minimum of 2; step 1 gives 2, which a group
  // minimum of 3 lifts to 3.
  const Case cases[] = {{0, 0, 3}, {2, 0, 1}, {5, 0, 0}, {5, 2, 2}, {1, 3, 3}};
  core.level = 20;
  bet.UpdateMaxBetLevel();
  for (const Case& c : cases) {
    bet._betLevelStep = c.step;
    core.groupMin = c.groupMin;
    EXPECT_EQ(bet.GetMinBetLevel(), c.min) << "step " << c.step << " group " << c.groupMin;
  }
}

// ---- changing the bet level ----

TEST_F(BetFixture, BetLevelChangesWrapWithinTheSelectableRange) {
  enum Op { kPlus, kMinus, kMaxManual, kMaxLevelUp, kInit };
  struct Case {
    const char* name;
    int16_t step;
    bool openToAll;
    int from;
    Op op;
    int to;
  };
  // Player level 4: _maxBetLevelForExp 2; _maxBetLevel 2, or 3 when open to all.
  const Case cases[] = {
      {"step 0: plus stays", 0, false, 2, kPlus, 2},
      {"step 0: minus stays", 0, false, 2, kMinus, 2},
      {"plus inside", 2, false, 1, kPlus, 2},
      {"plus at the top wraps to the lowest selectable", 1, false, 2, kPlus, 1},
      {"minus at the lowest wraps to the top", 1, false, 1, kMinus, 2},
      {"minus inside", 2, false, 2, kMinus, 1},
      {"max by hand goes to the selectable top", 0, true, 0, kMaxManual, 3},
      {"max on level-up goes to what the level unlocks", 0, true, 0, kMaxLevelUp, 2},
      {"init lifts a level below the range", 1, false, 0, kInit, 1},
      {"init lowers a level above the range", 1, false, 3, kInit, 2},
      {"init keeps a level inside", 2, false, 1, kInit, 1},
  };
  // With the top at index 2, step 1 leaves indices 1 and 2 selectable, so plus from 2 lands on 1
  // and minus from 1 lands on 2. Step 0 leaves index 2 alone, so both directions stay there.
  core.level = 4;
  for (const Case& c : cases) {
    core.openToAll = c.openToAll;
    bet._betLevelStep = c.step;
    // Each case may switch openToAll, so the limits are recomputed before the bet level is
    // changed.
    bet.UpdateMaxBetLevel();
    core.betLevel = c.from;
    // The arguments are, in order: increment, jump to the maximum, load-time clamp, changed by
    // hand. With every level open at player level 4, the jump by hand reaches index 3, while the
    // level-up's jump stops at index 2.
    switch (c.op) {
      case kPlus:
        bet.UpdateBetLevel(true, false, false, true);
        break;
      case kMinus:
        bet.UpdateBetLevel(false, false, false, true);
        break;
      case kMaxManual:
        bet.UpdateBetLevel(false, true, false, true);
        break;
      case kMaxLevelUp:
        bet.UpdateBetLevel(true, true, false, false);
        break;
      case kInit:
        bet.UpdateBetLevel(false, false, true, false);
        break;
    }
    EXPECT_EQ(core.betLevel, c.to) << c.name;
    EXPECT_EQ(bet.GetBet(), kTable[c.to].second) << c.name;
  }
}

TEST_F(BetFixture, EveryChangeTellsTheBetListenersAndHandChangesResetTheStrategy) {
  core.level = 20;
  bet.UpdateMaxBetLevel();
  bet.UpdateBetLevel(false, false, true, false);  // load-time clamp
  bet.UpdateBetLevel(true, true, false, false);   // level-up
  // Both calls pass false as the last argument, so they notify onBetChanged without touching
  // onManualBetChange.
  EXPECT_EQ(betChanged, 2);
  EXPECT_EQ(manualChanges, 0);
  bet.UpdateBetLevel(true, false, false, true);  // plus button
  EXPECT_EQ(betChanged, 3);
  EXPECT_EQ(manualChanges, 1);
}

TEST_F(BetFixture, VipRoomCyclesItsSevenBetsAndIgnoresTheLoadClamp) {
  core.vip = true;
  core.level = 20;
  core.betLevel = 1;
  bet.UpdateMaxBetLevel();
  struct Step {
    const char* name;
    bool increment, max, init;
    int index;
    int changes;  // OnBetChanged calls so far
  };
  // The steps form one sequence: each starts from the index the previous one left, and the change
  // counts accumulate. Reordering them would alter the expected values.
  const Step steps[] = {
      {"load clamp changes nothing", false, false, true, 0, 0},
      {"minus at 0 wraps to 6", false, false, false, 6, 1},
      {"plus at 6 wraps to 0", true, false, false, 0, 2},
      {"plus", true, false, false, 1, 3},
      {"max", false, true, false, 6, 4},
  };
  for (const Step& s : steps) {
    bet.UpdateBetLevel(s.increment, s.max, s.init, true);
    EXPECT_EQ(bet._vipBetLevel, s.index) << s.name;
    EXPECT_EQ(betChanged, s.changes) << s.name;
    EXPECT_EQ(bet.GetBet(), bet._vipBetLevels[s.index]) << s.name;
  }
  // The last step left the VIP index at 6, the end of the seven bets.
  EXPECT_TRUE(bet.IsMaxBetLevel());
  EXPECT_EQ(core.betLevel, 1);  // the shared bet level is not a VIP room's
}

TEST_F(BetFixture, BigWinGoldIsFiveBets) {
  core.level = 20;
  core.betLevel = 3;
  // Bet level 3 selects the 1000 bet, and five of those make 5000.
  EXPECT_EQ(bet.GetBigWinGold(), 5000u);
}

// ---- experience bet ----

TEST_F(BetFixture, MaxBetPerLinePricesALevelByTheBetItUnlocks) {
  core.level = 4;  // _maxBetLevelForExp 2
  bet.UpdateMaxBetLevel();
  struct Case {
    int lv;
    uint64_t bet;
  };
  // Level 9 is priced at 1000 because 9 + 1 meets the unlock level 10. Level 30 does not take the
  // table's top bet: it falls back to index 2, the limit of player level 4.
  const Case cases[] = {
      {-1, 500},                       // the player's own level: the bet of _maxBetLevelForExp
      {4, 500},  {8, 500}, {9, 1000},  // the next level unlocks at 10
      {30, 500},                       // no level above: the bet of _maxBetLevelForExp
  };
  for (const Case& c : cases)
    EXPECT_EQ(bet.GetMaxBetPerLine(c.lv), c.bet) << "lv " << c.lv;
}

// ---- the bet table file and its faults ----

TEST(SlotBetTable, ReadsTheGroupsFileInArrayOrder) {
  // Declared before the harness so that the directory outlives it, as locals are destroyed in
  // reverse order.
  testkit::TempDir res;
  std::filesystem::create_directories(res.Sub("Configs"));
  // The stream is a temporary, so the file is flushed and closed by the end of this statement,
  // before ReadConfig opens it. One bet is a quoted string and the other a number; both must be
  // read.
  std::ofstream(res.Sub("Configs/data_b.json")) << R"([{"level":1,"bet":"50"},{"level":3,"bet":2000}])";
  testkit::HarnessOptions o;
  o.resourcesDir = res.path();
  testkit::Harness h(o);
  CoreLinksFake core;
  core.dataName = "data_b";
  core.Install();
  SlotBet::Inst().ReadConfig();
  EXPECT_EQ(SlotBet::Inst()._betLevels, (Table{{1, 50}, {3, 2000}}));
  EXPECT_EQ(h.log().Errors(), 0);

  // No file was written under this name, so the read must log one error that names the path.
  core.dataName = "data_c";
  SlotBet::Inst().ReadConfig();
  EXPECT_EQ(h.log().Errors(), 1);
  EXPECT_TRUE(h.log().Contains("Configs/data_c"));
}

TEST(SlotBetTable, AFirstLevelAboveOneIsLoggedAndKeptOpen) {
  testkit::Harness h;
  CoreLinksFake core;
  core.Install();
  SlotBet& bet = SlotBet::Inst();
  bet.ReadConfig(json::Parse(R"([{"level":3,"bet":100},{"level":6,"bet":300}])"));
  EXPECT_EQ(h.log().Errors(), 1);
  // Levels 0 and 1 count as 1 and 2, both below the first unlock level of 3. The limits must still
  // be index 0, so that the 100 bet stays playable.
  for (int level : {0, 1}) {
    core.level = level;
    bet.UpdateMaxBetLevel();
    EXPECT_EQ(bet._maxBetLevelForExp, 0) << "level " << level;
    EXPECT_EQ(bet._maxBetLevel, 0) << "level " << level;
    core.betLevel = 0;
    bet.UpdateBetLevel(false, false, true, false);
    EXPECT_EQ(core.betLevel, 0);
    EXPECT_EQ(bet.GetBet(), 100u);
    EXPECT_EQ(bet.GetMaxBetPerLine(), 100u);
  }
}

TEST(SlotBetTable, AnEmptyTableIsLoggedAndEveryBetIsZero) {
  testkit::Harness h;
  CoreLinksFake core;
  core.Install();
  core.betLevel = 2;
  SlotBet& bet = SlotBet::Inst();
  int changes = 0;
  bet.onBetChanged = [&] { ++changes; };
  bet.ReadConfig(json::Parse("[]"));
  EXPECT_EQ(h.log().Errors(), 1);
  bet.UpdateMaxBetLevel();
  bet.UpdateBetLevel(false, false, true, false);
  bet.UpdateBetLevel(true, false, false, true);
  EXPECT_EQ(core.betLevel, 2);  // nothing to choose from: the saved level stays for a later table
  // The clamp and the plus both notify the listener, even though neither could move the level.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(bet.GetBet(), 0u);
  EXPECT_EQ(bet.GetMaxBetPerLine(), 0u);
  EXPECT_EQ(bet.GetCurrentMaxBet(), 0u);
}

TEST_F(BetFixture, ASavedBetLevelPastTheTableReadsItsLastBet) {
  // The table's last index is 3, so 9 reads index 3 and -3 reads index 0.
  core.betLevel = 9;
  EXPECT_EQ(bet.GetBet(), 1000u);
  core.betLevel = -3;
  EXPECT_EQ(bet.GetBet(), 100u);
}

TEST_F(BetFixture, CurrentMaxBetIsTheMaxLevelsBetOrTheLastOne) {
  EXPECT_EQ(bet.GetCurrentMaxBet(), 1000u);  // _maxBetLevel -1 before the first update
  // Level 4 unlocks index 2, so the stored limit now decides the result instead of the table's
  // end.
  core.level = 4;
  bet.UpdateMaxBetLevel();
  EXPECT_EQ(bet.GetCurrentMaxBet(), 500u);
}

// ---- running averages ----

TEST(SlotBetHistory, TheAverageOnlyGrows) {
  struct Case {
    bool stored;
    uint64_t hisb, hisbt, bet;
    uint64_t wantHisb, wantHisbt;
  };
  const Case cases[] = {
      {true, 2000, 3, 10000, 4000, 4},                                  // 10000/4 + 0.75 x 2000
      {true, 2000, 3, 1500, 2000, 4},                                   // at or below the average only counts
      {true, 2000, 3, 2000, 2000, 4},  {false, 0, 0, 10000, 10000, 1},  // absent keys: 2000 and 0
      {true, 1000, 2, 1001, 1000, 3},  // 333.67 + 666.67 = 1000.33, truncated
  };
  for (const Case& c : cases) {
    // A new harness for each case keeps stored values from carrying over. Were 2000 and 4 left
    // from the case before, the absent-keys case would give 10000/5 + 0.8 x 2000 = 3600 instead of
    // 10000.
    testkit::Harness h;
    SlotDB& db = SlotDB::Inst("default");
    if (c.stored) {
      db.SetLong("hisb", c.hisb);
      db.SetLong("hisbt", c.hisbt);
    }
    SlotBet::HistroyBet(c.bet);
    EXPECT_EQ(db.GetLong("hisb", 0), c.wantHisb) << c.hisb << " " << c.hisbt << " " << c.bet;
    EXPECT_EQ(db.GetLong("hisbt", 0), c.wantHisbt);
    EXPECT_EQ(SlotBet::HistoryBet(), c.wantHisb);

    // The per-theme pair follows the same rule.
    SlotBet& bet = SlotBet::Inst();
    // These fields are seeded by hand with the same 2000 and 0 that the stored pair assumes when
    // its keys are absent.
    bet._gameHistoryBet = c.stored ? c.hisb : 2000;
    bet._historyBetTime = c.stored ? c.hisbt : 0;
    bet.OnHistoryBet(c.bet);
    EXPECT_EQ(bet._gameHistoryBet, c.wantHisb);
    EXPECT_EQ(bet._historyBetTime, c.wantHisbt);
  }
}

TEST(SlotBetHistory, ThemeLoadRestartsThePerThemeAverage) {
  testkit::Harness h;
  SlotBet& bet = SlotBet::Inst();
  // Neither value equals a reset result, so a field that the reset left alone would show.
  bet._gameHistoryBet = 7;
  bet._historyBetTime = 9;
  // The flag picks the starting average, 1000000 or 2000. With the count at 0 that start carries
  // no weight: the first bet above it replaces it outright, and a lower one leaves it standing.
  bet.ResetHistoryBet(true);
  EXPECT_EQ(bet._gameHistoryBet, 1000000u);
  EXPECT_EQ(bet._historyBetTime, 0u);
  bet.ResetHistoryBet(false);
  EXPECT_EQ(bet._gameHistoryBet, 2000u);
}

TEST_F(BetFixture, LevelTimeIsTheFirstBoundAboveTheBetLevel) {
  struct Case {
    int betLevel;
    int seconds;
  };
  // A bet level equal to a bound belongs to the next band: 14 gives 15 seconds and 15 gives 20.
  // The stored level counts as it is, not cut to the table: 10 and 900 both lie past its four
  // entries, yet give 15 and 30.
  const Case cases[] = {{0, 15},  {10, 15},  {14, 15},  {15, 20}, {49, 20},
                        {50, 25}, {479, 30}, {480, 30}, {900, 30}};
  for (const Case& c : cases) {
    core.betLevel = c.betLevel;
    EXPECT_EQ(bet.GetLevelTime(), c.seconds) << "bet level " << c.betLevel;
  }
}

}  // namespace
