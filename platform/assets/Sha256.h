#pragma once
// SHA-256 digests as 64 lowercase hex digits, the content names of asset files.

#include <optional>
#include <string>
#include <string_view>

namespace assets {

std::string Sha256Hex(std::string_view bytes);
// Hashes a file in chunks; none when it cannot be read.
std::optional<std::string> Sha256File(const std::string& path);
// Exactly 64 hex digits (either case).
bool IsSha256Hex(std::string_view text);

}  // namespace assets
