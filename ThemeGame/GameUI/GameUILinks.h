#pragma once
// GameUILinks: what the game screen reaches in the lobby's timed activities
// and missions, and the table of theme classes that react to a bet change.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Object.h"

namespace ui {
class Button;
class Component;
}  // namespace ui
class SlotCollectConfig;
template <class T>
class SlotGameTheme;

// One slot per call the game screen makes into the lobby's activities and the
// theme classes, so the screen does not depend on them. Per thread, fresh
// after core::ResetAllSingletons.
struct GameUILinks {
  using Action = std::function<void()>;
  using View = ui::Ptr<ui::Component>;
  using Theme = SlotGameTheme<void>;

  // One row of the bet control's theme reactions: when `matches` says the
  // running theme is of the row's class (or derives from it), `react` runs.
  struct BetReaction {
    std::string themeClass;
    std::function<bool(Theme& theme)> matches;
    std::function<void(Theme& theme, uint64_t bet)> react;
  };

  GameUILinks();
  static GameUILinks& Inst();

  // ---- timed activities and missions ----
  // Refreshes the timed activities and dresses the first of `items` with the
  // ones that show in a theme; answers how many it dressed.
  std::function<int(const std::vector<ui::Ptr<ui::Button>>& items, bool inTheme)> dressHotIcons;
  // Endlesstreasure::GameN20: dresses item as the endless treasure's icon;
  // answers whether it did.
  std::function<bool(ui::Ptr<ui::Button> item, bool inTheme)> endlessTreasureIcon;
  // SlotNewbieTaskMaster::ForceComplete.
  Action newbieForceComplete;

  // ---- bet-change reactions of theme classes, tested in this order ----
  // ThemeLegendofnezha, ThemeLumoActivityBase<ThemeLegendOfAthena>,
  // ThemeRichPiggy, ThemeVero777, ThemeDadeDudava,
  // ThemeLumoActivityBase<ThemeCreepyhalloween>, ThemeDragonVsTiger,
  // ThemeSnowWhite, ThemeZizurevabingo. A row matches nothing until its
  // theme, loading, fills it in.
  std::vector<BetReaction> betReactions;
};
