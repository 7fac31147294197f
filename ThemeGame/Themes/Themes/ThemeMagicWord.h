#pragma once
// ThemeMagicWord ("theme_magicword"): a boss-battle theme on the new-style
// free-game window.

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"

class ThemeMagicWord : public SlotGameTheme<ThemeMagicWord> {
 public:
  THEME_ID(ThemeMagicWord, "theme_magicword")

  // The bosses start at the bet played.
  void InitSlotGame(View gameView, View effectRoot) override;
  // Only the new-style window: without "MainWheel" no free-game window is bound.
  void BindFreeGame(View gameView) override;
};
