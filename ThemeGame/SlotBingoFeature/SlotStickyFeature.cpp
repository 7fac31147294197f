/*
 * Keeps pinned symbols under their cell index and lays them over a grid or reports them to a
 * listener.
 */
#include "ThemeGame/SlotBingoFeature/SlotStickyFeature.h"

#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"

SlotStickyFeature& SlotStickyFeature::Inst() {
  return core::Lazy<SlotStickyFeature>::Inst();
}

int32_t SlotStickyFeature::Columns() {
  const SlotGame* game = SlotGame::Inst();
  return game ? game->_col : 5;
}

void SlotStickyFeature::AddSymbol(uint16_t sym, uint16_t r, uint16_t c, uint16_t multiplier) {
  // With 5 columns, row 2 and column 1 give cell 11. The column count is read at each call, so
  // RemoveSymbol finds a pin only while the count is the one it was pinned with.
  stickySymbols.Set(c + r * Columns(), Symbol{sym, r, c, multiplier});
}

void SlotStickyFeature::RemoveSymbol(uint16_t r, uint16_t c) {
  stickySymbols.Remove(c + r * Columns());
}

void SlotStickyFeature::Apply(std::vector<uint16_t>& grid) const {
  for (const auto& [cell, s] : stickySymbols) {
    // The key was computed at pinning, without knowing this grid's size.
    if (cell < 0 || static_cast<size_t>(cell) >= grid.size()) {
      core::Log::Errorf("SlotStickyFeature: pinned cell {} is outside a grid of {} cells", cell, grid.size());
      continue;
    }
    grid[static_cast<size_t>(cell)] = s.symbol;
  }
}

void SlotStickyFeature::Apply(
    const std::function<void(int32_t cell, uint16_t symbol, uint16_t multiplier)>& listener) const {
  if (!listener) return;
  for (const auto& [cell, s] : stickySymbols)
    listener(cell, s.symbol, s.multiplier);
}
