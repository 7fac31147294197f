// The theme module's class table: every theme class, one line each. The
// registry scans it once, on its first lookup.

#include "ThemeGame/Themes/Fixtures/FixtureCollectThemes.h"
#include "ThemeGame/Themes/Fixtures/FixtureFeatureThemes.h"
#include "ThemeGame/Themes/Fixtures/FixtureThemes.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "ThemeGame/Themes/Themes/EggThemes.h"
#include "ThemeGame/Themes/Themes/LumoActivityThemes.h"
#include "ThemeGame/Themes/Themes/ThemeBuffaloWild.h"
#include "ThemeGame/Themes/Themes/ThemeDadedudava/ThemeDadeDudava.h"
#include "ThemeGame/Themes/Themes/ThemeDragonFury.h"
#include "ThemeGame/Themes/Themes/ThemeDragonLegend.h"
#include "ThemeGame/Themes/Themes/ThemeDragonVsTiger.h"
#include "ThemeGame/Themes/Themes/ThemeEmperorstreasure.h"
#include "ThemeGame/Themes/Themes/ThemeGhostPirate.h"
#include "ThemeGame/Themes/Themes/ThemeGoldenTrain/ThemeGoldenTrain.h"
#include "ThemeGame/Themes/Themes/ThemeGoldendragon/ThemeGoldendragon.h"
#include "ThemeGame/Themes/Themes/ThemeHalloWeen.h"
#include "ThemeGame/Themes/Themes/ThemeLegendofnezha.h"
#include "ThemeGame/Themes/Themes/ThemeMachine.h"
#include "ThemeGame/Themes/Themes/ThemeMagicWord.h"
#include "ThemeGame/Themes/Themes/ThemeMagicunicorn.h"
#include "ThemeGame/Themes/Themes/ThemeMayanLegend.h"
#include "ThemeGame/Themes/Themes/ThemeMegaFortune.h"
#include "ThemeGame/Themes/Themes/ThemeMinerTreasure/ThemeMinerTreasure.h"
#include "ThemeGame/Themes/Themes/ThemeMysteryofEgypt.h"
#include "ThemeGame/Themes/Themes/ThemeNirvanaRebirth.h"
#include "ThemeGame/Themes/Themes/ThemePhantomRevel.h"
#include "ThemeGame/Themes/Themes/ThemePowerofFreedom.h"
#include "ThemeGame/Themes/Themes/ThemeRichPiggy/ThemeRichPiggy.h"
#include "ThemeGame/Themes/Themes/ThemeRoadToBillionaire/ThemeRoadToBillionaire.h"
#include "ThemeGame/Themes/Themes/ThemeRoyalGanesh.h"
#include "ThemeGame/Themes/Themes/ThemeSamba.h"
#include "ThemeGame/Themes/Themes/ThemeSantaGift.h"
#include "ThemeGame/Themes/Themes/ThemeShiningDiamond/ThemeShiningDiamond.h"
#include "ThemeGame/Themes/Themes/ThemeSnowWhite.h"
#include "ThemeGame/Themes/Themes/ThemeThanksGiving.h"
#include "ThemeGame/Themes/Themes/ThemeThanksgivingparty.h"
#include "ThemeGame/Themes/Themes/ThemeTheGoldenLotus.h"
#include "ThemeGame/Themes/Themes/ThemeVampire.h"
#include "ThemeGame/Themes/Themes/ThemeVegascash/ThemeVegasCash.h"
#include "ThemeGame/Themes/Themes/ThemeVegasnight.h"
#include "ThemeGame/Themes/Themes/ThemeVero777/ThemeVero777.h"
#include "ThemeGame/Themes/Themes/ThemeWesterntales.h"
#include "ThemeGame/Themes/Themes/ThemeWildPixies/ThemeWildPixies.h"
#include "ThemeGame/Themes/Themes/ThemeWonderfullamp.h"
#include "ThemeGame/Themes/Themes/ThemeZeus.h"
#include "ThemeGame/Themes/Themes/ThemeZizurevabingo/ThemeZizurevabingo.h"

// Returns a new vector by value on each call; the registry keeps its own copy and points into
// that. A theme left out of this list cannot be found by id, even if it has a THEME_ID, and
// GetThemeHandler then logs an error and returns null. SLOT_THEME_CLASS needs the complete class,
// so its header must be included above. For example, ThemeFixtureMeter becomes an entry with that
// name, a creator and the mark for "theme_fixturemeter". Order matters only for classes sharing an
// id, where the later entry replaces the earlier one.
std::vector<SlotGameThemeRegister::ThemeClass> SlotGameThemeRegister::ThemeClasses() {
  // One class a line, so a new theme is a line of its own.
  // clang-format off
  return {
      SLOT_THEME_CLASS(ThemeFixturePlain),
      SLOT_THEME_CLASS(ThemeFixtureFreeJackpot),
      SLOT_THEME_CLASS(ThemeFixtureRespin),
      SLOT_THEME_CLASS(ThemeFixtureMeter),
      SLOT_THEME_CLASS(ThemeFixtureBingo),
      SLOT_THEME_CLASS(ThemeFixtureBoss),
      SLOT_THEME_CLASS(ThemeFixtureClimb),
      SLOT_THEME_CLASS(ThemeFixtureQuickFire),
      SLOT_THEME_CLASS(ThemeTheGoldenLotus),
      SLOT_THEME_CLASS(ThemeVampire),
      SLOT_THEME_CLASS(ThemeMysteryofEgypt),
      SLOT_THEME_CLASS(ThemeRichPiggy),
      SLOT_THEME_CLASS(ThemePhantomRevel),
      SLOT_THEME_CLASS(ThemeDragonVsTiger),
      SLOT_THEME_CLASS(ThemeGoldendragon),
      SLOT_THEME_CLASS(ThemeDadeDudava),
      SLOT_THEME_CLASS(ThemeMinerTreasure),
      SLOT_THEME_CLASS(ThemePowerofFreedom),
      SLOT_THEME_CLASS(ThemeEmperorstreasure),
      SLOT_THEME_CLASS(ThemeGoldenTrain),
      SLOT_THEME_CLASS(ThemeVegasCash),
      SLOT_THEME_CLASS(ThemeWesterntales),
      SLOT_THEME_CLASS(ThemeGhostPirate),
      SLOT_THEME_CLASS(ThemeEasterCarnival),
      SLOT_THEME_CLASS(ThemeSantasFavor),
      SLOT_THEME_CLASS(ThemeNirvanaRebirth),
      SLOT_THEME_CLASS(ThemeThanksGiving),
      SLOT_THEME_CLASS(ThemeSamba),
      SLOT_THEME_CLASS(ThemeWonderfullamp),
      SLOT_THEME_CLASS(ThemeSantaGift),
      SLOT_THEME_CLASS(ThemeGazeofMedusa),
      SLOT_THEME_CLASS(ThemeVegasnight),
      SLOT_THEME_CLASS(ThemeDragonFury),
      SLOT_THEME_CLASS(ThemeMegaFortune),
      SLOT_THEME_CLASS(ThemeZeus),
      SLOT_THEME_CLASS(ThemeMachine),
      SLOT_THEME_CLASS(ThemeMagicWord),
      SLOT_THEME_CLASS(ThemeBuffaloWild),
      SLOT_THEME_CLASS(ThemeDragonLegend),
      SLOT_THEME_CLASS(ThemeMagicunicorn),
      SLOT_THEME_CLASS(ThemeMayanLegend),
      SLOT_THEME_CLASS(ThemeHalloWeen),
      SLOT_THEME_CLASS(ThemeRoyalGanesh),
      SLOT_THEME_CLASS(ThemeThanksgivingparty),
      SLOT_THEME_CLASS(ThemeVero777),
      SLOT_THEME_CLASS(ThemeRoadToBillionaire),
      SLOT_THEME_CLASS(ThemeShiningDiamond),
      SLOT_THEME_CLASS(ThemeZizurevabingo),
      SLOT_THEME_CLASS(ThemeSnowWhite),
      SLOT_THEME_CLASS(ThemeWildpixiex),
      SLOT_THEME_CLASS(ThemeLegendofnezha),
      SLOT_THEME_CLASS(ThemeLegendOfAthena),
      SLOT_THEME_CLASS(ThemeCreepyhalloween),
      SLOT_THEME_CLASS(ThemePinataParty),
      SLOT_THEME_CLASS(ThemeMonkeyking),
  };
  // clang-format on
}
