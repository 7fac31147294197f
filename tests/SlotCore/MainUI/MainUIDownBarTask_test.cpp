// The bottom bar's task area: the "Task" badge and the missions window's
// tabs, "Cards" and "Trip".

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "SlotCore/SlotCore/MainUI/Components/MainUIDownBar.h"
#include "SlotCore/SlotCore/SlotActivity/BattlePass/SlotBattlePassMaster.h"
#include "SlotCore/SlotCore/SlotActivity/Mission/DailyMission/DailyMission.h"
#include "SlotCore/SlotCore/SlotActivity/Mission/DailyTaskMaster.h"
#include "SlotCore/SlotCore/SlotActivity/Mission/WeekMission/WeekMission.h"
#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/SlotWorldQuest/SlotWorldQuest.h"
#include "platform/ui/List.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "sdk_bridge/SimulatedSdk.h"
#include "tests/SlotCore/MainUI/LobbyWorld.h"

namespace {

using lobbytest::LobbyWorld;

// Query paths start at a root: "root/" walks the lobby's own tree, "window:" a window by name. The
// path constants further down extend kWin's window name, "window:dailytask", with the page they
// test.
const std::string kBar = "root/mainui/DownBar";
const std::string kWin = "window:dailytask/dailytask";

// Gives "-" when nothing is at the path, so a missing field fails a text comparison instead of
// crashing on a null pointer. That differs from an empty string, which means the field exists and
// shows nothing. The object found must be a text field, as the cast is used unchecked.
std::string Text(const std::string& path) {
  auto t = ui::Query::TryFind(path);
  return t ? t->As<ui::TextField>()->text() : "-";
}

MainUIDownBar& Bar(LobbyWorld& l) {
  return l.UI().downBar();
}

// The first-time guides taken, so its spotlight covers nothing.
void NoGuides() {
  // Every master keeps its own guide step, so all four are set, and this has to run before the
  // window opens. For the board, 3 is the step after its last guide: the guide test below goes 1,
  // 2, 3 and then finds no spotlight.
  DailyTaskMaster::Inst().guideIndex = 3;
  DailyMission::Inst().guideIndex = 1;
  SlotBattlePassMaster::Inst()._guideId = 4;
  WeekMission::Inst().guideIndex = 2;
}

// A failed ASSERT in a helper like this returns from the helper alone; the calling test is marked
// failed but carries on with its next line.
void CloseWindow(LobbyWorld& l) {
  ASSERT_TRUE(l.Tap("window:dailytask/bt_close"));
  l.h().Advance(1);
}

// The daily mission's first normal task at its target, not collected.
void FinishMissionTask() {
  DailyMission& m = DailyMission::Inst();
  // Unlocks tasks just when there are none, so tasks a world already has are kept. The arguments
  // follow MissionDay's call: login day 1, four tasks.
  if (m.taskNormal._tasks.empty()) m.taskNormal.UnlockDailyMission(1, 4, false);
  m.taskNormal._unlocked = true;
  ASSERT_FALSE(m.taskNormal._tasks.empty());
  auto& t = *m.taskNormal._tasks.front();
  // Both halves matter: progress at the target makes the task collectable, and a cleared _got
  // keeps it counted as waiting.
  t._got = false;
  t._current = t._target;
}

// SetLevel takes the stored level, which is one below the level shown to the player. Shown level
// eleven is therefore stored level 10, and 9 is the last level at which the mission is left out of
// the badge.
TEST(MainUIDownBarTask, BadgeCountsTheDailyMissionFromShownLevelEleven) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  FinishMissionTask();
  l.Player().SetLevel(9);
  // The total at level 9 is the baseline for whatever else feeds the badge, so the check holds
  // however many board, pass or weekend prizes happen to be waiting.
  const int without = MainUIDownBar::TaskRedTotal();
  l.Player().SetLevel(10);
  EXPECT_EQ(MainUIDownBar::TaskRedTotal(), without + DailyMission::Inst().GetFruitCount());
  // TaskRedTotal computes the number on request, while the badge on screen is redrawn by this
  // message. Without it the two checks below could read a badge drawn before the level changed.
  SlotUIMaster::Inst().Trigger(SlotUIMSG::DAILYTASK_REDCOUNT);
  // Page's second argument picks the controller whose selected page is returned; a badge uses
  // controller 0, the weekend rows below also use controller 1.
  EXPECT_EQ(l.Page(kBar + "/Task", 0), "yes");
  EXPECT_EQ(Text(kBar + "/Task/red_txt"), std::to_string(MainUIDownBar::TaskRedTotal()));
}

TEST(MainUIDownBarTask, OpensOnTheBoardAndThePayloadZeroEndsOnThePass) {
  // The loop variable is typed int32_t because std::any keeps the exact type it is given, and a
  // reader must cast to that same type.
  for (int32_t payload : {0, 1}) {
    // A new world for each payload, since the window is kept after closing and the second round
    // would otherwise start from the first one's.
    LobbyWorld l;
    ASSERT_TRUE(l.ok);
    NoGuides();
    SlotUIMaster::Inst().Trigger(SlotUIMSG::POPUP_DAILY_TASK, std::any(payload));
    l.h().Step(2);
    ASSERT_EQ(l.Top(), "dailytask");
    EXPECT_EQ(l.Page(kWin, 0), payload == 0 ? "pass" : "7days") << payload;
    EXPECT_EQ(l.Page("window:dailytask/bt_7ays", 0), payload == 0 ? "up" : "down");
    CloseWindow(l);
  }
}

TEST(MainUIDownBarTask, DailyTabNeedsShownLevelElevenAndOnlyItsPageRaisesCloseMissions) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  NoGuides();
  int raised = 0;
  SlotEvent::RegisterEvent("close_missions", [&raised](const UniValue&) { ++raised; });
  // Stored level 9 is shown level ten, one short of the daily tab's gate. The tap has to raise a
  // tip and leave the board selected, and closing from the board must not raise the event.
  l.Player().SetLevel(9);
  ASSERT_TRUE(l.Tap(kBar + "/Task"));
  l.h().Step(2);
  ASSERT_TRUE(l.Tap("window:dailytask/bt_daily"));
  l.h().Step(2);
  EXPECT_EQ(l.Top(), "Popup_Tip");
  EXPECT_EQ(l.Page(kWin, 0), "7days");
  l.h().Advance(5);
  CloseWindow(l);
  EXPECT_EQ(raised, 0);

  l.Player().SetLevel(10);
  // The daily tab comes last on purpose: the counter must still be 0 after closing from the pass
  // and the weekend page, and become 1 only after closing from the daily page.
  for (const char* tab : {"bt_pass", "bt_week", "bt_daily"}) {
    ASSERT_TRUE(l.Tap(kBar + "/Task"));
    l.h().Step(2);
    // The window is kept and always opens on the board again.
    EXPECT_EQ(l.Page(kWin, 0), "7days");
    ASSERT_TRUE(l.Tap(std::string("window:dailytask/") + tab));
    l.h().Step(2);
    CloseWindow(l);
    EXPECT_EQ(raised, std::string(tab) == "bt_daily" ? 1 : 0) << tab;
  }
  // Closing hides the window without disposing it, so the bar can show the same object at the next
  // tap.
  EXPECT_TRUE(Bar(l).taskWindow() && !Bar(l).taskWindow()->disposed());
}

TEST(MainUIDownBarTask, CardsLocksWithoutTheAlbumAndShowsTheBagCountWithIt) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  // The album switched off remotely: no activity, a locked button.
  l.h().sdk()->SetRemoteBool("pack_cardmain_off", true);
  // The remote switch is read while the lobby is set up, so a changed value needs a rebuild before
  // the button can follow it.
  l.Rebuild();
  ASSERT_FALSE(SlotActivityMaster::Inst().GetHotMaster("pack_cardmain"));
  EXPECT_EQ(l.Page(kBar + "/Cards", 0), "lock");
  ASSERT_TRUE(l.Tap(kBar + "/Cards"));
  ASSERT_FALSE(l.h().sdk()->toasts().empty());
  EXPECT_EQ(l.h().sdk()->toasts().back(), "Downloading");

  l.h().sdk()->SetRemoteBool("pack_cardmain_off", false);
  l.Rebuild();
  l.Rebuild();
  ASSERT_TRUE(SlotActivityMaster::Inst().GetHotMaster("pack_cardmain"));
  EXPECT_EQ(l.Page(kBar + "/Cards", 0), "none");
  // The event carries the number of cards as int32_t. A count of 3 turns the badge on with that
  // text; the 0 sent afterwards turns it off again.
  SlotEvent::Trigger("update-card-btn", std::any(int32_t{3}));
  EXPECT_EQ(l.Page(kBar + "/Cards", 0), "yes");
  EXPECT_EQ(Text(kBar + "/Cards/red_txt"), "3");
  SlotEvent::Trigger("update-card-btn", std::any(int32_t{0}));
  EXPECT_EQ(l.Page(kBar + "/Cards", 0), "none");
}

TEST(MainUIDownBarTask, TripOpensTheOneWorldQuest) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  SlotWorldQuest* first = SlotWorldQuest::Instance();
  ASSERT_NE(first, nullptr);
  l.Rebuild();
  // The quest is a single instance that outlives a lobby rebuild: the pointer itself is compared,
  // so a quest created anew for the second lobby would fail here.
  EXPECT_EQ(SlotWorldQuest::Instance(), first);
  EXPECT_EQ(l.Page(kBar + "/Trip", 1), "trip");
  ASSERT_TRUE(l.Tap(kBar + "/Trip"));
  l.h().Step(2);
  EXPECT_NE(l.Top(), "none");
  SlotTools::DisposeRetainWindows();
}

// ---- the seven-day board

const std::string kBoard = "window:dailytask/task_7days";

// Balances are compared as differences around an action, so the tests don't depend on the coins a
// new world starts with.
num::BigInt Coins(LobbyWorld& l) {
  return l.Player().GetGold();
}

// Board day 1 with these task scores, every one done but the last when `lastOpen`.
void BoardDay(const std::vector<int32_t>& scores, bool lastOpen = false) {
  // Sets up the board's state directly in the master, so it must run before the board is opened.
  // Scores beyond the number of tasks the day has are dropped, as the loop runs over the tasks.
  DailyTaskMaster& b = DailyTaskMaster::Inst();
  DailyTask& d = b._tasks[0];
  d._unlocked = true;
  for (size_t i = 0; i < d._tasks.size(); ++i) {
    auto& t = *d._tasks[i];
    // Tasks past the given scores are marked collected with a score of 0, so they add nothing to a
    // row payout or to collect-all.
    t._got = i >= scores.size();
    t._score = i < scores.size() ? scores[i] : 0;
    // The condition groups as (last score and lastOpen). With scores {25, 10} and lastOpen, task 0
    // gets its target, task 1 gets 0 progress and stays open, and later tasks are already
    // collected.
    t._current = i + 1 == scores.size() && lastOpen ? 0 : t._target;
  }
  // Later days are locked so that day 1 is the one day with anything to collect.
  for (int day = 1; day < DailyTaskMaster::kDays; ++day)
    b._tasks[static_cast<size_t>(day)]._unlocked = false;
  b._loginDay = 1;
  b.guideIndex = 3;
}

// Goes through the bar's button as a player would and relies on the window opening on the board.
// The other pages' helpers start here and then tap their tab.
void OpenBoard(LobbyWorld& l) {
  ASSERT_TRUE(l.Tap(kBar + "/Task"));
  l.h().Step(2);
  ASSERT_EQ(l.Page(kWin, 0), "7days");
}

TEST(MainUIDownBarTask, BoardRowPaysHalfItsScoreInReferenceBets) {
  for (int32_t score : {25, 5}) {
    LobbyWorld l;
    ASSERT_TRUE(l.ok);
    BoardDay({score});
    const int32_t before = DailyTaskMaster::Inst()._score;
    const num::BigInt coins = Coins(l);
    OpenBoard(l);
    ASSERT_TRUE(l.Tap(kBoard + "/list_task/0/btn_get"));
    l.h().Advance(5);
    // Halving is integer division: a score of 25 pays 25 / 2 = 12 bets and a score of 5 pays 2.
    // The board's own score still grows by the full 25 or 5.
    EXPECT_EQ(Coins(l) - coins, num::BigInt(SlotTools::HistoryBet() * static_cast<uint64_t>(score / 2)));
    EXPECT_EQ(DailyTaskMaster::Inst()._score, before + score);
    EXPECT_TRUE(DailyTaskMaster::Inst()._tasks[0]._tasks.back()->_got) << "a collected task moves last";
    EXPECT_EQ(l.Page(kBoard + "/list_task/2", 0), "done");
    // A second tap on the collected row pays nothing.
    const num::BigInt after = Coins(l);
    // The tap's result is left unchecked, because a collected row may refuse it or accept it; what
    // counts is that the balance stays the same.
    l.Tap(kBoard + "/list_task/2/btn_get");
    l.h().Advance(5);
    EXPECT_EQ(Coins(l), after);
    CloseWindow(l);
  }
}

TEST(MainUIDownBarTask, BoardCollectAllSumsTheDayOrActsAsTheOneRow) {
  {
    LobbyWorld l;
    ASSERT_TRUE(l.ok);
    BoardDay({20, 25});
    const int32_t before = DailyTaskMaster::Inst()._score;
    const num::BigInt coins = Coins(l);
    OpenBoard(l);
    ASSERT_TRUE(l.Tap(kBoard + "/bt_collect"));
    l.h().Step(2);
    // The score is credited at the tap, before the popup is answered: 20 + 25 = 45. The coins are
    // checked after the popup's own collect button.
    EXPECT_EQ(DailyTaskMaster::Inst()._score, before + 45);
    ASSERT_EQ(l.Top(), "Popup_collect_prop");
    ASSERT_TRUE(l.Tap("window:Popup_collect_prop/bt_collect"));
    l.h().Advance(5);
    // 20 / 2 + 25 / 2 = 10 + 12 = 22 bets, the same as 45 / 2 rounded down.
    EXPECT_EQ(Coins(l) - coins, num::BigInt(SlotTools::HistoryBet() * 22));
    EXPECT_EQ(DailyTaskMaster::Inst()._tasks[0].WaitCollectCount(), 0);
    CloseWindow(l);
  }
  {
    LobbyWorld l;
    ASSERT_TRUE(l.ok);
    // One finished task and one open one: collect-all then behaves like that single row's button,
    // with no popup and 25 / 2 = 12 bets. The open task's 10 points must not be counted.
    BoardDay({25, 10}, true);
    const num::BigInt coins = Coins(l);
    OpenBoard(l);
    ASSERT_TRUE(l.Tap(kBoard + "/bt_collect"));
    l.h().Advance(5);
    EXPECT_NE(l.Top(), "Popup_collect_prop");
    EXPECT_EQ(Coins(l) - coins, num::BigInt(SlotTools::HistoryBet() * 12));
    CloseWindow(l);
  }
}

TEST(MainUIDownBarTask, BoardBoxOpensOnceWhenItsScoreIsReached) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  BoardDay({5});
  DailyTaskMaster& b = DailyTaskMaster::Inst();
  ASSERT_GE(b._scores.size(), 2u);
  // The score is put exactly on the first box's threshold, so this also checks that reaching it is
  // enough and it need not be exceeded.
  b._score = b._scores[0]._score;
  b._scores[0]._got = false;
  const num::BigInt coins = Coins(l);
  OpenBoard(l);
  EXPECT_EQ(l.Page(kBoard + "/bar/box1", 0), "show");
  EXPECT_FALSE(ui::Query::TryFind(kBoard + "/bar/box2")->touchable());
  ASSERT_TRUE(l.Tap(kBoard + "/bar/box1"));
  l.h().Advance(5);
  EXPECT_TRUE(b._scores[0]._got);
  // A box pays its _reward as a plain coin amount, unlike the rows, which pay multiples of the
  // reference bet.
  EXPECT_EQ(Coins(l) - coins, num::BigInt(b._scores[0]._reward));
  EXPECT_EQ(l.Page(kBoard + "/bar/box1", 0), "stand");
  EXPECT_FALSE(l.Tap(kBoard + "/bar/box1"));
  CloseWindow(l);
}

TEST(MainUIDownBarTask, BoardCountsDownToTheEndOfTheSeventhDay) {
  // On day 7 less than a day is left, so the field shows a running clock. On day 6 one whole day
  // more remains, and the field is given the number of days, "1", through its "time" variable
  // instead.
  for (int day : {7, 6}) {
    LobbyWorld l;
    ASSERT_TRUE(l.ok);
    BoardDay({5});
    DailyTaskMaster::Inst()._loginDay = day;
    OpenBoard(l);
    l.h().Advance(1.5);
    auto timer = ui::Query::TryFind(kBoard + "/timer");
    ASSERT_TRUE(timer);
    if (day == 7)
      EXPECT_EQ(timer->As<ui::TextField>()->text(), "23:59:58");
    else
      EXPECT_EQ(timer->As<ui::TextField>()->GetVar("time"), "1");
    CloseWindow(l);
  }
}

TEST(MainUIDownBarTask, BoardBindsOneCompletionHandlerAndItsGuideGoesOnFromTheSavedStep) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  BoardDay({5});
  // Overrides the 3 that BoardDay sets, so the guide resumes from a saved step in the middle. Each
  // tap on the spotlight then saves the next step and swaps guide2 for guide3, until 3 ends it.
  DailyTaskMaster::Inst().guideIndex = 1;
  OpenBoard(l);
  // The spotlight lifts the guides out of the window while it shows.
  auto guide2 = ui::Query::TryFind(kBoard + "/guide2");
  auto guide3 = ui::Query::TryFind(kBoard + "/guide3");
  ASSERT_TRUE(guide2 && guide3);
  l.h().Advance(1);
  EXPECT_TRUE(guide2->visible());
  ASSERT_TRUE(l.Tap("root/bright_guide_tap"));
  l.h().Advance(1);
  EXPECT_EQ(DailyTaskMaster::Inst().guideIndex, 2);
  EXPECT_FALSE(guide2->visible());
  EXPECT_TRUE(guide3->visible());
  ASSERT_TRUE(l.Tap("root/bright_guide_tap"));
  l.h().Advance(1);
  EXPECT_EQ(DailyTaskMaster::Inst().guideIndex, 3);
  EXPECT_FALSE(ui::Query::TryFind("root/bright_guide_tap"));

  // Shows the board a second time before the event is sent. If every showing added its own
  // handler, one "complete-task" would be announced twice and heard would be 2.
  ASSERT_TRUE(l.Tap("window:dailytask/bt_7ays"));
  l.h().Step(2);
  int heard = 0;
  SlotUIMaster::Inst().BindUI(SlotUIMSG::TASK_COMPLETE_COUNT,
                              [&heard](const std::any&, SlotNextAction) { ++heard; });
  SlotEvent::Trigger("complete-task", std::any(0));
  l.h().Step(1);
  EXPECT_EQ(heard, 1);
  CloseWindow(l);
}

// ---- the daily mission

const std::string kDaily = "window:dailytask/task_daily";

// Login day `day`, the normal tasks' scores as given, the first done when `done`.
void MissionDay(int day, const std::vector<int32_t>& scores, bool done = true) {
  DailyMission& m = DailyMission::Inst();
  // Today's day taken first, so the tab's day check keeps what is set here.
  m.CheckLoginDay();
  // The day is written after CheckLoginDay, and the old tasks are reset before new ones are
  // unlocked for that day. The end task is reset too, so the ultimate task starts out locked.
  m._loginDay = day;
  m._score = 0;
  m.getBox1 = m.getBox2 = false;
  m.guideIndex = 1;
  m.taskNormal.Reset();
  m.taskNormal.UnlockDailyMission(day, static_cast<int>(scores.size()), false);
  m.taskEnd.Reset();
  for (size_t i = 0; i < m.taskNormal._tasks.size(); ++i) {
    auto& t = *m.taskNormal._tasks[i];
    t._score = i < scores.size() ? scores[i] : 0;
    t._got = false;
    // At most the first task is done, so a test knows which row can be collected and that the day
    // as a whole is unfinished.
    t._current = i == 0 && done ? t._target : 0;
  }
}

// Folds level and points into one number, at 100 points a level, so a gain that crosses a level
// still reads as a plain difference: level 2 with 90 plus 30 becomes level 3 with 20, or 290 to
// 320.
int32_t PassPoints() {
  const SlotBattlePassMaster& p = SlotBattlePassMaster::Inst();
  return p.GetNowLevel() * 100 + p.GetBp();
}

// Stored level 10 is needed for the daily tab to open at all. Mission state has to be set
// beforehand, since the page is drawn when the tab is tapped.
void OpenDaily(LobbyWorld& l) {
  NoGuides();
  l.Player().SetLevel(10);
  OpenBoard(l);
  ASSERT_TRUE(l.Tap("window:dailytask/bt_daily"));
  l.h().Step(2);
  ASSERT_EQ(l.Page(kWin, 0), "daily");
}

TEST(MainUIDownBarTask, DailyTaskPaysItsScoreOverTheDaysCoinStep) {
  struct Case {
    int day, score;
    uint64_t bets;
  };
  // The coin step grows with the login day and the division rounds down: a score of 25 is worth
  // two bets on day 1 but one on day 3, and 15 on day 5 doesn't reach one step. That last case
  // still shows the popup, as the pass points are paid regardless.
  for (const Case& c : {Case{1, 25, 2}, Case{3, 25, 1}, Case{5, 15, 0}}) {
    LobbyWorld l;
    ASSERT_TRUE(l.ok);
    MissionDay(c.day, {c.score, 10, 10, 10});
    const num::BigInt coins = Coins(l);
    const int32_t points = PassPoints();
    OpenDaily(l);
    ASSERT_TRUE(l.Tap(kDaily + "/list1/list1/0/btn_get"));
    l.h().Step(2);
    ASSERT_EQ(l.Top(), "Popup_collect_prop") << c.day;
    ASSERT_TRUE(l.Tap("window:Popup_collect_prop/bt_collect"));
    l.h().Advance(6);
    EXPECT_EQ(Coins(l) - coins, num::BigInt(SlotTools::FixedHisBet() * c.bets)) << c.day;
    EXPECT_EQ(DailyMission::Inst()._score, c.score);
    EXPECT_EQ(PassPoints() - points, 30);
    // Unlike on the board, a collected daily task keeps its place: it is still index 0 in the list
    // and row 0 on screen.
    EXPECT_TRUE(DailyMission::Inst().taskNormal._tasks[0]->_got);
    EXPECT_EQ(l.Page(kDaily + "/list1/list1/0", 0), "done");
    CloseWindow(l);
  }
}

TEST(MainUIDownBarTask, DailyChestsOpenAtHalfAndFullScore) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  MissionDay(1, {30, 25, 25, 25});
  // The four tasks give 30 + 25 + 25 + 25 = 105, and the ultimate task adds the 100 checked in the
  // next test. Half of 205 rounds down to 102, so 101 must keep the first chest shut and 102 must
  // open it.
  ASSERT_EQ(DailyMission::Inst().GetScoreMax(), 205);
  DailyMission::Inst()._score = 101;
  OpenDaily(l);
  auto tip = ui::Query::TryFind(kDaily + "/progress/tip1");
  ASSERT_TRUE(tip);
  l.h().Advance(4);
  EXPECT_FALSE(tip->visible());
  const num::BigInt coins = Coins(l);
  ASSERT_TRUE(l.Tap(kDaily + "/progress/box1"));
  EXPECT_TRUE(tip->visible()) << "below the half a tap only shows the tip";
  l.h().Advance(3);
  EXPECT_EQ(Coins(l), coins);
  EXPECT_FALSE(DailyMission::Inst().getBox1);

  DailyMission::Inst()._score = 102;
  // The score was written straight into the master, which redraws nothing; tapping the tab again
  // refreshes the page before the chests are looked at.
  ASSERT_TRUE(l.Tap("window:dailytask/bt_daily"));
  l.h().Step(2);
  EXPECT_EQ(ui::Query::TryFind(kDaily + "/progress/box1/box1")->As<ui::SkeletonLoader>()->animation(),
            "Treasure Chest2_2");
  EXPECT_EQ(ui::Query::TryFind(kDaily + "/progress/box2/box2")->As<ui::SkeletonLoader>()->animation(),
            "Treasure Chest1_1");
  ASSERT_TRUE(l.Tap(kDaily + "/progress/box1"));
  // The flag is set at the tap itself, before any time passes, while the coins are checked after
  // the chest has had time to open.
  EXPECT_TRUE(DailyMission::Inst().getBox1);
  l.h().Advance(3);
  EXPECT_EQ(Coins(l) - coins, num::BigInt(SlotTools::FixedHisBet() * 10));
  CloseWindow(l);
}

TEST(MainUIDownBarTask, DailyUltimateTaskLocksThenPaysItsEndPrizes) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  MissionDay(2, {10, 10, 10, 10}, false);
  OpenDaily(l);
  EXPECT_EQ(l.Page(kDaily + "/ultimate_task", 0), "lock");
  auto bar = ui::Query::TryFind(kDaily + "/ultimate_task/bar")->As<ui::ProgressBar>();
  EXPECT_EQ(bar->value(), 100);
  EXPECT_EQ(bar->max(), 0);
  CloseWindow(l);

  DailyMission& m = DailyMission::Inst();
  // Unlocked and finished while the window is closed. Reopening the tab must then offer the prize
  // by itself: the popup is expected with no tap on the ultimate task.
  m.taskEnd.UnlockDailyMission(2, 1, true);
  ASSERT_FALSE(m.taskEnd._tasks.empty());
  m.taskEnd._tasks[0]->_current = m.taskEnd._tasks[0]->_target;
  const num::BigInt coins = Coins(l);
  const int32_t diamonds = SlotShop::Inst().getDiamondCount();
  const int32_t points = PassPoints();
  ASSERT_TRUE(l.Tap(kBar + "/Task"));
  l.h().Step(2);
  ASSERT_TRUE(l.Tap("window:dailytask/bt_daily"));
  l.h().Step(2);
  ASSERT_EQ(l.Top(), "Popup_collect_prop");
  ASSERT_TRUE(l.Tap("window:Popup_collect_prop/bt_collect"));
  l.h().Advance(8);
  EXPECT_EQ(Coins(l) - coins, num::BigInt(SlotTools::FixedHisBet() * 30));
  EXPECT_EQ(SlotShop::Inst().getDiamondCount() - diamonds, 10);
  // MissionDay left the score at 0 and no normal task was done, so the whole 100 comes from the
  // ultimate task.
  EXPECT_EQ(m._score, 100);
  EXPECT_EQ(PassPoints() - points, 100);
  EXPECT_TRUE(m.taskEnd._tasks[0]->_got);
  EXPECT_EQ(l.Page(kDaily + "/ultimate_task", 1), "complete");
  CloseWindow(l);
}

// ---- the battle pass

const std::string kPass = "window:dailytask/task_pass";

void OpenPass(LobbyWorld& l, int32_t level) {
  NoGuides();
  SlotBattlePassMaster& p = SlotBattlePassMaster::Inst();
  // Runs before the level and points are written, so the values set here stand over whatever the
  // check does.
  p.CheckStatu();
  p._nowLevel = level;
  p._bp = 40;
  OpenBoard(l);
  ASSERT_TRUE(l.Tap("window:dailytask/bt_pass"));
  l.h().Step(2);
  ASSERT_EQ(l.Page(kWin, 0), "pass");
}

TEST(MainUIDownBarTask, PassPacksShowTheLevelTheyReachAndGreyAtTheTop) {
  struct Case {
    int32_t level;
    const char* shown[3];
    bool grey;
  };
  // Levels are stored from 0 and shown from 1, capped at 100. At 95 the first pack shows 99, at 96
  // it shows 100, and the third, worth seven levels, is capped in both. Packs turn grey at stored
  // level 99, not as soon as they all show 100, so 96 still sells.
  for (const Case& c : {Case{95, {"99", "100", "100"}, false}, Case{96, {"100", "100", "100"}, false},
                        Case{99, {"100", "100", "100"}, true}}) {
    LobbyWorld l;
    ASSERT_TRUE(l.ok);
    OpenPass(l, c.level);
    ASSERT_TRUE(l.Tap(kPass + "/btn_level"));
    l.h().Step(2);
    ASSERT_EQ(l.Top(), "pass_buy");
    for (int k = 0; k < 3; ++k) {
      const std::string pack = "window:pass_buy/" + std::to_string(k + 1);
      EXPECT_EQ(ui::Query::TryFind(pack + "/n2")->As<ui::TextField>()->GetVar("level"), c.shown[k])
          << c.level;
      EXPECT_EQ(ui::Query::TryFind(pack + "/n4")->grayed(), c.grey);
    }
    // Enough diamonds for the third pack's 500, so an unchanged balance at the top level comes
    // from the grey pack and not from a lack of funds.
    SlotShop::Inst().AddDiamondCount(1000);
    const int32_t diamonds = SlotShop::Inst().getDiamondCount();
    l.Tap("window:pass_buy/3/n4");
    l.h().Step(2);
    if (c.grey) {
      EXPECT_EQ(SlotShop::Inst().getDiamondCount(), diamonds) << "a greyed pack sells nothing";
    } else {
      EXPECT_EQ(SlotShop::Inst().getDiamondCount(), diamonds - 500);
      // The stored level stops at 99: from 95 or 96, seven more would give 102 or 103.
      EXPECT_EQ(SlotBattlePassMaster::Inst().GetNowLevel(), std::min(c.level + 7, 99));
    }
    ASSERT_TRUE(l.Tap("window:pass_buy/bt_close"));
    l.h().Advance(1);
    CloseWindow(l);
  }
}

TEST(MainUIDownBarTask, PassSellsTheCurrentLevelAtItsBlocksPrice) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  ASSERT_GE(SlotBattlePassMaster::Inst().diamonds.size(), 4u);
  const int32_t price = SlotBattlePassMaster::Inst().diamonds[3];
  OpenPass(l, 37);
  MainUIDownBar& bar = Bar(l);
  // Built straight from the package and rendered by hand, so any level can be tested without
  // scrolling the list to it. Items count from 1 while levels count from 0, so item 38 shows
  // stored level 37.
  auto item = std::dynamic_pointer_cast<ui::Component>(
      ui::PackageRegistry::Inst().CreateObject("dailytask", "pass_map"));
  ASSERT_TRUE(item);
  bar.RenderPassItem(38, item);
  auto button = item->Child<ui::Component>("progress")->Child<ui::Button>("Button_diamond_unlock");
  ASSERT_TRUE(button->visible());
  EXPECT_EQ(button->Child<ui::TextField>("num")->text(), std::to_string(price));

  // Takes away the whole balance and adds price - 1, leaving exactly one diamond too few. Adding 1
  // later makes the balance equal to the price, which must be enough and leave 0.
  SlotShop::Inst().AddDiamondCount(-SlotShop::Inst().getDiamondCount() + price - 1);
  button->FireClick(false);
  EXPECT_EQ(SlotShop::Inst().getDiamondCount(), price - 1) << "short diamonds spend nothing";
  EXPECT_EQ(SlotBattlePassMaster::Inst().GetNowLevel(), 37);
  SlotShop::Inst().AddDiamondCount(1);
  button->FireClick(false);
  EXPECT_EQ(SlotShop::Inst().getDiamondCount(), 0);
  EXPECT_EQ(SlotBattlePassMaster::Inst().GetNowLevel(), 38);

  // The same item shown again for a level above: no button, no old handler.
  bar.RenderPassItem(60, item);
  EXPECT_FALSE(button->visible());
  // The price is affordable again, so a click handler left from the earlier rendering would spend
  // it; the unchanged balance shows that none was.
  SlotShop::Inst().AddDiamondCount(price);
  button->FireClick(false);
  EXPECT_EQ(SlotShop::Inst().getDiamondCount(), price);
  bar.RenderPassItem(100, item);
  EXPECT_FALSE(button->visible()) << "the last level sells no level";
  // The item was never added to a window, so the test has to dispose of it itself.
  item->Dispose();
  SlotTools::DisposeRetainWindows();
}

TEST(MainUIDownBarTask, PassCollectAllMarksEveryReachedPrizeAndGreysItsButton) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  SlotBattlePassMaster& p = SlotBattlePassMaster::Inst();
  // Clears the collected marks of all levels, so every prize up to the chosen level is waiting
  // when the page opens.
  for (auto& level : p._levels)
    level.Reset();
  OpenPass(l, 3);
  auto all = ui::Query::TryFind(kPass + "/btn_All");
  ASSERT_TRUE(all);
  EXPECT_FALSE(all->grayed());
  ASSERT_TRUE(l.Tap(kPass + "/btn_All"));
  l.h().Step(1);
  // Stored level 3 means four reached levels, 0 to 3, and both prize tracks of each must be
  // marked. Level 4 is the first one out of reach and must stay untouched.
  for (int i = 0; i <= 3; ++i)
    EXPECT_TRUE(p._levels[static_cast<size_t>(i)]._collectF && p._levels[static_cast<size_t>(i)]._collectV)
        << i;
  EXPECT_FALSE(p._levels[4]._collectF);
  EXPECT_TRUE(all->grayed());
  EXPECT_TRUE(p.GetFruits().empty());
  EXPECT_NE(l.Top(), "dailytask") << "the pass's collect popup shows";
  SlotTools::DisposeRetainWindows();
}

TEST(MainUIDownBarTask, PassCoinPrizeShowsTheClampedReferenceBet) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  // The saved bet lies under the lower clamp. The expected 40000 for a prize of 5 means 8000 coins
  // a unit, where the unclamped bet would give 5 * 3000 = 15000.
  l.Default().SetLong("hisb", 3000);
  SlotBattlePassMaster& p = SlotBattlePassMaster::Inst();
  OpenPass(l, 0);
  Level& level = p._levels[0];
  // Replaced after the pass was opened, so the prize appears only in the item rendered below; item
  // 1 shows _levels[0].
  level._freePrizes = {Prize(5, "coin")};
  auto item = std::dynamic_pointer_cast<ui::Component>(
      ui::PackageRegistry::Inst().CreateObject("dailytask", "pass_map"));
  Bar(l).RenderPassItem(1, item);
  EXPECT_EQ(item->Child<ui::Component>("normal")->Child<ui::TextField>("nu")->text(),
            SlotTools::FormatGoldUnit(num::BigInt(40000), 2));
  item->Dispose();
  CloseWindow(l);
}

// ---- the weekend mission

const std::string kWeek = "window:dailytask/task_week";

void OpenWeek(LobbyWorld& l) {
  NoGuides();
  WeekMission::Inst().CheckLoginDay();
  OpenBoard(l);
  ASSERT_TRUE(l.Tap("window:dailytask/bt_week"));
  l.h().Step(2);
  ASSERT_EQ(l.Page(kWin, 0), "week");
}

void FinishWeekTask(size_t mission) {
  WeekMission& w = WeekMission::Inst();
  // levels[mission] is the index of the mission's current task, so it must be within that
  // mission's task list. Collecting moves it on by one, and a later call would then finish the
  // next task.
  auto& t = *w._tasks[mission]._tasks[static_cast<size_t>(w.levels[mission])];
  t._current = t._target;
}

std::string Row(size_t m) {
  return kWeek + "/list_task/list_task/m" + std::to_string(m);
}

TEST(MainUIDownBarTask, WeekendRowsShowTheirTaskAndCoinAmountsOnlyOnCoinIcons) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  OpenWeek(l);
  WeekMission& w = WeekMission::Inst();
  ASSERT_EQ(w._tasks.size(), 9u);
  for (size_t m = 0; m < 9; ++m) {
    auto row = ui::Query::TryFind(Row(m))->As<ui::Component>();
    const int icon = row->GetController(0)->selectedIndex();
    const std::string title = Text(Row(m) + "/btn_progressbar/title");
    // Icons 6 and 7 are the coin icons and carry an amount; other icons must have an empty title.
    // Text gives "-" for a missing field, which counts as non-empty here and so fails on a row
    // without coins.
    EXPECT_EQ(!title.empty(), icon == 6 || icon == 7) << m << " icon " << icon;
    EXPECT_EQ(row->GetController(1)->selectedPage(), "progressbar");
  }
  EXPECT_EQ(ui::Query::TryFind(Row(0))->As<ui::Component>()->GetController(0)->selectedIndex(), 9);
  CloseWindow(l);
}

TEST(MainUIDownBarTask, WeekendCollectsOneMissionThenAllAndTheEndChestOnce) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  OpenWeek(l);
  WeekMission& w = WeekMission::Inst();
  FinishWeekTask(0);
  // Progress was written directly into the mission, so the tab is tapped again to redraw the rows;
  // the same is done after each later change in this test.
  ASSERT_TRUE(l.Tap("window:dailytask/bt_week"));
  l.h().Step(2);
  EXPECT_EQ(l.Page(Row(0), 1), "collect");
  ASSERT_TRUE(l.Tap(Row(0) + "/btn_collect"));
  l.h().Step(2);
  ASSERT_EQ(l.Top(), "Popup_collect");
  ASSERT_TRUE(l.Tap("window:Popup_collect/bt_collect"));
  l.h().Advance(6);
  EXPECT_EQ(w.levels[0], 1);
  EXPECT_EQ(w._score, 1);
  EXPECT_EQ(l.Page(Row(0), 1), "progressbar") << "the row shows the next level's task";

  // Two finished missions for the collect-all button: one popup covers both, and each moves on to
  // its own next level.
  FinishWeekTask(1);
  FinishWeekTask(2);
  ASSERT_TRUE(l.Tap("window:dailytask/bt_week"));
  l.h().Step(2);
  ASSERT_TRUE(l.Tap(kWeek + "/btn_Unlock"));
  l.h().Step(2);
  ASSERT_TRUE(l.Tap("window:Popup_collect/bt_collect"));
  l.h().Advance(6);
  EXPECT_EQ(w.levels[1], 1);
  EXPECT_EQ(w.levels[2], 1);
  EXPECT_EQ(w.GetFruitCount(), 0);

  w._score = w._scoreMax;
  ASSERT_TRUE(l.Tap("window:dailytask/bt_week"));
  l.h().Step(2);
  const std::string gift = kWeek + "/Task_ProgressBar/icon_2";
  EXPECT_EQ(ui::Query::TryFind(gift + "/gift_icon")->As<ui::SkeletonLoader>()->animation(), "box_4_2");
  ASSERT_TRUE(l.Tap(gift));
  l.h().Advance(2);
  EXPECT_TRUE(w.getEndBox);
  // The chest's prize may or may not bring up the collect popup, so it is answered if present. The
  // score is read after that, to be compared once the chest has been tapped again.
  if (l.Top() == "Popup_collect") {
    ASSERT_TRUE(l.Tap("window:Popup_collect/bt_collect"));
    l.h().Advance(6);
  }
  const int32_t score = w._score;
  l.Tap(gift);
  l.h().Advance(2);
  EXPECT_NE(l.Top(), "Popup_collect") << "the chest opens once";
  EXPECT_EQ(w._score, score);
  SlotTools::DisposeRetainWindows();
}

}  // namespace
