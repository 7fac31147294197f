/*
 * Turns one analytics event into two sends, AppsFlyer and then Firebase, through the shared
 * OrvelSdk object, and writes its pairs to the log. The plain map form logs before it sends; the
 * form with player info first adds the player's segment to its own copy of the map, then sends and
 * logs last. The text and name-only forms skip both helpers and hand the event to TolvaneSDK.
 * Nothing is stored here between calls.
 */
#include "SlotCore/SDK/MakeArrangements.h"

#include <fmt/format.h>

#include <variant>

#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SDK/TolvaneSDK.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "platform/core/Log.h"

namespace {

constexpr const char* kPlayerTypeKey = "player_type";

std::string ValueText(const json::Scalar& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        // Text and flags are picked off first, so text is logged as it stands and a flag reads as
        // a word; the other types are left to fmt.
        if constexpr (std::is_same_v<T, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<T, bool>) {
          return v ? "true" : "false";
        } else {
          return fmt::format("{}", v);
        }
      },
      value);
}

void LogPairs(const std::string& category, const json::OrderedMap& data) {
  for (const auto& [key, value] : data)
    core::Log::Infof("category : {},key : {},value : {}", category, key, ValueText(value));
}

void Send(const std::string& category, const json::OrderedMap& data) {
  auto& sdk = OrvelSdk::Instance();
  sdk.TrackEventToAppsflyer(category, data);
  sdk.TrackEventToFirebase(category, data);
}

}  // namespace

void MakeArrangements::TrackEvent(const std::string& category, const json::OrderedMap& keyValueData) {
  LogPairs(category, keyValueData);
  Send(category, keyValueData);
}

void MakeArrangements::TrackEventWithPlayerInfo(const std::string& category, json::OrderedMap keyValueData) {
  if (keyValueData.Has(kPlayerTypeKey)) {
    core::Log::Errorf("track event {}: the parameters already hold {}; not sent", category, kPlayerTypeKey);
    return;
  }
  // The map came in by value, so the added pair does not show up in the caller's map.
  keyValueData.Set(kPlayerTypeKey, PlayerTypeName(CurrentPlayerType()));
  Send(category, keyValueData);
  LogPairs(category, keyValueData);
}

void MakeArrangements::TrackEvent(const std::string& category, const std::string& keyValueData) {
  TolvaneSDK::TrackEvent(category, keyValueData);
}

void MakeArrangements::TrackEvent(const std::string& category) {
  TolvaneSDK::TrackEvent(category);
}

const char* MakeArrangements::PlayerTypeName(int32_t playerType) {
  static constexpr const char* kNames[] = {"UNKNOWN_PLAYER", "NEW_PLAYER",  "NORMAL_PLAYER", "GAME_PLAYER",
                                           "LOYAL_PLAYER",   "PAY1_PLAYER", "PAY2_PLAYER",   "PAY3_PLAYER",
                                           "PAY4_PLAYER",    "LOST_PLAYER"};
  if (playerType < -1 || playerType > 8) return kNames[0];
  // The names start at -1, hence the shift: -1 reads index 0, 4 reads index 5, "PAY1_PLAYER", and
  // 8 reads index 9, the last.
  return kNames[playerType + 1];
}

int32_t MakeArrangements::CurrentPlayerType() {
  // Events can fire before login made the player; they go out as unclassified.
  const SlotPlayer* player = SlotPlayer::Inst();
  return player ? static_cast<int32_t>(player->GetPlayerType()) : -1;
}
