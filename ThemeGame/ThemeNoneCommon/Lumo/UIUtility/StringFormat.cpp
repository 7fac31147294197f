/*
 * Turns an unsigned amount into text with integer arithmetic alone, either grouping its digits or
 * cutting it down to one whole unit and a letter.
 */
#include "ThemeGame/ThemeNoneCommon/Lumo/UIUtility/StringFormat.h"

namespace Lumo {

std::string StringFormat::ToMoneyString(uint64_t value, std::string_view separator) {
  const std::string digits = std::to_string(value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // For 1234567, 6 digits remain at i = 1 and 3 at i = 4, which gives 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

std::string StringFormat::ToMoneyAbbrev(uint64_t value) {
  struct Unit {
    uint64_t size;
    char letter;
  };
  static constexpr Unit kUnits[] = {
      {1'000'000'000'000ull, 'T'}, {1'000'000'000ull, 'B'}, {1'000'000ull, 'M'}, {1'000ull, 'K'}};
  // Largest unit first, or 1500000 would come out as 1500K instead of 1M.
  for (const Unit& u : kUnits)
    if (u.size <= value) return std::to_string(value / u.size) + u.letter;
  return std::to_string(value);
}

}  // namespace Lumo
