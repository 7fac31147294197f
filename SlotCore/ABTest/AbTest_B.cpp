/*
 * Answers with group B's asset names and derives the lowest bet index from the player's level and
 * the running game's bet table.
 */
#include "SlotCore/ABTest/AbTest_B.h"

#include <array>
#include <utility>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/SlotPlayer.h"

std::string AbTest_B::GetDataName() const {
  return "data_b";
}

std::string AbTest_B::GetFreeName(const json::Node& j) const {
  return j.Has("freegames_b") ? "freegames_b" : "freegames";
}

int AbTest_B::FloorForShownLevel(int shownLevel) {
  static constexpr std::array<std::pair<int, int>, 3> kFloors = {{{50, 5}, {80, 15}, {100, 25}}};
  int value = 0;
  // Thresholds must stay in ascending order, because the last match wins: 85 passes 50 and 80,
  // giving 15.
  for (const auto& [threshold, floor] : kFloors)
    if (shownLevel >= threshold) value = floor;
  return value;
}

int AbTest_B::GetMinBetLevel() const {
  const SlotPlayer* player = SlotPlayer::Inst();
  const int value = FloorForShownLevel((player ? player->GetLevel() : 0) + 1);
  const ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  if (!game) return 0;
  int count = 0;
  // The count serves as an index only if the table ascends by unlock level. With floor 15 and
  // unlocks 1, 10, 15, 20, two lie below, so index 2 is returned.
  for (const auto& [unlockLevel, bet] : game->_betLevels())
    if (unlockLevel < value) ++count;
  return count;
}
