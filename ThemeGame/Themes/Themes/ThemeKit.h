#pragma once
// ThemeKit: small helpers the themes' feature flows share.

#include <cstdint>
#include <functional>
#include <string>

#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "platform/ui/Component.h"

namespace ui {
class Button;
}

namespace themekit {

// The running game's bet; 0 without a game.
uint64_t Bet();

// A continuation several paths reach (a button, a close, a timer): the first
// run goes on, any later one is silent. Always callable; an empty one does
// nothing, so a caller that treats "no continuation" apart tests it before.
std::function<void()> RunOnce(std::function<void()> fn);

// fn on the button's first tap, later ones silent (the caller goes on
// itself without a button); the button is offered to
// the screen bot (FeatureTaps::Offer: without a screen it is tapped at once).
void OfferOnce(const ui::Ptr<ui::Button>& button, std::function<void()> fn);

// Selects `index` on c's "c1" controller, when both are there.
void SelectC1(const ui::Ptr<ui::Component>& c, int index);

// Shows or hides o when it is still there.
void Show(const ui::Ptr<ui::Object>& o, bool yes);

// Plays anim once on o's skeleton, then done. Without a live skeleton, done
// at once and nothing logged: a theme's optional effect; a missing animation
// is logged and done at once too.
void PlayOnce(const ui::Ptr<ui::Object>& o, const std::string& anim, std::function<void()> done = {},
              SkeletonLoaderExtend::EventCallback onEvent = {});
// Loops anim on o's skeleton, when it is there.
void PlayLoop(const ui::Ptr<ui::Object>& o, const std::string& anim);

}  // namespace themekit
