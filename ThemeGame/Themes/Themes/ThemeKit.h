#pragma once
// ThemeKit: small helpers the themes' feature flows share.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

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

// The items a feature found missing, each logged once until Clear (a new game):
// a flow that goes on without an item must not log it at every spin.
class MissedItems {
 public:
  // True the first time `what` under `in` is missed.
  bool First(const ui::Component& in, std::string_view what);
  void Clear() { missed_.clear(); }

  // in's child `name` as T, or none; the first miss is logged by the lookup
  // that records misses.
  template <class T>
  ui::Ptr<T> Item(const ui::Ptr<ui::Component>& in, std::string_view name) {
    if (!ui::Alive(in)) return nullptr;
    ui::Ptr<T> item = std::dynamic_pointer_cast<T>(in->FindChild(name));
    if (!item && First(*in, name)) (void)in->Child<T>(name);
    return item;
  }
  ui::Ptr<ui::Component> Comp(const ui::Ptr<ui::Component>& in, std::string_view name) {
    return Item<ui::Component>(in, name);
  }

 private:
  std::set<std::string> missed_;
};

}  // namespace themekit
