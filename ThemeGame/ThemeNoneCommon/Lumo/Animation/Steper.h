#pragma once
// Steper: a timed interpolation from v1 to v2 through a setter.

#include <functional>

namespace Lumo {

class Steper {
 public:
  // Calls the setter with v1 at once; elapsed time and the completed flag are
  // left as they are, so reuse goes through Reset.
  void Init(float duration, float v1, float v2, std::function<void(float)> setter,
            std::function<void()> completeAction = {});
  float progress() const { return duration > 0 ? elapsed / duration : 1.0f; }
  bool completed() const { return _completed; }
  void SetCompleted(bool c) { _completed = c; }
  void Reset();
  // True when completed; a completion that resets the steper makes it false.
  bool Step(float dt);

  float elapsed = 0;
  float duration = 0;
  std::function<void()> completeAction;
  std::function<void(float)> setter;
  float v1 = 0;
  float v2 = 0;

 private:
  bool _completed = false;
};

}  // namespace Lumo
