#pragma once
// What the console's game lines check before they step frames or tap windows.

#include <cstdint>
#include <optional>
#include <string>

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

// More than a player could hold of any one thing a console line hands out
// (bags, hammers, dice, balls, pass points).
inline constexpr int64_t kMaxHeldCount = 10000;

// A failure when `n` is not a count a line may grant: 1 up to `most`.
inline std::optional<Result> CountOutside(int64_t n, int64_t most = kMaxHeldCount) {
  if (n >= 1 && n <= most) return std::nullopt;
  return Result::Fail("a count from 1 to " + std::to_string(most) + ", not " + std::to_string(n));
}

// What `held` becomes after a line adds `n` (a negative n takes, down to 0);
// nothing when that would pass kMaxHeldCount.
inline std::optional<int32_t> HeldAfter(int64_t held, int64_t n) {
  const int64_t sum = held + n;
  if (n > 0 && sum > kMaxHeldCount) return std::nullopt;
  return static_cast<int32_t>(sum < 0 ? 0 : sum);
}

// The refusal of a line that would leave more than kMaxHeldCount held.
inline Result TooMany(int64_t held, int64_t n) {
  return Result::Fail(std::to_string(held) + " held and " + std::to_string(n) + " more would pass " +
                      std::to_string(kMaxHeldCount));
}

}  // namespace debug
