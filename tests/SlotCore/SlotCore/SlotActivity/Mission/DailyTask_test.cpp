/*
 * Checks single tasks, the events that move them, the list generated for a day and its saved
 * bytes. A DailyTaskType works out targets, judges events and writes the description; a
 * DailyTaskIt holds the progress and listens from Init until its target is reached; a DailyTask
 * creates, saves and reads a day's list. Event dispatch, random numbers and preferences are shared
 * state, so a test opens its MissionWorld before touching them.
 */
#include "SlotCore/SlotCore/SlotActivity/Mission/DailyTask.h"

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"
#include "platform/core/Prefs.h"
#include "tests/SlotCore/SlotCore/SlotActivity/Mission/MissionWorld.h"

namespace {

using missiontest::MissionWorld;

// The std::any wrapper selects the object form of the dispatch, in contrast to the UniValue form
// that one test below uses as well.
void Raise(const std::string& event, const std::string& type, const std::string& theme, uint64_t count = 1) {
  SlotEvent::Trigger(event, std::any(TaskEvent(event, type, theme, count)));
}

// With 0 as the target and a day given, the task works out its own target: level-up on day 2 at
// shown level 10 gets 14. Tests that need a fixed target build the task themselves and leave out
// the day.
std::shared_ptr<DailyTaskIt> Task(const char* name, const char* type, const char* theme, int day) {
  return std::make_shared<DailyTaskIt>(std::make_shared<DailyTaskType>(name, type, theme), 0, day);
}

TEST(DailyTaskType, TargetsGrowWithTheDay) {
  MissionWorld w(9);  // shown level 10, reference bet 2000
  struct Case {
    const char* name;
    const char* type;
    uint64_t day1, day7;
  };
  // Gold targets are coins: at a reference bet of 2000, 1180000 is 590 bets and 1300000 is 650.
  // Level-up targets are absolute levels, so 13 on day 1 is three above the shown level 10.
  const Case cases[] = {
      {"spin", "time", 100, 310},         {"spin", "free", 5, 35},           {"spin", "max", 50, 260},
      {"spin", "gold", 1180000, 1300000}, {"win", "gold", 1180000, 1300000}, {"win", "freegame", 1, 7},
      {"win", "time", 30, 150},           {"big-win", "huge", 7, 25},        {"watch-ad", "time", 2, 8},
      {"level-up", "time", 13, 19},       {"use-item", "time", 1, 7},
  };
  for (const auto& c : cases) {
    DailyTaskType t(c.name, c.type, "any");
    EXPECT_EQ(t.CalcTarget(1), c.day1) << c.name << "/" << c.type;
    EXPECT_EQ(t.CalcTarget(7), c.day7) << c.name << "/" << c.type;
  }
}

TEST(DailyTaskType, EventsAdvanceByTheFourRules) {
  MissionWorld w;
  struct Case {
    const char* name;
    const char* type;
    const char* theme;
    TaskEvent e;
    uint64_t advance;
  };
  // A big-win task also takes larger wins: massive advances big, but big does not advance huge.
  // Gold and login take over the event's count (2000 and 3), while level-up and use-item advance
  // by 1 for counts of 11 and 9. A task bound to theme_a refuses theme_b and also an event whose
  // theme is any.
  const Case cases[] = {
      {"big-win", "big", "any", {"big-win", "massive", "theme_a", 1}, 1},
      {"big-win", "huge", "any", {"big-win", "big", "theme_a", 1}, 0},
      {"big-win", "huge", "any", {"big-win", "huge", "theme_a", 1}, 1},
      {"spin", "time", "any", {"spin", "free", "theme_a", 1}, 0},
      {"spin", "free", "any", {"spin", "free", "theme_a", 1}, 1},
      {"spin", "gold", "any", {"spin", "gold", "theme_a", 2000}, 2000},
      {"login", "time", "any", {"login", "time", "any", 3}, 3},
      {"spin", "time", "theme_a", {"spin", "time", "theme_b", 1}, 0},
      {"spin", "time", "theme_a", {"spin", "time", "any", 1}, 0},
      {"spin", "time", "theme_a", {"spin", "time", "theme_a", 1}, 1},
      {"level-up", "time", "any", {"level-up", "level", "theme_a", 11}, 1},
      {"use-item", "time", "any", {"use-item", "time", "any", 9}, 1},
  };
  for (const auto& c : cases) {
    DailyTaskType t(c.name, c.type, c.theme);
    EXPECT_EQ(t.OnEvent(c.e), c.advance) << c.name << "/" << c.type << " on " << c.e._type;
  }
}

TEST(DailyTaskIt, ALevelUpTaskStartsFromTheShownLevel) {
  MissionWorld w(9);
  auto task = Task("level-up", "time", "any", 2);
  task->Init();
  // Progress starts at the shown level 10 and the target is 14, so four events finish it. The
  // events carry 11 to 14 as their count, yet each may add just 1: adding 11 to 10 would finish
  // the task on the first one.
  EXPECT_EQ(task->_current, 10u);
  EXPECT_EQ(task->_target, 14u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(task->IsDone());
    Raise("level-up", "level", "theme_a", 11 + i);
  }
  EXPECT_TRUE(task->IsDone());
}

TEST(DailyTaskIt, PastTheTargetItStopsAtItAndGoesDeaf) {
  MissionWorld w;
  int completes = 0;
  int updates = 0;
  SlotEvent::RegisterEvent("complete-task", [&](const std::any&) { ++completes; });
  SlotEvent::RegisterEvent("update-task", [&](const std::any&) { ++updates; });
  auto task =
      std::make_shared<DailyTaskIt>(std::make_shared<DailyTaskType>("spin", "gold", "any"), uint64_t{5000});
  task->Init();
  Raise("spin", "gold", "theme_a", 3000);
  Raise("spin", "gold", "theme_a", 3000);
  Raise("spin", "gold", "theme_a", 3000);
  // 3000 + 3000 = 6000 is cut to the target of 5000. The second event brings an update as well as
  // the completion, and the third finds no listener, so three events leave two updates and one
  // completion.
  EXPECT_EQ(task->_current, 5000u);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(updates, 2);
  EXPECT_FALSE(task->listening());
}

// A task that completes on an event must not make the same dispatch skip the
// task listening after it.
TEST(DailyTaskIt, ACompletingTaskLeavesTheNextTaskItsEvent) {
  MissionWorld w;
  auto first =
      std::make_shared<DailyTaskIt>(std::make_shared<DailyTaskType>("big-win", "big", "any"), uint64_t{1});
  auto second =
      std::make_shared<DailyTaskIt>(std::make_shared<DailyTaskType>("big-win", "huge", "any"), uint64_t{1});
  first->Init();
  second->Init();
  // A huge win fits both tasks, and with targets of 1 both finish and stop listening while this
  // one dispatch is still running.
  Raise("big-win", "huge", "theme_a");
  EXPECT_TRUE(first->IsDone());
  EXPECT_TRUE(second->IsDone());
}

TEST(DailyTaskIt, ATaskStartedDuringADispatchMissesThatEvent) {
  MissionWorld w;
  auto task = Task("spin", "time", "any", 1);
  // Init runs inside the handler, so the task subscribes while the first dispatch is under way. Of
  // the two triggers, the second is the one that counts.
  SlotEvent::RegisterEvent("spin", [&](const UniValue&) { task->Init(); });
  SlotEvent::Trigger("spin", UniValue(0));
  // The object handler waits for the next top-level dispatch.
  SlotEvent::Trigger("spin", std::any(TaskEvent("spin", "time", "any", 1)));
  EXPECT_EQ(task->_current, 1u);
  EXPECT_TRUE(task->listening());
}

TEST(DailyTask, FillsFollowTheirRulesOverManySeeds) {
  MissionWorld w;
  const int kCounts[] = {3, 4, 5, 6, 7, 8, 9};
  // Both tables are indexed by day - 1. The summed score of a day is the same for all seeds: the
  // draw may change which tasks appear but not what the day is worth. The sums do not simply grow,
  // as day 2 has 305 and day 3 has 85.
  const int kWorth[] = {205, 305, 85, 145, 215, 270, 345};
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    // One seed serves all seven days, so a day's list also depends on the draws of the days before
    // it. To repeat a failure, run its seed from day 1.
    SlotRandom::SeedForTests(seed);
    for (int day = 1; day <= 7; ++day) {
      DailyTask list;
      list.Unlock(day, kCounts[day - 1]);
      ASSERT_EQ(list._tasks.size(), static_cast<size_t>(kCounts[day - 1]));
      EXPECT_EQ(list._tasks[0]->_type->_name, "login");
      EXPECT_EQ(list._tasks[1]->_type->_name, "watch-ad");
      if (day == 1) {
        EXPECT_EQ(list._tasks[2]->_type->_inTheme, "theme_dragonfury");
      }
      int worth = 0;
      std::set<std::pair<std::string, std::string>> pairs;
      for (const auto& t : list._tasks) {
        worth += t->_score;
        // The theme is left out of the pair on purpose of the rule: two spin/time tasks in
        // different themes would still count as a duplicate.
        EXPECT_TRUE(pairs.insert({t->_type->_name, t->_type->_type}).second) << "seed " << seed;
        if (t->_type->_type == "gold" || t->_type->_name == "level-up") {
          EXPECT_EQ(t->_type->_inTheme, "any");
        }
        // The target of a filled task has to match its own type and the list's day, with no
        // separate rule for generated lists.
        EXPECT_EQ(t->_target, t->_type->CalcTarget(day));
      }
      EXPECT_EQ(worth, kWorth[day - 1]) << "day " << day;
    }
  }
}

TEST(DailyTaskType, DescribesEachTaskInThePlayersLanguage) {
  MissionWorld w;
  struct Case {
    const char* name;
    const char* type;
    const char* theme;
    uint64_t n;
    const char* text;
  };
  // The doubled spaces in some win texts are part of what Desc returns and have to match. Gold is
  // shortened, 2500000 to 2.50M, an unknown name gives a text instead of a failure, and
  // theme_nowhere appears under its raw name.
  const Case cases[] = {
      {"login", "time", "any", 3, "Login 3 days"},
      {"watch-ad", "time", "any", 2, "Watch video ad 2 times"},
      {"level-up", "time", "any", 14, "Upgrade to Level 14"},
      {"big-win", "huge", "any", 7, "Win 7 huge wins  in any game"},
      {"spin", "time", "any", 100, "Spin 100 times in any game"},
      {"spin", "free", "any", 5, "get free spin 5 times in any game"},
      {"spin", "max", "any", 50, "max bet spin 50 times in any game"},
      {"spin", "gold", "any", 2500000, "Bet 2.50M coins in any game"},
      {"win", "gold", "any", 1180000, "Win 1.18M coins in any game"},
      {"win", "freegame", "any", 1, "Win 1 free games  in any game"},
      {"win", "time", "any", 30, "Win 30 times  in any game"},
      {"use-item", "time", "any", 1, "Use 1 item(s) in any game"},
      {"pack-card-3", "time", "any", 2, "collect 2 3star card(s) in any game"},
      {"jump", "time", "any", 1, "Unknown task:jump"},
      {"spin", "time", "theme_nowhere", 10, "Spin 10 times in the theme_nowhere"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DailyTaskType(c.name, c.type, c.theme).Desc(c.n), c.text) << c.name;
  core::Prefs::Inst().SetInt("language-id", 1);
  EXPECT_EQ(DailyTaskType("spin", "time", "any").Desc(100), "旋转100次在任意主题");
  core::Prefs::Inst().SetInt("language-id", 2);
  EXPECT_EQ(DailyTaskType("login", "time", "any").Desc(3), "Iniciar sesión 3 días");
  // An id of 9 gives the same text as the English case in the table, so an unknown language falls
  // back and does not leave the text empty.
  core::Prefs::Inst().SetInt("language-id", 9);
  EXPECT_EQ(DailyTaskType("login", "time", "any").Desc(3), "Login 3 days");
}

// The list record as bytes, after a salt.
core::Bytes SaveList(const DailyTask& list, int32_t salt) {
  core::ByteWriter w;
  list.Save(w, 1, salt);
  return w.bytes();
}

TEST(DailyTask, ARecordReadsBackByteForByte) {
  MissionWorld w;
  DailyTask list;
  list.Unlock(3, 5);
  // The record mixes a task under way, a collected one and three untouched ones, so that progress
  // and the collected mark differ between entries.
  list._tasks[1]->_current = 1;
  list._tasks[0]->_current = 3;
  list._tasks[0]->_got = true;
  const core::Bytes bytes = SaveList(list, -12345);
  core::ByteReader r{core::ByteView(bytes)};
  DailyTask back;
  ASSERT_TRUE(back.Read(r, 1, -12345));
  // Nothing left over means Read consumed exactly what Save wrote, so a record that follows the
  // list would start at the right byte.
  EXPECT_EQ(r.remaining(), 0u);
  EXPECT_EQ(SaveList(back, -12345), bytes);
  EXPECT_TRUE(back._unlocked);
  // Compared by value because equal bytes would not reveal a field that Save leaves out.
  EXPECT_EQ(back._tasks[0]->_score, list._tasks[0]->_score);
}

TEST(DailyTask, AGarbledRecordIsRefusedWithoutOverrun) {
  MissionWorld w;
  DailyTask list;
  list.Unlock(2, 4);
  const core::Bytes good = SaveList(list, 0);
  struct Case {
    const char* what;
    core::Bytes bytes;
  };
  // Bytes 1 to 4 hold the task count, low byte first: ff ff ff 7f reads as 2147483647, and ff in
  // the top byte alone makes the count negative. The first text follows, with its length at byte
  // 5.
  core::Bytes hugeCount = good;
  hugeCount[1] = 0xff;
  hugeCount[2] = 0xff;
  hugeCount[3] = 0xff;
  hugeCount[4] = 0x7f;
  core::Bytes negative = good;
  negative[4] = 0xff;
  core::Bytes longText = good;
  longText[5] = 0x7f;  // the first text's length
  const Case cases[] = {
      {"cut by one byte", core::Bytes(good.begin(), good.end() - 1)},
      {"a huge count", hugeCount},
      {"a negative count", negative},
      {"a text past the end", longText},
      {"empty", {}},
  };
  for (const auto& c : cases) {
    core::ByteReader r{core::ByteView(c.bytes)};
    DailyTask back;
    EXPECT_FALSE(back.Read(r, 1, 0)) << c.what;
    // A refused list has to be empty too. The record cut by one byte breaks only near its end,
    // after earlier tasks could already have been read.
    EXPECT_TRUE(back._tasks.empty()) << c.what;
  }
}

}  // namespace
