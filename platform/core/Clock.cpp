/*
 * Tells the time from the system clock or from a virtual one that stands still until it is set or
 * shifted. Virtual time is kept as whole seconds plus a fraction from 0 up to 1, so small steps
 * are not lost in a large sum and NowUnix can return the whole part as it is. Get hands each
 * thread its own clock, so a mode or offset set through it on one thread is not seen on another.
 */
#include "platform/core/Clock.h"

#include <cmath>
#include <ctime>

#include "platform/core/Log.h"

namespace core {

Clock& Clock::Get() {
  thread_local Clock clock;
  return clock;
}

void Clock::SetSystem() { mode_ = ClockMode::System; }

void Clock::SetVirtual(int64_t epoch) {
  mode_ = ClockMode::Virtual;
  virtualWhole_ = epoch;
  virtualFrac_ = 0;
}

int64_t Clock::NowUnix() const {
  if (mode_ == ClockMode::Virtual) return virtualWhole_;
  return static_cast<int64_t>(std::time(nullptr));
}

double Clock::NowExact() const {
  if (mode_ == ClockMode::Virtual) return static_cast<double>(virtualWhole_) + virtualFrac_;
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

void Clock::Set(int64_t unixSeconds) {
  if (mode_ != ClockMode::Virtual) {
    Log::Warning("clock: set ignored, the clock is not virtual");
    return;
  }
  virtualWhole_ = unixSeconds;
  virtualFrac_ = 0;
}

void Clock::Shift(double seconds) {
  if (mode_ != ClockMode::Virtual) {
    Log::Warning("clock: shift ignored, the clock is not virtual");
    return;
  }
  // A frame's step: under a second that carries nothing. Same sums as below,
  // without the rounding calls.
  if (seconds >= 0 && seconds < 1) {
    const double frac = virtualFrac_ + seconds;
    if (frac >= 0 && frac < 1) {
      virtualFrac_ = frac;
      return;
    }
  }
  // NaN and the infinities fail the range test above and arrive here; converting them to an
  // integer below would be undefined.
  if (!std::isfinite(seconds)) {
    Log::Warning("clock: shift by a non-finite amount ignored");
    return;
  }
  // Rounds down so that the fraction stays positive for backward shifts: -0.25 from 10 takes off 1
  // and adds 0.75, giving 9.75.
  double whole = std::floor(seconds);
  virtualWhole_ += static_cast<int64_t>(whole);
  virtualFrac_ += seconds - whole;
  // Two fractions may add up to a full second: 0.75 shifted by 1.5 leaves 1.25, of which 1 moves
  // to the whole part.
  double carry = std::floor(virtualFrac_);
  virtualWhole_ += static_cast<int64_t>(carry);
  virtualFrac_ -= carry;
}

void Clock::SetUtcOffset(int32_t seconds) {
  hasOffset_ = true;
  offset_ = seconds;
}

void Clock::ClearUtcOffset() {
  hasOffset_ = false;
  offset_ = 0;
}

int32_t Clock::UtcOffsetAt(int64_t unixSeconds) const {
  // A set offset wins in both modes. Without one, virtual time is UTC, so its results do not
  // depend on the machine's zone.
  if (hasOffset_) return offset_;
  if (mode_ == ClockMode::Virtual) return 0;
  time_t t = static_cast<time_t>(unixSeconds);
  tm local{};
  localtime_r(&t, &local);
  return static_cast<int32_t>(local.tm_gmtoff);
}

namespace {
// Plain division rounds toward zero and would put -1 into day 0; rounding down gives -1, the day
// before the epoch.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
}  // namespace

int64_t Clock::LocalMidnight(int64_t unixSeconds) const {
  // With an offset of 3600, time 90000 is 93600 local; its midnight is 86400 local, which is 82800
  // in Unix time.
  int32_t off = UtcOffsetAt(unixSeconds);
  int64_t local = unixSeconds + off;
  int64_t midnightLocal = FloorDiv(local, 86400) * 86400;
  // The zone may change within the day (DST); resolve with the offset at midnight.
  int64_t guess = midnightLocal - off;
  int32_t off2 = UtcOffsetAt(guess);
  return midnightLocal - off2;
}

int Clock::DayOfWeek(int64_t unixSeconds) const { return ToLocal(unixSeconds).weekday; }

Clock::LocalTime Clock::ToUtc(int64_t unixSeconds) {
  time_t t = static_cast<time_t>(unixSeconds);
  tm u{};
  gmtime_r(&t, &u);
  // The C library counts years from 1900 and months from 0, hence the corrections. The weekday
  // stays 0 for Sunday and the day of the year starts at 0.
  return {u.tm_year + 1900, u.tm_mon + 1, u.tm_mday, u.tm_hour, u.tm_min, u.tm_sec, u.tm_wday, u.tm_yday};
}

Clock::LocalTime Clock::ToLocal(int64_t unixSeconds) const {
  // Moves the time by the offset and splits it as UTC, so a set offset and virtual time take the
  // same path as the system zone.
  return ToUtc(unixSeconds + UtcOffsetAt(unixSeconds));
}

void Clock::Reset() {
  mode_ = ClockMode::System;
  virtualWhole_ = 0;
  virtualFrac_ = 0;
  ClearUtcOffset();
}

}  // namespace core
