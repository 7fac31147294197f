/*
 * Finds or makes the StepTaskManager in the scenes and runs step tasks on its scene object.
 * Instance tries the remembered component, then searches the objects of all scenes, and creates
 * one only if both fail.
 */
#include "ThemeGame/Common/StepTaskManager.h"

#include <memory>
#include <utility>

#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/engine/World.h"

namespace {

struct InstanceSlot {
  std::weak_ptr<StepTaskManager> instance;
};

// The slot holds a weak pointer and so does not prolong the component's life. One that is gone or
// no longer alive gives null, which starts a new search.
std::shared_ptr<StepTaskManager> LiveInstance() {
  auto p = core::Lazy<InstanceSlot>::Inst().instance.lock();
  return engine::Alive(p) ? p : nullptr;
}

}  // namespace

StepTaskManager& StepTaskManager::Instance() {
  if (auto live = LiveInstance()) return *live;
  auto& scenes = engine::World::Get().scenes();
  std::shared_ptr<StepTaskManager> found;
#ifndef NDEBUG
  int count = 0;
#endif
  for (const auto& object : scenes.Objects()) {
    for (const auto& c : object->components()) {
      if (c->destroyed()) continue;
      auto m = std::dynamic_pointer_cast<StepTaskManager>(c);
      if (!m) continue;
      if (!found) found = m;
#ifndef NDEBUG
      ++count;
#endif
    }
  }
#ifndef NDEBUG
  if (count > 1) core::Log::Warning("[Singleton] StepTaskManager should never be more than 1 in scene!");
#endif
  if (!found) {
    auto object = scenes.Create("StepTaskManager", true);
    found = object->AddComponent<StepTaskManager>();
  }
  core::Lazy<InstanceSlot>::Inst().instance = found;
  return *found;
}

task::TaskId StepTaskManager::StartManagedStepTask(task::Task<> routine) {
  // Without a scene object there is no host to run the routine; it is dropped unstarted and the id
  // is 0.
  if (!sceneObject()) return 0;
  return sceneObject()->host().Start(std::move(routine));
}
