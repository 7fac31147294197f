#pragma once
// Randomness from the operating system, for what must differ between
// installs and runs (device ids, save salts) whatever the world seed is.
// Game draws never use it: they come from the seeded streams.

#include <cstdint>
#include <string>

namespace core {

// 64 bits from the system's entropy; the clock and an address stand in
// where the system has none to give.
uint64_t EntropyWord();

// A version-4 UUID made of two entropy words ("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx").
std::string RandomUuid();

}  // namespace core
