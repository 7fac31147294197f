#pragma once
// AbTest_B: test group B (its own bet table, free-games section and bet floor).

#include "SlotCore/ABTest/AbTest.h"

// Group B.
class AbTest_B : public AbTest {
 public:
  std::string GetDataName() const override;
  // "freegames_b" when the data file has it.
  std::string GetFreeName(const json::Node& j) const override;
  // The index of the first bet level open to the player's level: the count of
  // the running game's bet levels that unlock below the floor of that level.
  int GetMinBetLevel() const override;

  // The bet-level floor for a shown level (level + 1): 0 below 50, then 5, 15 and 25.
  static int FloorForShownLevel(int shownLevel);
};
