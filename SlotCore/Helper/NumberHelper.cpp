/*
 * Rolls a text field toward an accumulated total, converts between numbers and text, and draws
 * weighted random factors. AddNumber takes its start from the text on the field but its target
 * from the shared RollState, so wins still add up when a new roll cuts the last one short. The
 * total grows until ResetTotalTarget, which leaves a running roll alone.
 */
#include "SlotCore/Helper/NumberHelper.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/TweenHelper.h"
#include "platform/core/EngineRandom.h"
#include "platform/core/Lazy.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/TextField.h"

namespace {

struct RollState {
  tween::Tween activeTweener;
  uint64_t totalTarget = 0;
};

RollState& Roll() {
  return core::Lazy<RollState>::Inst();
}

// [0, 1) from the top 24 bits, so the float never rounds up to 1.
float UnitFloat() {
  // The shift leaves 0 to 16777215, and a float holds each of these exactly.
  return static_cast<float>(core::EngineRandom::NumberHelper().NextU64() >> 40) / 16777216.0f;
}

}  // namespace

void NumberHelper::AddNumber(const ui::Ptr<ui::TextField>& textField, uint64_t addValue, float duration) {
  // Returns before the total changes, so a win for a dead field is not counted.
  if (!ui::Alive(textField)) return;
  const uint64_t start = ParseNumber(textField->displayText());
  RollState& roll = Roll();
  const uint64_t room = std::numeric_limits<uint64_t>::max() - roll.totalTarget;
  // Stops at the largest uint64_t instead of wrapping round to a small target.
  roll.totalTarget += addValue < room ? addValue : room;
  if (roll.activeTweener) {
    // The old roll must not complete, as its OnComplete would write the earlier target and clear
    // activeTweener.
    roll.activeTweener.Kill(false);
    roll.activeTweener = {};
  }
  const uint64_t target = roll.totalTarget;
  std::weak_ptr<ui::TextField> weak = textField;
  roll.activeTweener =
      tween::TweenClock::ui()
          .To<float>(static_cast<float>(start), static_cast<float>(target), TweenHelper::Seconds(duration),
                     [weak](float v) {
                       auto text = weak.lock();
                       if (!ui::Alive(text)) return;
                       // Halves to even, the default rounding mode.
                       const float rounded = std::nearbyint(v);
                       // Zero and below are handled apart, because casting a negative float to
                       // unsigned is undefined.
                       text->SetText(FormatNumber(rounded > 0 ? static_cast<uint64_t>(rounded) : 0));
                     })
          .SetEase(tween::Ease::Linear)
          .SetTarget(textField)
          .OnComplete([weak, target] {
            // Writes the integer itself, since floats skip whole numbers above 16777216: a target
            // of 16777217 would end one short.
            if (auto text = weak.lock(); ui::Alive(text)) text->SetText(FormatNumber(target));
            Roll().activeTweener = {};
          });
}

void NumberHelper::ResetTotalTarget() {
  Roll().totalTarget = 0;
}

uint64_t NumberHelper::totalTarget() {
  return Roll().totalTarget;
}

tween::Tween NumberHelper::activeTweener() {
  return Roll().activeTweener;
}

uint64_t NumberHelper::ParseNumber(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c != ',') digits += c;
  size_t first = digits.find_first_not_of(" \t\r\n");
  size_t last = digits.find_last_not_of(" \t\r\n");
  if (first == std::string::npos) return 0;
  std::string_view body(digits.data() + first, last - first + 1);
  if (!body.empty() && body.front() == '+') body.remove_prefix(1);
  uint64_t value = 0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  // The whole text must be a number that fits: "1,234" gives 1234, while "12a", "-5" and a value
  // past 64 bits give 0.
  if (ec != std::errc() || end != body.data() + body.size() || body.empty()) return 0;
  return value;
}

std::string NumberHelper::FormatNumber(uint64_t value) {
  return SlotTools::FormatGold(num::BigInt(value));
}

void NumberHelper::AddTextNum(const ui::Ptr<ui::TextField>& textField, int num) {
  if (!ui::Alive(textField)) return;
  int64_t value = 0;
  const std::string text = textField->displayText();
  // Reads leading digits only, so "12x" plus 1 becomes "13". Commas are not removed here as in
  // ParseNumber, so the field should hold plain digits.
  std::from_chars(text.data(), text.data() + text.size(), value);
  textField->SetText(std::to_string(value + num));
}

float NumberHelper::Range01() {
  return UnitFloat();
}

float NumberHelper::GetRandom123() {
  const float u = UnitFloat();
  // One draw is tested against running sums of the chances: 0.7 is past 0.6 but below 0.8 and
  // gives 1.
  if (u < 0.6f) return 0.5f;
  if (u < 0.8f) return 1.0f;
  if (u < 0.95f) return 1.5f;
  return 2.0f;
}

uint64_t NumberHelper::GetRandomCoin(uint64_t coin) {
  const float value = static_cast<float>(coin) * GetRandom123();
  // The limit is 2 to the 64th; casting a float that large would be undefined, so the result is
  // capped first.
  if (value >= 18446744073709551616.0f) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(value);
}
