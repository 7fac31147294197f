#pragma once
// StartUpScene: the boot scene's component. It waits one frame, then loads
// "SampleScene", whose one object holds the loading controller.

#include <memory>

#include "platform/engine/Scene.h"
#include "platform/task/Task.h"

namespace engine {
class World;
}

class StartUpScene : public engine::Behaviour {
 public:
  static constexpr const char* kBootScene = "StartUp";
  static constexpr const char* kLoadingScene = "SampleScene";

  // Loads the boot scene with this component on its one object; the boot
  // runs on from there frame by frame.
  static std::shared_ptr<StartUpScene> Boot(engine::World& world);

  void OnStart() override;

 private:
  static task::Task<> Run(engine::World* world);
};
