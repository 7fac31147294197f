#pragma once
// SceneSingletonNode: the "SceneSingletonNode" object of the current scene,
// on which the scene singletons live; it ends with its scene.

#include <memory>

#include "platform/engine/Scene.h"

class SceneSingletonNode : public engine::Behaviour {
 public:
  // The scene's node object: an object named "SceneSingletonNode" found or
  // made in the current scene, carrying this component.
  static std::shared_ptr<engine::SceneObject> getNode();

  void OnCreate() override;
};
