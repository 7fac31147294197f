#pragma once
// GridExtend: the engine's flat result list as grids, and the random id
// grids of the merge games.
//
// A list grid holds yn rows of xn ids bottom-up: grid[y][x] is flat element
// x + (yn - 1 - y) * xn, so row 0 holds the last result row.

#include <cstdint>
#include <vector>

#include "ThemeGame/ThemeNoneCommon/Lumo/Common/CollectionExtend.h"

class SlotGame;

class GridExtend {
 public:
  GridExtend() = delete;

  // Cells past the end of the list read 0.
  static Lumo::Grid<int> ConvertSlotCharToGrid(const std::vector<uint16_t>& symbols, int xn, int yn);
  // Same shape (columns from the first row); yReversed reads row r from grid
  // row (rows - 1 - r), which undoes the bottom-up order of a list grid.
  static Lumo::Grid<bool> ConvertToBoolGrid(int targetId, const Lumo::Grid<int>& grid, bool yReversed);
  // `row` lists of `col` ids of 1..13 from the activities' random stream.
  static Lumo::Grid<int> CreatePinataSymbolResultGrid(const SlotGame& slot);
};
