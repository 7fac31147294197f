#pragma once
// SlotSpinExtend: the mini slots' outcomes and pays, borrowed from the host
// theme: each grid is one draw of the host's outcome generator with the
// feature's wild columns written over it, paid on the host's paylines, pay
// table and bet. Grids are rows of ids, row 0 the top row.

#include <cstdint>
#include <memory>
#include <vector>

class SlotGame;
class SlotWinResult;

namespace ActivityHelper::Core {

class SlotSpinExtend {
 public:
  using Grid = std::vector<std::vector<int>>;
  struct SlotSpinResultParas {};

  SlotSpinExtend() = delete;

  // Wild columns count from 1; numbers outside 1 .. C are skipped.
  static Grid ProduceSpinResultArray(SlotGame& slot, const std::vector<int>& wildCols);
  static Grid ProduceSpinResultList(SlotGame& slot, const std::vector<int>& wildCols) {
    return ProduceSpinResultArray(slot, wildCols);
  }
  static std::vector<Grid> ProduceNSpinResultList(SlotGame& slot, int n, const std::vector<int>& wildCols,
                                                  const SlotSpinResultParas& paras);
  // grid[r][c] = flat[r * cols + c].
  static Grid ConvertResultSymbol(int rows, int cols, const std::vector<uint16_t>& flat);
  // Writes WILD over every row of the wild columns.
  static void ApplyWildColumns(SlotGame& slot, Grid& grid, const std::vector<int>& wildCols);

  // Null: nothing won (also with no paylines or no rows).
  static std::shared_ptr<SlotWinResult> CheckResultSymbolList(SlotGame& slot, const Grid& rows);
  static std::shared_ptr<SlotWinResult> CheckResultSymbolChar(SlotGame& slot,
                                                              const std::vector<uint16_t>& ids, int cols);
};

}  // namespace ActivityHelper::Core
