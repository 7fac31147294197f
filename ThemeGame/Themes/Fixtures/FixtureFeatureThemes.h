#pragma once
// Fixture themes that carry one spin feature each, standing in for catalog
// themes until their own land: "theme_fixtureboss" (the boss battle over a
// line slot) and "theme_fixtureclimb" (the climb strip: symbol 13 climbs
// onto the reels and takes the coin that arrives at its column).

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"

class ThemeFixtureBoss : public SlotGameTheme<ThemeFixtureBoss> {
 public:
  THEME_ID(ThemeFixtureBoss, "theme_fixtureboss")
  // The fight starts at the bet played, so the first bet change parks it there.
  void InitSlotGame(View gameView, View effectRoot) override;
};

class ThemeFixtureClimb : public SlotGameTheme<ThemeFixtureClimb> {
 public:
  THEME_ID(ThemeFixtureClimb, "theme_fixtureclimb")
  static constexpr int32_t kClimbSymbol = 13;

  // The strip's coins run from the load on, with or without a screen.
  void OnGameLoad() override;
  void InitSlotGame(View gameView, View effectRoot) override;
  // Places the climbing symbol before the outcome is drawn.
  void OnBeforeSpin() override;
};
