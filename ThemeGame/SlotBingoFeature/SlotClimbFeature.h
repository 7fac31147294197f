#pragma once
// SlotClimbFeature: the coin strip of the climbing-symbol theme. Six coin
// slots scroll one to the left a spin; a climbing symbol may be placed on the
// reels before the outcome is drawn, and when it wins it takes the coin that
// arrives at its column: a multiple of the bet, or free games.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/ui/Object.h"

namespace ui {
class Component;
}

// The coins advance at once in Apply; only the strip's slide waits for its
// tween, so a run without a screen draws the same coins in the same order.
// Per thread, fresh after core::ResetAllSingletons.
class SlotClimbFeature {
 public:
  // (kind, multiple): 0 coin (5, 7, 9, 10), 1 big coin (15, 20), 2 free games (0), -1 none.
  using Coin = std::pair<int32_t, int32_t>;
  using Listener = std::function<void(int32_t cell, int32_t symbol)>;
  using View = ui::Ptr<ui::Component>;

  static constexpr int kSlots = 6;
  static constexpr double kScrollSeconds = 0.5;

  static SlotClimbFeature& Inst();

  // Binds the strip of gameView (none: the coins run without a view). A grid
  // other than 5x3 refuses the strip: the feature stays off.
  void Init(View gameView, int32_t buffSym);
  // One spin: the strip scrolls, the symbol's cell is chosen; listener(cell,
  // symbol) when a symbol is placed.
  void Apply(const Listener& listener, bool free);
  void Reset();
  void StartShock();
  // The free-games badge on the symbol's effect cell, once a free spin.
  void PlayEffect(const View& node);
  void StopEffect();

  bool IsWin() const { return win; }
  void SetWin(bool w) { win = w; }
  Coin GetNowData() const { return nowCoinData; }
  int32_t GetBuffSym() const { return buffSym; }
  int32_t GetBuffCol() const { return buffCol; }
  int32_t GetBuffRow() const { return buffRow; }

  // A new coin drawn by the base-game or free-game weights.
  static Coin ProduceCoin(bool free);
  // Chooses buffId (and whether it wins) for this spin.
  void ProduceBuffaloId(bool free);

  int32_t buffSym = -1;
  int32_t buffId = -1;
  int32_t buffCol = -1;
  int32_t buffRow = 0;
  bool win = false;
  std::array<ui::Ptr<ui::Component>, kSlots> coinComps{};
  std::array<Coin, kSlots> coinDatas{};
  int32_t col = -1;
  int32_t row = -1;
  Coin nowCoinData{-1, -1};
  View gameView;
  ui::Ptr<ui::Component> buffNode;
  bool free = false;

 private:
  void ShowCoin(const ui::Ptr<ui::Component>& slot, const Coin& coin, int id, bool free) const;
  void ShowCoins(bool free) const;
  void Climb(bool free);
  void SetReelPage(const char* page) const;

  // Where the slots rest, in strip order, and the slide that runs.
  std::array<float, kSlots> restX_{};
  int scrolls_ = 0;
};
