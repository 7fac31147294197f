/*
 * Maps a progress t to an eased value, partly with formulas written out here and partly through
 * the platform's tween evaluator. The formulas do not clamp t, so the caller keeps it within 0 to
 * 1.
 */
#include "ThemeGame/ThemeNoneCommon/Lumo/Animation/EaseFunction.h"

#include <cmath>
#include <numbers>

#include "platform/tween/Ease.h"

namespace Lumo {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kElastic = 2 * kPi / 3;

float Platform(tween::Ease e, float t) {
  return static_cast<float>(tween::Evaluate(e, t));
}

}  // namespace

float EaseFunction::EaseInQuart(float t) {
  return t * t * t * t;
}

float EaseFunction::EaseOutQuart(float t) {
  return Platform(tween::Ease::OutQuart, t);
}

float EaseFunction::EaseInElastic(float t) {
  // The formula leaves a residue at this end, about -0.0005 at t = 0, so the ends are returned
  // exactly.
  if (t == 0) return 0;
  if (t == 1) return 1;
  return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * kElastic);
}

float EaseFunction::EaseOutElastic(float t) {
  if (t == 0) return 0;
  if (t == 1) return 1;
  return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * kElastic) + 1;
}

float EaseFunction::EaseInSine(float t) {
  return 1 - std::cos(t * kPi / 2);
}

float EaseFunction::EaseOutSine(float t) {
  return std::sin(t * kPi / 2);
}

float EaseFunction::EaseInOutSine(float t) {
  return -(std::cos(kPi * t) - 1) / 2;
}

float EaseFunction::EaseOutQuint(float t) {
  return Platform(tween::Ease::OutQuint, t);
}

float EaseFunction::EaseOutExpo(float t) {
  // Without the test the curve would stop at 1 - 2^-15, just short of 1.
  return t == 1 ? 1.0f : 1 - std::pow(2.0f, -15 * t);
}

float EaseFunction::EaseOutCirx(float t) {
  // A t below 0 or above 2 makes the root's argument negative and the result NaN.
  return std::sqrt(1 - (t - 1) * (t - 1));
}

float EaseFunction::EaseOutCubic(float t) {
  return Platform(tween::Ease::OutCubic, t);
}

}  // namespace Lumo
