#pragma once
// ThemeMegaFortune ("theme_megafortune"): the coin map with its multiplier
// spins and wild-reel free games (CoinMap), dressed with the fortune god and
// its gold intro, on its own wild wheel.

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "ThemeGame/Themes/Themes/ThemeDragonFuryCoinMap.h"

class ThemeMegaFortune : public CoinMapTheme<ThemeMegaFortune> {
 public:
  THEME_ID(ThemeMegaFortune, "theme_megafortune")

  static CoinMap::Variant MakeVariant();

  ThemeMegaFortune() : CoinMapTheme("theme_megafortune", MakeVariant()) {}
};
