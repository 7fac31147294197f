#pragma once
// ScaleHelper: one scale factor tweened on both axes of a UI object (UI clock).

#include <functional>

#include "platform/ui/Object.h"

class ScaleHelper {
 public:
  ScaleHelper() = delete;

  static void ScaleTween(float startScale, float endScale, float time, const ui::Ptr<ui::Object>& obj,
                         std::function<void()> callback = {});
};
