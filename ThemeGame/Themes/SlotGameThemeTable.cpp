// The theme module's class table: every theme class, one line each. The
// registry scans it once, on its first lookup.

#include "ThemeGame/Themes/Fixtures/FixtureCollectThemes.h"
#include "ThemeGame/Themes/Fixtures/FixtureFeatureThemes.h"
#include "ThemeGame/Themes/Fixtures/FixtureThemes.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "ThemeGame/Themes/Themes/ThemeGhostPirate.h"
#include "ThemeGame/Themes/Themes/ThemeNirvanaRebirth.h"
#include "ThemeGame/Themes/Themes/ThemeThanksGiving.h"
#include "ThemeGame/Themes/Themes/ThemeWesterntales.h"

std::vector<SlotGameThemeRegister::ThemeClass> SlotGameThemeRegister::ThemeClasses() {
  // One class a line, so a new theme is a line of its own.
  // clang-format off
  return {
      SLOT_THEME_CLASS(ThemeFixturePlain),
      SLOT_THEME_CLASS(ThemeFixtureFreeJackpot),
      SLOT_THEME_CLASS(ThemeFixtureRespin),
      SLOT_THEME_CLASS(ThemeFixtureDragonFury),
      SLOT_THEME_CLASS(ThemeFixtureMeter),
      SLOT_THEME_CLASS(ThemeFixtureBingo),
      SLOT_THEME_CLASS(ThemeFixtureBoss),
      SLOT_THEME_CLASS(ThemeFixtureClimb),
      SLOT_THEME_CLASS(ThemeFixtureQuickFire),
      SLOT_THEME_CLASS(ThemeWesterntales),
      SLOT_THEME_CLASS(ThemeGhostPirate),
      SLOT_THEME_CLASS(ThemeNirvanaRebirth),
      SLOT_THEME_CLASS(ThemeThanksGiving),
  };
  // clang-format on
}
