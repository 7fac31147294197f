/*
 * Moves a value linearly over accumulated time through a setter and calls a completion when the
 * duration is reached.
 */
#include "ThemeGame/ThemeNoneCommon/Lumo/Animation/Steper.h"

#include <utility>

#include "ThemeGame/ThemeNoneCommon/Lumo/Math/MathUtility.h"

namespace Lumo {

void Steper::Init(float d, float a, float b, std::function<void(float)> set, std::function<void()> complete) {
  duration = d;
  v1 = a;
  v2 = b;
  setter = std::move(set);
  completeAction = std::move(complete);
  if (setter) setter(v1);
}

void Steper::Reset() {
  elapsed = 0;
  duration = 0;
  completeAction = {};
  setter = {};
  _completed = false;
}

bool Steper::Step(float dt) {
  if (_completed) return true;
  elapsed += dt;
  if (setter) {
    const float p = MathUtility::Clamp(duration > 0 ? elapsed / duration : 1.0f, 0.0f, 1.0f);
    setter(v1 * (1 - p) + v2 * p);
  }
  // Set before the completion runs, so a Reset made inside it is not overwritten; the flag is read
  // again for the return value.
  _completed = elapsed >= duration;
  if (!_completed) return false;
  if (!completeAction) return true;
  // The completion may reset this steper, which drops the function running.
  auto complete = completeAction;
  complete();
  return _completed;
}

}  // namespace Lumo
