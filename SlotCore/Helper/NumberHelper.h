#pragma once
// NumberHelper: a win number that rolls up to a growing target, number texts
// with thousands separators, and random coin factors. One roll runs in the
// whole game at a time. The draws come from the engine's NumberHelper stream,
// seeded from the world seed.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/tween/Tween.h"
#include "platform/ui/Object.h"

namespace ui {
class TextField;
}

class NumberHelper {
 public:
  NumberHelper() = delete;

  // Adds addValue to the running target and rolls the field from the number
  // it shows to that target; a roll already running (on any field) stops
  // where it is.
  static void AddNumber(const ui::Ptr<ui::TextField>& textField, uint64_t addValue, float duration = 0.5f);
  // The themes call it when a respin or feature round ends.
  static void ResetTotalTarget();
  static uint64_t totalTarget();
  static tween::Tween activeTweener();

  // The text without its "," read as an unsigned decimal; 0 when it is not one.
  static uint64_t ParseNumber(std::string_view text);
  // With "," between thousands.
  static std::string FormatNumber(uint64_t value);
  static void AddTextNum(const ui::Ptr<ui::TextField>& textField, int num = 1);

  // Uniform in [0, 1).
  static float Range01();
  // 0.5 (60 %), 1 (20 %), 1.5 (15 %) or 2 (5 %).
  static float GetRandom123();
  // coin x GetRandom123() in single precision, truncated.
  static uint64_t GetRandomCoin(uint64_t coin);
};
