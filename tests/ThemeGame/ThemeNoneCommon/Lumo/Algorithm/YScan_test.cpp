// The grid scan that cuts occupied cells into rectangles, and its helpers.

#include "ThemeGame/ThemeNoneCommon/Lumo/Algorithm/YScan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Lumo;

namespace {

// Rows top first, '#' occupied.
Grid<bool> Board(const std::vector<std::string>& rows) {
  Grid<bool> g;
  for (const auto& r : rows) {
    std::vector<bool> row;
    for (char c : r)
      row.push_back(c == '#');
    g.push_back(row);
  }
  return g;
}

std::vector<YScanResult> ScanOf(const Grid<bool>& g) {
  // The result is filled by Scan, so it is read only afterwards.
  YScan s(g);
  s.Scan();
  return s.GetScanResult();
}

}  // namespace

TEST(YScan, CutsBoardsIntoRectangles) {
  struct Case {
    std::vector<std::string> rows;
    std::vector<YScanResult> want;
  };
  // Results read x, y, width, height. Neighbouring columns join when their runs match, as in the 2
  // x 2 block, but runs one cell high stay apart: the full middle row gives five 1 x 1 pieces.
  const std::vector<Case> cases = {
      {{".....", ".....", "....."}, {}},
      {{"#####", "#####", "#####"}, {{0, 0, 5, 3}}},
      {{".....", "#####", "....."}, {{0, 1, 1, 1}, {1, 1, 1, 1}, {2, 1, 1, 1}, {3, 1, 1, 1}, {4, 1, 1, 1}}},
      {{"##...", "##...", "....."}, {{0, 0, 2, 2}}},
      {{"##...", "##...", "#...."}, {{0, 0, 1, 3}, {1, 0, 1, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows[0] + "/" + c.rows[1] + "/" + c.rows[2]);
    EXPECT_EQ(ScanOf(Board(c.rows)), c.want);
  }
}

TEST(YScan, WorkedExampleTableAndEveryPatternCoveredOnce) {
  const Grid<bool> g = Board({"##...", "##...", "#...."});
  YScan s(g);
  s.Scan();
  // All cells of one column run carry the same value, 17 down column 0 and 16 down column 1, and
  // empty cells hold 0.
  EXPECT_EQ(s.yscanTable(), (Grid<int32_t>{{17, 16, 0, 0, 0}, {17, 16, 0, 0, 0}, {17, 0, 0, 0, 0}}));

  // Every occupancy of a 5 x 3 grid: rectangles lie on occupied cells only
  // and cover each of them exactly once.
  for (int mask = 0; mask < (1 << 15); ++mask) {
    Grid<bool> b;
    // Create appends rows, so the grid has to be a new one for each mask.
    CollectionExtend::Create(b, 5, 3, false);
    for (int i = 0; i < 15; ++i)
      b[static_cast<size_t>(i / 5)][static_cast<size_t>(i % 5)] = (mask >> i) & 1;
    // Counting instead of flagging makes an overlap visible as 2.
    int cover[3][5] = {};
    for (const auto& r : ScanOf(b))
      for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
          ++cover[y][x];
    for (int i = 0; i < 15; ++i)
      ASSERT_EQ(cover[i / 5][i % 5], b[static_cast<size_t>(i / 5)][static_cast<size_t>(i % 5)] ? 1 : 0)
          << "mask " << mask;
  }
}

TEST(YScan, ResultTextHashAndSegment) {
  const YScanResult r(1, 2, 3, 2);
  EXPECT_EQ(r.area(), 6);
  EXPECT_EQ(r.ToString(), "x,y,width,height:1,2,3,2");
  // The first element is the lowest digit: 1 + 20 + 300 + 4000.
  EXPECT_EQ(BaseTrick::DecimalHashTrick({1, 2, 3, 4}), 4321);
  EXPECT_EQ(BaseTrick::DecimalHashTrick({}), 0);
  // A segment from 2 of length 3 holds 2, 3 and 4; its end, 5, is outside.
  EXPECT_TRUE(Graphic2d::LineContain(2, 3, 2));
  EXPECT_TRUE(Graphic2d::LineContain(2, 3, 4));
  EXPECT_FALSE(Graphic2d::LineContain(2, 3, 5));
  EXPECT_FALSE(Graphic2d::LineContain(2, 3, 1));
}
