#include "ThemeGame/Themes/Themes/WildColumnFreeGames.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint16_t W = 10;

// Rows bottom first, five columns: a wild anywhere in a column makes the whole column wild.
TEST(WildColumnFreeGames, AColumnHoldingAWildIsWildInEveryRow) {
  struct Case {
    std::vector<uint16_t> grid, expanded;
  } cases[] = {
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6}},
      {{1, 2, 3, 4, W, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, W, 6, 7, 8, 9, W, 2, 3, 4, 5, W}},
      {{W, 2, 3, 4, 5, 6, 7, W, 9, 1, 2, 3, 4, 5, W}, {W, 2, W, 4, W, W, 7, W, 9, W, W, 3, W, 5, W}},
  };
  for (const auto& c : cases) {
    std::vector<uint16_t> grid = c.grid;
    WildColumnFreeGames::ExpandWildColumns(grid, 5, W);
    EXPECT_EQ(grid, c.expanded);
  }
}

}  // namespace
