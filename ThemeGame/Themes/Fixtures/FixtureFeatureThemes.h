#pragma once
// Fixture themes that carry one spin feature each, standing in for catalog
// themes until their own land: "theme_fixtureboss" (the boss battle over a
// line slot).

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"

class ThemeFixtureBoss : public SlotGameTheme<ThemeFixtureBoss> {
 public:
  THEME_ID(ThemeFixtureBoss, "theme_fixtureboss")
  // The fight starts at the bet played, so the first bet change parks it there.
  void InitSlotGame(View gameView, View effectRoot) override;
};
