#pragma once
// Fixture themes: stand-ins for catalog themes until their own themes land.
// Each plays as the engine's plain line slot on its package's data
// ("theme_fixtureplain": 25 lines; "theme_fixturefreejackpot": scatter free
// games, four jackpots and a collect meter; "theme_fixturerespin": a
// hold-and-spin respin symbol) and dresses its screen as the catalog themes
// it stands for: the free-game fixture with the newer free-game window, the
// respin fixture with click-spin jackpot counters and its coin animations.

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"

class ThemeFixturePlain : public SlotGameTheme<ThemeFixturePlain> {
 public:
  THEME_ID(ThemeFixturePlain, "theme_fixtureplain")
};

class ThemeFixtureFreeJackpot : public SlotGameTheme<ThemeFixtureFreeJackpot> {
 public:
  THEME_ID(ThemeFixtureFreeJackpot, "theme_fixturefreejackpot")
  void BindFreeGame(View gameView) override;
};

class ThemeFixtureRespin : public SlotGameTheme<ThemeFixtureRespin> {
 public:
  THEME_ID(ThemeFixtureRespin, "theme_fixturerespin")
  // The prefix of its coin animations.
  static constexpr const char* kAnimPre = "fixture";
  void InitSlotGame(View gameView, View effectRoot) override;
  void BindJackpot(View view) override;
};
