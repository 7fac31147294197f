#pragma once
// SlotSymbolController: the one shared holder of the symbol-cell listeners
// that themes set (stand, hit, clickable, click, clear).

#include <functional>

class SymbolNode;

// The reel columns and the win presentation call through it, so a theme can
// react to cells without subclassing them. Themes assign the fields directly.
// Per thread, fresh after core::ResetAllSingletons.
class SlotSymbolController {
 public:
  using Listener = std::function<void(SymbolNode&)>;

  static SlotSymbolController& Inst();

  // The stand listener's answer; false when none is set.
  bool OnStand(SymbolNode& n) const;
  void OnHit(SymbolNode& n) const;
  void OnClickable(SymbolNode& n) const;
  void OnClick(SymbolNode& n) const;
  void OnClear(SymbolNode& n) const;
  // Drops all five listeners (the game is left).
  void Destroy();

  // Asked for every cell of a column when it starts to settle; true holds the
  // column's completion call back by 0.3 s.
  std::function<bool(SymbolNode&)> _onStandListener;
  // A sticky copy was put on a cell.
  Listener _onHitListener;
  // A sticky cell becomes pickable at the start of pick mode.
  Listener _onClickableListener;
  // A sticky cell was picked.
  Listener _onClickListener;
  // A cell is about to roll, or a column clears its cells.
  Listener _onClearListener;
};
