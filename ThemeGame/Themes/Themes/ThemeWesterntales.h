#pragma once
// "theme_westerntales": the growing-rows gold-frame respin over its own row of the difference table.

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "ThemeGame/Themes/Themes/GoldFrameRespin.h"

class ThemeWesterntales : public GoldFrameTheme<ThemeWesterntales> {
 public:
  THEME_ID(ThemeWesterntales, "theme_westerntales")
  ThemeWesterntales() : GoldFrameTheme(WesterntalesVariant()) {}
};
