#pragma once
// ResetableSymbol: one symbol of a hold-and-spin cell's mini reel: a picture,
// a mask over fillers, a coin text and the coin value it carries.

#include <cstdint>
#include <memory>

#include "platform/ui/Object.h"

namespace ui {
class Component;
class MovieClip;
class TextField;
}  // namespace ui
class SingleReel;

// Frames are 0-based: frame f stands for symbol id f + 1. Only the cell's
// resting state is here; the mini reel's roll and the coin landing come with
// the hold-and-spin cells.
class ResetableSymbol {
 public:
  // Finds the picture ("sym", else "n0"), "mask" and "coin" of root; a null
  // root makes an empty symbol.
  ResetableSymbol(ui::Ptr<ui::Component> root, int id);

  // Shows frame idx (on the picture, or as the page of controller "c1");
  // off the respin symbol the coin text is hidden.
  void SetFrame(int idx, bool end);
  // 0 without a picture.
  int GetFrame() const;
  // The picture's frames, else the pages of controller "c1", else 5.
  int GetFrameCount() const;
  uint64_t GetGold() const { return _gold; }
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
  uint64_t _gold = 0;
  // The coin value as a multiple of the respin bet.
  uint64_t _lastRandom = 0;
  // Set for two-symbol mini reels; the mini reel owns this symbol.
  SingleReel* _reel = nullptr;
};
