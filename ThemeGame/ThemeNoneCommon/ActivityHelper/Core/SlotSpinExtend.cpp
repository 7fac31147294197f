/*
 * Draws mini-slot grids from the host's generator and pays given grids by the host's rules, with
 * no state of its own. A draw goes from flat list to grid and then gets its wild columns. A check
 * flattens the grid again and follows the paylines from column 0. Wild columns must be written
 * before the check, which sees nothing but the ids handed to it.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Core/SlotSpinExtend.h"

#include <algorithm>

#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"

namespace ActivityHelper::Core {

SlotSpinExtend::Grid SlotSpinExtend::ProduceSpinResultArray(SlotGame& slot,
                                                            const std::vector<int>& wildCols) {
  const int rows = slot._row;
  const int cols = slot._col;
  // Zeros are what the grid holds when the host has no controller to draw from.
  std::vector<uint16_t> flat(static_cast<size_t>(std::max(rows * cols, 0)), 0);
  if (slot._controller) slot._controller->ProduceWinResult(flat);
  Grid grid = ConvertResultSymbol(rows, cols, flat);
  ApplyWildColumns(slot, grid, wildCols);
  return grid;
}

std::vector<SlotSpinExtend::Grid> SlotSpinExtend::ProduceNSpinResultList(SlotGame& slot, int n,
                                                                         const std::vector<int>& wildCols,
                                                                         const SlotSpinResultParas& paras) {
  (void)paras;
  std::vector<Grid> out;
  for (int i = 0; i < n; ++i)
    out.push_back(ProduceSpinResultArray(slot, wildCols));
  return out;
}

SlotSpinExtend::Grid SlotSpinExtend::ConvertResultSymbol(int rows, int cols,
                                                         const std::vector<uint16_t>& flat) {
  Grid grid(static_cast<size_t>(std::max(rows, 0)),
            std::vector<int>(static_cast<size_t>(std::max(cols, 0)), 0));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      // With 5 columns, cell (1, 2) reads element 7. A list that is too short leaves the remaining
      // cells 0.
      const size_t at = static_cast<size_t>(r * cols + c);
      if (at < flat.size()) grid[static_cast<size_t>(r)][static_cast<size_t>(c)] = flat[at];
    }
  return grid;
}

void SlotSpinExtend::ApplyWildColumns(SlotGame& slot, Grid& grid, const std::vector<int>& wildCols) {
  for (int w : wildCols) {
    if (w < 1 || w > slot._col) continue;
    // Column 3 is index 2 in the row. The row's own width is tested as well, since the grid passed
    // in may be narrower than the host's.
    for (auto& row : grid)
      if (static_cast<size_t>(w - 1) < row.size()) row[static_cast<size_t>(w - 1)] = slot._WILD;
  }
}

std::shared_ptr<SlotWinResult> SlotSpinExtend::CheckResultSymbolList(SlotGame& slot, const Grid& rows) {
  if (rows.empty() || rows.front().empty()) return nullptr;
  // The first row sets the width: shorter rows are padded with 0 and longer ones cut, so r * cols
  // + c stays valid for the flat list.
  const size_t cols = rows.front().size();
  std::vector<uint16_t> ids;
  ids.reserve(rows.size() * cols);
  for (const auto& row : rows)
    for (size_t c = 0; c < cols; ++c)
      ids.push_back(static_cast<uint16_t>(c < row.size() ? row[c] : 0));
  return CheckResultSymbolChar(slot, ids, static_cast<int>(cols));
}

std::shared_ptr<SlotWinResult> SlotSpinExtend::CheckResultSymbolChar(SlotGame& slot,
                                                                     const std::vector<uint16_t>& ids,
                                                                     int cols) {
  // Nothing can win without lines: answered before the per-line bet divides by their count.
  if (slot._payLines.empty() || ids.empty() || cols <= 0) return nullptr;
  const int rows = static_cast<int>(ids.size()) / cols;
  // Integer division: a bet of 1000 on 30 lines gives 33 a line.
  const uint64_t perLine = slot.GetBet() / slot._payLines.size();
  const int wild = slot._WILD;
  auto special = [&slot](int id) { return id == slot._SCATTER || id == slot._JACKPOT || id == slot._BONUS; };
  // The -1 for a cell outside the grid skips a line at its first cell and ends a run later on.
  auto at = [&](int r, int c) -> int {
    if (r < 0 || r >= rows || c < 0 || c >= cols) return -1;
    return ids[static_cast<size_t>(r * cols + c)];
  };
  std::shared_ptr<SlotWinResult> win;
  for (size_t i = 0; i < slot._payLines.size(); ++i) {
    const std::vector<int32_t>& line = slot._payLines[i];
    if (line.empty()) continue;
    // s is the symbol the run pays for, which may still change while it is wild. Scatter, jackpot
    // and bonus can neither start a run nor extend one.
    int s = at(line[0], 0);
    if (s < 0 || special(s)) continue;
    auto cells = std::make_shared<SlotCells>();
    cells->push_back({static_cast<uint16_t>(line[0]), 0, static_cast<uint16_t>(s)});
    const int length = std::min(static_cast<int>(line.size()), cols);
    for (int c = 1; c < length; ++c) {
      const int id = at(line[static_cast<size_t>(c)], c);
      if (id < 0) break;
      // For wild, wild, 7, wild, 9 the 7 takes over s, the next wild joins and the 9 ends the run:
      // four cells paid as 7. A run of wilds alone is paid as wild.
      if (id != s) {
        if (s == wild) {
          if (special(id)) break;
          // The first real symbol decides what the run pays.
          s = id;
        } else if (id != wild) {
          break;
        }
      }
      // Stores the cell's own id rather than s, so wilds in a run remain visible as wilds.
      cells->push_back({static_cast<uint16_t>(line[static_cast<size_t>(c)]), static_cast<uint16_t>(c),
                        static_cast<uint16_t>(id)});
    }
    const int n = static_cast<int>(cells->size());
    if (n < 3) continue;
    const int32_t reward = slot.CalcReward(s, n);
    if (reward <= 0) continue;
    // Created at the first paying line, which is why a grid without a win answers null.
    if (!win) {
      win = std::make_shared<SlotWinResult>();
      win->_winType = WIN_RESULT_TYPE::NORMAL;
    }
    win->_winLines.emplace_back(static_cast<int32_t>(i), s, reward, std::move(cells));
    // Widened to 64 bits before multiplying; a reward of 20 at 33 a line adds 660.
    win->_totalWin += static_cast<uint64_t>(reward) * perLine;
  }
  return win;
}

}  // namespace ActivityHelper::Core
