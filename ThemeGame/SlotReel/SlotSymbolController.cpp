/*
 * Forwards each cell event to the listener a theme has assigned and does nothing where none is
 * set, so callers need no check of their own.
 */
#include "ThemeGame/SlotReel/SlotSymbolController.h"

#include "platform/core/Lazy.h"

SlotSymbolController& SlotSymbolController::Inst() {
  return core::Lazy<SlotSymbolController>::Inst();
}

// Without a listener the answer is false, so the column's completion isn't held back.
bool SlotSymbolController::OnStand(SymbolNode& n) const {
  return _onStandListener ? _onStandListener(n) : false;
}

void SlotSymbolController::OnHit(SymbolNode& n) const {
  if (_onHitListener) _onHitListener(n);
}

void SlotSymbolController::OnClickable(SymbolNode& n) const {
  if (_onClickableListener) _onClickableListener(n);
}

void SlotSymbolController::OnClick(SymbolNode& n) const {
  if (_onClickListener) _onClickListener(n);
}

void SlotSymbolController::OnClear(SymbolNode& n) const {
  if (_onClearListener) _onClearListener(n);
}

// Drops the listeners together with whatever they captured; events after this are ignored until
// new ones are assigned.
void SlotSymbolController::Destroy() {
  _onStandListener = nullptr;
  _onHitListener = nullptr;
  _onClickableListener = nullptr;
  _onClickListener = nullptr;
  _onClearListener = nullptr;
}
