// The events window: the unseen count on "Events", the window opened on a
// named entry, its closing steps, the events tab's filters and play buttons,
// and the slots tab's pages.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/Loading/SlotLoading.h"
#include "SlotCore/SlotCore/MainUI/Components/MainUIDownBar.h"
#include "SlotCore/SlotCore/PopupQueue.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "platform/testing/TempDir.h"
#include "platform/ui/List.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/TextField.h"
#include "sdk_bridge/SimulatedSdk.h"
#include "tests/SlotCore/MainUI/LobbyWorld.h"

namespace {

using lobbytest::LobbyWorld;

constexpr int64_t kFebruaryMonday = 1770000000;  // 2026-02-02, inside the campaigns' window
const char* kWin = "window:dailyevents";

// The built-in resources with the events window's two files replaced
// (nullptr: removed) for the life of the object.
class EventFiles {
 public:
  // The whole resource tree is copied because the resources path is switched as one; the lobby
  // still needs its other files. Tests create this after LobbyWorld, so the boot reads the
  // built-in files and what is loaded later reads the replacements.
  EventFiles(const char* eventList, const char* eventSlot) : old_(core::Paths::ResourcesDir()) {
    std::filesystem::copy(old_, dir_.path(), std::filesystem::copy_options::recursive);
    Put("EventList", eventList);
    Put("EventSlot", eventSlot);
    core::Paths::SetResourcesDir(dir_.path());
  }
  // The destructor's body runs before its members are destroyed, so the old path is back in place
  // before the temporary directory goes.
  ~EventFiles() { core::Paths::SetResourcesDir(old_); }

 private:
  void Put(const std::string& name, const char* text) {
    const std::string path = dir_.path() + "/Configs/" + name + ".json";
    // The copied file goes first, so a null text leaves no file at all, a different case from a
    // file with bad contents.
    std::filesystem::remove(path);
    if (text) std::ofstream(path) << text;
  }
  std::string old_;
  testkit::TempDir dir_;
};

// State 0 is a playable slot and state 2 one that is announced but cannot be played yet.
const char* kThreeSlots = R"([
  {"name": "ZEUS", "icon": "ui://theme_logo/big_theme_zeus", "themeName": "theme_zeus", "state": 0},
  {"name": "LAMP", "icon": "ui://theme_logo/big_theme_wonderfullamp", "themeName": "theme_wonderfullamp", "state": 0},
  {"name": "MONKEY", "icon": "ui://theme_logo/big_theme_monkeyking", "themeName": "theme_monkeyking", "state": 2}])";

// Four entries always shown, one with a broken icon.
const char* kFourEvents = R"([
  {"name": "DRAGON'S TREASURES", "icon": "ui://pack_worldtrip/event_page"},
  {"name": "BROKEN", "icon": "pack_weekend/event_page"},
  {"name": "PIGGY DAY", "icon": "ui://gift_coinpig/event_page"},
  {"name": "ENDLESS TREASURE", "icon": "ui://pack_endlesstreasure/event_page"},
  {"name": "NEWS", "icon": "ui://pack_weekend/event_page"}])";

MainUIDownBar& Bar(LobbyWorld& l) {
  return l.UI().downBar();
}

std::string Text(const std::string& path) {
  auto t = ui::Query::TryFind(path);
  return t ? t->As<ui::TextField>()->text() : "-";
}

ui::Ptr<ui::List> ListAt(const std::string& path) {
  // Null both when nothing is at the path and when the object there is not a list.
  return std::dynamic_pointer_cast<ui::List>(ui::Query::TryFind(path));
}

// The item a paged list shows now: the one starting nearest its scroll.
int Shown(const std::string& path) {
  auto l = ListAt(path);
  // An empty or absent list gives -1, which callers must rule out before they build a child's path
  // from it. Otherwise the nearest start wins: with pages at 0, 900 and 1800 and the scroll at 900
  // the result is 1. On a tie the earlier page stays.
  if (!l || l->numChildren() == 0) return -1;
  int best = 0;
  for (int i = 1; i < l->numChildren(); ++i)
    if (std::abs(l->GetChildAt(i)->x() - l->scroll().posX()) <
        std::abs(l->GetChildAt(best)->x() - l->scroll().posX()))
      best = i;
  return best;
}

bool Seen(LobbyWorld& l, const std::string& key) {
  // A stamp holds the value of the day it was made, so it counts for that day alone; a missing key
  // reads as 0 and counts as not seen.
  return l.Default().GetInt(key, 0) == SlotTools::Today(0, 0, 0);
}

// The lobby at the campaigns' window, built anew.
void February(LobbyWorld& l) {
  // The clock has to move before the rebuild, since the new bar picks its sales by date. Windows
  // kept from before the jump are dropped for the same reason.
  core::Clock::Get().Set(kFebruaryMonday);
  SlotTools::DisposeRetainWindows();
  l.Rebuild();
}

TEST(MainUIDownBarEvents, CountsWhatIsNotSeenTodayUntilMidnight) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  EventFiles files(kFourEvents, kThreeSlots);
  February(l);
  ASSERT_EQ(Bar(l).popupNames().size(), 4u) << "the year-round sales of the carousel";
  EXPECT_EQ(MainUIDownBar::BuildEventList().size(), 4u);
  EXPECT_TRUE(l.h().log().Contains("\"BROKEN\" has the icon \"pack_weekend/event_page\""));
  // 4 sales, 3 slots and 4 events make 11. The entry with the broken icon is dropped from the list
  // and so is not counted, while the slot that is still to come is.
  EXPECT_EQ(Text("root/mainui/DownBar/Events/red_txt"), "11");
  EXPECT_EQ(l.Page("root/mainui/DownBar/Events", 0), "red");

  for (const auto& n : Bar(l).popupNames())
    MainUIDownBar::Stamp("dailyEvent-" + n);
  for (const auto& e : MainUIDownBar::LoadThemes())
    MainUIDownBar::Stamp("dailySlots-" + e.themeName);
  // Sales and events both use the "dailyEvent-" prefix; the extra "event-" keeps their stamps
  // apart. Slots are stamped by theme name, not by the name shown.
  for (const auto& e : MainUIDownBar::BuildEventList())
    MainUIDownBar::Stamp("dailyEvent-event-" + e.name);
  NewSlotEvent::Trigger("UpdateAllEventRed");
  EXPECT_EQ(Text("root/mainui/DownBar/Events/red_txt"), "0");
  EXPECT_EQ(l.Page("root/mainui/DownBar/Events", 0), "none");

  // A day on, the stamps no longer equal today's value, so the 11 entries count again without
  // anything being erased.
  core::Clock::Get().Shift(86400);
  NewSlotEvent::Trigger("UpdateAllEventRed");
  EXPECT_EQ(Text("root/mainui/DownBar/Events/red_txt"), "11");
}

TEST(MainUIDownBarEvents, MissingFilesGiveEmptyTabs) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  EventFiles files(nullptr, "{\"not\": \"an array\"}");
  l.Rebuild();
  EXPECT_TRUE(MainUIDownBar::BuildEventList().empty());
  EXPECT_TRUE(MainUIDownBar::LoadThemes().empty());
  // The name matches no sale and no slot, so the window opens on the events tab, which must cope
  // with an empty list.
  NewSlotEvent::Trigger(SlotEventCmd::OnShowEvent, "PIGGY DAY");
  EXPECT_EQ(l.Page(kWin), "events");
  EXPECT_EQ(ListAt(std::string(kWin) + "/list_event_title")->numChildren(), 0);
  ASSERT_TRUE(l.Tap(std::string(kWin) + "/bt_slots"));
  EXPECT_EQ(ListAt(std::string(kWin) + "/list_slots_title")->numChildren(), 0);
  EXPECT_TRUE(l.Tap(std::string(kWin) + "/bt_close"));
  EXPECT_EQ(l.Top(), "none");
}

TEST(MainUIDownBarEvents, OpensOnTheNamedEntry) {
  struct Case {
    std::any target;
    const char* tab;
    const char* list;
    int shown;
    const char* stamp;
  };
  // The name is tried among the sales, the slots and the events. An empty text or a value that is
  // not a string opens the first sale, and an unknown name the first event. PIGGY DAY is third in
  // the file but sits at page 1, because the broken entry before it is dropped.
  const Case cases[] = {
      {std::string(), "hot", "list_sales/list_sales", 0, "dailyEvent-SUPER PACK"},
      {5, "hot", "list_sales/list_sales", 0, "dailyEvent-SUPER PACK"},
      {std::string("LUCKY TREASURE"), "hot", "list_sales/list_sales", 1, "dailyEvent-LUCKY TREASURE"},
      {std::string("theme_wonderfullamp"), "slots", "list_theme/list_event", 1,
       "dailySlots-theme_wonderfullamp"},
      {std::string("MONKEY"), "slots", "list_theme/list_event", 2, "dailySlots-theme_monkeyking"},
      {std::string("PIGGY DAY"), "events", "list_event/list_event", 1, "dailyEvent-event-PIGGY DAY"},
      {std::string("NOT LISTED"), "events", "list_event/list_event", 0,
       "dailyEvent-event-DRAGON'S TREASURES"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamp);
    // Each case boots its own lobby, because stamps left by an earlier case would spoil the check
    // that just one entry was marked.
    LobbyWorld l;
    ASSERT_TRUE(l.ok);
    EventFiles files(kFourEvents, kThreeSlots);
    February(l);
    NewSlotEvent::Trigger(SlotEventCmd::OnShowEvent, c.target);
    EXPECT_EQ(l.Top(), "dailyevents");
    EXPECT_EQ(l.Page(kWin), c.tab);
    EXPECT_EQ(Shown(std::string(kWin) + "/" + c.list), c.shown);
    EXPECT_TRUE(Seen(l, c.stamp));
    EXPECT_EQ(l.Default().GetInt("dailyEvent-SPECIAL OFFER", 0), 0) << "nothing else is stamped";
  }
}

TEST(MainUIDownBarEvents, HotTitlesAndPagesMarkWhatTheyShow) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  February(l);
  ASSERT_TRUE(l.Tap("root/mainui/DownBar/Events"));
  // Opening the window already marks the first sale, so 3 of the 4 are left.
  EXPECT_EQ(Text(std::string(kWin) + "/bt_hot/num"), "3");
  ASSERT_TRUE(l.Tap(std::string(kWin) + "/list_title/2"));
  l.h().Advance(1);
  EXPECT_EQ(Shown(std::string(kWin) + "/list_sales/list_sales"), 2);
  EXPECT_TRUE(Seen(l, "dailyEvent-SPECIAL OFFER"));
  EXPECT_EQ(Text(std::string(kWin) + "/bt_hot/num"), "2");
  EXPECT_EQ(l.Page(std::string(kWin) + "/list_title/2", 1), "no");
  // A swipe to the next page marks it, without a recount.
  ListAt(std::string(kWin) + "/list_sales/list_sales")->scroll().ScrollRight(1, true);
  l.h().Advance(1);
  EXPECT_TRUE(Seen(l, "dailyEvent-VEGAS PROMOTION"));
  EXPECT_EQ(l.Page(std::string(kWin) + "/list_title/3", 0), "down");
  // The page just swiped to is stamped, but the number stays at 2 until something recounts.
  EXPECT_EQ(Text(std::string(kWin) + "/bt_hot/num"), "2");
}

TEST(MainUIDownBarEvents, ClosingShowsTheBannerAndRunsTheAdoptedActionOnce) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  int closed = 0;
  // The listener sits in a slot shared by the popup code. The window takes it over on opening,
  // which empties the slot, and runs it on closing.
  PopupQueue::PendingCloseListener() = [&closed] { ++closed; };
  LegacySlot::SlotGame::Inst()->isOnGameOpenPage() = true;
  const int shows = l.h().sdk()->banner().shows;
  NewSlotEvent::Trigger(SlotEventCmd::OnShowEvent, "");
  EXPECT_FALSE(PopupQueue::PendingCloseListener());
  EXPECT_EQ(closed, 0) << "it waits for the window";
  ASSERT_TRUE(l.Tap(std::string(kWin) + "/bt_close"));
  l.h().Advance(1);
  EXPECT_EQ(l.Top(), "none");
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(l.h().sdk()->banner().shows, shows + 1);
  EXPECT_TRUE(l.h().sdk()->banner().shown);
  EXPECT_FALSE(LegacySlot::SlotGame::Inst()->isOnGameOpenPage());
  NewSlotEvent::Trigger(SlotEventCmd::OnShowEvent, "");
  ASSERT_TRUE(l.Tap(std::string(kWin) + "/bt_close"));
  // The second opening found the slot empty, so its closing has nothing to run and the count stays
  // at 1.
  EXPECT_EQ(closed, 1);
}

TEST(MainUIDownBarEvents, PlayButtonsThatLeaveCloseWithTheWindowsSteps) {
  struct Case {
    const char* event;
    const char* top;  // what opens in its place
  };
  const Case cases[] = {
      {"PIGGY DAY", "shop"}, {"DRAGON'S TREASURES", "pack_worldtrip_main"}, {"MAGIC PACK RUSH", "free_pack"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    LobbyWorld l;
    ASSERT_TRUE(l.ok);
    int closed = 0;
    PopupQueue::PendingCloseListener() = [&closed] { ++closed; };
    NewSlotEvent::Trigger(SlotEventCmd::OnShowEvent, c.event);
    ASSERT_EQ(l.Page(kWin), "events");
    // The page is looked up instead of fixed because this test uses the built-in event list, where
    // an entry's place depends on the file.
    const int index = Shown(std::string(kWin) + "/list_event/list_event");
    ASSERT_GE(index, 0);
    ASSERT_TRUE(l.Tap(std::string(kWin) + "/list_event/list_event/" + std::to_string(index) + "/bt_play"));
    l.h().Advance(1);
    // Leaving through a play button must run the same closing steps as the close button, or the
    // adopted listener would be lost.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Bar(l).eventWindow());
    EXPECT_EQ(l.Top(), c.top);
    if (std::string(c.event) == "PIGGY DAY") {
      EXPECT_EQ(l.Page("window:shop"), "pig") << "the shop's pig page";
    }
  }
}

TEST(MainUIDownBarEvents, EventsFollowTheWeekdayTheLevelAndTheDownloads) {
  struct Case {
    int64_t day;
    int level;  // index; shown is one more
    bool weekend, bingo;
  };
  const Case cases[] = {
      {1770336000, 8, false, false},  // Friday, shown 9
      {1770422400, 9, true, true},    // Saturday, shown 10
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    LobbyWorld l;
    ASSERT_TRUE(l.ok);
    core::Clock::Get().Set(c.day);
    // The stored level is one below the one shown, so 9 is the first that lists bingo, shown as
    // 10. The list is built at the call from the clock and the level, so no rebuild is needed
    // after setting them.
    l.Player().SetLevel(c.level);
    std::vector<std::string> names;
    for (const auto& e : MainUIDownBar::BuildEventList())
      names.push_back(e.name);
    EXPECT_EQ(std::find(names.begin(), names.end(), "WEEKEND SURPRISE") != names.end(), c.weekend);
    EXPECT_EQ(std::find(names.begin(), names.end(), "Bingo") != names.end(), c.bingo);
    if (!c.weekend) continue;
    // Its play button only closes the window; bingo's leaves it open.
    NewSlotEvent::Trigger(SlotEventCmd::OnShowEvent, "Bingo");
    // The path ends in a slash so that a page number can be added; cutting off the last character
    // gives the path of the list itself.
    const std::string pages = std::string(kWin) + "/list_event/list_event/";
    ASSERT_TRUE(l.Tap(pages + std::to_string(Shown(pages.substr(0, pages.size() - 1))) + "/bt_play"));
    l.h().Advance(1);
    EXPECT_TRUE(Bar(l).eventWindow()) << "bingo opens over it";
    // The events window is still open under bingo, so it is disposed of to let the next trigger
    // open it afresh.
    SlotTools::DisposeRetainWindows();
    NewSlotEvent::Trigger(SlotEventCmd::OnShowEvent, "WEEKEND SURPRISE");
    ASSERT_TRUE(l.Tap(pages + std::to_string(Shown(pages.substr(0, pages.size() - 1))) + "/bt_play"));
    l.h().Advance(1);
    EXPECT_FALSE(Bar(l).eventWindow());
  }
}

TEST(MainUIDownBarEvents, SlotPagesLockTeaseAndDownloadOnce) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  EventFiles files(kFourEvents, R"([
    {"name": "LAMP", "icon": "", "themeName": "theme_wonderfullamp", "state": 0},
    {"name": "MONKEY", "icon": "", "themeName": "theme_monkeyking", "state": 2},
    {"name": "MONKEY2", "icon": "", "themeName": "theme_offdevice", "state": 0}])");
  // Listed, but with no package anywhere: its download fails.
  auto offDevice = std::make_shared<SlotTheme>();
  offDevice->_name = "theme_offdevice";
  SlotConfig::Inst()._games.push_back(offDevice);
  // The stored 25 is below the 30 that the first slot asks for, so its page is locked.
  l.Player().SetLevel(25);
  l.Rebuild();
  const std::string pages = std::string(kWin) + "/list_theme/list_event/";
  NewSlotEvent::Trigger(SlotEventCmd::OnShowEvent, "LAMP");
  EXPECT_EQ(l.Page(pages + "0", 1), "locked");
  EXPECT_EQ(ui::Query::TryFind(pages + "0/level")->As<ui::TextField>()->GetVar("level"), "30");
  // The two controllers are independent: a slot can be still to come and yet not locked by level.
  EXPECT_EQ(l.Page(pages + "1", 0), "soon");
  EXPECT_EQ(l.Page(pages + "1", 1), "open");
  auto& toasts = l.h().sdk()->toasts();
  const size_t before = toasts.size();
  ASSERT_TRUE(l.Tap(pages + "0/bt_play"));
  ASSERT_TRUE(ListAt(pages.substr(0, pages.size() - 1)));
  // The pages start 900 apart, so 900 brings the second one into view and 1800 the third.
  ListAt(pages.substr(0, pages.size() - 1))->scroll().SetPosX(900);
  ASSERT_TRUE(l.Tap(pages + "1/bt_play"));
  ListAt(pages.substr(0, pages.size() - 1))->scroll().SetPosX(1800);
  // Two presses before the download reports back.
  auto play = ui::Query::TryFind(pages + "2/bt_play")->As<ui::Button>();
  // The click is fired directly, with no time passing before the second one, so the download
  // cannot finish in between.
  play->FireClick(false);
  ASSERT_EQ(SlotConfig::Inst().GetTheme("theme_offdevice"), offDevice);
  // The first task is held here so that the comparison after the second press is by identity: a
  // restarted download would be another object.
  const auto first = offDevice->task;
  EXPECT_TRUE(first) << "the download runs on the descriptor the lobby tiles share";
  play->FireClick(false);
  EXPECT_EQ(offDevice->task, first) << "a second press starts nothing";
  // No such package anywhere: the download fails, and the next press may start another.
  l.h().Advance(1);
  EXPECT_FALSE(offDevice->task);
  EXPECT_EQ(l.Top(), "Popup_NetWork");
  // One toast each for the locked slot and the one to come, and two for the download: the second
  // press still shows its message although it starts nothing.
  ASSERT_EQ(toasts.size(), before + 4);
  EXPECT_EQ(toasts[before], "Unlock at level 30");
  EXPECT_EQ(toasts[before + 1], "Comming Soon");
  EXPECT_EQ(toasts[before + 2], "Downloading");
  EXPECT_EQ(toasts[before + 3], "Downloading");
}

TEST(MainUIDownBarEvents, PlayInsideAGameSwitchesThemesAsAnEvent) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  // The window is opened from within a running game, so its play button has to replace that game
  // and not just enter one from the lobby.
  SlotTools::EnterGame("theme_dragonfury");
  ASSERT_TRUE(l.w.RunToStep("game view theme_dragonfury"));
  l.h().Advance(2);
  int closed = 0;
  PopupQueue::PendingCloseListener() = [&closed] { ++closed; };
  NewSlotEvent::Trigger(SlotEventCmd::OnShowEvent, "theme_zeus");
  ASSERT_EQ(l.Page(kWin), "slots");
  const std::string pages = std::string(kWin) + "/list_theme/list_event/";
  const int shown = Shown(pages.substr(0, pages.size() - 1));
  ASSERT_TRUE(l.Tap(pages + std::to_string(shown) + "/bt_play"));
  EXPECT_EQ(closed, 1) << "the window closed with its steps";
  ASSERT_TRUE(l.w.RunToStep("game view theme_zeus"));
  l.h().Advance(1);
  EXPECT_EQ(LegacySlot::SlotGame::Inst()->GetGameId(), "theme_zeus");
  bool asEvent = false;
  // The whole record is searched because other events may surround the one wanted. The key's
  // presence is tested first, so the lookup runs just on events that carry it.
  for (const auto& e : l.h().sdk()->analytics())
    asEvent |=
        e.event == "level_start" && e.params.contains("enter_source") && e.params["enter_source"] == "Event";
  EXPECT_TRUE(asEvent);
}

}  // namespace
