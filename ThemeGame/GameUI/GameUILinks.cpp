#include "ThemeGame/GameUI/GameUILinks.h"

#include <utility>

#include "SlotCore/SlotCore/SlotActivity/Mission/SlotNewbieTaskMaster.h"
#include "platform/core/Lazy.h"

namespace {

void Note(const char* name) {
  GameUILinks::Inst().calls.Add(name);
}

}  // namespace

GameUILinks& GameUILinks::Inst() {
  return core::Lazy<GameUILinks>::Inst();
}

GameUILinks::GameUILinks() {
  dressHotIcons = [](const std::vector<ui::Ptr<ui::Button>>&, bool) {
    Note("dressHotIcons");
    return 0;
  };
  endlessTreasureIcon = [](ui::Ptr<ui::Button>, bool) {
    Note("endlessTreasureIcon");
    return false;
  };
  newbieForceComplete = [] { SlotNewbieTaskMaster::Inst().ForceComplete(); };
  for (const char* name :
       {"ThemeLegendofnezha", "ThemeLumoActivityBase<ThemeLegendOfAthena>", "ThemeRichPiggy", "ThemeVero777",
        "ThemeDadeDudava", "ThemeLumoActivityBase<ThemeCreepyhalloween>", "ThemeDragonVsTiger",
        "ThemeSnowWhite", "ThemeZizurevabingo"}) {
    betReactions.push_back({name, [](Theme&) { return false; }, [](Theme&, uint64_t) {}});
  }
}
