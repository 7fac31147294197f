#pragma once
// SlotTestUtilityCode: a developer hook that overwrites cells of a freshly
// produced result grid.

#include <cstdint>
#include <vector>

class SlotTestUtilityCode {
 public:
  SlotTestUtilityCode() = delete;

  // Empties the outcome generator's placed scatter and jackpot cells, then
  // reads `data` as (row, column, symbol) triples: each sets cell
  // column + cols x row and is listed again when it is the game's scatter or
  // jackpot symbol. rows is not used; triples outside the grid and a
  // trailing partial triple are skipped.
  static void SetTestData(std::vector<uint16_t>& grid, int rows, int cols, const std::vector<int>& data);
};
