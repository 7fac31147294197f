#pragma once
// TolvaneSDK: the older analytics wrapper, reached only through
// MakeArrangements' text and name-only TrackEvent forms.

#include <string>
#include <string_view>

class TolvaneSDK {
 public:
  TolvaneSDK() = delete;

  // "k1,v1,k2,v2": split at every ',' into text pairs, sent to both back ends.
  static void TrackEvent(const std::string& eventName, const std::string& keyValueData);
  // The event with no parameters ("{}").
  static void TrackEvent(const std::string& eventName);
  // "[TVSDK] " + message, only while the SDK reports a debug build.
  static void LogInfo(std::string_view message);
};
