#pragma once
// RemoteConfig: typed reads of one sub-object of the SDK's remote JSON
// document "InterAdJson".

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/json/Node.h"

// The two keys the A/B groups read through RemoteConfig.
struct RemoteKey {
  static constexpr const char* AB_TEST = "new_strategy";
  static constexpr const char* EVENT = "new_popup";
};

// A view of the member `key` of the remote document, read from the SDK when
// built: build a new view for each use to see the current remote string.
class RemoteConfig {
 public:
  // The name of the remote-configuration string holding the document.
  static constexpr const char* RemoteConfigKey = "InterAdJson";

  // An empty, missing or broken remote string gives an empty view, in which
  // every read gives its default.
  explicit RemoteConfig(std::string_view key);

  // Numbers: the value's text read as a decimal number (sign, point and
  // exponent allowed, blanks around it), truncated toward zero; anything
  // else gives def.
  int Get(std::string_view k, int def) const;
  float Get(std::string_view k, float def) const;
  uint64_t Get(std::string_view k, uint64_t def) const;
  // "true" or "false" in any letter case; anything else gives def.
  bool Get(std::string_view k, bool def) const;
  // The value's text form; def when that is empty. A missing key is "null".
  std::string Get(std::string_view k, const std::string& def) const;
  std::string Get(std::string_view k, const char* def) const { return Get(k, std::string(def)); }

  // The kept sub-object; missing when the document has no such member.
  json::Node doc;
};
