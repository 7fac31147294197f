#pragma once
// GameUILinks: what the game screen reaches in parts of the game that are not
// built yet (timed activities, missions) and the table of
// theme classes that react to a bet change.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ThemeGame/SlotGame/SlotGameLinks.h"
#include "platform/ui/Object.h"

namespace ui {
class Button;
class Component;
}  // namespace ui
class SlotCollectConfig;
template <class T>
class SlotGameTheme;

// One slot per call; each default records its name in `calls` and answers
// neutrally (nothing shown, none found, false). The part that lands replaces
// its slot. Per thread, fresh after core::ResetAllSingletons.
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

  SlotGameLinks::CallLog calls;

  // ---- timed activities and missions ----
  // Refreshes the timed activities and dresses the first of `items` with the
  // ones that show in a theme; answers how many it dressed.
  std::function<int(const std::vector<ui::Ptr<ui::Button>>& items, bool inTheme)> dressHotIcons;
  // Endlesstreasure::GameN20: dresses item as the endless treasure's icon;
  // answers whether it did (an icon not dressed stays hidden).
  std::function<bool(ui::Ptr<ui::Button> item, bool inTheme)> endlessTreasureIcon;
  // SlotNewbieTaskMaster::ForceComplete.
  Action newbieForceComplete;

  // ---- bet-change reactions of theme classes, tested in this order ----
  // ThemeLegendofnezha, ThemeLumoActivityBase<ThemeLegendOfAthena>,
  // ThemeRichPiggy, ThemeVero777, ThemeDadeDudava,
  // ThemeLumoActivityBase<ThemeCreepyhalloween>, ThemeDragonVsTiger,
  // ThemeSnowWhite, ThemeZizurevabingo. Until a theme lands its row matches
  // nothing.
  std::vector<BetReaction> betReactions;
};
