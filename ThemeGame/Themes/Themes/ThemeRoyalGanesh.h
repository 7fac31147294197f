#pragma once
// ThemeRoyalGanesh ("theme_royalganesh"): quick-fire symbol 9 on every base
// spin, five or more paid by their count; free games on 2 to 4 reel sets
// with wild columns drawn by a wheel of two strips.

#include "ThemeGame/Themes/Themes/QuickFireWheelTheme.h"

class ThemeRoyalGanesh : public QuickFireWheelTheme {
 public:
  THEME_ID(ThemeRoyalGanesh, "theme_royalganesh")

  static Look RoyalLook() {
    Look l;
    l.quickSymbol = 9;
    l.popupPackage = "Theme_RoyalGanesh";
    l.effectScale = 1.5f;
    l.popFrom = 0.75f;
    l.popTo = 1.5f;
    l.popEveryEntry = true;
    l.thanksgiving = false;
    l.decidingCell = 2;
    l.feature = "royalganesh";
    return l;
  }

  ThemeRoyalGanesh() : QuickFireWheelTheme(RoyalLook()) {}
};
