/*
 * Draws 64-bit words from the system's random device, with a fallback when it throws, and formats
 * two of them as a UUID.
 */
#include "platform/core/Entropy.h"

#include <fmt/format.h>

#include <chrono>
#include <exception>
#include <random>

#include "platform/core/Prng.h"

namespace core {

uint64_t EntropyWord() {
  try {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
  } catch (const std::exception&) {
    uint64_t state = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                     reinterpret_cast<uintptr_t>(&state);
    return SplitMix64(state);
  }
}

std::string RandomUuid() {
  const uint64_t a = EntropyWord();
  const uint64_t b = EntropyWord();
  // The literal 4 is the version digit; 0x8000 over 14 random bits makes the fourth group start
  // with 8, 9, a or b.
  return fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:012x}", a >> 32, (a >> 16) & 0xFFFF, a & 0xFFF,
                     0x8000 | ((b >> 48) & 0x3FFF), b & 0xFFFFFFFFFFFFULL);
}

}  // namespace core
