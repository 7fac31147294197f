#pragma once
// MakeArrangementsDataTheme: one visit to a theme, the numbers behind "theme_end".

#include <cstdint>

// Kept by the slot game controller, reset at every theme load, never saved.
class MakeArrangementsDataTheme {
 public:
  int32_t _spinCount = 0;  // base-game spins of this visit
  float _startTime = 0;    // engine time in seconds when the visit started
  float _endTIme = 0;      // cleared by the reset; nothing else uses it

  void ResetData() {
    _spinCount = 0;
    _startTime = 0;
    _endTIme = 0;
  }
  void AddSpinCount() { ++_spinCount; }
  void SetStartTime(float time) { _startTime = time; }
  float GetStartTime() const { return _startTime; }
  int32_t GetSpinCount() const { return _spinCount; }
};
