#pragma once
// SceneStepTaskHelper: frame-stepped waits on a component of the current
// scene; a wait still pending when the scene is unloaded never calls.

#include <functional>

#include "utility/SceneSingleton.h"

class SceneStepTaskHelper : public SceneSingleton<SceneStepTaskHelper> {
 public:
  // Each starts one task on this component and calls `call` once at its end.
  // Seconds of real time, whatever the time scale.
  void WaitSecReal(float sec, std::function<void()> call);
  // `frameCount` frames later; 0 or less calls at once.
  void WaitFrame(int frameCount, std::function<void()> call);
  // At the end of the current frame, after drawing.
  void WaitFrameEnd(std::function<void()> call);
};
