#pragma once
// SingleReel: the mini reel inside one hold-and-spin cell, holding one or two
// resettable symbols; symbol 0 carries the cell's value.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ThemeGame/SlotReel/ResetableSymbol.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Object.h"

namespace ui {
class Component;
}

// A free cell rolls 10 + 3 x index laps in 1 + 0.3 x index seconds and lands
// what the respin master's current frame gives its index; a landed coin or
// boost makes it stick until Clear. Screen y grows downwards: a symbol whose
// y reaches the cell's height wraps one strip up.
class SingleReel {
 public:
  // idx is the cell's hold-and-spin index (column-major from the top).
  SingleReel(int idx, ui::Ptr<ui::Component> root, std::vector<std::shared_ptr<ResetableSymbol>> symbols,
             uint16_t reelIdx);
  ~SingleReel();
  SingleReel(const SingleReel&) = delete;
  SingleReel& operator=(const SingleReel&) = delete;

  // A stuck cell calls completeListener at once and answers false; a free
  // one lands its value and rolls, and answers true.
  bool Start(int index, std::function<void()> completeListener, bool isReel2);
  void Roll(int index, std::function<void()> completeListener, bool isReel2);
  // Stacks the symbols and lands the current frame's value for this cell.
  void SetResult(SingleReel& singleReel);
  // One frame of the roll: t runs 0 .. 1 (past 1 in the settle), totalS the travel.
  void Update(float totalS, float t, bool isReel2);
  // id is a frame number; symbol 0 shows it (a drawn respin symbol lands its value).
  void SetFrame(int id, bool end);
  // Symbol 0 shows frame id with gold; a non-zero gold makes the cell stick.
  void SetFrame(int id, uint64_t gold);
  // Frees the cell and clears symbol 0.
  void Clear();
  uint64_t GetDataCount() const;
  void RefreshDataCount();
  int GetFrame() const;
  int GetFrameCount() const;
  int GetIdx() const { return _idx; }
  // Forgets the cell component and the symbols.
  void Dispose();

  int _iconHeight = 0;
  int _visibleHeight = 0;
  float _originY = 0;
  float _lastY = 0;
  bool _stick = false;
  int _idx = 0;
  uint16_t _reelIdx = 0;
  ui::Ptr<ui::Component> _root;
  std::vector<std::shared_ptr<ResetableSymbol>> _symbols;

 private:
  tween::Sequence roll_;
};
