#pragma once
// The game's single random source, drawn from the engine's global generator.

#include <cstdint>
#include <string>

// Every draw advances core::EngineRandom::Global(), which the engine seeds
// once per run; the game itself never seeds it (tests do, through SeedForTests).
class SlotRandom {
 public:
  // Uniform integer in [min, max], both ends included (max < INT_MAX).
  static int GetSlotRandom(int min, int max);
  // Uniform integer in [0, n); 0 when n is 0 or less.
  static int GetSlotRandom(int n);
  // Uniform float in [0, 1], both ends included.
  static float GetSlotRandom();
  // Uniform float in [min, max], both ends included.
  static float GetSlotRandom(float min, float max);
  // Uniform float in [0, n].
  static float GetSlotRandom(float n);
  // A single-precision draw in [0, n] truncated toward zero: n itself can
  // come out, and for large n only values a float can hold occur. Never above n.
  static uint64_t GetSlotRandom(uint64_t n);
  // Uniform integer in [0, n) other than the three given values.
  static int GetSlotRandomNoSpecial(int n, int Special1, int Special2, int Special3);
  // The theme of a daily task, or "any" when no theme takes part.
  static std::string RandomTheme();

  // Test hook: re-seeds the engine's global generator.
  static void SeedForTests(uint64_t seed);
};
