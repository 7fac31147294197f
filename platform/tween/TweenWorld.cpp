// The World's two tween clocks, kept as one service so both phases hook once.
// Apart from the rest of the clock so tests of the clock alone need no World.

#include "platform/engine/World.h"
#include "platform/tween/TweenClock.h"

namespace tween {

namespace {

struct WorldClocks {
  explicit WorldClocks(engine::World& world) {
    // Both the service and the hooks belong to the World, so `this` outlives them.
    world.AddPhaseHook(engine::Phase::TweensUi,
                       [this](const engine::FrameTime& ft) { ui.Advance(ft.delta, ft.unscaledDelta); });
    world.AddPhaseHook(engine::Phase::TweensLib,
                       [this](const engine::FrameTime& ft) { lib.Advance(ft.delta, ft.unscaledDelta); });
  }
  TweenClock ui;
  TweenClock lib;
};

WorldClocks& Clocks() {
  engine::World& world = engine::World::Get();
  return world.EnsureService<WorldClocks>(world);
}

}  // namespace

TweenClock& TweenClock::ui() {
  return Clocks().ui;
}
TweenClock& TweenClock::lib() {
  return Clocks().lib;
}

}  // namespace tween
