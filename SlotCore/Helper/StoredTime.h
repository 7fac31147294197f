#pragma once
// Internal to the countdown helpers: reading the numbers they keep as decimal texts.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/Log.h"

namespace countdown_detail {

// The number in a stored text; nullopt when the text is empty or not a whole
// decimal number (logged, naming `what`), which callers treat as absent.
inline std::optional<int64_t> ParseStoredNumber(std::string_view text, std::string_view what) {
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) {
    core::Log::Errorf("{}: stored value \"{}\" is not a number, taken as absent", what, text);
    return std::nullopt;
  }
  return value;
}

}  // namespace countdown_detail
