#pragma once
// SlotStickyFeature: symbols pinned to cells, written into every spin's grid until a theme unpins them.

#include <cstdint>
#include <functional>
#include <vector>

#include "ThemeGame/SlotGame/SlotOrderedMap.h"

// The spin start writes the pinned symbols over the drawn outcome; the win
// presentation shows them again when it binds to the reels. Leaving the game
// unpins all. Per thread, fresh after core::ResetAllSingletons.
class SlotStickyFeature {
 public:
  struct Symbol {
    uint16_t symbol = 0;
    uint16_t row = 0;
    uint16_t column = 0;
    uint16_t multiplier = 0;
  };

  static SlotStickyFeature& Inst();

  // Pins sym at (r, c), replacing a symbol pinned there (which keeps its place in the order).
  void AddSymbol(uint16_t sym, uint16_t r, uint16_t c, uint16_t multiplier);
  void RemoveSymbol(uint16_t r, uint16_t c);
  void ClearSymbols() { stickySymbols.clear(); }
  // Writes every pinned symbol into the row-major grid; cells outside it are skipped.
  void Apply(std::vector<uint16_t>& grid) const;
  // listener(cell, symbol, multiplier) for each pinned symbol, in pinning order.
  void Apply(const std::function<void(int32_t cell, uint16_t symbol, uint16_t multiplier)>& listener) const;

  // Cell index (column + row x the controller's columns) -> pinned symbol, in pinning order.
  SlotOrderedMap<int32_t, Symbol> stickySymbols;

 private:
  // The loaded game's column count (5 while no game runs).
  static int32_t Columns();
};
