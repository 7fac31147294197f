/*
 * Turns the flat result list into a bottom-up grid and id grids into match masks, which can flip
 * the rows back, and separately fills a grid with random ids.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/GridExtend.h"

#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/Common/RandomGenerator.h"

Lumo::Grid<int> GridExtend::ConvertSlotCharToGrid(const std::vector<uint16_t>& symbols, int xn, int yn) {
  Lumo::Grid<int> grid;
  Lumo::CollectionExtend::Create(grid, xn, yn, 0);
  for (int y = 0; y < yn; ++y)
    for (int x = 0; x < xn; ++x) {
      // With 5 columns and 3 rows, grid[0][2] reads element 2 + 2 * 5 = 12, in the last result
      // row.
      const size_t at = static_cast<size_t>(x + (yn - 1 - y) * xn);
      if (at < symbols.size()) grid[static_cast<size_t>(y)][static_cast<size_t>(x)] = symbols[at];
    }
  return grid;
}

Lumo::Grid<bool> GridExtend::ConvertToBoolGrid(int targetId, const Lumo::Grid<int>& grid, bool yReversed) {
  Lumo::Grid<bool> out;
  if (grid.empty()) return out;
  const int rows = static_cast<int>(grid.size());
  const size_t cols = grid.front().size();
  for (int r = 0; r < rows; ++r) {
    const auto& src = grid[static_cast<size_t>(yReversed ? rows - 1 - r : r)];
    // The width comes from the first row; cells missing from a shorter row stay false.
    std::vector<bool> row(cols, false);
    for (size_t c = 0; c < cols && c < src.size(); ++c)
      row[c] = src[c] == targetId;
    out.push_back(std::move(row));
  }
  return out;
}

Lumo::Grid<int> GridExtend::CreatePinataSymbolResultGrid(const SlotGame& slot) {
  Lumo::Grid<int> grid;
  for (int r = 0; r < slot._row; ++r) {
    std::vector<int> row;
    for (int c = 0; c < slot._col; ++c)
      row.push_back(Lumo::RandomGenerator::Range(1, 14));
    grid.push_back(std::move(row));
  }
  return grid;
}
