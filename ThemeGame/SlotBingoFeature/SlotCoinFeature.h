#pragma once
// SlotCoinFeature: gives the theme's coin symbol a random value, a multiple of the bet.

#include <cstdint>
#include <memory>
#include <vector>

// The value table is a flat list of pairs (probability, multiple of the bet)
// walked in order against one uniform draw. It is the theme's own list,
// shared with the bingo card: emptying it here empties it there too. Per
// thread, fresh after core::ResetAllSingletons.
class SlotCoinFeature {
 public:
  static SlotCoinFeature& Inst();

  void AddSymbol(int32_t symbol, std::shared_ptr<std::vector<float>> table);
  // Kept for the feature interface: a coin symbol is only ever replaced.
  void RemoveSymbol(int32_t symbol) { (void)symbol; }
  // No coin symbol (-1), and the shared table emptied in place.
  void ClearSymbols();
  // The multiple of the bet of one draw for the coin symbol: the first pair
  // whose running probability reaches the draw, 0 when none does; 0 for any
  // other symbol (no draw then).
  float Apply(int32_t symbol) const;

  // 0 until a theme sets one, -1 after ClearSymbols.
  int32_t sym = 0;
  std::shared_ptr<std::vector<float>> weights;
};
