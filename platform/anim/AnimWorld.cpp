// Hooks the anim system to the World's frame, apart from the rest so tests of
// the system alone need no World.

#include "platform/anim/AnimSystem.h"
#include "platform/engine/World.h"

namespace anim {

AnimSystem::AnimSystem(engine::World& world) {
  // The service and the hook both belong to the World, so `this` outlives the hook.
  world.AddPhaseHook(engine::Phase::Skeletons, [this](const engine::FrameTime& ft) { Advance(ft.delta); });
}

AnimSystem& AnimSystem::Get() {
  engine::World& world = engine::World::Get();
  return world.EnsureService<AnimSystem>(world);
}

}  // namespace anim
