#pragma once
// Countdown end times and a started-today mark kept in the "default" store, with no display of its own.

#include <cstdint>
#include <string>
#include <string_view>

// Static: the state is the stored texts "COUNTDOWN_" + key (end, Unix
// seconds) and "COUNTDOWN_TODAY_" + key (UTC day of the year it started).
class CountdownTimer {
 public:
  CountdownTimer() = delete;

  static constexpr const char* KeyPrefix = "COUNTDOWN_";
  static constexpr const char* TodayKeyPrefix = "COUNTDOWN_TODAY_";

  // A fresh end, now + durationSeconds, replacing any earlier one.
  static void Start(std::string_view key, int64_t durationSeconds);
  // End minus now, truncated to 32 bits; negative once past; 0 when there is
  // no end (or it is not a number).
  static int32_t GetRemain(std::string_view key);
  static bool IsFinished(std::string_view key) { return GetRemain(key) <= 0; }
  // The mark holds today's UTC day of the year; the year is not compared.
  static bool HasStartedToday(std::string_view key);
  static void MarkStartedToday(std::string_view key);
  // Removes the end and the mark.
  static void Clear(std::string_view key);
};
