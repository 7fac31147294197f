// The seven-day board, the daily mission and the newbie chain on the virtual
// clock: when their days turn, what they pay and what survives a restart.

#include <gtest/gtest.h>

#include <any>
#include <string>

#include "SlotCore/SlotCore/SlotActivity/Mission/DailyMission/DailyMission.h"
#include "SlotCore/SlotCore/SlotActivity/Mission/DailyTaskMaster.h"
#include "SlotCore/SlotCore/SlotActivity/Mission/SlotNewbieTaskMaster.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Files.h"
#include "tests/SlotCore/SlotCore/SlotActivity/Mission/MissionWorld.h"

namespace {

using missiontest::kDay;
using missiontest::MissionWorld;

// The fixed theme matters: the third task of the board's first day is bound to theme_dragonfury
// and would ignore a spin from another theme.
void Raise(const std::string& event, const std::string& type, uint64_t count = 1) {
  SlotEvent::Trigger(event, std::any(TaskEvent(event, type, "theme_dragonfury", count)));
}

TEST(DailyTaskMaster, TheFirstOpeningStartsDayOneWithItsLoginDone) {
  MissionWorld w;
  DailyTaskMaster& board = DailyTaskMaster::Inst();
  EXPECT_EQ(board._loginDay, 1);
  const auto& tasks = board._tasks[0]._tasks;
  ASSERT_EQ(tasks.size(), 3u);
  EXPECT_TRUE(tasks[0]->IsDone());
  EXPECT_EQ(tasks[2]->_type->_inTheme, "theme_dragonfury");
  // The key holds the local midnight of the day and not the moment of opening. The clock starts at
  // 08:00 local time here, so the two differ by eight hours.
  EXPECT_EQ(MissionWorld::Store().GetInt(DailyTaskMaster::kLoginKey), MissionWorld::Midnight());
  EXPECT_EQ(board._finalReward, 100000000u);
  EXPECT_EQ(board._scores[0]._reward, 4000000u);
}

TEST(DailyTaskMaster, ADayTurnsAFullDayAfterTheStoredMidnightOneStepAtATime) {
  MissionWorld w;
  DailyTaskMaster& board = DailyTaskMaster::Inst();
  const int64_t midnight = MissionWorld::Midnight();
  // The bound is inclusive: 86399 seconds after the stored midnight nothing turns, at 86400 the
  // day does.
  MissionWorld::SetNow(midnight + kDay - 1);
  EXPECT_FALSE(board.CheckLoginDay());
  MissionWorld::SetNow(midnight + kDay);
  EXPECT_TRUE(board.CheckLoginDay());
  EXPECT_EQ(board._loginDay, 2);
  EXPECT_EQ(board._tasks[1]._tasks.size(), 4u);
  // Day 1's open tasks still count.
  Raise("spin", "time");
  EXPECT_EQ(board._tasks[0]._tasks[2]->_current, 1u);
  // Several days have passed since day 2 began, yet the board goes from 2 to 3 and the second call
  // returns false. Missed days are not made up by calling again.
  MissionWorld::SetNow(midnight + 5 * kDay);
  EXPECT_TRUE(board.CheckLoginDay());
  EXPECT_FALSE(board.CheckLoginDay());
  EXPECT_EQ(board._loginDay, 3);
}

TEST(DailyTaskMaster, AfterDaySevenANewWeekKeepsTheRewardsUntilTheNextStart) {
  MissionWorld w;
  DailyTaskMaster& board = DailyTaskMaster::Inst();
  // Six turns of one day each lead from day 1 to day 7.
  for (int d = 1; d < 7; ++d) {
    MissionWorld::SetNow(MissionWorld::Now() + kDay);
    board.CheckLoginDay();
  }
  ASSERT_EQ(board._loginDay, 7);
  board._score = 500;
  board._scores[0]._got = true;
  // This value feeds the final reward, which comes out in whole millions: 123456789 gives
  // 123000000. The first score reward stays at the 4000000 it had in the first week.
  MissionWorld::Store().SetLong("hisb", 123456789);
  MissionWorld::SetNow(MissionWorld::Now() + kDay);
  EXPECT_TRUE(board.CheckLoginDay());
  EXPECT_EQ(board._loginDay, 1);
  EXPECT_EQ(board._score, 0);
  EXPECT_FALSE(board._scores[0]._got);
  EXPECT_EQ(board._finalReward, 123000000u);
  EXPECT_EQ(board._scores[0]._reward, 4000000u);
  // Indices 1 to 6 are days 2 to 7. They were filled during the old week and have to be empty
  // again after the wrap.
  for (int d = 1; d < 7; ++d)
    EXPECT_TRUE(board._tasks[static_cast<size_t>(d)]._tasks.empty());
}

TEST(DailyMission, ItsCycleStepsOncePerDayAndRenewsItsFinalReward) {
  MissionWorld w;
  DailyMission& mission = DailyMission::Inst();
  EXPECT_EQ(mission._loginDay, 0) << "below shown level 11 only the panel starts a day";
  // Expected coin steps for days 1 to 7. Day 7 drops back to 20 after two days at 30, so a value
  // that simply grows with the day would fail.
  const int kSteps[] = {10, 10, 20, 20, 30, 30, 20};
  for (int d = 1; d <= 7; ++d) {
    // Three days pass between checks, but a check moves the cycle by one day, and a second check
    // at the same moment moves nothing.
    if (d > 1) MissionWorld::SetNow(MissionWorld::Now() + 3 * kDay);
    EXPECT_TRUE(mission.CheckLoginDay());
    EXPECT_FALSE(mission.CheckLoginDay());
    EXPECT_EQ(mission._loginDay, d);
    EXPECT_EQ(mission.GetCoinConfig(), kSteps[d - 1]);
  }
  int32_t normal = 0;
  for (const auto& t : mission.taskNormal._tasks)
    normal += t->_score;
  EXPECT_EQ(normal, 310);
  EXPECT_EQ(mission.GetScoreMax(), 410);
  mission.getBox1 = true;
  mission._score = 70;
  MissionWorld::Store().SetLong("hisb", 5000);
  // The 1 is planted so that the renewal shows. With hisb at 5000 the new cycle still gives
  // 100000000, so a low stored value does not pull the reward down with it.
  mission._finalReward = 1;
  MissionWorld::SetNow(MissionWorld::Now() + kDay);
  EXPECT_TRUE(mission.CheckLoginDay());
  EXPECT_EQ(mission._loginDay, 1);
  EXPECT_EQ(mission._finalReward, 100000000u);
  EXPECT_EQ(mission._score, 0);
  EXPECT_FALSE(mission.getBox1);
}

TEST(DailyGoals, ARewardedVideoAdvancesTheWatchAdTasksOfBothGoals) {
  MissionWorld w;
  DailyTaskMaster& board = DailyTaskMaster::Inst();
  DailyMission& mission = DailyMission::Inst();
  // At this level the mission has not begun a day by itself, so without this call it would have no
  // watch-ad task to advance.
  mission.CheckLoginDay();
  // The payload is a plain UniValue and not a TaskEvent, so the goals have to turn the event into
  // watch-ad progress themselves. One trigger adds one to both.
  SlotEvent::Trigger("watch-reward-video", UniValue(0));
  EXPECT_EQ(board._tasks[0]._tasks[1]->_current, 1u);
  EXPECT_EQ(mission.taskNormal._tasks[0]->_type->_name, "watch-ad");
  EXPECT_EQ(mission.taskNormal._tasks[0]->_current, 1u);
}

TEST(DailyGoals, ARestartResumesOpenTasksAndKeepsDoneOnesDone) {
  MissionWorld w;
  DailyTaskMaster::Inst();
  DailyMission::Inst().CheckLoginDay();
  Raise("spin", "time", 1);
  ASSERT_TRUE(DailyTaskMaster::Inst().Save());
  ASSERT_TRUE(DailyMission::Inst().Save());
  // Relaunch drops the old singleton and builds a new one from its file, so references taken
  // before it must not be used any more. Both goals have to be saved first, or the spin above
  // would be lost.
  DailyTaskMaster& board = MissionWorld::Relaunch<DailyTaskMaster>();
  DailyMission& mission = MissionWorld::Relaunch<DailyMission>();
  EXPECT_EQ(board._loginDay, 1);
  EXPECT_EQ(mission._loginDay, 1);
  const auto& login = board._tasks[0]._tasks[0];
  EXPECT_TRUE(login->IsDone());
  // A done task comes back without a subscription, while the open spin tasks go on from the saved
  // 1 to 2.
  EXPECT_FALSE(login->listening());
  Raise("spin", "time", 1);
  EXPECT_EQ(board._tasks[0]._tasks[2]->_current, 2u);
  EXPECT_EQ(mission.taskNormal._tasks[1]->_current, 2u);
}

TEST(DailyGoals, ADamagedRecordStartsTheGoalAfreshAndKeepsItsDayKey) {
  MissionWorld w;
  DailyTaskMaster::Inst();
  ASSERT_TRUE(DailyTaskMaster::Inst().Save());
  const std::string path = SlotDB::FilePath(DailyTaskMaster::kFile);
  core::Bytes bytes = core::Files::ReadAll(path).value();
  // Cutting three bytes leaves a file that exists and can be loaded as bytes but is no longer a
  // whole record, which is a different case from a missing file.
  bytes.resize(bytes.size() - 3);
  ASSERT_TRUE(core::AtomicWrite(path, core::ByteView(bytes)));
  const int32_t day = MissionWorld::Store().GetInt(DailyTaskMaster::kLoginKey);
  DailyTaskMaster& board = MissionWorld::Relaunch<DailyTaskMaster>();
  // Read as without a file: the stored day key says today has begun, so no new day.
  EXPECT_EQ(MissionWorld::Store().GetInt(DailyTaskMaster::kLoginKey), day);
  EXPECT_EQ(board._loginDay, 1);
  EXPECT_EQ(board._tasks[0]._tasks.size(), 3u);
  EXPECT_TRUE(w.h.log().Contains("dtm"));
}

TEST(DailyGoals, CollectsPayWhatThePanelsPay) {
  MissionWorld w;
  DailyTaskMaster& board = DailyTaskMaster::Inst();
  const num::BigInt before = w.player->GetGold();
  // The day counts from 1 and the task from 0, so (1, 0) is _tasks[0]._tasks[0]. A refused collect
  // returns 0 and leaves the score at 5.
  EXPECT_EQ(board.CollectTask(1, 0), 2u * 2000u);  // login: score 5 pays 2 reference bets
  EXPECT_EQ(board.CollectTask(1, 0), 0u) << "once";
  EXPECT_EQ(board.CollectTask(1, 1), 0u) << "not done";
  EXPECT_EQ(board._score, 5);
  DailyMission& mission = DailyMission::Inst();
  mission.CheckLoginDay();
  // Progress is written directly, without events, so collecting has to judge a task by its
  // counters and not by a completion event.
  for (auto& t : mission.taskNormal._tasks)
    t->_current = t->_target;
  uint64_t paid = 0;
  for (size_t i = 0; i < mission.taskNormal._tasks.size(); ++i)
    paid += mission.CollectTask(i);
  // Day 1: scores 20, 30, 20, 30 over steps of 10, times the reference bet clamped up to 8000.
  EXPECT_EQ(paid, (2u + 3u + 2u + 3u) * 8000u);
  ASSERT_EQ(mission.taskEnd._tasks.size(), 1u) << "the last normal task unlocks the end task";
  EXPECT_TRUE(mission.taskEnd._tasks[0]->listening());
  // The login task gave 2 * 2000 = 4000 and the mission 10 * 8000 = 80000, so the gold has to rise
  // by 84000: the returned amounts are what the player really got.
  EXPECT_EQ(w.player->GetGold() - before, num::BigInt(4000 + paid));
}

TEST(SlotNewbieTaskMaster, RunsOnlyWhenSwitchedOn) {
  {
    MissionWorld w;
    SlotNewbieTaskMaster& chain = SlotNewbieTaskMaster::Inst();
    EXPECT_FALSE(chain.HasTasks());
    EXPECT_TRUE(chain.tasks.empty());
    chain.ForceComplete();
    // The default of -1 tells a 0 that was written from a key that was never stored.
    EXPECT_EQ(MissionWorld::Store().GetInt(SlotNewbieTaskMaster::kSwitchKey, -1), 0);
  }
  {
    MissionWorld w(1);
    // The switch has to be stored before the first Inst, because that call builds the chain. The
    // block's own MissionWorld keeps the empty chain from the block above out of this one.
    MissionWorld::Store().SetInt(SlotNewbieTaskMaster::kSwitchKey, 1);
    SlotNewbieTaskMaster& chain = SlotNewbieTaskMaster::Inst();
    ASSERT_EQ(chain.tasks.size(), 3u);
    // The tasks form a chain: the first one listens while the second still waits for its turn.
    EXPECT_TRUE(chain.tasks[0]->listening());
    EXPECT_FALSE(chain.tasks[1]->listening());
    Raise("spin", "time");
    EXPECT_EQ(chain.tasks[0]->_current, 1u);
    for (auto& t : chain.tasks) {
      t->_current = t->_target;
      t->_got = true;
    }
    ASSERT_TRUE(chain.Save());
    SlotNewbieTaskMaster& again = MissionWorld::Relaunch<SlotNewbieTaskMaster>();
    EXPECT_FALSE(again.HasTasks()) << "all done and collected: finished while built";
    EXPECT_EQ(MissionWorld::Store().GetInt(SlotNewbieTaskMaster::kSwitchKey), 0);
  }
}

}  // namespace
