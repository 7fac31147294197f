#pragma once
// PersistStepTaskHelper: frame-stepped waits on a component kept across
// scene loads, so they outlive the scene that started them.

#include <functional>

#include "utility/PersistentSingleton.h"

class PersistStepTaskHelper : public PersistentSingleton<PersistStepTaskHelper> {
 public:
  // Each starts one task on this component and calls `call` once at its end.
  // Seconds of scaled game time (stands still at time scale 0).
  void WaitSec(float sec, std::function<void()> call);
  // Seconds of real time, whatever the time scale.
  void WaitSecReal(float sec, std::function<void()> call);
  // `frame` frames later; 0 or less calls at once.
  void WaitForFrame(int frame, std::function<void()> call);
  // At the end of the current frame, after drawing.
  void WaitFrameEnd(std::function<void()> call);
  // Tests the condition at once and then once a frame; calls on the first true.
  void WaitUntil(std::function<bool()> condition, std::function<void()> call);
};
