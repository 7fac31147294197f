#pragma once
// SingleReel: the mini reel inside one hold-and-spin cell, holding one or two
// resettable symbols; symbol 0 carries the cell's value.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ThemeGame/SlotReel/ResetableSymbol.h"
#include "platform/ui/Object.h"

namespace ui {
class Component;
}

// The cell's resting state: its index, stick flag, frame and value. The
// respin roll itself comes with the hold-and-spin cells.
class SingleReel {
 public:
  // idx is the cell's hold-and-spin index (column-major from the top).
  SingleReel(int idx, ui::Ptr<ui::Component> root, std::vector<std::shared_ptr<ResetableSymbol>> symbols,
             uint16_t reelIdx);

  // A stuck cell calls completeListener at once and answers false. A free
  // cell cannot roll yet: it logs, calls completeListener and answers false,
  // so a respin waiting on it goes on.
  bool Start(int index, std::function<void()> completeListener, bool isReel2);
  // id is a frame number; symbol 0 shows it.
  void SetFrame(int id, bool end);
  // Frees the cell and clears symbol 0.
  void Clear();
  uint64_t GetDataCount() const;
  void RefreshDataCount() {}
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
};
