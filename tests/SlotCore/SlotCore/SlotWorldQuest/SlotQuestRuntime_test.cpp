/*
 * Tests a quest run from its JSON configuration through counting, saving and reloading. A test
 * builds a MissionWorld before anything else, since the store, the clock and the log come from it.
 * Launch installs a configuration and hands out the run, CountEvent feeds it single events without
 * the engine, and ActiveNextTask moves it on. A restart is played by OnSave followed by another
 * Launch in the same world, which reads what was stored. Coin goals and the grand prize are
 * multiplied by the reference bet, 2000 unless a test sets "hisb".
 */
#include "SlotCore/SlotCore/SlotWorldQuest/SlotQuestRuntime.h"

#include <gtest/gtest.h>

#include <string>

#include "SlotCore/SlotCore/Data/VersionData.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotTimer.h"
#include "SlotCore/SlotCore/SlotWorldQuest/SlotWorldQuest.h"
#include "platform/core/Prefs.h"
#include "tests/SlotCore/SlotCore/SlotActivity/Mission/MissionWorld.h"

namespace {

using missiontest::MissionWorld;

constexpr int32_t kHour = 3600;

// A quest of one stage whose tasks are given as JSON, running an hour.
std::string Config(const std::string& tasks, const std::string& extra = "") {
  // `tasks` is pasted inside the array brackets, so several tasks are joined by commas; `extra`
  // lands right after a value, so it has to begin with a comma.
  return R"({"duration": 3600, "package": "pack_worldtrip", "comp": "pack_worldtrip_main", "reward": 100)" +
         extra + R"(, "stages": [{"reward": 5, "tasks": [)" + tasks + "]}]}";
}

SlotQuestRuntime& Launch(const std::string& config) {
  // The configuration must be one that Install accepts, because the result is dereferenced below;
  // refused ones call Install directly. The returned reference points into the installed quest, so
  // a test takes a new one after another launch.
  SlotWorldQuest* q = SlotWorldQuest::Install(config);
  EXPECT_TRUE(q);
  return *q->_runtime;
}

TaskEvent Event(const std::string& name, const std::string& type, uint64_t count) {
  return TaskEvent(name, type, "theme_zeus", count);
}

TEST(SlotQuestRuntime, FirstLaunchDropsTheOldRunAndStartsFresh) {
  MissionWorld w;
  SlotDB& db = MissionWorld::Store();
  // What an earlier install left behind, then a launch with no data version.
  db.SetBool("_swq_1_e_b", true);
  db.SetInt("_swq_1_ta_i", 1);
  db.SetBool("event_first_magic_explore_task1_finish", false);
  VersionData::GetVersion();
  ASSERT_TRUE(VersionData::IsFirstVersion1());
  SlotQuestRuntime& r =
      Launch(Config(R"({"theme": "theme_zeus", "target": {"spin": 3}}, {"target": {"win": 2}})"));
  EXPECT_TRUE(w.h.log().Contains("clear save"));
  // The defaults in these two reads are the opposite of the expected values, so a missing key
  // fails: the old run's flag must be stored as false and the event flag as true.
  EXPECT_FALSE(db.GetBool("_swq_1_e_b", true));
  EXPECT_TRUE(db.GetBool("event_first_magic_explore_task1_finish", false));
  EXPECT_TRUE(r._valid);
  EXPECT_EQ(r._taskIdx, 0);
  EXPECT_EQ(r._targets.at("spin"), 3u);
  EXPECT_EQ(r._taskRewards.size(), 2u);
  EXPECT_EQ(r._totalReward, 200000u) << "100 x the reference bet of 2000";
  EXPECT_TRUE(SlotTimer::Inst().IsTick("_swq_1_sqr"));
}

TEST(SlotQuestRuntime, TheCountingRule) {
  MissionWorld w;
  SlotQuestRuntime& r = Launch(Config(R"({"target": {"spin": 30, "win_gold": 1, "free": 1}})"));
  // A refused event must not add to the count: the 2 here would otherwise end the goal of 30 at
  // the 28th single spin below.
  EXPECT_FALSE(r.CountEvent("spin", Event("spin-time", "time", 2)).counted)
      << "\"*\" takes counts of 0 or 1 only";
  EXPECT_FALSE(r.CountEvent("win_gold", Event("win", "time", 1)).counted) << "another type";
  EXPECT_TRUE(r.CountEvent("free", Event("win", "freegame", 1)).completed);
  EXPECT_FALSE(r.CountEvent("free", Event("win", "freegame", 1)).completed) << "completed once";
  for (int i = 0; i < 29; ++i)
    EXPECT_FALSE(r.CountEvent("spin", Event("spin-time", "time", 1)).completed);
  EXPECT_TRUE(r.CountEvent("spin", Event("spin-time", "time", 1)).completed);
  EXPECT_FALSE(r.IsCurrentTaskComplete()) << "the coins are still open";
  // The goal of 1 opened at 1 x 2000 = 2000 coins, so 1999 counts but leaves it one coin short,
  // and the next win passes it.
  EXPECT_TRUE(r.CountEvent("win_gold", Event("win", "gold", 1999)).counted);
  EXPECT_TRUE(r.CountEvent("win_gold", Event("win", "gold", 5000)).completed)
      << "a count above 1 is fine for a typed goal";
  EXPECT_TRUE(r.IsCurrentTaskComplete());
  EXPECT_FALSE(r.CountEvent("free", Event("win", "freegame", 1)).counted) << "a complete task takes nothing";
  EXPECT_EQ(r._currents.at("spin"), 30u);
}

TEST(SlotQuestRuntime, CoinGoalsScaleWhenTheTaskOpens) {
  MissionWorld w;
  // The reference bet is applied when a task opens: 20 x 5000 = 100000 for the coin goal, while
  // the spin goal stays 20.
  MissionWorld::Store().SetLong("hisb", 5000);
  SlotQuestRuntime& r =
      Launch(Config(R"({"target": {"win_gold": 20, "spin": 20}}, {"target": {"game_bet": 3}})"));
  EXPECT_EQ(r._targets.at("win_gold"), 100000u);
  EXPECT_EQ(r._targets.at("spin"), 20u);
  MissionWorld::Store().SetLong("hisb", 8000);
  EXPECT_EQ(r._targets.at("win_gold"), 100000u) << "a later reference bet leaves it";
  r.ActiveNextTask();
  EXPECT_EQ(r._targets.at("game_bet"), 24000u) << "the next task opens at the bet of its moment";
}

TEST(SlotQuestRuntime, IconProgressGivesEachGoalAThird) {
  MissionWorld w;
  struct Case {
    const char* target;
    float expected;
  };
  const Case cases[] = {
      {R"({"spin": 2, "win": 2})", 2.0f / 3.0f},
      {R"({"spin": 2, "win": 2, "feature": 4})", 2.0f / 3.0f + 1.0f / 6.0f},
      {R"({"spin": 2, "feature": 0})", 2.0f / 3.0f},  // a count of 0 is met from the start
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    SlotQuestRuntime& r = Launch(Config(std::string(R"({"target": )") + c.target + "}"));
    // Three rounds against goals of 2 take "spin" past its target while "feature" is still open,
    // so a full goal must stay at one third. The feature event then adds 2 of 4, half of a third,
    // which is the 1/6. Events without a matching goal, such as the wins in the last case, add
    // nothing.
    for (int i = 0; i < 3; ++i) {
      r.CountEvent("spin", Event("spin-time", "time", 1));
      r.CountEvent("win", Event("win", "time", 1));
    }
    r.CountEvent("feature", Event("feature", "feature", 2));
    EXPECT_FLOAT_EQ(r.GetIconProgress(), c.expected);
  }
}

TEST(SlotQuestRuntime, TheLastTaskFinishesTheRunAndSavesOnlyItsIndex) {
  MissionWorld w;
  SlotDB& db = MissionWorld::Store();
  SlotQuestRuntime& r = Launch(Config(R"({"target": {"spin": 1}}, {"target": {"spin": 1}})"));
  r.OnSave();
  EXPECT_TRUE(db.GetBool("_swq_1_e_b"));
  EXPECT_EQ(db.GetLong("_swq_1_trd_1"), 0u) << "the task rewards are saved";
  EXPECT_EQ(db.GetLong("_swq_1spin_ta"), 1u);
  // The first save wrote both keys. With them removed, their absence after the second save shows
  // that a finished run does not write its goals again.
  db.Remove("_swq_1_e_b");
  db.Remove("_swq_1spin_cr");
  // The first call opens task 1; the second steps past the last task and sets the index to kDone.
  r.ActiveNextTask();
  r.ActiveNextTask();
  EXPECT_EQ(r._taskIdx, SlotQuestRuntime::kDone);
  EXPECT_FALSE(r._valid);
  r.OnSave();
  EXPECT_EQ(db.GetInt("_swq_1_ta_i"), SlotQuestRuntime::kDone);
  EXPECT_FALSE(db.HasBool("_swq_1_e_b"));
  EXPECT_FALSE(db.HasLong("_swq_1spin_cr"));
}

TEST(SlotQuestRuntime, ASavedRunComesBackAsSaved) {
  MissionWorld w;
  const std::string config =
      Config(R"({"reward": 7, "target": {"spin": 5}}, {"reward": 9, "target": {"win_gold": 2}})");
  SlotQuestRuntime* r = &Launch(config);
  r->CountEvent("spin", Event("spin-time", "time", 1));
  r->ActiveNextTask();
  r->CountEvent("win_gold", Event("win", "gold", 1500));
  r->OnSave();
  MissionWorld::Store().SetLong("hisb", 9000);
  // If the new configuration won, the goal would be 1 x 9000 and the rewards 1 and 1. Of the
  // values checked, the grand prize is the one worked out again: 100 x 9000 = 900000.
  r = &Launch(Config(R"({"reward": 1, "target": {"spin": 1}}, {"reward": 1, "target": {"win_gold": 1}})"));
  EXPECT_TRUE(r->_valid);
  EXPECT_EQ(r->_taskIdx, 1);
  EXPECT_EQ(r->_targets.at("win_gold"), 4000u) << "saved counts outlive a changed configuration";
  EXPECT_EQ(r->_currents.at("win_gold"), 1500u);
  EXPECT_EQ(r->_taskRewards, (std::vector<uint64_t>{7, 9}));
  EXPECT_EQ(r->_totalReward, 900000u) << "the grand prize at today's reference bet";
}

TEST(SlotQuestRuntime, TimeOverDropsTheSavedRunAndALoopComesBack) {
  MissionWorld w;
  SlotDB& db = MissionWorld::Store();
  const std::string looping =
      Config(R"({"target": {"spin": 5}}, {"target": {"spin": 5}})", R"(, "loop": true, "interval": 7200)");
  SlotQuestRuntime* r = &Launch(looping);
  r->ActiveNextTask();
  r->OnSave();
  MissionWorld::SetNow(MissionWorld::Now() + kHour + 10);
  r = &Launch(looping);
  EXPECT_FALSE(r->_valid);
  EXPECT_FALSE(db.HasBool("_swq_1_e_b"));
  EXPECT_EQ(r->_taskIdx, 0) << "a fresh run, not playable";
  // This is 3610 + 7200 = 10810 s after the start, past the duration plus the interval (10800).
  // Playing again takes two launches: the first restarts the run and still answers not valid.
  MissionWorld::SetNow(MissionWorld::Now() + 7200);
  r = &Launch(looping);
  EXPECT_FALSE(r->_valid) << "the restart itself still answers over";
  r = &Launch(looping);
  EXPECT_TRUE(r->_valid);
  EXPECT_EQ(r->_taskIdx, 0);
}

TEST(SlotQuestRuntime, ASavedTaskBeyondTheConfigurationStartsAFreshRun) {
  MissionWorld w;
  SlotDB& db = MissionWorld::Store();
  db.SetBool("_swq_1_e_b", true);
  // Index 4 is out of range for the one-task and the two-task list alike, so neither configuration
  // can resume it.
  db.SetInt("_swq_1_ta_i", 4);
  Launch(Config(R"({"target": {"spin": 1}})"));
  SlotQuestRuntime& r = Launch(Config(R"({"target": {"spin": 1}}, {"target": {"win": 1}})"));
  EXPECT_TRUE(w.h.log().Contains(
      "world quest: the saved run (stage 0, task 4) is beyond \"Configs/wq\"; a new run starts"));
  EXPECT_TRUE(r._valid);
  EXPECT_EQ(r._taskIdx, 0);
  EXPECT_EQ(r._targets.count("spin"), 1u);
}

TEST(SlotQuestRuntime, ASavedRunWhoseTargetsWereLostStartsAFreshRun) {
  // What a damaged store read up to its long values leaves: the run's flags, not its targets.
  MissionWorld w;
  SlotDB& db = MissionWorld::Store();
  const std::string config = Config(R"({"target": {"spin": 5}})");
  Launch(config);
  db.SetBool("_swq_1_e_b", true);
  db.SetInt("_swq_1_ta_i", 0);
  // With the target and the count both gone, a resumed task would stand at 0/0, and a count of 0
  // is met from the start. The goal has to come from the configuration again, 5 spins.
  db.RemoveLong("_swq_1spin_ta");
  db.RemoveLong("_swq_1spin_cr");
  SlotQuestRuntime& r = Launch(config);
  EXPECT_TRUE(r._valid);
  EXPECT_EQ(r._targets.at("spin"), 5u);
  EXPECT_FALSE(r.IsCurrentTaskComplete()) << "no task is done at 0/0";
}

TEST(SlotQuestRuntime, BadConfigurationIsLoggedAndReadSafely) {
  MissionWorld w;
  // Text that is not JSON and a root that is an array are both refused, while the object below is
  // accepted, with its wrongly typed values read as 0 or an empty string.
  EXPECT_FALSE(SlotWorldQuest::Install("not json"));
  EXPECT_FALSE(SlotWorldQuest::Instance());
  EXPECT_FALSE(SlotWorldQuest::Install("[1, 2]"));
  SlotWorldQuest* q = SlotWorldQuest::Install(
      R"({"duration": "long", "reward": "x", "stages": [{"tasks": [{"theme": 3, "target": {"spin": "9", "jump": 4, "win": 2}}]}]})");
  ASSERT_TRUE(q);
  EXPECT_EQ(q->_duration, 0);
  EXPECT_EQ(q->_reward, 0);
  EXPECT_EQ(q->_package, "");
  const SlotQuest& task = q->Tasks().at(0);
  EXPECT_EQ(task._theme, "");
  ASSERT_EQ(task._targets.size(), 2u) << "the unknown goal is left out";
  EXPECT_EQ(task._targets[0]._target, 0) << "a count that is not a number reads as 0";
  EXPECT_TRUE(w.h.log().Contains(
      "world quest: the goal \"jump\" of a task in \"\" is not a quest goal; it is left out"));
  EXPECT_TRUE(w.h.log().Contains("world quest: the task theme \"\" is not in the theme catalog"));
}

TEST(NameSlotWqSlotTarget, EventsPagesAndTexts) {
  MissionWorld w;
  using NameSlotWq::SlotTarget;
  EXPECT_EQ(SlotTarget("freegame_win_gold", 1).Event(), "freegame_win_gold") << "the event the engine raises";
  EXPECT_EQ(SlotTarget("game_bet", 1).Event(), "cost-bet-win");
  EXPECT_EQ(SlotTarget("spin", 1).TaskPage(), "free spin");
  EXPECT_EQ(SlotTarget("spin", 1).BarPage(), "spin");
  struct Case {
    int language;
    const char* goal;
    uint64_t count;
    const char* text;
  };
  // A text falls back to English where the language has none for that goal: language 2 translates
  // "win" but not "spin", and 7 and -1 give English here.
  const Case cases[] = {
      {0, "spin", 30, "Spin 30 times"},
      {0, "win_gold", 1500000, "Win a total of 1.50M coins"},
      {2, "win", 5, "Gana 5 veces"},
      {3, "big_win", 1, "Obtenga 1 gran ganancia"},
      {2, "spin", 3, "Spin 3 times"},
      {7, "big_win", 2, "Get 2 Big Win"},
      {-1, "feature", 2, "Trigger Feature Game 2 times"},
  };
  for (const auto& c : cases) {
    core::Prefs::Inst().SetInt("language-id", c.language);
    // The target is built with 0, so the number in the text can only come from the count given to
    // Desc.
    EXPECT_EQ(SlotTarget(c.goal, 0).Desc(c.count), c.text) << c.language;
  }
}

}  // namespace
