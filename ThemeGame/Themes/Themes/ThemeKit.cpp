/*
 * Keeps theme flows moving when views are gone or callbacks fire twice: missing objects are
 * skipped, and a missing skeleton finishes its animation at once. OfferOnce builds on RunOnce to
 * tie a continuation to one tap.
 */
#include "ThemeGame/Themes/Themes/ThemeKit.h"

#include <fmt/format.h>

#include <memory>
#include <utility>

#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/SkeletonLoader.h"

namespace themekit {

uint64_t Bet() {
  const SlotGame* game = SlotGame::Inst();
  return game ? game->GetBet() : 0;
}

std::function<void()> RunOnce(std::function<void()> fn) {
  // Shared storage, so copies of the returned function use up the same single run.
  auto held = std::make_shared<std::function<void()>>(std::move(fn));
  return [held] {
    if (!*held) return;
    // Emptied before the call, so fn may reach this function again without running twice.
    std::function<void()> run = std::move(*held);
    *held = nullptr;
    run();
  };
}

void OfferOnce(const ui::Ptr<ui::Button>& button, std::function<void()> fn) {
  if (!button) return;
  // Assigning clickAction replaces the earlier action, so offering a reused button again does not
  // stack continuations.
  button->clickAction = [once = RunOnce(std::move(fn))](const ui::TouchEvent&) { once(); };
  FeatureTaps::Offer(button);
}

void SelectC1(const ui::Ptr<ui::Component>& c, int index) {
  if (!c) return;
  if (auto ctl = c->FindController("c1")) ctl->SetSelectedIndex(index);
}

void Show(const ui::Ptr<ui::Object>& o, bool yes) {
  if (ui::Alive(o)) o->SetVisible(yes);
}

void PlayOnce(const ui::Ptr<ui::Object>& o, const std::string& anim, std::function<void()> done,
              SkeletonLoaderExtend::EventCallback onEvent) {
  auto loader = std::dynamic_pointer_cast<ui::SkeletonLoader>(o);
  // A null object or one of another type fails the cast and lands here too.
  if (!ui::Alive(loader)) {
    if (done) done();
    return;
  }
  SkeletonLoaderExtend::SafelyPlayOnce(loader, anim, std::move(done), std::move(onEvent));
}

void PlayLoop(const ui::Ptr<ui::Object>& o, const std::string& anim) {
  if (auto loader = std::dynamic_pointer_cast<ui::SkeletonLoader>(o); ui::Alive(loader))
    SkeletonLoaderExtend::SafelyPlayLoop(loader, anim);
}

bool MissedItems::First(const ui::Component& in, std::string_view what) {
  // insert reports true just for a new key, so the same path and name give true, then false.
  return missed_.insert(fmt::format("{}/{}", in.Path(), what)).second;
}

}  // namespace themekit
