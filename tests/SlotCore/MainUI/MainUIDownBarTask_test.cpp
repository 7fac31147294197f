// The bottom bar's task area: the "Task" badge and the missions window's
// tabs, "Cards" and "Trip".

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "SlotCore/Seams/SlotActivityMaster.h"
#include "SlotCore/SlotCore/MainUI/Components/MainUIDownBar.h"
#include "SlotCore/SlotCore/SlotActivity/Mission/DailyMission/DailyMission.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/SlotWorldQuest/SlotWorldQuest.h"
#include "platform/ui/TextField.h"
#include "sdk_bridge/SimulatedSdk.h"
#include "tests/SlotCore/MainUI/LobbyWorld.h"

namespace {

using lobbytest::LobbyWorld;

const std::string kBar = "root/mainui/DownBar";
const std::string kWin = "window:dailytask/dailytask";

std::string Text(const std::string& path) {
  auto t = ui::Query::TryFind(path);
  return t ? t->As<ui::TextField>()->text() : "-";
}

MainUIDownBar& Bar(LobbyWorld& l) {
  return l.UI().downBar();
}

void CloseWindow(LobbyWorld& l) {
  ASSERT_TRUE(l.Tap("window:dailytask/bt_close"));
  l.h().Advance(1);
}

// The daily mission's first normal task at its target, not collected.
void FinishMissionTask() {
  DailyMission& m = DailyMission::Inst();
  if (m.taskNormal._tasks.empty()) m.taskNormal.UnlockDailyMission(1, 4, false);
  m.taskNormal._unlocked = true;
  ASSERT_FALSE(m.taskNormal._tasks.empty());
  auto& t = *m.taskNormal._tasks.front();
  t._got = false;
  t._current = t._target;
}

TEST(MainUIDownBarTask, BadgeCountsTheDailyMissionFromShownLevelEleven) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  FinishMissionTask();
  l.Player().SetLevel(9);
  const int without = MainUIDownBar::TaskRedTotal();
  l.Player().SetLevel(10);
  EXPECT_EQ(MainUIDownBar::TaskRedTotal(), without + DailyMission::Inst().GetFruitCount());
  SlotUIMaster::Inst().Trigger(SlotUIMSG::DAILYTASK_REDCOUNT);
  EXPECT_EQ(l.Page(kBar + "/Task", 0), "yes");
  EXPECT_EQ(Text(kBar + "/Task/red_txt"), std::to_string(MainUIDownBar::TaskRedTotal()));
}

TEST(MainUIDownBarTask, OpensOnTheBoardAndThePayloadZeroEndsOnThePass) {
  for (int32_t payload : {0, 1}) {
    LobbyWorld l;
    ASSERT_TRUE(l.ok);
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
  int raised = 0;
  SlotEvent::RegisterEvent("close_missions", [&raised](const UniValue&) { ++raised; });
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
  EXPECT_TRUE(Bar(l).taskWindow() && !Bar(l).taskWindow()->disposed());
}

TEST(MainUIDownBarTask, CardsLocksWithoutTheAlbumAndShowsTheBagCountWithIt) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(l.Page(kBar + "/Cards", 0), "lock");
  ASSERT_TRUE(l.Tap(kBar + "/Cards"));
  ASSERT_FALSE(l.h().sdk()->toasts().empty());
  EXPECT_EQ(l.h().sdk()->toasts().back(), "Downloading");

  auto album = std::make_shared<SlotHotMaster>();
  album->package = "pack_cardmain";
  seam::SlotActivityMaster::Inst().hotMasters.push_back(album);
  seam::SlotActivityMaster::Inst().scripted = seam::SlotActivityMaster::Inst().hotMasters;
  l.Rebuild();
  l.Rebuild();
  EXPECT_EQ(l.Page(kBar + "/Cards", 0), "none");
  SlotEvent::Trigger("update-card-btn", std::any(int32_t{3}));
  EXPECT_EQ(l.Page(kBar + "/Cards", 0), "yes");
  EXPECT_EQ(Text(kBar + "/Cards/red_txt"), "3");
  SlotEvent::Trigger("update-card-btn", std::any(int32_t{0}));
  EXPECT_EQ(l.Page(kBar + "/Cards", 0), "none");
  const size_t toasts = l.h().sdk()->toasts().size();
  ASSERT_TRUE(l.Tap(kBar + "/Cards"));
  EXPECT_EQ(l.h().sdk()->toasts().size(), toasts + 1);
}

TEST(MainUIDownBarTask, TripOpensTheOneWorldQuest) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  SlotWorldQuest* first = SlotWorldQuest::Instance();
  ASSERT_NE(first, nullptr);
  l.Rebuild();
  EXPECT_EQ(SlotWorldQuest::Instance(), first);
  EXPECT_EQ(l.Page(kBar + "/Trip", 1), "trip");
  ASSERT_TRUE(l.Tap(kBar + "/Trip"));
  l.h().Step(2);
  EXPECT_NE(l.Top(), "none");
  SlotTools::DisposeRetainWindows();
}

}  // namespace
