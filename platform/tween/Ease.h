#pragma once
// Easing curves for tweens: map linear progress 0..1 to eased progress.

#include <cstdint>

namespace tween {

enum class Ease : uint8_t {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InOutCirc,
  OutBack,
  InBack,
  OutElastic,
  InSine,
  OutSine,
  OutExpo,
  OutQuart,
  OutQuint,
  OutCubic,
  OutCirc,
};

// Eased progress for `t`, clamped to 0..1 first; exactly 0 at 0 and 1 at 1.
// Back and elastic curves leave 0..1 in between.
double Evaluate(Ease ease, double t);

}  // namespace tween
