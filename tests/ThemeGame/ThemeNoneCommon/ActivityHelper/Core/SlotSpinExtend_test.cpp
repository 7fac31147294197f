/*
 * Checks how a drawn grid is turned into line wins, and how wild columns are laid over a random
 * draw. LinesWorld loads a game and then replaces its lines, pay table and bet, so the expected
 * sums follow from the numbers here alone. The tests pass grids straight to CheckResultSymbolList,
 * where a null result means no win.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Core/SlotSpinExtend.h"

#include <gtest/gtest.h>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "ThemeGame/SlotGame/SlotBet.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

using ActivityHelper::Core::SlotSpinExtend;
using Grid = SlotSpinExtend::Grid;

constexpr int W = 10;  // the plain fixture's wild
constexpr int S = 11;
constexpr int A = 1;
constexpr int B = 2;

// The plain fixture on its middle row, A paying 10/20/50 for 3/4/5 at a bet of 1000.
struct LinesWorld {
  LinesWorld() {
    ABTestManager::Instance().InitAbTest();
    SlotPlayer::Create(slotgametest::kPlayer);
    w.game().AfterLogin();
    EXPECT_TRUE(w.game().TryLoadGame("theme_fixtureplain"));
    SlotBet::Inst()._betLevels = {{0, 1000}};
    w.game().UpdateBetLevel(false, false, true, false);
    SlotGame& g = w.game();
    // One line through the middle row. It is set after the game is loaded, as are the symbols and
    // the pay table, so that the loaded values do not decide the results.
    g._payLines = {{1, 1, 1, 1, 1}};
    g._WILD = W;
    g._SCATTER = S;
    g._payTable.clear();
    // Entry n is the pay for a run of n + 2, so a run of four A takes entry 2, which is 20.
    g._payTable.Set(A, {0, 10, 20, 50});
    // B has a pay of 5 for a run of two, so the B, W case shows that such a run is refused even
    // when the table holds an amount for it.
    g._payTable.Set(B, {5, 10, 20, 50});
  }
  Grid Middle(std::vector<int> mid) const { return {{3, 3, 3, 3, 3}, std::move(mid), {4, 4, 4, 4, 4}}; }
  slotgametest::GameWorld w;
};

TEST(SlotSpinExtend, LinesPayRunsOfThreeOrMoreWithWildsTakingTheFirstRealSymbol) {
  struct Case {
    const char* name;
    std::vector<int> mid;
    int symbol;  // 0: no win
    int reward;
    size_t cells;
  };
  // In the first case the two wilds take on A and B ends the run: four cells, pay 20, and 20 *
  // 1000 = 20000 in total.
  const Case cases[] = {
      {"leading wilds", {W, W, A, A, B}, A, 20, 4},
      {"wild then scatter", {W, S, A, A, A}, 0, 0, 0},
      {"a run of two pays nothing here", {B, W, A, A, A}, 0, 0, 0},
      {"scatter first", {S, A, A, A, A}, 0, 0, 0},
      {"all wilds without a wild entry", {W, W, W, W, W}, 0, 0, 0},
  };
  LinesWorld lw;
  SlotGame& g = lw.w.game();
  for (const Case& c : cases) {
    auto win = SlotSpinExtend::CheckResultSymbolList(g, lw.Middle(c.mid));
    if (c.symbol == 0) {
      EXPECT_EQ(win, nullptr) << c.name;
      continue;
    }
    ASSERT_TRUE(win) << c.name;
    ASSERT_EQ(win->_winLines.size(), 1u) << c.name;
    EXPECT_EQ(win->_winLines[0]._symbol, c.symbol) << c.name;
    EXPECT_EQ(win->_winLines[0]._reward, c.reward) << c.name;
    EXPECT_EQ(win->_winLines[0]._symbols->size(), c.cells) << c.name;
    EXPECT_EQ(win->_totalWin, static_cast<uint64_t>(c.reward) * 1000) << c.name;
  }
  // With a wild entry an all-wild line pays it.
  g._payTable.Set(W, {0, 30, 60, 100});
  auto wilds = SlotSpinExtend::CheckResultSymbolList(g, lw.Middle({W, W, W, W, W}));
  ASSERT_TRUE(wilds);
  EXPECT_EQ(wilds->_winLines[0]._reward, 100);
}

TEST(SlotSpinExtend, TheLineBetIsTheBetOverTheLinesAndNoLinesPayNothing) {
  LinesWorld lw;
  SlotGame& g = lw.w.game();
  // 30 lines: the middle row first, then 29 that never pay.
  g._payLines.assign(30, {0, 2, 0, 2, 0});
  g._payLines[0] = {1, 1, 1, 1, 1};
  auto win = SlotSpinExtend::CheckResultSymbolList(g, lw.Middle({A, A, A, B, B}));
  ASSERT_TRUE(win);
  // The line bet is 1000 / 30 rounded down to 33, and three A pay 10, giving 330.
  EXPECT_EQ(win->_totalWin, 10u * 33);
  g._payLines.clear();
  EXPECT_EQ(SlotSpinExtend::CheckResultSymbolList(g, lw.Middle({A, A, A, A, A})), nullptr);
  EXPECT_EQ(SlotSpinExtend::CheckResultSymbolList(g, {}), nullptr);
}

TEST(SlotSpinExtend, WildColumnsCoverEveryRowWhateverWasDrawn) {
  LinesWorld lw;
  SlotGame& g = lw.w.game();
  for (int i = 0; i < 50; ++i) {
    // Columns count from 1, so 1 and 5 cover indexes 0 and 4, while 0 and 6 lie outside the five
    // columns and must not widen a row.
    const Grid grid = SlotSpinExtend::ProduceSpinResultList(g, {1, 5, 0, 6});
    ASSERT_EQ(grid.size(), 3u);
    for (const auto& row : grid) {
      ASSERT_EQ(row.size(), 5u);
      EXPECT_EQ(row[0], W);
      EXPECT_EQ(row[4], W);
    }
  }
  EXPECT_EQ(SlotSpinExtend::ConvertResultSymbol(2, 3, {1, 2, 3, 4, 5, 6}), (Grid{{1, 2, 3}, {4, 5, 6}}));
}

}  // namespace
