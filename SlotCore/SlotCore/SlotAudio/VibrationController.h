#pragma once
// VibrationController: the device vibrator, reached through the Java bridge.

#include <cstdint>
#include <vector>

// Static calls on the vibrator service of the running Android activity, found
// through the engine's player class the SDK bridge is set to
// (OrvelSdk::playerClassName). Every call looks the activity and the service
// up again; where the bridge has no player class or no vibrator, nothing happens.
class VibrationController {
 public:
  static void Vibrate(int64_t milliseconds);
  // Durations in milliseconds and the index to repeat from (-1: no repeat).
  static void Vibrate(const std::vector<int64_t>& pattern, int32_t repeat);
  static void Cancel();
};
