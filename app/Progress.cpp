/*
 * Formats a spin count with its rate and time left, and redraws that text on standard error as a
 * run advances. A draw sets a flag that the destructor reads, so a line that was never shown is
 * not wiped.
 */
#include "app/Progress.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>

namespace app {
namespace {

// Rounds before choosing the unit, so 59.6 becomes "1m00s" rather than "60s"; 3725 gives "1h02m".
std::string Duration(double seconds) {
  const auto s = static_cast<uint64_t>(seconds + 0.5);
  if (s < 60) return fmt::format("{}s", s);
  if (s < 3600) return fmt::format("{}m{:02}s", s / 60, s % 60);
  return fmt::format("{}h{:02}m", s / 3600, s % 3600 / 60);
}

}  // namespace

std::string FormatProgress(std::string_view label, uint64_t done, uint64_t total, double seconds) {
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
  std::string line = fmt::format("{} {}/{} spins  {:.0f} spins/s", label, done, total, rate);
  // With done above total the unsigned subtraction would wrap to a huge time left.
  if (done > 0 && rate > 0 && total >= done)
    line += fmt::format("  {} left", Duration(static_cast<double>(total - done) / rate));
  return line;
}

ProgressLine::ProgressLine(std::string label, uint64_t total)
    : label_(std::move(label)),
      total_(total),
      tty_(::isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now()),
      lastDraw_(start_) {}

ProgressLine::~ProgressLine() {
  if (drawn_) std::fprintf(stderr, "\r\033[K");
}

void ProgressLine::Update(uint64_t done) {
  if (!tty_) return;
  const auto now = std::chrono::steady_clock::now();
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  if (elapsed < 1.0 || (drawn_ && now - lastDraw_ < std::chrono::milliseconds(100))) return;
  lastDraw_ = now;
  // The erase code after the text clears the tail of a longer earlier line.
  std::fprintf(stderr, "\r%s\033[K", FormatProgress(label_, done, total_, elapsed).c_str());
  std::fflush(stderr);
  drawn_ = true;
}

}  // namespace app
