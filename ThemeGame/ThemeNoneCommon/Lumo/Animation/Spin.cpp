/*
 * Turns elapsed time into an eased angle that is reported through a callback, and steps or resets
 * groups of motions together.
 */
#include "ThemeGame/ThemeNoneCommon/Lumo/Animation/Spin.h"

#include "ThemeGame/ThemeNoneCommon/Lumo/Animation/EaseFunction.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/Math/MathUtility.h"

namespace Lumo {

SpinWithRotation::SpinWithRotation(float seconds, float endAngle) : Spin(seconds), _endAngle(endAngle) {}

SpinWithRotation::SpinWithRotation(float seconds, float startAngle, float endAngle)
    : Spin(seconds), _initAngle(startAngle), _endAngle(endAngle), _currentAngle(startAngle) {}

void SpinWithRotation::SetCurrentAngle(float angle) {
  // An unchanged angle does not call the callback again.
  if (angle == _currentAngle) return;
  _currentAngle = angle;
  if (onCurrentAngleChanged) onCurrentAngleChanged(angle);
}

void SpinWithRotation::Reset() {
  Spin::Reset();
  SetCurrentAngle(_initAngle);
}

bool SpinWithRotation::Step(float dt) {
  // Tested before time is added, so the step that reaches the end still sets the final angle. With
  // a total of 1 and dt of 0.5, two steps answer false and the third true.
  if (_elapsed >= _totalTime) return true;
  _elapsed += dt;
  const float ratio = _totalTime > 0 ? _elapsed / _totalTime : 1.0f;
  const float p = EaseFunction::EaseOutSine(MathUtility::Clamp(ratio, 0.0f, 1.0f));
  SetCurrentAngle(_initAngle * (1 - p) + _endAngle * p);
  return false;
}

void SpinExtend::Reset(const std::vector<std::shared_ptr<Spin>>& spins) {
  for (const auto& s : spins)
    if (s) s->Reset();
}

bool SpinExtend::Step(const std::vector<std::shared_ptr<Spin>>& spins, float dt) {
  bool all = true;
  // There is no early exit, so one unfinished spin does not hold up the rest; null entries are
  // skipped and an empty list answers true.
  for (const auto& s : spins)
    if (s && !s->Step(dt)) all = false;
  return all;
}

}  // namespace Lumo
