#pragma once
// QuickFirePays: what the quick-fire themes share. Every base spin puts a
// drawn number of quick-fire symbols on free cells before the outcome; five
// or more pay a fixed multiple of the bet (10, 30, 100, 700, 1000 for 5..9)
// through the theme's popup, whose collect credits them.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameTheme.h"

namespace ui {
class Component;
}

class QuickFirePays {
 public:
  using View = std::shared_ptr<ui::Component>;
  using Action = std::function<void()>;

  static constexpr int kFirstCount = 5;
  static constexpr int kLastCount = 9;
  static constexpr std::array<uint64_t, 5> rewards = {10, 30, 100, 700, 1000};

  // The popup a count of five or more is paid through.
  struct Popup {
    // Package as given (the popup maker lowers it) and component.
    std::string package;
    std::string comp;
    // The content's first controller goes to page "quickfire_" + count.
    bool countPage = true;
    // The loader showing "ui://<package>/quickfire_" + count; empty: none.
    std::string countLoader;
    // The text showing the prize.
    std::string coinText = "free_win_gold";
    // Played before the popup opens; empty: none.
    std::string sound;
    // The figures the pay is booked under.
    std::string feature;
  };

  // The prize of count symbols at bet; 0 outside 5..9.
  static uint64_t Prize(int count, uint64_t bet);
  // Q comes only from the theme's placement: the shared quick-fire symbol,
  // kept from the base and free draws.
  static void Register(SlotGameTheme<>& theme, int q);
  // The spin's draw (limit as the draw takes it) and its placement on
  // max(n, 1) free cells of the result grid, before the outcome; the count drawn.
  static int DrawAndPlace(int limit);
  // count symbols on free cells of the result grid, in place of those placed before.
  static void Place(int count);
  // Every pay line has a placed symbol in its first three cells: none can pay.
  static bool BlocksEveryLine();
  // "quickfire_5".."quickfire_9" of view at the current bet.
  static void FillPayLabels(const View& view);
  // Each main-reel cell's badge back to 0; each Q cell pops from..to times
  // the presenter's particle scale and shows its order 1, 2, ...
  static void LandingPop(float from, float to);
  // The prize of `count` through the popup: credited on its collect, then
  // onCollect and next. Without a screen, or without the popup (logged), it
  // is credited at once; a count outside 5..9 pays nothing (logged).
  static void PayThroughPopup(const Popup& look, int count, Action onCollect, Action next);
  // Credits the prize of count: coins, counter, analytics, figures.
  static uint64_t Credit(const Popup& look, int count);
  // Without main reels the engine's quick-fire step finds nothing on them:
  // the result grid's Q cells, counted.
  static int GridQuickFireCount();
};
