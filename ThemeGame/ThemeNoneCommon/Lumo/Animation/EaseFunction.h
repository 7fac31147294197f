#pragma once
// EaseFunction: the activity library's easing curves, t from 0 to 1.

namespace Lumo {

class EaseFunction {
 public:
  EaseFunction() = delete;

  static float EaseInQuart(float t);
  static float EaseOutQuart(float t);
  static float EaseInElastic(float t);
  static float EaseOutElastic(float t);
  static float EaseInSine(float t);
  static float EaseOutSine(float t);
  static float EaseInOutSine(float t);
  static float EaseOutQuint(float t);
  // Exponent factor -15 (steeper than the usual -10).
  static float EaseOutExpo(float t);
  static float EaseOutCirx(float t);
  static float EaseOutCubic(float t);
};

}  // namespace Lumo
