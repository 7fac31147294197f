#pragma once
// SlotSpinLinks: the seams between the spin, the reel-done chain and the
// feature starts and the reel columns, the win presentation, the boss attack
// and the game screen's rescue window, so a controller test can play a spin
// without a board.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ThemeGame/SlotGame/SlotWin_.h"

namespace ui {
class Object;
}
class SlotReel;
class SlotEffect;
class SymbolNode;

// One slot per call, each wired to the real call: SlotReel, SlotEffect (a
// presenter no screen has bound ends each showing at once) and SlotGameUI.
// Per thread, fresh after core::ResetAllSingletons.
struct SlotSpinLinks {
  using Action = std::function<void()>;
  using Grid = std::vector<uint16_t>;

  SlotSpinLinks();
  static SlotSpinLinks& Inst();

  // ---- reel columns (SlotReel) ----
  std::function<void(SlotReel& reel)> resetReel;
  std::function<void(SlotReel& reel, float coef)> setNearWinCoef;
  // Rolls the column onto syms (bottom row first); listener, when given, runs once it stopped.
  std::function<void(SlotReel& reel, const std::vector<uint16_t>& syms, Action listener, bool isLong)>
      rollReel;
  // The column's cell node of that row, and the symbol it shows.
  std::function<std::shared_ptr<SymbolNode>(SlotReel& reel, int row)> symbolNode;
  std::function<int32_t(const SymbolNode& node)> nodeSymbol;
  std::function<void(SlotReel& reel)> clearSymbols;

  // ---- the shared win presentation (SlotEffect) ----
  Action effectClearNoPlayEffect;
  std::function<void(bool isResetBlackBg)> effectOnSpin;
  // Plays result on the presenter (null: the shared one); complete runs when
  // its first showing ends and answers whether the line cycle goes on.
  std::function<void(SlotEffect* on, SlotWinResult& result, std::function<bool()> complete)> effectPlay;
  std::function<bool()> effectIsUseFeature;
  // The boss attack over the results; callback(hit) when it has played.
  std::function<void(SlotWin_& win, std::function<void(bool)> callback)> effectOnSpecialAttack;
  std::function<void(bool visible)> effectSetAllParticleVisible;
  // A uniformly chosen cell holder of the shared presentation, where
  // activity items fly from; null while no board is bound.
  std::function<std::shared_ptr<ui::Object>()> randomSlotCell;

  // ---- game screen ----
  // SlotGameUI::PopupRescuePrize (its default): listener runs once when the offer closes.
  std::function<void(Action listener)> popupRescuePrize;
};
