#pragma once
// Reel: a second, self-contained reel grid beside or instead of the main one
// (feature boards, free-game boards, frenzy boards): its own columns, win
// presentation and win record, its outcome drawn by the theme's generator,
// its own payline rule (runs of three or more) and a count of feature spins.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ThemeGame/SlotGame/SlotWin_.h"
#include "platform/ui/Object.h"

namespace ui {
class Component;
}
class SlotReel;
class SlotEffect;
class SymbolNode;

// Main thread only. Themes build one for a feature and dispose it after.
class Reel {
 public:
  using Grid = std::vector<uint16_t>;
  using GridListener = std::function<void(Grid& resultSymbols)>;
  using SymbolListener = std::function<void(SymbolNode& node, uint16_t symbol, uint16_t cell, bool end)>;
  using Action = std::function<void()>;

  // Columns "r1".."r" + col of root, a presenter on its "effect" (or
  // "EffectContainer"); a tap on root spins like the spin button.
  Reel(ui::Ptr<ui::Component> root, uint16_t row, uint16_t col, int spinCount = 0);
  ~Reel();
  Reel(const Reel&) = delete;
  Reel& operator=(const Reel&) = delete;

  // One spin; listener when the last column has stopped.
  void Spin(Action listener);
  // One feature spin, counting down remainSpinCount; none left: the feature ends instead.
  void Spin2(Action listener, Action featureFinishCallback);
  // The controller's paylines over resultSymbols into slotWin; only runs of 3 or more pay.
  void CheckWin();
  // Shows the win of kind t and answers its total; 0 and nothing shown without one.
  uint64_t OnWin(WIN_RESULT_TYPE t, Action listener);
  // The quick-fire order reveal; the seconds to wait for it (1.8) or 0.
  float QkOrderSymbol();
  void Dispose();

  const Grid& GetResultSymbols() const { return resultSymbols; }
  SlotEffect* GetSlotEffect() const { return effect.get(); }
  // The quick-fire symbols the last spin showed (0 without a share).
  uint16_t GetRealQuickCount() const { return realQuickCount; }
  void SetQfCount(uint16_t count) { qf_Count = count; }
  void SetRemainSpinCount(int count) { remainSpinCount = count; }

  ui::Ptr<ui::Component> root;
  std::vector<std::shared_ptr<SlotReel>> reels;
  std::shared_ptr<SlotEffect> effect;
  Grid resultSymbols;
  uint16_t row = 0;
  uint16_t col = 0;
  std::shared_ptr<SlotWin_> slotWin;
  uint16_t qf_Count = 0;
  std::vector<int32_t> orders;
  uint16_t orderIdx = 0;
  uint16_t realQuickCount = 0;
  int remainSpinCount = 0;
  GridListener beforeSpinListener;
  GridListener afterSpinListener;
  SymbolListener setSymbolListener;

 private:
  // Steps 1 to 5 and 7 to 10 of a spin; the quick-fire placement between them with placeQuickFire.
  void Run(Action listener, bool placeQuickFire);
  // The quick-fire symbols the result shows.
  uint16_t CountQuickFire() const;
};
