#pragma once
// SafeAreaHelper: makes a screen's header background taller by the unsafe top
// band of a notched screen, less an allowance the layout already leaves free.
// Each fitted object keeps its unfitted height in its user-data slot, so
// fitting again never adds up.

#include <array>

#include "platform/ui/Object.h"

namespace ui {
class Component;
}

class SafeAreaHelper {
 public:
  SafeAreaHelper() = delete;

  // Heights of the headers each fitting targets, less their allowances.
  static void ApplySafeArea(const ui::Ptr<ui::Component>& gameView);        // "TopBar"/"bg", 70
  static void ApplySafeAreaMainUI(const ui::Ptr<ui::Component>& gameView);  // "TopBar"/"Bg", 50
  static void ApplySafeAreaEvent(const ui::Ptr<ui::Component>& gameView);   // "bg", 50
  static void ApplySafeAreaShop(const ui::Ptr<ui::Component>& gameView);    // "bg", 60
  static void ApplySafeAreaWQ(const ui::Ptr<ui::Component>& gameView);      // "bg", 90
  // The daily-tasks panel "n79": fitted, or set back to its unfitted height
  // when the band is within notchOffset. reset forgets the height remembered
  // (shared by every panel fitted this way).
  static void ApplySafeAreaEventTask(const ui::Ptr<ui::Component>& gameView, float notchOffset = 60,
                                     bool reset = false);

  // The safe area is not the whole screen.
  static bool HasNotch();
  // Pixels: top, bottom, left, right.
  static std::array<float, 4> GetSafeAreaInsets();
  // The same in UI units.
  static std::array<float, 4> GetLogicInsets();

  // The panel height ApplySafeAreaEventTask remembered; -1 for none.
  static float& hightEventtask();
};
