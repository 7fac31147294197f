/*
 * Plays the world quest as a player meets it: windows are opened and tapped, events raised, and
 * then pages, coins and stored flags compared. SixTasks writes the configuration; a test then
 * places the run at a finished task with CompleteTask, or walks from the map into the game with
 * EnterFirstTask and sends events with Raise. The lobby world must be up before Install, and
 * windows are given frames through Step or Advance before their state is read. The daily bonus
 * test boots the application instead and takes the quest built with the lobby.
 */
#include "SlotCore/SlotCore/SlotWorldQuest/SlotWorldQuest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SlotCore/ABTest/ABController.h"
#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/assets/Downloader.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "tests/SlotCore/MainUI/LobbyWorld.h"

namespace {

using lobbytest::LobbyWorld;

// The trailing slash lets tests append a child such as "box6" or "theme1/bt_go".
constexpr const char* kMap = "window:pack_worldtrip_main/map/map#0/";

// Six tasks in the built-in dragon theme; task i pays 10 x i reference bets.
std::string SixTasks(const std::string& first = R"({"spin": 1})") {
  // `first` replaces the goals of task 1 alone; the others want one spin. At a reference bet of
  // 2000, task 6 pays 60 x 2000 = 120000 coins, well apart from the grand prize of 200 x 2000 =
  // 400000.
  std::string tasks;
  for (int i = 1; i <= 6; ++i) {
    tasks += std::string(i > 1 ? ", " : "") + R"({"reward": )" + std::to_string(10 * i) +
             R"(, "theme": "theme_dragonfury", "target": )" + (i == 1 ? first : R"({"spin": 1})") + "}";
  }
  return R"({"duration": 86400, "package": "pack_worldtrip", "comp": "pack_worldtrip_main", "reward": 200,
             "stages": [{"reward": 5, "tasks": [)" +
         tasks + "]}]}";
}

// The quest at task `index`, its goals met.
SlotQuestRuntime& CompleteTask(SlotWorldQuest& q, int index) {
  SlotQuestRuntime& r = *q._runtime;
  // The index counts from 0 and must be set before ActiveTask, which opens the goals of that
  // index. The counts are then written straight into the run, without CountEvent.
  r._taskIdx = index;
  r.ActiveTask();
  for (auto& [goal, target] : r._targets)
    r._currents[goal] = target;
  return r;
}

bool Shows(const char* name) {
  ui::Window* w = ui::Root::Inst().FindWindow(name);
  return w && w->showing();
}

int Showings(const char* name) {
  int n = 0;
  // The list holds weak references, so lock() skips windows that no longer exist. Unlike Shows,
  // this can tell one window of a name from two.
  for (const auto& weak : SlotTools::popupWindowsData().showings)
    if (auto w = weak.lock(); w && w->name == name) ++n;
  return n;
}

void Raise(const char* event, const char* type, uint64_t count) {
  // The TaskEvent travels inside a std::any, and its theme is the one SixTasks gives its tasks.
  SlotEvent::Trigger(event, std::any(TaskEvent(event, type, "theme_dragonfury", count)));
}

TEST(SlotWorldQuestFlow, TheSixthChestPaysTheGrandPrizeAndClosesTheWindow) {
  LobbyWorld w;
  ASSERT_TRUE(w.ok);
  SlotWorldQuest* q = SlotWorldQuest::Install(SixTasks());
  ASSERT_TRUE(q);
  SlotQuestRuntime& r = CompleteTask(*q, 5);
  int ends = 0;
  SlotEvent::SetTriggerObserver([&ends](std::string_view e, const UniValue*, const std::any*) {
    if (e == "world-quest-end") ++ends;
  });
  // Three openings in one lobby showing: one closing handler, one rebinding handler.
  for (int i = 0; i < 3; ++i) {
    q->Popup();
    w.h().Step(2);
  }
  ASSERT_EQ(w.Top(), "pack_worldtrip_main");
  const num::BigInt coins = w.Player().GetGold();
  const int32_t diamonds = SlotShop::Inst().getDiamondCount();
  const int32_t tickets = SlotShop::Inst().GetTicketCount();
  ASSERT_TRUE(w.Tap(std::string(kMap) + "box6"));
  w.h().Advance(2);
  ASSERT_EQ(w.Top(), "Popup_collect_prop");
  ASSERT_TRUE(w.Tap("window:Popup_collect_prop/bt_collect"));
  w.h().Advance(4);
  // The observer holds `ends` by reference, so it is removed before the test's locals go out of
  // scope.
  SlotEvent::SetTriggerObserver({});
  EXPECT_EQ(w.Player().GetGold() - coins, num::BigInt(200 * 2000))
      << "the grand prize, not the task's 60 bets";
  EXPECT_EQ(SlotShop::Inst().getDiamondCount() - diamonds, 100);
  EXPECT_EQ(SlotShop::Inst().GetTicketCount() - tickets, 2);
  EXPECT_EQ(r._taskIdx, SlotQuestRuntime::kDone);
  EXPECT_FALSE(q->IsValid());
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(Shows("pack_worldtrip_main"));
}

TEST(SlotWorldQuestFlow, AChestPaysItsTaskAndTheNextStopOpens) {
  LobbyWorld w;
  ASSERT_TRUE(w.ok);
  SlotWorldQuest* q = SlotWorldQuest::Install(SixTasks());
  CompleteTask(*q, 0);
  q->Popup();
  w.h().Step(2);
  const std::string map = std::string(kMap);
  EXPECT_EQ(w.Page(map + "theme1"), "done");
  EXPECT_EQ(w.Page(map + "theme2"), "lock");
  const num::BigInt coins = w.Player().GetGold();
  ASSERT_TRUE(w.Tap(map + "box1"));
  w.h().Advance(3);
  // Index 0 is the first task, so its chest pays 10 x 2000 = 20000 coins and moves the index to 1.
  EXPECT_EQ(w.Player().GetGold() - coins, num::BigInt(10 * 2000));
  EXPECT_EQ(q->_runtime->_taskIdx, 1);
  EXPECT_EQ(w.Page(map + "theme2"), "go");
  EXPECT_TRUE(ui::Query::TryFind(map + "box1")->grayed());
  EXPECT_FALSE(w.Tap(map + "box1")) << "a paid chest takes no touch";
  EXPECT_TRUE(w.Tap("window:pack_worldtrip_main/close"));
  w.h().Step(2);
  EXPECT_EQ(w.Top(), "none");
}

// Enters task 1 from its stop and answers the task window.
void EnterFirstTask(LobbyWorld& w, SlotWorldQuest& q) {
  // An ASSERT that fails in here returns from this helper alone; the calling test carries on with
  // its next line.
  q.Popup();
  w.h().Step(2);
  ASSERT_TRUE(w.Tap(std::string(kMap) + "theme1/bt_go"));
  // Entering the theme takes time, so the helper waits for the game view before it looks for the
  // task window.
  ASSERT_TRUE(w.w.RunToStep("game view theme_dragonfury"));
  w.h().Advance(3);
  ASSERT_EQ(w.Top(), "Popup_task");
  ASSERT_TRUE(w.Tap("window:Popup_task/bt_paly"));
  w.h().Advance(1);
  ASSERT_EQ(w.Top(), "none");
}

TEST(SlotWorldQuestFlow, TheGoalsFollowThePlayInTheTaskTheme) {
  LobbyWorld w;
  ASSERT_TRUE(w.ok);
  // The bet goal opens at 1 x 2000 coins, so the single bet of 2000 raised below meets it exactly,
  // while the spin goal needs two events.
  SlotWorldQuest* q = SlotWorldQuest::Install(SixTasks(R"({"spin": 2, "game_bet": 1})"));
  EnterFirstTask(w, *q);
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  EXPECT_TRUE(game->isWQ());
  const std::string widget = "root/theme_dragonfury/gameui/worldTrip/";
  ASSERT_TRUE(ui::Query::TryFind("root/theme_dragonfury/gameui/worldTrip")->visible());
  EXPECT_FALSE(ui::Query::TryFind("root/theme_dragonfury/gameui/topbar/n20")->visible());
  EXPECT_EQ(std::dynamic_pointer_cast<ui::TextField>(ui::Query::TryFind(widget + "task1/task_desc"))->text(),
            "Spin 2 times");
  EXPECT_FALSE(ui::Query::TryFind(widget + "task3")->visible()) << "two goals, two rows";

  // One goal met: its row finishes, no task-complete window.
  Raise("cost-bet-win", "gold", 2000);
  w.h().Advance(1);
  EXPECT_EQ(w.Page(widget + "task2", 0), "finish");
  EXPECT_EQ(w.Page(widget + "task1", 0), "tip");
  EXPECT_EQ(w.Top(), "none");
  // Spins are raised one at a time because a spin event with a count of 2 would not be counted.
  Raise("spin-time", "time", 1);
  Raise("spin-time", "time", 1);
  w.h().Advance(1);
  EXPECT_EQ(w.Top(), "Popup_complete");
  // The default is true, so false can only come from a stored value.
  EXPECT_FALSE(w.Default().GetBool("event_first_magic_explore_task1_finish", true));

  // Back to the map: the quest window opens once the lobby is back.
  ASSERT_TRUE(w.Tap("window:Popup_complete/bt_back"));
  // Quest mode ends with the tap itself, before the lobby has opened.
  EXPECT_FALSE(game->isWQ());
  ASSERT_TRUE(w.w.RunToStep("lobby open", 2));
  w.w.Greet();
  EXPECT_EQ(w.Top(), "pack_worldtrip_main");
  EXPECT_EQ(w.Page(std::string(kMap) + "theme1"), "done");
}

TEST(SlotWorldQuestFlow, TwoGoalsInOneSpinShowTheCompleteWindowOnce) {
  LobbyWorld w;
  ASSERT_TRUE(w.ok);
  SlotWorldQuest* q = SlotWorldQuest::Install(SixTasks(R"({"spin": 1, "win": 1})"));
  EnterFirstTask(w, *q);
  // Both events arrive before a frame runs: the first meets one goal, the second completes the
  // task, and the pair must bring up a single window.
  Raise("spin-time", "time", 1);
  Raise("win", "time", 1);
  w.h().Advance(1);
  EXPECT_EQ(w.Top(), "Popup_complete");
  EXPECT_EQ(Showings("Popup_complete"), 1);
  ASSERT_TRUE(w.Tap("window:Popup_complete/bt_continue"));
  w.h().Step(2);
  EXPECT_EQ(w.Top(), "none");
  EXPECT_EQ(LegacySlot::SlotGame::Inst()->GetGameId(), "theme_dragonfury") << "the player stays";
}

TEST(SlotWorldQuestFlow, LeavingTheGameEndsTheGoalsAndReopensTheWindow) {
  LobbyWorld w;
  ASSERT_TRUE(w.ok);
  SlotWorldQuest* q = SlotWorldQuest::Install(SixTasks(R"({"spin": 3})"));
  EnterFirstTask(w, *q);
  Raise("spin-time", "time", 1);
  EXPECT_EQ(q->_runtime->_currents.at("spin"), 1u);
  // The player leaves here without touching a quest window, and the map has to open in the lobby
  // all the same.
  ABTestManager::Instance().abTest->EnterMain();
  ASSERT_TRUE(w.w.RunToStep("lobby open", 2));
  w.w.Greet();
  EXPECT_EQ(w.Top(), "pack_worldtrip_main");
  Raise("spin-time", "time", 1);
  EXPECT_EQ(q->_runtime->_currents.at("spin"), 1u) << "the game's teardown removed the goals";
  EXPECT_EQ(w.Page(std::string(kMap) + "theme1"), "go");
}

TEST(SlotWorldQuestFlow, AFailedDownloadShowsOnItsStop) {
  LobbyWorld w;
  ASSERT_TRUE(w.ok);
  auto st = std::make_shared<SlotTheme>();
  st->_name = "theme_unlisted";
  // The theme goes into the catalog before Install, because the quest's task themes are looked up
  // there.
  SlotConfig::Inst()._games.push_back(st);
  std::string config = SixTasks();
  // find gives the first match, so task 1 alone changes; 16 is the length of "theme_dragonfury".
  config.replace(config.find("theme_dragonfury"), 16, "theme_unlisted");
  SlotWorldQuest* q = SlotWorldQuest::Install(config);
  q->Popup();
  w.h().Step(2);
  const std::string stop = std::string(kMap) + "theme1";
  ASSERT_TRUE(w.Tap(stop + "/bt_go"));
  auto task = std::dynamic_pointer_cast<assets::Downloader>(st->task);
  ASSERT_TRUE(task);
  // The tap has created the download. Ending it by hand as failed needs no network, and the page
  // is read right after, without a frame in between.
  task->onFinish(false);
  EXPECT_EQ(w.Page(stop), "Download_fail");
  ASSERT_FALSE(w.h().sdk()->toasts().empty());
  EXPECT_EQ(w.h().sdk()->toasts().back(), "Download game resource fails");
  EXPECT_FALSE(w.w.Noted("main to game theme_unlisted"));
  // The retry's successful download needs a package on the device that is not
  // built in; every package of the assets is built in now.
}

TEST(SlotWorldQuestFlow, TheDailyBonusShowsTheStartPopup) {
  boottest::BootWorld b;
  b.FirstRun("bt_old");
  ASSERT_TRUE(b.RunToStep("lobby open"));
  const std::vector<std::string> greeted = b.Greet();
  EXPECT_NE(std::find(greeted.begin(), greeted.end(), "Popup_start"), greeted.end())
      << "after the daily bonus";
  SlotWorldQuest* q = SlotWorldQuest::Instance();
  ASSERT_TRUE(q) << "built from \"Configs/wq\" with the lobby";
  // The greeting has to leave no window open, or the checks of the top window below could see a
  // leftover.
  ASSERT_EQ(b.TopWindow(), "none");

  ABController::Instance().PopupMain = 0;
  q->PopupStart();
  b.h.Advance(1);
  ASSERT_EQ(b.TopWindow(), "Popup_start");
  EXPECT_EQ(std::dynamic_pointer_cast<ui::TextField>(ui::Query::TryFind("window:Popup_start/coin"))->text(),
            SlotTools::FormatGoldUnit(num::BigInt(q->GrandCoins()), 0, 11));
  // The lobby's head-icon guide lies over the screen: the buttons are clicked.
  ASSERT_TRUE(b.h.Click("window:Popup_start/bt_collect"));
  b.h.Advance(1);
  EXPECT_EQ(b.TopWindow(), "pack_worldtrip_main");
  EXPECT_FALSE(b.Default().GetBool("event_first_magic_explore_start", true));
  ASSERT_TRUE(b.h.Click("window:pack_worldtrip_main/close"));
  b.h.Step(2);

  // A finished run has no start popup.
  q->_runtime->_valid = false;
  q->PopupStart();
  b.h.Step(2);
  EXPECT_EQ(b.TopWindow(), "none");
}

}  // namespace
