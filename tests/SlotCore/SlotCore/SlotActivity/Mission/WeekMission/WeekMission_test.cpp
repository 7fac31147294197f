/*
 * Checks the weekly board built from a JSON configuration: when a week begins, how missions climb
 * their levels, what collecting pays and how a saved week meets a changed configuration. Events
 * raised through SlotEvent finish a mission's current level, and CollectFruits then sums the
 * prizes and moves the level up. The start of the week and the saved record outlive a board, so a
 * second one built in the same MissionWorld goes on from the first.
 */
#include "SlotCore/SlotCore/SlotActivity/Mission/WeekMission/WeekMission.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "SlotCore/SlotCore/SlotActivity/BattlePass/SlotBattlePassMaster.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "platform/json/Node.h"
#include "tests/SlotCore/SlotCore/SlotActivity/Mission/MissionWorld.h"

namespace {

using missiontest::kDay;
using missiontest::MissionWorld;

// Three missions: spins (five levels), used items (five levels, prizes as
// given) and big wins of only two levels.
std::string Config(const std::string& itemPrize = R"({"coin": 5})") {
  // Targets run from 1 to n with the same prize throughout, so a single event finishes level 0 of
  // a mission.
  auto levels = [](const std::string& prize, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
      out += (i ? "," : "") + std::string(R"({"target": )") + std::to_string(i + 1) + R"(, "prize": )" +
             prize + "}";
    return "[" + out + "]";
  };
  return R"({"missions": [{"type": 1, "level": )" + levels(R"({"point": 10})", 5) + R"(},
      {"type": 9, "level": )" +
         levels(itemPrize, 5) + R"(},
      {"type": 2, "level": )" +
         levels(R"({"diamond": 2})", 2) + R"(}],
    "endPrize": {"box": 1, "coin": 100}})";
}

std::unique_ptr<WeekMission> Board(const std::string& config = Config()) {
  return std::make_unique<WeekMission>(json::Parse(config));
}

void Raise(const std::string& event, const std::string& type, uint64_t count = 1) {
  SlotEvent::Trigger(event, std::any(TaskEvent(event, type, "any", count)));
}

TEST(WeekMission, AWeekRollsOverOnlyPastSevenDaysFromItsStart) {
  MissionWorld w;
  const int64_t midnight = MissionWorld::Midnight();
  struct Case {
    int64_t storedStart;  // 0: none stored
    bool rolls;
  };
  // 7 * 86400 is 604800, so a start 604799 seconds back is kept and one 604800 back rolls over.
  // The age is measured from today's midnight: measured from the clock, which stands at 08:00, the
  // second case would already be past seven days.
  const Case cases[] = {{0, true}, {midnight - 604799, false}, {midnight - 7 * kDay, true}};
  for (const auto& c : cases) {
    MissionWorld::Store().SetInt("week-login-time", static_cast<int32_t>(c.storedStart));
    auto board = Board();
    if (!c.rolls) {
      EXPECT_EQ(MissionWorld::Store().GetInt("week-login-time"), c.storedStart);
    } else {
      EXPECT_EQ(MissionWorld::Store().GetInt("week-login-time"), midnight);
    }
    // 5 + 5 + 2 levels give 12, one point for a level whatever its prize.
    EXPECT_EQ(board->_scoreMax, 12);
  }
}

TEST(WeekMission, LevelsMoveUpOneByOneAndStopAtTheLast) {
  MissionWorld w;
  auto board = Board();
  // Levels count from 0, so 3 is the fourth of five and one step reaches the last.
  board->levels[0] = 3;
  board->LevelUp(0);
  EXPECT_EQ(board->levels[0], 4);
  EXPECT_TRUE(board->IsMaxLevel(0));
  board->LevelUp(0);
  EXPECT_EQ(board->levels[0], 4);
  // A mission of two levels stops at its second.
  board->LevelUp(2);
  board->LevelUp(2);
  EXPECT_EQ(board->levels[2], 1);
}

TEST(WeekMission, CollectingAllSumsTheFinishedLevelsIntoOneWindow) {
  MissionWorld w;
  auto board = Board();
  Raise("spin", "time");
  Raise("use-item", "time");
  Raise("big-win", "huge");
  EXPECT_EQ(board->GetFruitCount(), 3);
  // An index of -1 collects from all missions, while 0 or more names a single one.
  board->CollectFruits(nullptr, {}, -1);
  // The sums come as coin, point, diamond, although the mission that pays points stands first in
  // the configuration.
  EXPECT_EQ(board->lastSums,
            (std::vector<std::pair<std::string, int32_t>>{{"coin", 5}, {"point", 10}, {"diamond", 2}}));
  EXPECT_EQ(board->levels, (std::vector<int32_t>{1, 1, 1}));
  EXPECT_EQ(board->GetFruitCount(), 0);
}

TEST(WeekMission, ALevelWithoutPrizesStillCountsTowardsTheEndBox) {
  MissionWorld w;
  auto board = Board(Config("{}"));
  Raise("use-item", "time");
  board->CollectFruits(nullptr, {}, 1);
  EXPECT_TRUE(board->lastSums.empty());
  EXPECT_EQ(board->_score, 1);
  EXPECT_EQ(board->levels[1], 1);
}

TEST(WeekMission, ARecordOfAnotherMissionCountReadsWhatFits) {
  MissionWorld w;
  {
    auto board = Board();
    Raise("spin", "time");
    board->CollectFruits(nullptr, {}, 0);
    ASSERT_TRUE(board->Save());
  }
  // More missions configured now: the saved ones come back, the new one starts at level 0.
  const std::string more =
      Config().replace(Config().find("],\n    \"endPrize\""), 1,
                       R"(, {"type": 8, "level": [{"target": 1, "prize": {"coin": 1}}]}])");
  // The replacement touched one character, the bracket closing the missions, so a fourth mission
  // is appended and the end prize stays.
  auto bigger = Board(more);
  ASSERT_EQ(bigger->_tasks.size(), 4u);
  EXPECT_EQ(bigger->levels[0], 1);
  EXPECT_EQ(bigger->levels[3], 0);
  EXPECT_TRUE(bigger->_tasks[3]._tasks[0]->listening());
  // The record now holds four missions, which the next board reads with room for one.
  ASSERT_TRUE(bigger->Save());
  // Fewer missions: the extras are dropped, the first ones kept.
  auto smaller = Board(R"({"missions": [{"type": 1, "level": [{"target": 1}, {"target": 2}]}]})");
  ASSERT_EQ(smaller->_tasks.size(), 1u);
  EXPECT_EQ(smaller->levels[0], 1);
  // No configuration: nothing is written over the player's week.
  auto none = Board("[]");
  EXPECT_FALSE(none->Save());
}

}  // namespace
