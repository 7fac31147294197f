#pragma once
// SlotHotItem and CollectHotItem_: an activity item won during a spin, and
// the controller's record of one waiting to fly after the spin.

#include <memory>
#include <string>

namespace ui {
class Object;
}

// Raised by the timed activities with "collect-hot-item" (object form).
struct SlotHotItem {
  // Icon name; "puzzle", "hammer", "wheel", "bingoball" and "bag1".."bag3" are flown by their activity.
  std::string comp;
  // UI package of the icon.
  std::string pkg;
  // Icons to fly; at least one flies.
  int count = 1;
};

struct CollectHotItem_ {
  SlotHotItem it;
  // Where the item flies to.
  std::shared_ptr<ui::Object> targetPos;
  // Still pending.
  bool has = true;
};
