#pragma once
// MathUtility: inclusive clamping, lower bound tested first.

namespace Lumo {

class MathUtility {
 public:
  MathUtility() = delete;

  template <class T>
  static T Clamp(T v, T includeMin, T includeMax) {
    if (v < includeMin) return includeMin;
    if (includeMax < v) return includeMax;
    return v;
  }
  static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
};

}  // namespace Lumo
