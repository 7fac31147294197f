#include "ThemeGame/SlotReel/ResetableSymbol.h"

#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/TextField.h"

namespace {

// Controller "c1" when the symbol has one; a symbol without it is not a miss.
ui::Ptr<ui::Controller> PageController(const ui::Component* root) {
  return root ? root->FindController("c1") : nullptr;
}

}  // namespace

ResetableSymbol::ResetableSymbol(ui::Ptr<ui::Component> root, int id) : _root(std::move(root)) {
  if (id >= 0) _reelIndex = id;
  if (!_root) return;
  _symbol = std::dynamic_pointer_cast<ui::MovieClip>(_root->FindChild("sym"));
  if (!_symbol) _symbol = std::dynamic_pointer_cast<ui::MovieClip>(_root->FindChild("n0"));
  _mask = _root->FindChild("mask");
  _coinText = std::dynamic_pointer_cast<ui::TextField>(_root->FindChild("coin"));
}

void ResetableSymbol::SetFrame(int idx, bool end) {
  (void)end;
  if (_symbol) {
    _symbol->SetFrame(idx);
  } else if (auto c = PageController(_root.get())) {
    c->SetSelectedIndex(idx);
  }
  const SlotGame* game = SlotGame::Inst();
  const bool respin = game && game->_RESPIN >= 0 && idx + 1 == game->_RESPIN;
  if (!respin && _coinText) _coinText->SetVisible(false);
}

int ResetableSymbol::GetFrame() const {
  return _symbol ? _symbol->frame() : 0;
}

int ResetableSymbol::GetFrameCount() const {
  if (_symbol) return _symbol->frameCount();
  if (auto c = PageController(_root.get())) return c->pageCount();
  return 5;
}

float ResetableSymbol::GetY() const {
  return _root ? _root->y() : 0.0f;
}

void ResetableSymbol::SetY(float y) {
  if (_root) _root->SetY(y);
}

void ResetableSymbol::Clear() {
  if (_mask) _mask->SetVisible(false);
}
