// Hooks the video system to the World's frame, apart from the rest so tests of
// the system alone need no World.

#include "platform/engine/World.h"
#include "platform/fx/VideoSystem.h"

namespace fx {

VideoSystem::VideoSystem(engine::World& world) {
  // The service and the hook both belong to the World, so `this` outlives the hook.
  world.AddPhaseHook(engine::Phase::Video, [this](const engine::FrameTime& ft) { Advance(ft.delta); });
}

VideoSystem& VideoSystem::Get() {
  engine::World& world = engine::World::Get();
  return world.EnsureService<VideoSystem>(world);
}

}  // namespace fx
