#pragma once
// Fixture themes: stand-ins for catalog themes until their own themes land.
// Each overrides nothing, so each plays as the engine's plain line slot on
// its package's data ("theme_fixtureplain": 25 lines; "theme_fixturefreejackpot":
// scatter free games, four jackpots and a collect meter; "theme_fixturerespin":
// a hold-and-spin respin symbol). "theme_dragonfury", the theme a new player
// enters first, plays as the plain fixture until its own theme lands.

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"

class ThemeFixturePlain : public SlotGameTheme<ThemeFixturePlain> {
 public:
  THEME_ID(ThemeFixturePlain, "theme_fixtureplain")
};

class ThemeFixtureFreeJackpot : public SlotGameTheme<ThemeFixtureFreeJackpot> {
 public:
  THEME_ID(ThemeFixtureFreeJackpot, "theme_fixturefreejackpot")
};

class ThemeFixtureRespin : public SlotGameTheme<ThemeFixtureRespin> {
 public:
  THEME_ID(ThemeFixtureRespin, "theme_fixturerespin")
};

class ThemeFixtureDragonFury : public SlotGameTheme<ThemeFixtureDragonFury> {
 public:
  THEME_ID(ThemeFixtureDragonFury, "theme_dragonfury")
};
