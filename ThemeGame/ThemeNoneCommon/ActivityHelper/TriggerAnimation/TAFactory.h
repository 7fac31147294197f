#pragma once
// TAFactory: the staged unlock objects of a theme's progress display, from
// the children "effect_1".."effect_4" of the game view's "effect_theme".

#include <cstdint>
#include <memory>
#include <vector>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerAnimation/IStepAnimation.h"

namespace ui {
class Component;
}

class TAFactory {
 public:
  enum class TATheme : int32_t { Athena = 0, Creppy = 1 };
  static constexpr int kObjects = 4;
  static constexpr int kStages = 3;

  TAFactory() = delete;

  // 0 to 4 objects; none for an unknown art set or a view without "effect_theme".
  static std::vector<std::shared_ptr<ISingleUnlockObject>> CreateUnlockObjects(
      const ui::Ptr<ui::Component>& view, TATheme theme);
};
