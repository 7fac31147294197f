/*
 * Fills the link slots with calls into the lobby's singletons, so a caller needs only the function
 * slots, not those classes.
 */
#include "ThemeGame/GameUI/GameUILinks.h"

#include <utility>

#include "SlotCore/SlotCore/SlotActivity/EndLessTreasure/Endlesstreasure.h"
#include "SlotCore/SlotCore/SlotActivity/Mission/SlotNewbieTaskMaster.h"
#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "platform/core/Lazy.h"

GameUILinks& GameUILinks::Inst() {
  return core::Lazy<GameUILinks>::Inst();
}

GameUILinks::GameUILinks() {
  dressHotIcons = [](const std::vector<ui::Ptr<ui::Button>>& items, bool inTheme) {
    SlotActivityMaster& acts = SlotActivityMaster::Inst();
    acts.RefreshHotMaster();
    acts.InitHotMaster();
    size_t k = 0;
    for (const auto& m : acts.GetActHotMaster()) {
      // k advances only for an activity that is dressed, so icons fill without gaps: with 3
      // buttons and activities locked, showable, showable, the last two take items 0 and 1 and the
      // answer is 2.
      if (k >= items.size()) break;
      if (!m->IsUnlocked()) continue;
      m->CheckCatch();
      if (!m->isCatch || !m->Valid()) continue;
      m->InitIcon(items[k++], inTheme);
    }
    return static_cast<int>(k);
  };
  endlessTreasureIcon = [](ui::Ptr<ui::Button> item, bool inTheme) {
    Endlesstreasure::GetInstance().GameN20(item, inTheme);
    return true;
  };
  newbieForceComplete = [] { SlotNewbieTaskMaster::Inst().ForceComplete(); };
  for (const char* name :
       {"ThemeLegendofnezha", "ThemeLumoActivityBase<ThemeLegendOfAthena>", "ThemeRichPiggy", "ThemeVero777",
        "ThemeDadeDudava", "ThemeLumoActivityBase<ThemeCreepyhalloween>", "ThemeDragonVsTiger",
        "ThemeSnowWhite", "ThemeZizurevabingo"}) {
    // The row is added now, inert, to fix its place in the test order before its theme fills it.
    betReactions.push_back({name, [](Theme&) { return false; }, [](Theme&, uint64_t) {}});
  }
}
