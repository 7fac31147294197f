#pragma once
// "theme_nirvanarebirth": the growing-rows gold-frame respin over its own row of the difference table.

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "ThemeGame/Themes/Themes/GoldFrameRespin.h"

class ThemeNirvanaRebirth : public GoldFrameTheme<ThemeNirvanaRebirth> {
 public:
  THEME_ID(ThemeNirvanaRebirth, "theme_nirvanarebirth")
  ThemeNirvanaRebirth() : GoldFrameTheme(NirvanaRebirthVariant()) {}
};
