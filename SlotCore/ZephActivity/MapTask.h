#pragma once
// One task and one prize of a theme-map level, as the level files give them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {
class ByteReader;
class ByteWriter;
}  // namespace core

namespace Zeph::Activity {

enum class MapTaskType : int {
  WIN_COIN = 0,
  BET_COIN = 1,
  SPIN_TIME = 2,
  COLLECT_ITEM = 3,
  MAX_BET_TIME = 4,
  FREE_TRIGGER = 5,
  FEATURE_TRIGGER = 6,
  FEATURE_TIME = 7,
  FREE_TIME = 8,
  FREE_COIN = 9,
  FEATURE_COIN = 10,
  BONUS_TIME = 11,
  BINGO_TIME = 12,
  BIG_WIN_TIME = 13,
  WIN_TIME = 14,
};

enum class MapPrizeType : int {
  COIN = 0,
  DIAMOND = 1,
  TICKET = 2,
  PACKCARD_1 = 3,
  PACKCARD_2 = 4,
  PACKCARD_3 = 5,
  SCRATCHCARD = 6,
  WHEEL = 7,
  BOX = 8,
};

// The level file's strings; none for a string outside the tables.
std::optional<MapTaskType> ParseMapTaskType(std::string_view text);
std::optional<MapPrizeType> ParseMapPrizeType(std::string_view text);
// The level file's string of a type ("" for the types without one).
std::string_view MapTaskTypeName(MapTaskType type);

class MapTask {
 public:
  MapTaskType type = MapTaskType::WIN_COIN;
  uint64_t collectCount = 0;
  uint64_t targetCount = 0;
  int baseCount = 0;
  // The history bet when the task was made or last reset.
  uint64_t bet = 0;

  bool IsCoin() const;
  std::string GetDesc() const;
  std::string GetIconUrl() const;
  // Progress from zero at the present history bet.
  void Reset();
  void Save(core::ByteWriter& w, int32_t salt) const;
  void Read(core::ByteReader& r, int32_t salt);
  // Coin tasks: bet × base count; the others: the base count.
  void Init();
  void AddCount(uint64_t n);
  bool IsCompleted() const { return collectCount >= targetCount; }
  float GetProgress() const;
  uint64_t GetTargetCount() const { return targetCount; }
};

class MapPrize {
 public:
  MapPrizeType type = MapPrizeType::COIN;
  int count = 0;

  bool IsCoin() const { return type == MapPrizeType::COIN; }
  int GetTypeIndex() const { return static_cast<int>(type); }
};

}  // namespace Zeph::Activity
