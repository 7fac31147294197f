#pragma once
// UiExtend: lookups over a component's children that the themes share.

#include <string_view>
#include <vector>

#include "platform/ui/Component.h"

class UiExtend {
 public:
  // The children named prefix + n for n = from, from + 1, ... up to the first
  // number with no such child component.
  static std::vector<ui::Ptr<ui::Component>> GetAllChildWithPrefix(const ui::Ptr<ui::Component>& parent,
                                                                   std::string_view prefix, int from = 1);
};
