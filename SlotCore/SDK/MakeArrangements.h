#pragma once
// MakeArrangements: the one analytics entry point. Each event goes to both
// back ends of the SDK bridge, AppsFlyer first, then Firebase.

#include <cstdint>
#include <string>

#include "platform/json/Write.h"

// Static analytics entry point. Parameter values are texts or integers; coin
// amounts never travel as numbers, only as their digit counts.
class MakeArrangements {
 public:
  MakeArrangements() = delete;

  // Sends the event unchanged, logging each pair first.
  static void TrackEvent(const std::string& category, const json::OrderedMap& keyValueData);
  // Adds "player_type" (the segment's enumerator name), sends, then logs each
  // pair. A map that already holds "player_type" is refused (logged, nothing sent).
  static void TrackEventWithPlayerInfo(const std::string& category, json::OrderedMap keyValueData);
  // The older wrapper's forms: "k1,v1,k2,v2" pairs, or the name alone.
  static void TrackEvent(const std::string& category, const std::string& keyValueData);
  static void TrackEvent(const std::string& category);

  // "UNKNOWN_PLAYER" (-1) to "LOST_PLAYER" (8); "UNKNOWN_PLAYER" for any other value.
  static const char* PlayerTypeName(int32_t playerType);
  // The segment sent as "player_type": the player's, "UNKNOWN_PLAYER" before login.
  static int32_t CurrentPlayerType();
};
