/*
 * Fits header components to simulated screens and checks how much their background or panel grows.
 * A test sets the screen size and safe rectangle, builds a header from the fixture package,
 * applies a fitting and compares heights before and after. Most tests share one table that pairs a
 * fitting with its header and the path of the element it resizes. The last two look at the
 * remembered panel height and at the raw insets.
 */
#include "SlotCore/SlotCore/SafeAreaHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/Application.h"
#include "tests/SlotCore/SlotCore/PopupTestWorld.h"

namespace {

// Needs a living PopupWorld, which registers the "popuptest" package. The result is null when the
// created object is not a component.
ui::Ptr<ui::Component> Screen(const char* comp) {
  return std::dynamic_pointer_cast<ui::Component>(
      ui::PackageRegistry::Inst().CreateObject("popuptest", comp));
}

// Walks a slash-separated path one child at a time: "TopBar/bg" finds "TopBar" in the view, then
// "bg" inside it. A missing child, or a step into something that is not a component, gives null.
ui::Ptr<ui::Object> Target(const ui::Ptr<ui::Component>& view, const std::string& path) {
  ui::Ptr<ui::Object> o = view;
  size_t from = 0;
  while (o && from <= path.size()) {
    const size_t slash = path.find('/', from);
    const std::string name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    auto c = std::dynamic_pointer_cast<ui::Component>(o);
    o = c ? c->FindChild(name) : nullptr;
    // Must come before the next line: npos + 1 wraps to 0 and would start the path again from its
    // beginning.
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  return o;
}

// The safe rectangle is x, y, width, height with y counted from the bottom edge, so a top band is
// height - (y + safe height).
void SetScreen(testkit::Harness& h, int width, int height, engine::PixelRect safe) {
  h.world().app().SetScreen({width, height, safe});
}

struct Fitting {
  const char* name;
  const char* comp;
  const char* target;
  std::function<void(const ui::Ptr<ui::Component>&)> fit;
};

// The last row needs a lambda because the function takes further defaulted parameters, and
// defaults are lost when a function is stored by pointer.
const Fitting kFittings[] = {
    {"game", "GameHeader", "TopBar/bg", SafeAreaHelper::ApplySafeArea},
    {"lobby", "MainHeader", "TopBar/Bg", SafeAreaHelper::ApplySafeAreaMainUI},
    {"events", "EventHeader", "bg", SafeAreaHelper::ApplySafeAreaEvent},
    {"shop", "EventHeader", "bg", SafeAreaHelper::ApplySafeAreaShop},
    {"world quest", "EventHeader", "bg", SafeAreaHelper::ApplySafeAreaWQ},
    {"daily tasks", "TaskHeader", "n79",
     [](const ui::Ptr<ui::Component>& v) { SafeAreaHelper::ApplySafeAreaEventTask(v); }},
};

// 2400 px high with a 90 px top band, UI root 1920 high: 72 UI units, less
// each fitting's allowance; fitting twice is fitting once.
TEST(SafeAreaHelper, NotchedScreenGrowsEachHeaderByTheBandLessItsAllowance) {
  // In the order of kFittings, so the two must change together. The band is 90 x 1920 / 2400 = 72,
  // and 72 - 70 = 2, 72 - 50 = 22, 72 - 60 = 12. The 0 means an allowance that uses up the whole
  // band.
  const float growth[] = {2, 22, 22, 12, 0, 12};
  int i = 0;
  for (const Fitting& f : kFittings) {
    popuptest::PopupWorld w;
    SetScreen(w.h, 1350, 2400, {0, 0, 1350, 2310});
    auto view = Screen(f.comp);
    auto target = Target(view, f.target);
    ASSERT_NE(target, nullptr) << f.name;
    const float before = target->height();
    f.fit(view);
    EXPECT_FLOAT_EQ(target->height(), before + growth[i]) << f.name;
    f.fit(view);
    EXPECT_FLOAT_EQ(target->height(), before + growth[i]) << f.name << " twice";
    ++i;
  }
}

TEST(SafeAreaHelper, ScreensWithoutABandChangeNothing) {
  // The safe area ends exactly at the top edge, or 80 px above it in the other two cases (2000
  // against 1920). Such a negative band must not shrink a header.
  const engine::PixelRect cases[][1] = {{{0, 0, 1080, 1920}}, {{0, 0, 1080, 2000}}, {{0, -100, 1080, 2100}}};
  for (const auto& safe : cases) {
    for (const Fitting& f : kFittings) {
      popuptest::PopupWorld w;
      SetScreen(w.h, 1080, 1920, safe[0]);
      auto view = Screen(f.comp);
      auto target = Target(view, f.target);
      const float before = target->height();
      f.fit(view);
      EXPECT_FLOAT_EQ(target->height(), before) << f.name;
    }
  }
  popuptest::PopupWorld w;
  // With no height there is no usable ratio from pixels to UI units, so the header has to keep its
  // 160.
  SetScreen(w.h, 1080, 0, {0, 0, 1080, 0});
  auto view = Screen("GameHeader");
  SafeAreaHelper::ApplySafeArea(view);
  EXPECT_FLOAT_EQ(Target(view, "TopBar/bg")->height(), 160) << "a screen of no height";
}

TEST(SafeAreaHelper, DailyTasksPanelGoesBackWithinItsAllowance) {
  popuptest::PopupWorld w;
  SetScreen(w.h, 1350, 2400, {0, 0, 1350, 2310});
  auto view = Screen("TaskHeader");
  auto panel = Target(view, "n79");
  SafeAreaHelper::ApplySafeAreaEventTask(view, 50, true);
  // The panel starts at 300 and grows by 72 - 50 = 22.
  EXPECT_FLOAT_EQ(panel->height(), 322);
  SafeAreaHelper::ApplySafeAreaEventTask(view, 80);
  EXPECT_FLOAT_EQ(panel->height(), 300) << "72 is within 80: the remembered height";
  EXPECT_FLOAT_EQ(SafeAreaHelper::hightEventtask(), 300);
}

TEST(SafeAreaHelper, InsetsInPixelsAndUnits) {
  popuptest::PopupWorld w;
  // Insets come as top, bottom, left, right: 2400 - 30 - 2280 = 90, 30, 15, and 1350 - 15 - 1300 =
  // 35. Units are pixels x 1920 / 2400, so 90 becomes 72 and 15 becomes 12.
  SetScreen(w.h, 1350, 2400, {15, 30, 1300, 2280});
  EXPECT_TRUE(SafeAreaHelper::HasNotch());
  const auto px = SafeAreaHelper::GetSafeAreaInsets();
  EXPECT_FLOAT_EQ(px[0], 90);
  EXPECT_FLOAT_EQ(px[1], 30);
  EXPECT_FLOAT_EQ(px[2], 15);
  EXPECT_FLOAT_EQ(px[3], 35);
  const auto units = SafeAreaHelper::GetLogicInsets();
  EXPECT_FLOAT_EQ(units[0], 72);
  EXPECT_FLOAT_EQ(units[2], 12);
}

}  // namespace
