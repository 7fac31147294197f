#pragma once
// CoordinateTransformationHelper: a UI object's point on the screen.

#include "platform/ui/Object.h"

class CoordinateTransformationHelper {
 public:
  CoordinateTransformationHelper() = delete;

  // The screen position of the local origin, or of the pivot point when isMid.
  static ui::Vec2 LocalToGlobal(const ui::Ptr<ui::Object>& obj, bool isMid = false);
};
