/*
 * Checks how the bingo bonus is planned, without a screen. GenerateFinalPatterns leaves its result
 * in static members of the theme class: the lines of each grid, the spin each line is due, the
 * masks per spin and the jackpot cell. The tests read those statics straight after the call, so
 * every check belongs to the latest plan and a second plan in between would replace it. PlanBonus
 * returns balls, coins and pays by value, and its test compares them with the same static masks.
 * The plans are drawn at random, so the tests loop over many of them and check rules, not fixed
 * results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "ThemeGame/Themes/Themes/ThemeZizurevabingo/ThemeZizurevabingo.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

using Z = ThemeZizurevabingo;

// True only when all cells of the line are set in the mask; other cells set beside them make no
// difference.
bool Full(const Z::Mask& m, int line) {
  const Z::Line& cells = Z::ALL_LINES[static_cast<size_t>(line)];
  return std::all_of(cells.begin(), cells.end(), [&m](int c) { return m[static_cast<size_t>(c)]; });
}

// The masks are cumulative, so the first spin that holds the whole line is the one that completes
// it. Returns -1 when the line is still open after the last spin.
int FirstFull(const Z::Masks& masks, int line) {
  for (int s = 0; s < Z::kBonusSpins; ++s)
    if (Full(masks[static_cast<size_t>(s)], line)) return s;
  return -1;
}

// Over many plans: five distinct lines dealt 3 and 2, every spin the planned
// completion of one line (never later), cumulative masks, at most two
// fillers a spin off every planned line on both grids, and the jackpot on a
// planned line of its grid.
TEST(ThemeZizurevabingoPlan, FiveLinesOneASpinWithFillersOffTheLines) {
  slotgametest::GameWorld w;
  std::map<int, int> pages;
  const int plans = 3000;
  for (int i = 0; i < plans; ++i) {
    Z::GenerateFinalPatterns(Z::FEATURE_LINE_COUNT);
    ASSERT_EQ(Z::_planLines1.size(), 3u);
    ASSERT_EQ(Z::_planLines2.size(), 2u);
    std::set<int> lines(Z::_planLines1.begin(), Z::_planLines1.end());
    lines.insert(Z::_planLines2.begin(), Z::_planLines2.end());
    // A set drops duplicates, so 3 + 2 lines giving a size of 5 shows that no line repeats within
    // a grid or across the two.
    ASSERT_EQ(lines.size(), 5u);
    std::vector<int> spins = Z::_planSpins1;
    spins.insert(spins.end(), Z::_planSpins2.begin(), Z::_planSpins2.end());
    std::sort(spins.begin(), spins.end());
    // Sorted together, the due spins of both grids must be 0 to 4 with no gap and no repeat, so
    // each spin has one line due on one grid.
    EXPECT_EQ(spins, (std::vector<int>{0, 1, 2, 3, 4}));
    // Cells of the planned lines of both grids together. Whatever is set outside this set must be
    // a filler.
    std::set<int> lineCells;
    for (int l : lines)
      lineCells.insert(Z::ALL_LINES[static_cast<size_t>(l)].begin(),
                       Z::ALL_LINES[static_cast<size_t>(l)].end());
    for (int g = 0; g < 2; ++g) {
      const Z::Masks& m = g == 0 ? Z::_allMasksReel1 : Z::_allMasksReel2;
      const auto& own = g == 0 ? Z::_planLines1 : Z::_planLines2;
      const auto& due = g == 0 ? Z::_planSpins1 : Z::_planSpins2;
      for (size_t k = 0; k < own.size(); ++k) {
        const int first = FirstFull(m, own[k]);
        ASSERT_GE(first, 0);
        // Not an equality: lines of one grid can cross, and the crossing cell may already have
        // been set for the other line.
        EXPECT_LE(first, due[k]);
        if (first < due[k]) {
          // Only cells shared with the grid's other lines can complete it early.
          std::set<int> others;
          for (size_t j = 0; j < own.size(); ++j)
            if (j != k)
              others.insert(Z::ALL_LINES[static_cast<size_t>(own[j])].begin(),
                            Z::ALL_LINES[static_cast<size_t>(own[j])].end());
          const Z::Line& cells = Z::ALL_LINES[static_cast<size_t>(own[k])];
          EXPECT_TRUE(std::any_of(cells.begin(), cells.end(), [&](int c) { return others.count(c) != 0; }));
        }
      }
      // Starts at 1 because each mask is compared with the one before it: a cell once set must
      // stay set.
      for (int s = 1; s < Z::kBonusSpins; ++s)
        for (int c = 0; c < Z::kCells; ++c)
          if (m[static_cast<size_t>(s - 1)][static_cast<size_t>(c)]) {
            EXPECT_TRUE(m[static_cast<size_t>(s)][static_cast<size_t>(c)]);
          }
    }
    for (int s = 0; s < Z::kBonusSpins; ++s) {
      // Counts fillers that are new in this spin. With cells 2 and 9 set at spin 0 and 2, 9 and 14
      // at spin 1, it is 2 and then 1.
      int fresh = 0;
      for (int c = 0; c < Z::kCells; ++c) {
        // Cells of either grid's lines are left out for both grids, since a line cell may be set
        // on one grid alone.
        if (lineCells.count(c)) continue;
        const bool a = Z::_allMasksReel1[static_cast<size_t>(s)][static_cast<size_t>(c)];
        // Fillers must match on both grids, which is why counting the new ones on the first grid
        // is enough.
        EXPECT_EQ(a, Z::_allMasksReel2[static_cast<size_t>(s)][static_cast<size_t>(c)]);
        if (a && (s == 0 || !Z::_allMasksReel1[static_cast<size_t>(s - 1)][static_cast<size_t>(c)])) ++fresh;
      }
      EXPECT_LE(fresh, 2);
    }
    // Plans without a jackpot are tallied too, under the key -1.
    ++pages[Z::_featureJackpotControllerIndex];
    if (Z::_featureJackpotCellIdx >= 0) {
      const auto& own = Z::_featureJackpotIsReel2 ? Z::_planLines2 : Z::_planLines1;
      EXPECT_TRUE(std::any_of(own.begin(), own.end(), [](int l) {
        const Z::Line& cells = Z::ALL_LINES[static_cast<size_t>(l)];
        return std::find(cells.begin(), cells.end(), Z::_featureJackpotCellIdx) != cells.end();
      }));
    }
  }
  // 60 / 35 / 4 / 1 %, within a few standard deviations.
  EXPECT_NEAR(pages[-1] / double(plans), 0.60, 0.035);
  // With 3000 plans one standard deviation is about 0.009 here, so 0.035 allows four of them. The
  // rarer pages spread less, about 0.0036 and 0.0018, and get narrower bounds. Fewer plans would
  // need wider ones.
  EXPECT_NEAR(pages[3] / double(plans), 0.35, 0.035);
  EXPECT_NEAR(pages[4] / double(plans), 0.04, 0.015);
  EXPECT_NEAR(pages[5] / double(plans), 0.01, 0.008);
}

TEST(ThemeZizurevabingoPlan, NoLinesGiveFillersOnlyAndNoJackpot) {
  slotgametest::GameWorld w;
  for (int i = 0; i < 200; ++i) {
    Z::GenerateFinalPatterns(0);
    EXPECT_TRUE(Z::_planLines1.empty() && Z::_planLines2.empty());
    EXPECT_EQ(Z::_featureJackpotCellIdx, -1);
    EXPECT_EQ(Z::_featureJackpotControllerIndex, -1);
    const auto& last = Z::_allMasksReel1[Z::kBonusSpins - 1];
    // Without lines there are no cells to keep clear of, so the fillers reach two in each of the
    // five spins, 10 in the last cumulative mask.
    EXPECT_EQ(std::count(last.begin(), last.end(), true), 10);
    EXPECT_EQ(Z::_allMasksReel1, Z::_allMasksReel2);
  }
}

// The per-spin deal of one line's five cells by its completion spin.
TEST(ThemeZizurevabingoPlan, ProgressiveMasksDealALineUpToItsSpin) {
  slotgametest::GameWorld w;
  // Row s is for a line due at spin s and lists the cells added in each spin. Every row adds up to
  // the line's five cells: due at spin 2, the line has 2, then 4, then 5 of them.
  const std::vector<std::vector<int>> dealt = {{5}, {3, 2}, {2, 2, 1}, {2, 1, 1, 1}, {1, 1, 1, 1, 1}};
  for (int s = 0; s < Z::kBonusSpins; ++s) {
    const Z::Masks m = Z::BuildProgressiveMasks({7}, {s});
    int before = 0;
    for (int i = 0; i < Z::kBonusSpins; ++i) {
      const int now = static_cast<int>(
          std::count(m[static_cast<size_t>(i)].begin(), m[static_cast<size_t>(i)].end(), true));
      // Past the end of the row nothing may be added, so the mask stays at five cells once the
      // line is complete.
      const int want = i < static_cast<int>(dealt[static_cast<size_t>(s)].size())
                           ? dealt[static_cast<size_t>(s)][static_cast<size_t>(i)]
                           : 0;
      EXPECT_EQ(now - before, want) << "completion spin " << s << ", spin " << i;
      before = now;
    }
  }
}

}  // namespace

namespace {

// The bonus as planned: after spin s the balls are exactly that spin's mask
// (initial balls in every mask), the payout takes grid 2 then grid 1, column
// by column from the top, each ball once, and the jackpot ball pays only its
// jackpot.
TEST(ThemeZizurevabingoBonus, RevealsTheMasksAndPaysCompleteLinesOnce) {
  slotgametest::GameWorld w;
  for (int i = 0; i < 300; ++i) {
    // Also refills the static masks and jackpot members read below. The ball coins checked further
    // down lie between one and three times the second argument, 50 to 150.
    const Z::Bonus b = Z::PlanBonus(1000, 50);
    EXPECT_GE(b.initialBalls, 3);
    EXPECT_LE(b.initialBalls, 7);
    for (int s = 0; s < Z::kBonusSpins; ++s) {
      for (int g = 0; g < 2; ++g) {
        const Z::Masks& m = g == 0 ? Z::_allMasksReel1 : Z::_allMasksReel2;
        const Z::BonusGrid& grid = b.after[static_cast<size_t>(s)][static_cast<size_t>(g)];
        for (int c = 0; c < Z::kCells; ++c) {
          ASSERT_EQ(grid.ball[static_cast<size_t>(c)], m[static_cast<size_t>(s)][static_cast<size_t>(c)])
              << "plan " << i << " spin " << s << " grid " << g + 1 << " cell " << c;
          // A ball there from the start must stay through every spin with the same coins; a respin
          // may not draw them again.
          if (b.start[static_cast<size_t>(g)].ball[static_cast<size_t>(c)]) {
            EXPECT_TRUE(grid.ball[static_cast<size_t>(c)]);
            EXPECT_EQ(grid.coins[static_cast<size_t>(c)],
                      b.start[static_cast<size_t>(g)].coins[static_cast<size_t>(c)]);
          }
          if (grid.ball[static_cast<size_t>(c)]) {
            EXPECT_GE(grid.coins[static_cast<size_t>(c)], 50u);
            EXPECT_LE(grid.coins[static_cast<size_t>(c)], 150u);
          }
        }
      }
    }
    uint64_t total = 0;
    std::set<std::pair<bool, int>> seen;
    for (size_t k = 0; k < b.pays.size(); ++k) {
      const Z::BonusPay& p = b.pays[k];
      // The insert fails for a ball already paid, such as one where two complete lines cross.
      EXPECT_TRUE(seen.insert({p.grid2, p.cell}).second);
      if (k > 0) {
        const Z::BonusPay& q = b.pays[k - 1];
        // Column is cell % 5 and row is cell / 5, so cell 5 (column 0, row 1) pays before cell 1
        // (column 1, row 0). Equal cells fail as well, because the order is strict.
        const bool order = q.grid2 && !p.grid2  ? true
                           : q.grid2 != p.grid2 ? false
                                                : (q.cell % 5 < p.cell % 5 ||
                                                   (q.cell % 5 == p.cell % 5 && q.cell / 5 < p.cell / 5));
        EXPECT_TRUE(order) << "pay " << k;
      }
      const Z::BonusGrid& last = b.after[Z::kBonusSpins - 1][p.grid2 ? 1 : 0];
      EXPECT_TRUE(Z::IsOnCompleteLine(p.cell, last));
      const bool jackpotBall = p.cell == Z::_featureJackpotCellIdx && p.grid2 == Z::_featureJackpotIsReel2;
      // Checked in both directions: the jackpot ball must name its jackpot, and no other ball may.
      // A page index of -1 means the plan has none.
      EXPECT_EQ(!p.jackpot.empty(), jackpotBall && Z::_featureJackpotControllerIndex >= 3);
      if (p.jackpot.empty()) {
        // Holds for ordinary balls only; a jackpot pay carries the jackpot's amount, which still
        // counts towards the total below.
        EXPECT_EQ(p.coins, last.coins[static_cast<size_t>(p.cell)]);
      }
      total += p.coins;
    }
    EXPECT_EQ(total, b.total);
  }
}

}  // namespace
