/*
 * Turns flat text into key and value pairs and forwards each event to Appsflyer, then Firebase,
 * through OrvelSdk, with a debug-only log line last.
 */
#include "SlotCore/SDK/TolvaneSDK.h"

#include "SlotCore/SDK/OrvelSdk.h"
#include "platform/core/Log.h"
#include "platform/core/TextUtil.h"

void TolvaneSDK::TrackEvent(const std::string& eventName, const std::string& keyValueData) {
  const auto parts = core::Split(keyValueData, ",");
  json::OrderedMap data;
  // Testing i + 1 keeps the pair read in bounds: "a,1,b" gives three parts, so a=1 is stored and b
  // is left over. A comma inside a value shifts every later pair.
  for (size_t i = 0; i + 1 < parts.size(); i += 2)
    data.Set(parts[i], parts[i + 1]);
  if (parts.size() % 2 != 0 && !keyValueData.empty())
    core::Log::Warningf("[TrackEvent] {}: key '{}' has no value; dropped", eventName, parts.back());
  auto& sdk = OrvelSdk::Instance();
  sdk.TrackEventToAppsflyer(eventName, data);
  sdk.TrackEventToFirebase(eventName, data);
  LogInfo("[TrackEvent] " + eventName + " " + keyValueData);
}

void TolvaneSDK::TrackEvent(const std::string& eventName) {
  auto& sdk = OrvelSdk::Instance();
  sdk.TrackEventToAppsflyer(eventName, nullptr);
  sdk.TrackEventToFirebase(eventName, nullptr);
  LogInfo("[TrackEvent] " + eventName);
}

void TolvaneSDK::LogInfo(std::string_view message) {
  if (OrvelSdk::Instance().IsDebug()) core::Log::Infof("[TVSDK] {}", message);
}
