#pragma once
// FeatureTaps: the taps a theme's feature waits on (a popup's start or
// collect, a card, a wheel's spin). With a game screen each is offered to the
// screen bot while it waits; without one nobody could tap, so the feature's
// own default is tapped at once: the first of equal choices, the decline of
// a video offer.

#include <string>
#include <string_view>
#include <vector>

#include "ThemeGame/GameUI/BotChoices.h"
#include "platform/ui/Object.h"

namespace ui {
class Button;
class Component;
}  // namespace ui

class FeatureTaps {
 public:
  // A game screen is up: the player (or the bot) taps.
  static bool OnScreen();
  // Offers button as kind, or without a screen taps it at once (a Choice or
  // a Decline; a Video offer is left). Call it last: the tap may run the flow on.
  static void Offer(const ui::Ptr<ui::Button>& button, BotChoices::Kind kind = BotChoices::Kind::Choice);
  // Equal choices: all offered, or without a screen the first tapped.
  static void OfferChoices(const std::vector<ui::Ptr<ui::Button>>& buttons);
  static void Withdraw(const ui::Ptr<ui::Object>& target);
  // Button `name` of the showing window `comp`; null when there is none.
  static ui::Ptr<ui::Button> PopupButton(std::string_view comp, std::string_view name);
  // A popup's start: with a video offer its button and the start as its
  // decline, else the start alone.
  static void OfferStart(const std::string& comp, bool video);
  static void OfferCollect(const std::string& comp);
  // Withdraws every offer inside the window comp.
  static void WithdrawPopup(const std::string& comp);
};
