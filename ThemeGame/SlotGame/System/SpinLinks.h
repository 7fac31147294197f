#pragma once
// SlotSpinLinks: what the spin, the reel-done chain and the feature starts
// reach in parts of the game that are not built yet (reel columns, the win
// presentation, the per-spin features, the boss battle, activity item
// flights), and the game screen's rescue window.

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

// One slot per call. The columns and the shared win presentation start wired
// to SlotReel and SlotEffect (a presenter no screen has bound ends each
// showing at once); every other slot starts neutral: presentations end at
// once (their continuation runs), no feature is active. The part that lands
// replaces its slots with the real call. Per thread, fresh after
// core::ResetAllSingletons.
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
  // SlotEffect::StickSymbol: holds a sticky overlay on cell `index` of the
  // presenter and hands it to `dress`; true when a new one was made. Until
  // the sticky overlays land, the cell's own effect cell is handed over.
  std::function<bool(SlotEffect& on, int index, std::function<void(std::shared_ptr<ui::Object>)> dress)>
      effectStickSymbol;
  // SlotEffect::ClearStickSymbols.
  std::function<void(SlotEffect& on)> effectClearStickSymbols;
  // A uniformly chosen cell holder of the shared presentation, where
  // activity items fly from; null while no board is bound.
  std::function<std::shared_ptr<ui::Object>()> randomSlotCell;

  // ---- per-spin features ----

  // ---- game screen ----
  // SlotGameUI::PopupRescuePrize (its default): listener runs once when the offer closes.
  std::function<void(Action listener)> popupRescuePrize;

  // ---- activity items ----
  // SlotTools::CreateColelctActionBlast: icons of pkg/comp from `from` to
  // `to`; arrived runs when they land.
  std::function<void(std::shared_ptr<ui::Object> from, std::shared_ptr<ui::Object> to,
                     const std::string& comp, const std::string& pkg, int count, float scale, Action arrived)>
      flyActivityItem;
};
