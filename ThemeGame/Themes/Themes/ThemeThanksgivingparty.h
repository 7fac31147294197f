#pragma once
// ThemeThanksgivingparty ("theme_thanksgivingparty"): the royal Ganesh design
// with quick-fire symbol 12, a frame highlight over the quick-fire win, the
// turkey on a last-reel anticipation with three 9s, and free games on 1 to 4
// reel sets, each as likely.

#include "ThemeGame/Themes/Themes/QuickFireWheelTheme.h"

class ThemeThanksgivingparty : public QuickFireWheelTheme {
 public:
  THEME_ID(ThemeThanksgivingparty, "theme_thanksgivingparty")

  static Look PartyLook() {
    Look l;
    l.quickSymbol = 12;
    l.popupPackage = "Theme_Thanksgivingparty";
    l.effectScale = 1;
    l.popFrom = 0.5f;
    l.popTo = 1;
    l.popEveryEntry = false;
    l.popupSound = "popup_collect";
    l.thanksgiving = true;
    l.decidingCell = 3;
    l.feature = "thanksgivingparty";
    return l;
  }

  ThemeThanksgivingparty() : QuickFireWheelTheme(PartyLook()) {}
};
