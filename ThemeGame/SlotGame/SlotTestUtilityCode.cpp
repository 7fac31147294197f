/*
 * Writes chosen symbols into a result grid and rebuilds the controller's scatter and jackpot lists
 * from those same writes. Without a game or a controller, only the grid is written.
 */
#include "ThemeGame/SlotGame/SlotTestUtilityCode.h"

#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"

void SlotTestUtilityCode::SetTestData(std::vector<uint16_t>& grid, int rows, int cols,
                                      const std::vector<int>& data) {
  (void)rows;
  SlotGame* game = SlotGame::Inst();
  TargetController* controller = game ? game->_controller.get() : nullptr;
  if (controller) {
    controller->_scatters->clear();
    controller->_jackpots->clear();
  }
  for (size_t i = 0; i + 2 < data.size(); i += 3) {
    const int row = data[i];
    const int column = data[i + 1];
    const int symbol = data[i + 2];
    if (row < 0 || column < 0 || column >= cols) continue;
    // Cells lie row by row: with 5 columns, row 2, column 1 is cell 1 + 5 x 2 = 11. The column is
    // checked first because one past cols would land in a later row.
    const size_t cell = static_cast<size_t>(column) + static_cast<size_t>(cols) * static_cast<size_t>(row);
    if (cell >= grid.size()) continue;
    grid[cell] = static_cast<uint16_t>(symbol);
    if (!game || !controller) continue;
    const SlotCell entry{static_cast<uint16_t>(row), static_cast<uint16_t>(column),
                         static_cast<uint16_t>(symbol)};
    if (symbol == game->_SCATTER) {
      controller->_scatters->push_back(entry);
    } else if (symbol == game->_JACKPOT) {
      controller->_jackpots->push_back(entry);
    }
  }
}
