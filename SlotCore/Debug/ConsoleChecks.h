#pragma once
// What the console's game lines check before they step frames or tap windows.

#include <optional>

#include "platform/debug/Console.h"
#include "platform/engine/World.h"

namespace debug {

// A failure when the line cannot step frames or reach the game.
inline std::optional<Result> CannotRun() {
  engine::World* world = engine::World::Current();
  if (!world) return Result::Fail("no world is running");
  if (world->stepping()) return Result::Fail("cannot run while a frame is being stepped");
  return std::nullopt;
}

}  // namespace debug
