#pragma once
// "theme_ghostpirate": the growing-rows gold-frame respin over its own row of the difference table.

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "ThemeGame/Themes/Themes/GoldFrameRespin.h"

class ThemeGhostPirate : public GoldFrameTheme<ThemeGhostPirate> {
 public:
  THEME_ID(ThemeGhostPirate, "theme_ghostpirate")
  ThemeGhostPirate() : GoldFrameTheme(GhostPirateVariant()) {}
};
