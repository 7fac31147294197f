#pragma once
// A progress line for long runs, redrawn in place on standard error.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace app {

// "simulate 1200/5000 spins  3400 spins/s  2s left"; the time left is
// left out until something is done.
std::string FormatProgress(std::string_view label, uint64_t done, uint64_t total, double seconds);

// Shows FormatProgress only when standard error is a terminal, and only once
// the run has lasted a second, so short runs and pipes see nothing. The line
// is wiped when the object goes.
class ProgressLine {
 public:
  ProgressLine(std::string label, uint64_t total);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void Update(uint64_t done);

 private:
  std::string label_;
  uint64_t total_;
  bool tty_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDraw_;
};

}  // namespace app
