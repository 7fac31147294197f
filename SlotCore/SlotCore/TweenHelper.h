#pragma once
// TweenHelper: a delayed call on the UI toolkit's tween clock.

#include <functional>

#include "platform/tween/Tween.h"

class TweenHelper {
 public:
  TweenHelper() = delete;

  // A tween of 0 to 1 over `seconds`; callback (when given) runs on its completion.
  static tween::Tween Delay(float seconds, std::function<void()> callback = {});
  // Seconds written as a float, to the microsecond: 0.3f means 0.3 s, not
  // the 0.30000001 s that would cost a whole extra frame at 1/60 s.
  static double Seconds(float seconds);
};
