#pragma once
// PersistentSingleton<T>: a singleton component kept across scene loads.

#include <memory>

#include "platform/engine/Scene.h"
#include "utility/EngineExten.h"
#include "utility/InstanceSlot.h"
#include "utility/PersistentNode.h"

// T derives from PersistentSingleton<T>. Instance() adds T to the shared
// "PersistentNode" object on first use; a T created any other way (a scene
// adding one) becomes the instance at its creation, the newest winning: the
// earlier one is neither destroyed nor told. A T that overrides OnCreate
// calls PersistentSingleton<T>::OnCreate() first.
template <class T>
class PersistentSingleton : public engine::Behaviour {
 public:
  static std::shared_ptr<T> Instance() {
    if (auto live = utility_detail::Live<T>()) return live;
    auto node = PersistentNode::getNode();
    auto added = node->AddComponent<T>();
    utility_detail::Slot<T>() = added;
    return added;
  }

  void OnCreate() override {
    utility_detail::Slot<T>() = std::static_pointer_cast<T>(shared_from_this());
    if (sceneObject()) EngineExten::GetOrAddComponent<PersistentNode>(*sceneObject());
  }
};
