#pragma once
// SceneSingleton<T>: a singleton component that lives in the current scene
// and is made again in the next one.

#include <memory>

#include "platform/engine/Scene.h"
#include "utility/InstanceSlot.h"
#include "utility/SceneSingletonNode.h"

// T derives from SceneSingleton<T>. Instance() takes the T on the scene's
// "SceneSingletonNode" object, adding one when there is none; a T created any
// other way becomes the instance at its creation (the newest wins). A T that
// overrides OnCreate calls SceneSingleton<T>::OnCreate() first.
template <class T>
class SceneSingleton : public engine::Behaviour {
 public:
  static std::shared_ptr<T> Instance() {
    if (auto live = utility_detail::Live<T>()) return live;
    auto node = SceneSingletonNode::getNode();
    auto c = node->GetComponent<T>();
    if (!c) c = node->AddComponent<T>();
    utility_detail::Slot<T>() = c;
    return c;
  }
  static void SetInstance(std::shared_ptr<T> instance) { utility_detail::Slot<T>() = std::move(instance); }
  // False until the scene made or was given one, and again once it is destroyed.
  static bool HaveInstance() { return utility_detail::Live<T>() != nullptr; }

  void OnCreate() override { utility_detail::Slot<T>() = std::static_pointer_cast<T>(shared_from_this()); }
};
