#pragma once
// ThemeDragonFury ("theme_dragonfury"): the coin map with its multiplier
// spins and wild-reel free games (CoinMap), dressed with the dragon: a map
// light, the progress light and two particle scenes.

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "ThemeGame/Themes/Themes/ThemeDragonFuryCoinMap.h"

class ThemeDragonFury : public CoinMapTheme<ThemeDragonFury> {
 public:
  THEME_ID(ThemeDragonFury, "theme_dragonfury")

  static CoinMap::Variant MakeVariant();

  ThemeDragonFury() : CoinMapTheme("theme_dragonfury", MakeVariant()) {}
};
