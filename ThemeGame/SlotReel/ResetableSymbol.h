#pragma once
// ResetableSymbol: one symbol of a hold-and-spin cell's mini reel: a picture,
// a mask over fillers, a coin text and the coin value it carries. It redraws
// itself each time it re-enters the cell.

#include <cstdint>
#include <memory>

#include "platform/ui/Object.h"

namespace ui {
class Component;
class MovieClip;
class TextField;
}  // namespace ui
class SingleReel;

// Frames are 0-based: frame f stands for symbol id f + 1. The respin and
// boost symbols are the respin master's ids; coin values are multiples of
// the master's bet.
class ResetableSymbol {
 public:
  // Finds the picture ("sym", else "n0"), "mask" and "coin" of root; a null
  // root makes an empty symbol.
  ResetableSymbol(ui::Ptr<ui::Component> root, int id);

  // Redraws the symbol as it re-enters the cell: with end, a landed coin or
  // boost shows; otherwise (or when nothing landed) a filler.
  void Reset(bool end, bool isReel2);
  // A landed coin (end and a value) shows its value; otherwise a filler coin
  // of 1 to 20 bets, with a jackpot page drawn when the cell has "jackpots".
  // A filler never replaces the value of a symbol that has landed a coin.
  void SetGold(bool end);
  // Shows gold on the coin text (no decimals).
  void SetGold(uint64_t gold);
  void SetBoost(bool end);
  // Multiplies the value by the master's xBoost + 1 when it is above 0.
  void XBoostStart();
  // A boost, or gold as the landed value; then redrawn as a filler.
  void SetResult(uint64_t gold, bool boost);
  // The stored multiple times the master's current bet.
  void RefreshGold();
  // Shows frame idx (on the picture, or as the page of controller "c1");
  // on the respin symbol SetGold(end), elsewhere the coin text is hidden.
  void SetFrame(int idx, bool end);
  // Shows frame idx; gold 0 hides the coin text, else shows gold (2 decimals).
  void SetFrame(int idx, uint64_t gold);
  // 0 without a picture.
  int GetFrame() const;
  // The picture's frames, else the pages of controller "c1", else 5.
  int GetFrameCount() const;
  uint64_t GetGold() const { return _gold; }
  float GetSize() const;
  float GetY() const;
  void SetY(float y);
  void SetReel(SingleReel* reel) { _reel = reel; }
  // Hides the mask.
  void Clear();
  void Dispose() {}

  // Selects the column whose alternative strip gives the fillers.
  int _reelIndex = 0;
  ui::Ptr<ui::MovieClip> _symbol;
  ui::Ptr<ui::Object> _mask;
  ui::Ptr<ui::TextField> _coinText;
  ui::Ptr<ui::Component> _root;
  bool _isGold = false;
  bool _isBoost = false;
  // The respin window has revealed this boost (pirate mode); once only.
  bool _boost = false;
  uint64_t _gold = 0;
  // The coin value as a multiple of the respin bet.
  uint64_t _lastRandom = 0;
  // Set for two-symbol mini reels; the mini reel owns this symbol.
  SingleReel* _reel = nullptr;

 private:
  void ShowFrame(int idx);
  // A frame drawn from the column's alternative strip, else from the picture.
  int DrawFiller() const;
};
