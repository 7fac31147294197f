#pragma once
// Every call the simulated SDK received, in order.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/jni/Value.h"

namespace sdk {

struct Call {
  int64_t frame = 0;  // frame count when the call came in
  std::string method;
  jni::Args args;

  // "pay(3)", "showRewardedAd(\"default\", \"default\", null)".
  std::string Text() const { return method + jni::FormatArgs(args); }
};

// The calls, oldest first.
class CallLog {
 public:
  void Add(Call call) { calls_.push_back(std::move(call)); }
  void Clear() { calls_.clear(); }

  const std::vector<Call>& all() const { return calls_; }
  size_t size() const { return calls_.size(); }
  int Count(std::string_view method) const;
  // The newest call of `method` (any method when empty); null when none.
  const Call* Last(std::string_view method = {}) const;
  // One "frame N: text" line per call.
  std::string Dump() const;

 private:
  std::vector<Call> calls_;
};

}  // namespace sdk
