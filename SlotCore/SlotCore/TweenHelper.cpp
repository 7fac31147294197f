/*
 * Delays a call by playing a tween whose setter does nothing, with its length first rounded to
 * whole microseconds in double precision.
 */
#include "SlotCore/SlotCore/TweenHelper.h"

#include <cmath>
#include <utility>

#include "platform/tween/TweenClock.h"

tween::Tween TweenHelper::Delay(float seconds, std::function<void()> callback) {
  tween::Tween t = tween::TweenClock::ui().To<float>(0.0f, 1.0f, Seconds(seconds), [](float) {});
  if (callback) t.OnComplete(std::move(callback));
  return t;
}

double TweenHelper::Seconds(float seconds) {
  return std::round(static_cast<double>(seconds) * 1e6) / 1e6;
}
