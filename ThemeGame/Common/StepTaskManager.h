#pragma once
// StepTaskManager: runs frame-stepped tasks for plain objects on a scene
// object of its own that survives scene loads.

#include "platform/engine/Scene.h"
#include "platform/task/Task.h"
#include "platform/task/TaskHost.h"

class StepTaskManager : public engine::Behaviour {
 public:
  // The component found in the loaded scenes, or a new one on a persistent
  // object named "StepTaskManager". Needs a current World.
  static StepTaskManager& Instance();

  // Starts the routine at once up to its first wait; it then advances with
  // the frame loop until it ends, across scene loads. 0 when it could not start.
  task::TaskId StartManagedStepTask(task::Task<> routine);
};
