#pragma once
// PersistentNode: marks its scene object to survive scene loads; getNode()
// gives the shared "PersistentNode" object the persistent singletons live on.

#include <memory>

#include "platform/engine/Scene.h"

class PersistentNode : public engine::Behaviour {
 public:
  // The "PersistentNode" object, made (kept across scene loads) on first use.
  static std::shared_ptr<engine::SceneObject> getNode();

  void OnCreate() override;
};
