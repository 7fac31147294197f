#pragma once
// SlotSimpleReel: a strip of row + 1 components, vertical or horizontal,
// whose content the caller's listener fills; it rolls for a given time at a
// constant speed, brakes half a row past its end and settles back.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/tween/Tween.h"
#include "platform/ui/Object.h"

namespace ui {
class Component;
}

// Nodes are the strip's children "n1", "n2", ... (or "1", "2", ..., or
// "Double1", ...); node 0 is the one the strip runs towards. A vertical strip
// moves towards larger y, a horizontal one towards smaller x; a node passing
// one spacing beyond node 0 re-enters where the last node started.
class SlotSimpleReel {
 public:
  // (node, node index, end): end says the node now shows its final content.
  using SetSymbolListener = std::function<void(const ui::Ptr<ui::Component>& node, uint16_t index, bool end)>;

  SlotSimpleReel(ui::Ptr<ui::Component> reelRoot, int row, bool horizontal,
                 SetSymbolListener setSymbolListener);
  ~SlotSimpleReel();
  SlotSimpleReel(const SlotSimpleReel&) = delete;
  SlotSimpleReel& operator=(const SlotSimpleReel&) = delete;

  // Rolls for duration seconds, then listener. A strip that cannot roll
  // (under two nodes, nodes on one spot, duration of 0.6 s or less) logs
  // and calls listener at once.
  void Start(std::function<void()> listener, float duration);
  void Dispose() {}

  int _reelHeight = 0;
  float _yIn = 0;
  float _yOut = 0;
  float _yStep = 0;
  uint16_t _row = 0;
  bool _horizontal = false;
  uint16_t _iterSymbolCount = 0;
  std::vector<ui::Vec2> _oposes;
  std::vector<ui::Ptr<ui::Component>> _nodes;
  ui::Ptr<ui::Component> _reelRoot;
  SetSymbolListener _setSymbolListener;

 private:
  float Pos(const ui::Vec2& p) const { return _horizontal ? p.x : p.y; }
  tween::Sequence roll_;
};
