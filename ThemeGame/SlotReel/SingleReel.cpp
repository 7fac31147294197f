#include "ThemeGame/SlotReel/SingleReel.h"

#include "platform/core/Log.h"
#include "platform/ui/Component.h"

SingleReel::SingleReel(int idx, ui::Ptr<ui::Component> root,
                       std::vector<std::shared_ptr<ResetableSymbol>> symbols, uint16_t reelIdx)
    : _idx(idx), _reelIdx(reelIdx), _root(std::move(root)), _symbols(std::move(symbols)) {
  if (!_symbols.empty() && _symbols[0]->_root) {
    _iconHeight = static_cast<int>(_symbols[0]->_root->height());
    _originY = _symbols[0]->GetY();
  }
  if (_root) _visibleHeight = static_cast<int>(_root->height());
}

bool SingleReel::Start(int index, std::function<void()> completeListener, bool isReel2) {
  (void)isReel2;
  if (!_stick) core::Log::Errorf("SingleReel {}: respin roll {} is not available", _idx, index);
  if (completeListener) completeListener();
  return false;
}

void SingleReel::SetFrame(int id, bool end) {
  if (!_symbols.empty()) _symbols[0]->SetFrame(id, end);
}

void SingleReel::Clear() {
  _stick = false;
  if (!_symbols.empty()) _symbols[0]->Clear();
}

uint64_t SingleReel::GetDataCount() const {
  return _symbols.empty() ? 0 : _symbols[0]->_gold;
}

int SingleReel::GetFrame() const {
  return _symbols.empty() ? 0 : _symbols[0]->GetFrame();
}

int SingleReel::GetFrameCount() const {
  return _symbols.empty() ? 5 : _symbols[0]->GetFrameCount();
}

void SingleReel::Dispose() {
  _root.reset();
  _symbols.clear();
}
