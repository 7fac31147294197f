#pragma once
// The collect window the battle pass and the weekend mission share
// ("dailytask"/"Popup_collect"): the summed prizes laid out by how many kinds
// there are, a plain collect and a collect doubled by a rewarded video.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/Object.h"

namespace ui {
class TextField;
class Window;
}  // namespace ui

struct CollectWindowItem {
  std::string name;  // the prize name ("coin" shows sum x the clamped reference bet)
  int32_t sum = 0;
  std::string page;  // the icon page of its child
};

class PassCollectWindow {
 public:
  using Texts = std::map<std::string, ui::Ptr<ui::TextField>>;
  // Runs once, with 1 or 2; the window's content takes no touches from then on.
  using Grant = std::function<void(int multiplier, const ui::Ptr<ui::Window>& win, const Texts& texts)>;

  // Opens the window for the items (coins first, then in the caller's order);
  // `manyIndex` is the layout index for four kinds or more. When the window
  // cannot be made it is logged and `grant` runs at once with 1, so nothing
  // collected is lost.
  static ui::Ptr<ui::Window> Open(const std::vector<CollectWindowItem>& items, int manyIndex, Grant grant);
  // The coin text of a sum: sum x the clamped reference bet, whole units.
  static std::string CoinText(int64_t sum, bool plainFormat);
};
