#pragma once
// Byte buffers shared by the readers, writers and file helpers.

#include <cstdint>
#include <span>
#include <vector>

namespace core {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

}  // namespace core
