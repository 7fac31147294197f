#pragma once
// EngineExten: helpers on the engine's scene objects.

#include <memory>

#include "platform/engine/Scene.h"

struct EngineExten {
  // The live component of type T on the object, or a new one added to it.
  template <class T>
  static std::shared_ptr<T> GetOrAddComponent(engine::SceneObject& object) {
    return object.GetOrAddComponent<T>();
  }
};
