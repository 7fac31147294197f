#pragma once
// Wall clock in whole Unix seconds: the device clock, or a virtual clock that
// tests set and that the frame loop advances by each frame's dt.

#include <cstdint>

namespace core {

enum class ClockMode { System, Virtual };

class Clock {
 public:
  // The clock of this thread's run; the World configures it.
  static Clock& Get();

  ClockMode mode() const { return mode_; }
  // Switching to virtual mode starts at `epoch` (whole seconds).
  void SetSystem();
  void SetVirtual(int64_t epoch);

  int64_t NowUnix() const;
  // Virtual time with its fraction, for the frame loop.
  double NowExact() const;
  // Virtual mode only: set or move the clock. Ignored (and logged) in system mode.
  void Set(int64_t unixSeconds);
  void Shift(double seconds);

  // Local time = UTC + offset. Without an explicit offset the system clock uses
  // the machine's zone and the virtual clock uses UTC.
  void SetUtcOffset(int32_t seconds);
  void ClearUtcOffset();
  bool hasUtcOffset() const { return hasOffset_; }
  int32_t UtcOffsetAt(int64_t unixSeconds) const;

  // Unix second of the local midnight that starts the day holding `unixSeconds`.
  int64_t LocalMidnight(int64_t unixSeconds) const;
  int64_t LocalMidnight() const { return LocalMidnight(NowUnix()); }
  // 0 = Sunday ... 6 = Saturday, in local time.
  int DayOfWeek(int64_t unixSeconds) const;
  int DayOfWeek() const { return DayOfWeek(NowUnix()); }

  struct LocalTime {
    int year, month, day, hour, minute, second, weekday, yearDay;
  };
  LocalTime ToLocal(int64_t unixSeconds) const;
  static LocalTime ToUtc(int64_t unixSeconds);

  // Back to system mode with no offset.
  void Reset();

 private:
  ClockMode mode_ = ClockMode::System;
  // Whole seconds and the fraction apart, so that adding 1/60 s a frame to an
  // epoch near 1.8e9 does not drift.
  int64_t virtualWhole_ = 0;
  double virtualFrac_ = 0;
  bool hasOffset_ = false;
  int32_t offset_ = 0;
};

}  // namespace core
