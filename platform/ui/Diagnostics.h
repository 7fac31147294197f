#pragma once
// Diagnostics: every UI lookup that missed, with its path, so flow tests can
// assert that the screens they visit are complete.

#include <string>
#include <string_view>
#include <vector>

namespace ui {

class Diagnostics {
 public:
  struct Miss {
    std::string path;  // "root/mainui/TopBar/coin"
    std::string why;   // "missing", "wrong kind", "index 7 of 3", ...
  };

  // The diagnostics of this thread (reset with the other singletons).
  static Diagnostics& Inst();

  void RecordMiss(std::string path, std::string why);
  const std::vector<Miss>& misses() const { return misses_; }
  bool empty() const { return misses_.empty(); }
  void Clear() { misses_.clear(); }
  // One "path (why)" line per miss.
  std::string Report() const;

 private:
  std::vector<Miss> misses_;
};

}  // namespace ui
