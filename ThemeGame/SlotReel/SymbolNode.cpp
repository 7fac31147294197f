/*
 * Hides from the reel whether a cell is a movie clip or a mini reel. The constructor chooses one
 * of the two from the object's children, and the other methods forward to whichever exists, the
 * clip first. A cell with neither accepts the calls and reports 0 or false.
 */
#include "ThemeGame/SlotReel/SymbolNode.h"

#include <algorithm>
#include <vector>

#include "ThemeGame/SlotReel/ResetableSymbol.h"
#include "ThemeGame/SlotReel/SingleReel.h"
#include "platform/ui/Component.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/TextField.h"

// An object that is itself a clip needs no children and returns early, so it has no coin text.
SymbolNode::SymbolNode(uint16_t idx, uint16_t idxUpDown, ui::Ptr<ui::Object> obj, int reelIdx)
    : _root(std::move(obj)), _idx(idx) {
  if (reelIdx >= 0) _reelIdx = static_cast<uint16_t>(reelIdx);
  if (auto clip = std::dynamic_pointer_cast<ui::MovieClip>(_root)) {
    _sym = std::move(clip);
    return;
  }
  auto comp = std::dynamic_pointer_cast<ui::Component>(_root);
  if (!comp) return;
  _sym = std::dynamic_pointer_cast<ui::MovieClip>(comp->FindChild("sym"));
  if (!_sym) {
    std::vector<std::shared_ptr<ResetableSymbol>> symbols;
    // A child "n3" marks a cell with two symbols, "n0" and "n3"; otherwise the component itself is
    // the only symbol.
    const bool twoSymbols = comp->FindChild("n3") != nullptr;
    if (twoSymbols) {
      for (const char* name : {"n0", "n3"}) {
        symbols.push_back(std::make_shared<ResetableSymbol>(
            std::dynamic_pointer_cast<ui::Component>(comp->FindChild(name)), reelIdx));
      }
    } else {
      symbols.push_back(std::make_shared<ResetableSymbol>(comp, reelIdx));
    }
    _reel = std::make_shared<SingleReel>(idxUpDown, comp, symbols, _reelIdx);
    if (twoSymbols) {
      for (auto& s : symbols)
        s->SetReel(_reel.get());
    }
  }
  _coin = std::dynamic_pointer_cast<ui::TextField>(comp->FindChild("coin"));
}

SymbolNode::~SymbolNode() = default;

void SymbolNode::SetFrame(uint16_t idx, bool end) {
  _symbol = idx;
  // Id 5 shows frame 4; id 0 would give -1 and is raised to 0. _symbol keeps the id as passed, so
  // ids 0 and 1 stay distinguishable.
  const int frame = std::max(static_cast<int>(idx) - 1, 0);
  if (_sym) {
    _sym->SetFrame(frame);
  } else if (_reel) {
    _reel->SetFrame(frame, end);
  }
}

// Has no effect on a mini reel cell.
void SymbolNode::SetFrame(int frame) {
  if (_sym) _sym->SetFrame(frame);
}

int SymbolNode::GetFrame() const {
  if (_sym) return _sym->frame();
  return _reel ? _reel->GetFrame() : 0;
}

int SymbolNode::GetFrameCount() const {
  if (_sym) return _sym->frameCount();
  return _reel ? _reel->GetFrameCount() : 0;
}

uint64_t SymbolNode::GetDataCount() const {
  return _reel ? _reel->GetDataCount() : 0;
}

void SymbolNode::RefreshDataCount() {
  if (_reel) _reel->RefreshDataCount();
}

bool SymbolNode::Start(int idx, std::function<void()> completeListener, bool isReel2) {
  if (!_reel) return false;
  return _reel->Start(idx, std::move(completeListener), isReel2);
}

void SymbolNode::Clear() {
  if (_reel) _reel->Clear();
}

void SymbolNode::SetVisible(bool yes) {
  if (_root) _root->SetVisible(yes);
}

void SymbolNode::Dispose() {
  if (_reel) _reel->Dispose();
  // From here on Start returns false and the coin value is 0; a second call does nothing.
  _reel.reset();
}
