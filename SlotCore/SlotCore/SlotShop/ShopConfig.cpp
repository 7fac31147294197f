/*
 * Loads configuration documents and converts price texts and coin amounts, giving a fixed fallback
 * for bad input instead of passing it on.
 */
#include "SlotCore/SlotCore/SlotShop/ShopConfig.h"

#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/engine/Resources.h"

namespace shopdetail {

json::Node LoadConfig(const std::string& name, std::string_view who) {
  const std::optional<std::string> text = engine::Resources::LoadText(name);
  if (!text) {
    core::Log::Errorf("{}: the configuration asset \"{}\" is missing; its tables stay empty", who, name);
    return json::Parse("{}");
  }
  std::string err;
  json::Node doc = json::ParseShared(*text, &err);
  // Catches broken text, where err has the reason, and valid JSON of another type such as an
  // array, where err is empty.
  if (!doc.IsObject()) {
    core::Log::Errorf("{}: \"{}\" is not a JSON object ({}); its tables stay empty", who, name,
                      err.empty() ? std::string("another JSON type") : err);
    return json::Parse("{}");
  }
  return doc;
}

std::optional<double> DecimalNumber(std::string_view text) {
  // The document reader's numeric-string rule: blanks, sign, digits, point, exponent.
  const std::optional<double> v = json::Node(json::Document(std::string(text))).TryDouble();
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

std::optional<double> PriceNumber(std::string_view price) {
  if (price.empty()) return std::nullopt;
  // Drops one byte whatever it is, so the text must start with a one-byte sign: "$4.99" gives
  // 4.99, but "12.99" would give 2.99.
  return DecimalNumber(price.substr(1));
}

uint64_t TruncateCoins(double v) {
  // Written as a negation so that NaN, which fails every comparison, ends here too.
  if (!(v > 0)) return 0;
  if (v >= 18446744073709551616.0) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(v);
}

}  // namespace shopdetail
