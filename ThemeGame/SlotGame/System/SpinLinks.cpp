#include "ThemeGame/SlotGame/System/SpinLinks.h"

#include <utility>
#include <vector>

#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "platform/core/Lazy.h"
#include "platform/ui/Component.h"

namespace {

// The shared presenter shows nothing until a screen has bound it to its reels.
SlotEffect* Bound(SlotEffect* on) {
  SlotEffect& effect = on ? *on : SlotEffect::Inst();
  return effect.rootNode ? &effect : nullptr;
}

}  // namespace

SlotSpinLinks& SlotSpinLinks::Inst() {
  return core::Lazy<SlotSpinLinks>::Inst();
}

SlotSpinLinks::SlotSpinLinks() {
  resetReel = [](SlotReel& reel) { reel.Reset(); };
  setNearWinCoef = [](SlotReel& reel, float coef) { reel.SetNearWinCoef(coef); };
  rollReel = [](SlotReel& reel, const std::vector<uint16_t>& syms, Action listener, bool isLong) {
    reel.Roll(syms, std::move(listener), isLong);
  };
  symbolNode = [](SlotReel& reel, int row) { return reel.GetSymbolNode(row); };
  nodeSymbol = [](const SymbolNode& node) { return static_cast<int32_t>(node.GetSymbol()); };
  clearSymbols = [](SlotReel& reel) { reel.ClearSymbols(); };

  effectClearNoPlayEffect = [] { SlotEffect::Inst().NoPlayEffect.clear(); };
  effectOnSpin = [](bool isResetBlackBg) {
    if (SlotEffect* effect = Bound(nullptr)) {
      effect->OnSpin(isResetBlackBg);
    } else {
      // The meters count without a board too: each is served once a spin.
      SlotEffect::Inst().ClearCollected();
    }
  };
  effectPlay = [](SlotEffect* on, SlotWinResult& result, std::function<bool()> complete) {
    if (SlotEffect* effect = Bound(on)) {
      effect->Play(result, std::move(complete));
    } else if (complete) {
      complete();
    }
  };
  effectIsUseFeature = [] { return SlotEffect::Inst().isUseFeature; };
  effectOnSpecialAttack = [](SlotWin_& win, std::function<void(bool)> callback) {
    SlotEffect::Inst().OnSpecialAttack(win, std::move(callback));
  };
  effectSetAllParticleVisible = [](bool visible) {
    if (SlotEffect* effect = Bound(nullptr)) effect->SetAllEffectParticleVisisble(visible);
  };
  randomSlotCell = []() -> std::shared_ptr<ui::Object> {
    // The cells of a board already left are disposed: a flight never starts from one.
    std::vector<std::shared_ptr<ui::Object>> cells;
    for (const auto& cell : SlotEffect::Inst().slotCells)
      if (ui::Alive(cell)) cells.push_back(cell);
    if (cells.empty()) return nullptr;
    return cells[static_cast<size_t>(SlotRandom::GetSlotRandom(static_cast<int>(cells.size())))];
  };

  // The game screen's offer; without a screen it is declined at once.
  popupRescuePrize = [](Action listener) { SlotGameUI::Inst().PopupRescuePrize(std::move(listener)); };
}
