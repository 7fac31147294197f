/*
 * Sends a feature's waiting button either to BotChoices, keyed by a path built from its window's
 * name, or straight to FireClick when the game has no view. The popup helpers look a button up
 * inside a showing window and hand it to the same Offer. Offering and withdrawing build the path
 * alike, so one button's entry can be found again; a closing popup is cleared by its window prefix
 * instead.
 */
#include "ThemeGame/Themes/Themes/FeatureTaps.h"

#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Query.h"
#include "platform/ui/Root.h"
#include "platform/ui/Window.h"

bool FeatureTaps::OnScreen() {
  SlotGame* game = SlotGame::Inst();
  return game && game->_gameView() != nullptr;
}

namespace {

// A button of a showing window by the window's name, as the bot's taps name them.
std::string PathOf(const ui::Button& button) {
  // In a window named shop, root/shop/start becomes window:shop/start; without a matching window
  // above it the path stays as it is. WithdrawPopup's prefix depends on this form.
  std::string path = ui::Query::PathOf(button);
  static constexpr std::string_view kRoot = "root/";
  for (const ui::Object* o = &button; o; o = o->parent()) {
    if (const auto* w = dynamic_cast<const ui::Window*>(o)) {
      const std::string window = std::string(kRoot) + w->name + "/";
      if (path.rfind(window, 0) == 0) return "window:" + path.substr(kRoot.size());
    }
  }
  return path;
}

}  // namespace

void FeatureTaps::Offer(const ui::Ptr<ui::Button>& button, BotChoices::Kind kind) {
  if (!ui::Alive(button)) return;
  if (OnScreen()) {
    BotChoices::Inst().Add(PathOf(*button), kind);
    return;
  }
  if (kind != BotChoices::Kind::Video) button->FireClick(false);
}

void FeatureTaps::OfferChoices(const std::vector<ui::Ptr<ui::Button>>& buttons) {
  if (OnScreen()) {
    for (const auto& b : buttons)
      if (ui::Alive(b)) BotChoices::Inst().Add(PathOf(*b));
    return;
  }
  for (const auto& b : buttons) {
    if (!ui::Alive(b)) continue;
    b->FireClick(false);
    return;
  }
}

void FeatureTaps::Withdraw(const ui::Ptr<ui::Object>& target) {
  if (auto b = std::dynamic_pointer_cast<ui::Button>(target); ui::Alive(b))
    BotChoices::Inst().Withdraw(PathOf(*b));
}

ui::Ptr<ui::Button> FeatureTaps::PopupButton(std::string_view comp, std::string_view name) {
  ui::Window* win = ui::Root::Inst().FindWindow(comp);
  if (!win || !win->content()) return nullptr;
  return std::dynamic_pointer_cast<ui::Button>(win->content()->FindChild(name));
}

void FeatureTaps::OfferStart(const std::string& comp, bool video) {
  ui::Window* win = ui::Root::Inst().FindWindow(comp);
  ui::Ptr<ui::Controller> page = win && win->content() ? win->content()->FindController("c1") : nullptr;
  // The popup shows its video button on page 2 only when a video is there to watch.
  ui::Ptr<ui::Button> ad =
      video && page && page->selectedIndex() == 2 ? PopupButton(comp, "freespin") : nullptr;
  ui::Ptr<ui::Button> start = PopupButton(comp, "start");
  if (ad) Offer(ad, BotChoices::Kind::Video);
  // The start goes last, since without a screen its click may run the flow on. A video offer is
  // left untapped then, so the start is what gets clicked.
  Offer(start, ad ? BotChoices::Kind::Decline : BotChoices::Kind::Choice);
}

void FeatureTaps::OfferCollect(const std::string& comp) {
  Offer(PopupButton(comp, "collect"));
}

void FeatureTaps::WithdrawPopup(const std::string& comp) {
  // The closing slash keeps a window whose name merely begins with comp from matching.
  BotChoices::Inst().WithdrawPrefix("window:" + comp + "/");
}
