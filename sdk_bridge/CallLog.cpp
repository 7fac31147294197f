/*
 * Answers queries by scanning the recorded calls, matching method names exactly.
 */
#include "sdk_bridge/CallLog.h"

#include <fmt/format.h>

#include <algorithm>

namespace sdk {

int CallLog::Count(std::string_view method) const {
  return static_cast<int>(
      std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.method == method; }));
}

// The result points into the vector, so use it before the next Add or Clear, which may invalidate
// it.
const Call* CallLog::Last(std::string_view method) const {
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
    if (method.empty() || it->method == method) return &*it;
  return nullptr;
}

std::string CallLog::Dump() const {
  std::string out;
  for (const auto& c : calls_)
    out += fmt::format("frame {}: {}\n", c.frame, c.Text());
  return out;
}

}  // namespace sdk
