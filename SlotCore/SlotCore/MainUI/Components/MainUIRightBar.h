#pragma once
// MainUIRightBar: the lobby's right bar (settings, redeem code). Binds nothing
// yet: its buttons keep the look the view gives them.

#include "platform/ui/Component.h"

class MainUIRightBar {
 public:
  void Init(const ui::Ptr<ui::Component>& view) {
    (void)view;
    ++inits;
  }
  int inits = 0;
};
