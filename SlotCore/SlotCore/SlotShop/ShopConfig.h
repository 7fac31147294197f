#pragma once
// Shared by the shop and the pigs: loading a configuration asset, reading a
// price text's number, and coin amounts computed in floating point.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Node.h"

namespace shopdetail {

// "Configs/spa", "Configs/bp" as a document. Missing or broken text is
// logged (who names the reader) and read as "{}", so every table stays empty.
json::Node LoadConfig(const std::string& name, std::string_view who);

// A decimal number with "." as the point, blanks around it allowed; nullopt
// for anything else ("REE", "", "1,000", "inf").
std::optional<double> DecimalNumber(std::string_view text);
// The number of a price text without its currency sign ("$0.99" -> 0.99).
std::optional<double> PriceNumber(std::string_view price);

// Truncated toward zero as the amounts are; 0 below zero (and for NaN), the
// largest amount past 64 bits, where a plain cast would be undefined.
uint64_t TruncateCoins(double v);

}  // namespace shopdetail
