#pragma once
// Theme: the base of an adapter theme's inner object, to which the adapter
// forwards its hooks; it owns the theme's respin object.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "ThemeGame/SlotRespin/SlotRespin.h"

class TargetController;

class Theme {
 public:
  virtual ~Theme() = default;

  virtual void Destroy() {}
  virtual void Init() {}
  virtual void CusReelDone(const std::vector<uint16_t>& rs) { (void)rs; }
  virtual bool NormalWin(TargetController& thiz, std::vector<uint16_t>& results, float win) {
    (void)thiz, (void)results, (void)win;
    return false;
  }
  bool IsExclude(uint16_t sym) const {
    return std::find(excludeWinSyms.begin(), excludeWinSyms.end(), sym) != excludeWinSyms.end();
  }

  std::shared_ptr<SlotRespin> respin;
  std::vector<uint16_t> excludeWinSyms;
};
