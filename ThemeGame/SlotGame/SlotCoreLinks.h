#pragma once
// SlotCoreLinks: the reads and writes of the player record, the configuration,
// the A/B test group and the game-data record that the engine's data types
// (bets, jackpots, the data file) make.

#include <cstdint>
#include <functional>
#include <string>

namespace json {
class Node;
}

// One seam to the core services: every member starts wired to the running
// services, and a test replaces the members it wants to control. Per thread,
// fresh after core::ResetAllSingletons.
struct SlotCoreLinks {
  SlotCoreLinks();

  static SlotCoreLinks& Inst();

  // The player's level (0-based).
  std::function<int()> playerLevel;
  // The player's bet level, shared by every theme that is not a VIP room.
  std::function<int()> playerBetLevel;
  std::function<void(int)> setPlayerBetLevel;
  // The player's VIP flag: set for the game while a VIP room is loaded.
  std::function<bool()> isVip;
  // The configuration's "open-to-all": every bet level is selectable.
  std::function<bool()> openToAll;
  // The A/B group's lowest selectable bet level.
  std::function<int()> groupMinBetLevel;
  // The A/B group's bet table name ("data" or "data_b").
  std::function<std::string()> dataName;
  // The A/B group's free-game key for this data file ("freegames" or "freegames_b").
  std::function<std::string(const json::Node& doc)> freeName;
  // The current theme's running pick-a-jackpot amount of a jackpot name.
  std::function<uint64_t(const std::string& name)> lastBetGetCoin;
};
