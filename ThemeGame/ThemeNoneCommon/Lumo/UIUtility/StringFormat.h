#pragma once
// StringFormat: money texts with group separators and unit abbreviations.

#include <cstdint>
#include <string>
#include <string_view>

namespace Lumo {

class StringFormat {
 public:
  StringFormat() = delete;

  // Separator before every group of three digits from the right.
  static std::string ToMoneyString(uint64_t value, std::string_view separator);
  // Whole T, B, M or K units, the remainder dropped; plain below 1000.
  static std::string ToMoneyAbbrev(uint64_t value);
};

}  // namespace Lumo
