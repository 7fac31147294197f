/*
 * Stretches header backgrounds and the task panel over the band above the screen's safe area. Each
 * fitting takes a fresh ReadScreen snapshot, turns the top inset from pixels into UI units with
 * Scale, subtracts an allowance if HasNotch, and adds the rest to the unfitted height. Headers
 * keep that height in their own data slot, while the task panel uses one remembered value shared
 * by all callers.
 */
#include "SlotCore/SlotCore/SafeAreaHelper.h"

#include <string_view>

#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/engine/World.h"
#include "platform/ui/Component.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"

namespace {

// What the user-data slot of a fitted object holds.
struct UnfittedHeight {
  float height = 0;
};

// A type of its own gives this float its own Lazy instance; a negative value means no height is
// remembered yet.
struct EventTaskHeight {
  float value = -1;
};

struct Screen {
  float width = 0, height = 0;
  engine::PixelRect safe;
  float rootWidth = ui::Root::kDesignWidth;
  float rootHeight = ui::Root::kDesignHeight;
};

// Without a World the sizes stay 0, so Scale gives 0 and no header is stretched; without a Stage
// the root keeps its design size.
Screen ReadScreen() {
  Screen s;
  if (engine::World* world = engine::World::Current()) {
    const engine::ScreenInfo& info = world->app().screen();
    s.width = static_cast<float>(info.width);
    s.height = static_cast<float>(info.height);
    s.safe = info.safeArea;
  }
  if (ui::Stage* stage = ui::Stage::Current()) {
    s.rootWidth = stage->root().width();
    s.rootHeight = stage->root().height();
  }
  return s;
}

// The safe area's y counts from the bottom edge, so the top band is what remains above it: height
// 2400, safe height 2200 and y 80 leave 120 pixels.
float TopInsetPixels(const Screen& s) {
  return s.height - s.safe.height - s.safe.y;
}

// 0 for a screen of no height, which leaves every target as it is.
float Scale(const Screen& s) {
  return s.height > 0 ? s.rootHeight / s.height : 0.0f;
}

// The first call stores the current height, so it must come before the object is resized; later
// calls return the stored one. A value of another type in the slot is overwritten.
float UnfittedOf(ui::Object& target) {
  if (const auto* kept = std::any_cast<UnfittedHeight>(&target.data)) return kept->height;
  target.data = UnfittedHeight{target.height()};
  return target.height();
}

ui::Ptr<ui::Object> Child(const ui::Ptr<ui::Component>& parent, std::string_view name) {
  return parent ? parent->FindChild(name) : nullptr;
}

// A missing view, a missing "TopBar" or one that is not a component all end as null, which the
// fittings skip.
ui::Ptr<ui::Object> TopBarChild(const ui::Ptr<ui::Component>& view, std::string_view name) {
  return Child(std::dynamic_pointer_cast<ui::Component>(Child(view, "TopBar")), name);
}

// The common fitting; `tag` names it in the log ("game", "main", ...).
void Fit(const ui::Ptr<ui::Object>& target, float allowance, std::string_view tag, bool gameLog) {
  const Screen s = ReadScreen();
  const char* head = gameLog ? "SafeAreaHelper game" : "SafeArea";
  core::Log::Infof("{}{},{},{}", head, s.height, s.safe.height, s.safe.y);
  const float pixels = TopInsetPixels(s);
  const float scale = Scale(s);
  float inset = pixels * scale;
  core::Log::Infof("{}{},{},{}", head, pixels, scale, inset);
  if (!(inset > 0)) return;
  if (SafeAreaHelper::HasNotch()) inset -= allowance;
  if (tag == "main") core::Log::Infof("{}{},{},{}", head, pixels, scale, inset);
  if (!(inset > 0) || !ui::Alive(target)) return;
  const float unfitted = UnfittedOf(*target);
  core::Log::Infof("SafeAreaHelper {} before:{}", tag, target->height());
  // Built from the unfitted height, not the current one: 100 with a band of 60 units and an
  // allowance of 50 gives 110, and a second fitting gives 110 again.
  target->SetSize(target->width(), unfitted + inset);
  core::Log::Infof("SafeAreaHelper {} after:{}", tag, target->height());
}

}  // namespace

float& SafeAreaHelper::hightEventtask() {
  return core::Lazy<EventTaskHeight>::Inst().value;
}

void SafeAreaHelper::ApplySafeArea(const ui::Ptr<ui::Component>& gameView) {
  Fit(TopBarChild(gameView, "bg"), 70, "game", true);
}

void SafeAreaHelper::ApplySafeAreaMainUI(const ui::Ptr<ui::Component>& gameView) {
  Fit(TopBarChild(gameView, "Bg"), 50, "main", false);
}

void SafeAreaHelper::ApplySafeAreaEvent(const ui::Ptr<ui::Component>& gameView) {
  Fit(Child(gameView, "bg"), 50, "event", false);
}

void SafeAreaHelper::ApplySafeAreaShop(const ui::Ptr<ui::Component>& gameView) {
  Fit(Child(gameView, "bg"), 60, "shop", false);
}

// The same steps as Fit with an allowance of 90, and the same stored height, so both can be used
// on one object without adding up.
void SafeAreaHelper::ApplySafeAreaWQ(const ui::Ptr<ui::Component>& gameView) {
  // The world-quest fitting logs nothing.
  const Screen s = ReadScreen();
  float inset = TopInsetPixels(s) * Scale(s);
  if (!(inset > 0)) return;
  if (HasNotch()) inset -= 90;
  ui::Ptr<ui::Object> target = Child(gameView, "bg");
  if (!(inset > 0) || !ui::Alive(target)) return;
  target->SetSize(target->width(), UnfittedOf(*target) + inset);
}

void SafeAreaHelper::ApplySafeAreaEventTask(const ui::Ptr<ui::Component>& gameView, float notchOffset,
                                            bool reset) {
  // A reference to the shared value, so the writes below last beyond this call.
  float& remembered = hightEventtask();
  if (reset) remembered = -1;
  const Screen s = ReadScreen();
  core::Log::Infof("SafeArea{},{},{}", s.height, s.safe.height, s.safe.y);
  const float pixels = TopInsetPixels(s);
  const float scale = Scale(s);
  const float inset = pixels * scale;
  core::Log::Infof("SafeArea{},{},{}", pixels, scale, inset);
  ui::Ptr<ui::Object> panel = Child(gameView, "n79");
  if (!ui::Alive(panel)) return;
  // The first live panel after a reset sets the base height for those that follow.
  if (remembered < 0) remembered = panel->height();
  const float extra = HasNotch() ? inset - notchOffset : inset;
  core::Log::Infof("SafeAreaHelper EventTask before:{}", panel->height());
  // The size is set even without a band to cover, which undoes an earlier fitting. With 600
  // remembered and an offset of 60, an inset of 80 gives 620 and an inset of 40 gives 600.
  panel->SetSize(panel->width(), extra > 0 ? remembered + extra : remembered);
  core::Log::Infof("SafeAreaHelper EventTask after:{}", panel->height());
}

bool SafeAreaHelper::HasNotch() {
  const Screen s = ReadScreen();
  // A margin on any side counts, so a bottom bar alone makes this true even when the top inset is
  // 0.
  const bool notch = s.safe.x > 0 || s.safe.y > 0 || s.safe.width < s.width || s.safe.height < s.height;
  core::Log::Info(notch ? "HasNotch True" : "HasNotch False");
  return notch;
}

std::array<float, 4> SafeAreaHelper::GetSafeAreaInsets() {
  const Screen s = ReadScreen();
  return {TopInsetPixels(s), s.safe.y, s.safe.x, s.width - s.safe.width - s.safe.x};
}

std::array<float, 4> SafeAreaHelper::GetLogicInsets() {
  const Screen s = ReadScreen();
  const std::array<float, 4> px = GetSafeAreaInsets();
  // Height and width are scaled separately, since the root's proportions need not match the
  // screen's.
  const float sy = Scale(s);
  const float sx = s.width > 0 ? s.rootWidth / s.width : 0.0f;
  return {px[0] * sy, px[1] * sy, px[2] * sx, px[3] * sx};
}
