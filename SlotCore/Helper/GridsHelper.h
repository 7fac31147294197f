#pragma once
// GridsHelper: symbol grids (row-major, row 0 at the top) regrouped by
// columns read from the bottom row up, and back.

#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class GridsHelper {
 public:
  using Columns = std::vector<std::vector<uint16_t>>;

  GridsHelper() = delete;

  // Column c: grids[(rowCount - 1) * colCount + c] up to grids[c]. Absent
  // grids, a size of 0 or less, or a length other than rowCount x colCount
  // log an error and give nullopt.
  static std::optional<Columns> SplitGridToColumns(const std::vector<uint16_t>* grids, int rowCount,
                                                   int colCount);
  // The row-major index of element elementIndexInCol of column colIndex; -1
  // with a logged error on bad input.
  static int GetOriginalGridIndex(const Columns* columnList, int colIndex, int elementIndexInCol,
                                  int originalRowCount, int originalColCount);
  static std::set<std::pair<int, int>> ListToHashSet(const std::vector<std::pair<int, int>>& list);
};
