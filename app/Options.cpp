#include "app/Options.h"

#include <charconv>

namespace app {

std::optional<int32_t> ParseUtcOffset(const std::string& text) {
  if (text.empty()) return std::nullopt;
  size_t i = 0;
  int sign = 1;
  if (text[0] == '+' || text[0] == '-') {
    sign = text[0] == '-' ? -1 : 1;
    i = 1;
  }
  auto colon = text.find(':', i);
  if (colon == std::string::npos) return std::nullopt;
  int hours = 0, minutes = 0;
  auto h = std::from_chars(text.data() + i, text.data() + colon, hours);
  auto m = std::from_chars(text.data() + colon + 1, text.data() + text.size(), minutes);
  if (h.ec != std::errc() || h.ptr != text.data() + colon) return std::nullopt;
  if (m.ec != std::errc() || m.ptr != text.data() + text.size()) return std::nullopt;
  if (hours < 0 || hours > 14 || minutes < 0 || minutes > 59) return std::nullopt;
  return sign * (hours * 3600 + minutes * 60);
}

bool ParseClock(const std::string& text, Options& options) {
  if (text == "system") {
    options.virtualClock = false;
    return true;
  }
  if (text == "virtual") {
    options.virtualClock = true;
    return true;
  }
  const std::string prefix = "virtual:";
  if (text.rfind(prefix, 0) != 0) return false;
  int64_t epoch = 0;
  const char* begin = text.data() + prefix.size();
  const char* end = text.data() + text.size();
  auto r = std::from_chars(begin, end, epoch);
  if (r.ec != std::errc() || r.ptr != end || begin == end) return false;
  options.virtualClock = true;
  options.epoch = epoch;
  return true;
}

}  // namespace app
