#pragma once
// SlotBingoBoard: the bingo card on screen: a 5 x 5 grid of cells mirroring
// SlotBingoFeature, its line effects and the completion sequence that shows
// the payout the card decided.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Object.h"

namespace ui {
class Component;
class SkeletonLoader;
class TextField;
}  // namespace ui

// Per thread, made on first use; a bingo theme binds it to its view with
// Init. Unbound, it shows nothing, and a completed card is settled and paid
// at once (the headless game). Main thread only.
class SlotBingoBoard {
 public:
  using Action = std::function<void()>;
  using View = ui::Ptr<ui::Component>;

  static SlotBingoBoard& Inst();

  // Binds the board to the view's "bingo", "grid_top", "clear" and
  // "bingo_hit", and shows the loaded card.
  void Init(const View& view);
  // Forgets the view (the game is left).
  void Unbind();
  bool bound() const;
  View GetCell(int r, int c) const;
  // Redraws one cell from the card and raises STICK_BOARD_CELL (r, c, 0);
  // its payload is a std::array<float, 3>, the third 1 for a cell a line lacks.
  void Refresh(int row, int column);
  void RefreshAll();
  // A cell was marked: refresh it and light the lines it is on.
  void OnCollect(int r, int c);
  // The arrival of a newly seeded cell.
  void CellBorn(int cell);
  // After a marking spin: the completion when the card is complete,
  // listener at once otherwise.
  void OnCollected(Action listener);
  void PlayCellLineAnim(int lineId);
  // The "win" events of a paid card.
  static void TriggerWinEvent(uint64_t gold);
  // Entries of a also in b, in a's order, once per match.
  static std::vector<uint16_t> CrossList(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b);
  // Moves n under parent, keeping where it shows.
  static void TransferNode(const ui::Ptr<ui::Object>& n, ui::Component& parent);
  // Places n with its centre on target's local origin.
  static void AlignNode(const ui::Ptr<ui::Object>& n, const ui::Ptr<ui::Object>& target);

  // ---- fields, in declared order ----
  std::vector<std::vector<View>> cells;
  std::vector<ui::Ptr<ui::SkeletonLoader>> lines;
  std::vector<View> reels;
  View win;
  ui::Ptr<ui::SkeletonLoader> clearAnim;
  ui::Ptr<ui::SkeletonLoader> bingoAnim;
  ui::Ptr<ui::Object> mask;
  bool _hasLineEffects = true;
  View root;
  bool isPlayCollectAudio = true;

 private:
  void CheckLine(const std::vector<std::pair<int, int>>& at, int lineId);
  // The whole completion without a screen: settle, book, seed.
  void SettleHeadless(Action listener);
  void Payout(Action listener);
  void Pay(Action listener, const std::shared_ptr<struct BingoPayoutRun>& run);
  void ClearBoard(Action listener, uint64_t total);
  ui::Ptr<ui::SkeletonLoader> CoinLoader(float size) const;
  ui::Ptr<ui::TextField> WinText() const;

  View view_;
};
