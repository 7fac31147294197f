/*
 * Computes each curve from a closed formula in t, after the two end points have been answered
 * directly. The early returns make the ends exact even where a formula only comes close, as
 * OutExpo does with about 0.999 near t = 1.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace tween {

namespace {
constexpr double kBack = 1.70158;
constexpr double kPi = std::numbers::pi;
}  // namespace

double Evaluate(Ease ease, double t) {
  if (!(t > 0)) return 0;  // also catches NaN
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      // Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
      return t < 0.5 ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
    case Ease::InOutCirc:
      return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                     : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    // Overshoots before settling: t = 0.5 gives about 1.088. InBack mirrors it and dips to about
    // -0.088 there.
    case Ease::OutBack: {
      const double u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutElastic:
      return std::pow(2.0, -10 * t) * std::sin((10 * t - 0.75) * (2 * kPi / 3)) + 1;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::OutExpo:
      return 1 - std::pow(2.0, -10 * t);
    case Ease::OutQuart: {
      const double u = 1 - t;
      return 1 - u * u * u * u;
    }
    case Ease::OutQuint: {
      const double u = 1 - t;
      return 1 - u * u * u * u * u;
    }
    case Ease::OutCubic: {
      const double u = 1 - t;
      return 1 - u * u * u;
    }
  }
  return t;
}

}  // namespace tween
