#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"

#include <algorithm>

#include "platform/core/EngineRandom.h"
#include "platform/core/Log.h"

int SlotRandom::GetSlotRandom(int min, int max) {
  return core::EngineRandom::Range(min, max + 1);
}

int SlotRandom::GetSlotRandom(int n) {
  return core::EngineRandom::Range(0, n);
}

float SlotRandom::GetSlotRandom() {
  return core::EngineRandom::Value();
}

float SlotRandom::GetSlotRandom(float min, float max) {
  return core::EngineRandom::Range(min, max);
}

float SlotRandom::GetSlotRandom(float n) {
  return core::EngineRandom::Range(0.0f, n);
}

uint64_t SlotRandom::GetSlotRandom(uint64_t n) {
  const float f = core::EngineRandom::Range(0.0f, static_cast<float>(n));
  // float(n) rounds to 2^64 near the top, which no uint64 holds, and may
  // round above n elsewhere: never hand out more than n.
  if (f >= 18446744073709551616.0f) return n;
  return std::min(static_cast<uint64_t>(f), n);
}

int SlotRandom::GetSlotRandomNoSpecial(int n, int Special1, int Special2, int Special3) {
  const auto excluded = [&](int v) { return v == Special1 || v == Special2 || v == Special3; };
  // Redrawing forever would hang the game when the caller left nothing allowed.
  bool anyAllowed = false;
  for (int v = 0; v < std::max(n, 1) && !anyAllowed; ++v)
    anyAllowed = !excluded(v);
  if (!anyAllowed) {
    core::Log::Errorf("SlotRandom: no value of [0, {}) is left besides {}, {}, {}", n, Special1, Special2,
                      Special3);
    return GetSlotRandom(n);
  }
  int v = GetSlotRandom(n);
  while (excluded(v))
    v = GetSlotRandom(n);
  return v;
}

// Only themes with `openning` set take part, and no theme descriptor ever sets
// it, so every task counts in every theme.
std::string SlotRandom::RandomTheme() {
  return "any";
}

void SlotRandom::SeedForTests(uint64_t seed) {
  core::EngineRandom::Global().Seed(seed);
}
