#pragma once
// Diagnostics: the UI lookups that missed, with their paths, so flow tests
// can assert that the screens they visit are complete. The newest kCapacity
// misses are kept, with a count of the older ones dropped.

#include <string>
#include <string_view>

#include "platform/core/RingLog.h"

namespace ui {

class Diagnostics {
 public:
  struct Miss {
    std::string path;  // "root/mainui/TopBar/coin"
    std::string why;   // "missing", "wrong kind", "index 7 of 3", ...
  };

  static constexpr size_t kCapacity = 1000;

  // The diagnostics of this thread (reset with the other singletons).
  static Diagnostics& Inst();

  void RecordMiss(std::string path, std::string why);
  const core::RingLog<Miss>& misses() const { return misses_; }
  size_t dropped() const { return misses_.dropped(); }
  // Every miss since the last Clear, dropped ones included.
  size_t total() const { return misses_.size() + misses_.dropped(); }
  bool empty() const { return misses_.empty(); }
  void Clear() { misses_.clear(); }
  // One "path (why)" line per kept miss, then a line with the dropped count.
  std::string Report() const;

 private:
  core::RingLog<Miss> misses_{kCapacity};
};

}  // namespace ui
