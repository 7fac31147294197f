#pragma once
// Fixture themes that carry one spin feature each, standing in for catalog
// themes until their own land: "theme_fixtureboss" (the boss battle over a
// line slot), "theme_fixtureclimb" (the climb strip: symbol 13 climbs onto
// the reels and takes the coin that arrives at its column) and
// "theme_fixturequickfire" (quick-fire symbol 12 placed before the outcome,
// five or more pay by their count).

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

class ThemeFixtureQuickFire : public SlotGameTheme<ThemeFixtureQuickFire> {
 public:
  THEME_ID(ThemeFixtureQuickFire, "theme_fixturequickfire")
  static constexpr int32_t kQuickSymbol = 12;
  // Multiples of the bet by count, from 5 on.
  static constexpr uint64_t kPays[] = {10, 25, 100, 500, 2000};

  ThemeFixtureQuickFire() { quickFireCollectSym = kQuickSymbol; }
  bool hasQuickFire() const override { return true; }
  void OnGameLoad() override;
  void OnBeforeSpin() override;
  // Five or more pay their count's multiple when the spin ends.
  task::Task<> AfterReelDonePostHandler() override;
};
