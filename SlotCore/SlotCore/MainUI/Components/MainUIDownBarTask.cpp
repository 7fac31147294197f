// The bottom bar's task area: the "Task" button with the missions window and
// its four tabs' shell, the "Cards" button and the "Trip" button.

#include <any>
#include <array>
#include <memory>
#include <string>

#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/MainUI/Components/MainUIDownBar.h"
#include "SlotCore/SlotCore/SafeAreaHelper.h"
#include "SlotCore/SlotCore/SlotActivity/BattlePass/SlotBattlePassMaster.h"
#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/SlotCardCollectMaster.h"
#include "SlotCore/SlotCore/SlotActivity/Mission/DailyMission/DailyMission.h"
#include "SlotCore/SlotCore/SlotActivity/Mission/DailyTaskMaster.h"
#include "SlotCore/SlotCore/SlotActivity/Mission/WeekMission/WeekMission.h"
#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/SlotWorldQuest/SlotWorldQuest.h"
#include "platform/core/Log.h"
#include "platform/json/Write.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"

namespace {

// Binds the bottom bar's Task, Cards and Trip buttons and runs the missions window behind the
// first. A tap on Task makes a new popup, keeps it in _taskWindow and builds its tabs; a tab's
// click switches the window's page and has that tab's content bound. Badge counts travel as UI
// messages: a tab's message updates its own badge and passes on DAILYTASK_REDCOUNT, which makes
// the bar add up the total again. Handlers are attached before the messages and the first click
// are fired, because those fill the opening view.
constexpr std::array<const char*, 4> kTabs = {"bt_7ays", "bt_daily", "bt_pass", "bt_week"};
// Runs parallel to kTabs: index 2 is the tab "bt_pass" and the page "pass". The switch in
// BuildTaskTabs counts on the same order, so the two arrays and its cases change together.
constexpr std::array<const char*, 4> kPages = {"7days", "daily", "pass", "week"};

// One above the stored level, so GetLevel() of 10 counts as 11 here. With no player it is 1, which
// keeps the daily missions closed.
int ShownLevel() {
  SlotPlayer* p = SlotPlayer::Inst();
  return p ? p->GetLevel() + 1 : 1;
}

void Track(const char* name) {
  json::OrderedMap m;
  m.Set("event_task_name", name);
  MakeArrangements::TrackEvent("event_participate", m);
}

// A missing component or controller is passed over in silence, so callers may hand in the result
// of a lookup unchecked.
void SetPage(const ui::Ptr<ui::Component>& c, int controller, const std::string& page) {
  if (!c) return;
  if (auto ctrl = c->GetController(controller)) ctrl->SetSelectedPage(page);
}

void SetIndex(const ui::Ptr<ui::Component>& c, int controller, int index) {
  if (!c) return;
  if (auto ctrl = c->GetController(controller)) ctrl->SetSelectedIndex(index);
}

// A red badge: page "none"/"no" for nothing, else "yes" with the count.
void Badge(const ui::Ptr<ui::Component>& c, const ui::Ptr<ui::Controller>& ctrl, const char* none,
           const char* text, int count) {
  if (!c || !ctrl) return;
  // A negative count is treated like zero. The number field keeps its old text then, as only the
  // "yes" page writes it.
  if (count <= 0) {
    ctrl->SetSelectedPage(none);
    return;
  }
  ctrl->SetSelectedPage("yes");
  if (auto t = c->Child<ui::TextField>(text)) t->SetText(std::to_string(count));
}

void TabBadge(const ui::Ptr<ui::Button>& tab, int count) {
  // Tabs call the empty page "no" while the Task button calls it "none", which is why Badge takes
  // the name as a parameter.
  if (tab) Badge(tab, tab->GetController("tip"), "no", "num", count);
}

// Adds up the waiting rewards of every day on the board, not just the current one.
int BoardWaiting() {
  int n = 0;
  for (const DailyTask& day : DailyTaskMaster::Inst()._tasks)
    n += day.WaitCollectCount();
  return n;
}

}  // namespace

// Sums four sources for the Task button. Daily missions count from shown level 11, the same bound
// at which their tab opens, so the badge does not point to a tab that turns the player away. With
// 3 daily, 2 weekly, 1 pass and 0 board rewards the total is 3 at level 10 and 6 at level 11.
int MainUIDownBar::TaskRedTotal() {
  int total = 0;
  if (ShownLevel() >= 11) total += DailyMission::Inst().GetFruitCount();
  total += WeekMission::Inst().GetFruitCount();
  total += SlotBattlePassMaster::Inst().GetCollectCount();
  total += BoardWaiting();
  return total;
}

void MainUIDownBar::RefreshTaskRed() {
  // The message listeners call this at times the bar does not choose, so the button is checked on
  // each call.
  if (!ui::Alive(_taskBtn)) return;
  Badge(_taskBtn, _taskBtn->GetController("Red"), "none", "red_txt", TaskRedTotal());
}

// The page "week" looks up "task_week". A null window ends in the same logged error and null
// result as a missing child, so a caller has one case to test.
ui::Ptr<ui::Component> MainUIDownBar::TabContent(const ui::Ptr<ui::Window>& window, const std::string& page) {
  ui::Ptr<ui::Component> content = window ? window->content() : nullptr;
  auto tab = content ? content->Child<ui::Component>("task_" + page) : nullptr;
  if (!tab) core::Log::Errorf("missions window: no content \"task_{}\"", page);
  return tab;
}

void MainUIDownBar::BindDailyTask(const ui::Ptr<ui::Component>& downBar) {
  _taskBtn = downBar ? downBar->Child<ui::Button>("Task") : nullptr;
  if (!_taskBtn) {
    core::Log::Error("bottom bar: no \"Task\" button");
    return;
  }
  SetIndex(_taskBtn, 1, 0);
  RefreshTaskRed();

  SlotUIMaster& uiMaster = SlotUIMaster::Inst();
  // The tab listeners in BuildTaskTabs fire this message after a change, which keeps the bar's
  // total in step with the window.
  uiMaster.BindUI(SlotUIMSG::DAILYTASK_REDCOUNT,
                  [this](const std::any&, SlotNextAction) { RefreshTaskRed(); });
  uiMaster.BindUI(SlotUIMSG::POPUP_DAILY_TASK, [this](const std::any& data, SlotNextAction) {
    if (!ui::Alive(_taskBtn)) return;
    // Opens the window by the same path as a tap. The lines below read _taskWindow straight after,
    // so they depend on the click handler having set it.
    _taskBtn->FireClick(false);
    // The pointer form of any_cast gives null for an empty payload or another type. Only an
    // int32_t of 0 goes on to the pass tab; anything else leaves the window on its first tab.
    const int32_t* arg = std::any_cast<int32_t>(&data);
    if (!arg || *arg != 0 || !_taskWindow || !_taskWindow->content()) return;
    if (auto pass = _taskWindow->content()->Child<ui::Button>("bt_pass")) pass->FireClick(false);
  });

  // Binding again must not stack a second handler, or one tap would open two windows.
  _taskBtn->ClearClick();
  _taskBtn->onClick.Add([this](const ui::TouchEvent&) {
    Track("missions");
    _taskWindow = SlotTools::CreatePopupWindow("DailyTask", "dailytask", {}, true, true, false);
    if (!_taskWindow || !_taskWindow->content()) return;
    if (auto close = _taskWindow->content()->Child<ui::Button>("bt_close")) {
      close->ClearClick();
      close->onClick.Add([this](const ui::TouchEvent&) { CloseTaskWindow(); });
    }
    SlotTools::ShowPopupWindow(_taskWindow, "popup_open", true);
    BuildTaskTabs();
  });
}

// Needs _taskWindow with content, which the Task click has checked. A tab that is not found is
// logged and stays null, so each later use tests its entry.
void MainUIDownBar::BuildTaskTabs() {
  ui::Ptr<ui::Component> content = _taskWindow->content();
  SafeAreaHelper::ApplySafeAreaEventTask(content, 50, true);
  std::array<ui::Ptr<ui::Button>, 4> tabs;
  for (size_t i = 0; i < kTabs.size(); ++i) {
    tabs[i] = content->Child<ui::Button>(kTabs[i]);
    if (!tabs[i]) core::Log::Errorf("missions window: no tab \"{}\"", kTabs[i]);
  }
  // Weak for the same reason as the tabs: the handler sits on a button inside this very window.
  std::weak_ptr<ui::Window> weakWin = _taskWindow;
  // Each tab's handler lives on a tab: it holds the tabs weakly, or they would own themselves.
  std::array<std::weak_ptr<ui::Button>, 4> weakTabs;
  for (size_t i = 0; i < tabs.size(); ++i)
    weakTabs[i] = tabs[i];
  for (size_t i = 0; i < tabs.size(); ++i) {
    if (!tabs[i]) continue;
    tabs[i]->ClearClick();
    tabs[i]->onClick.Add([this, weakTabs, i, weakWin](const ui::TouchEvent&) {
      auto win = weakWin.lock();
      if (!win || !win->content()) return;
      // Tested before any tab or page changes, so a refused tap leaves the current tab as it was.
      // GetLevel() of 9 is shown as 10 and refused; 10 is shown as 11 and let in.
      if (i == 1 && ShownLevel() <= 10) {
        SlotTools::PopupToast(2);
        return;
      }
      // Raises every tab first and then presses its own, so no record of the previously selected
      // tab is needed.
      for (const auto& weak : weakTabs) {
        if (auto t = weak.lock())
          if (auto c = t->GetController("c1")) c->SetSelectedPage("up");
      }
      if (auto self = weakTabs[i].lock())
        if (auto c = self->GetController("c1")) c->SetSelectedPage("down");
      SetPage(win->content(), 0, kPages[i]);
      const ui::Ptr<ui::Component> content = win->content();
      switch (i) {
        case 0:
          Bind7Task(win);
          break;
        case 1:
          Bind4Task(win);
          break;
        case 2:
          BindPass(win);
          break;
        default:
          BindWeekend(win);
          break;
      }
      // Repeated after each switch, with 50 for the first two tabs and 80 for the pass and week
      // tabs.
      SafeAreaHelper::ApplySafeAreaEventTask(content, i < 2 ? 50.0f : 80.0f, false);
    });
  }
  for (size_t i : {size_t{2}, size_t{3}}) {
    if (!tabs[i]) continue;
    tabs[i]->SetTouchable(true);
    tabs[i]->SetGrayed(false);
    // A starting value; the messages fired further down replace it with the page that fits the
    // real count.
    if (auto tip = tabs[i]->GetController("tip")) tip->SetSelectedIndex(1);
  }
  if (auto fly = content->GetChild("point_fly")) fly->SetVisible(false);
  // Hands the pass tab to the week missions. It is null when the tab was not found.
  WeekMission::Inst().sPassEnd = tabs[2];

  SlotUIMaster& uiMaster = SlotUIMaster::Inst();
  // Holding the pointer keeps the object but does not mean the button is still in use, so Alive is
  // asked at each message. The bar's total is refreshed either way.
  uiMaster.BindUI(SlotUIMSG::DAILY_MISSION_RED, [tab = tabs[1]](const std::any&, SlotNextAction) {
    SlotUIMaster::Inst().Trigger(SlotUIMSG::DAILYTASK_REDCOUNT);
    if (ui::Alive(tab)) TabBadge(tab, DailyMission::Inst().GetFruitCount());
  });
  uiMaster.BindUI(SlotUIMSG::WEEK_MISSION_RED, [tab = tabs[3]](const std::any&, SlotNextAction) {
    SlotUIMaster::Inst().Trigger(SlotUIMSG::DAILYTASK_REDCOUNT);
    if (ui::Alive(tab)) TabBadge(tab, WeekMission::Inst().GetFruitCount());
  });
  uiMaster.BindUI(SlotUIMSG::BATTLE_PASS_RED, [tab = tabs[2]](const std::any&, SlotNextAction) {
    // Comes first, so that both the bar's total and the tab's own count are read after the check.
    SlotBattlePassMaster::Inst().CheckStatu();
    SlotUIMaster::Inst().Trigger(SlotUIMSG::DAILYTASK_REDCOUNT);
    if (ui::Alive(tab)) TabBadge(tab, SlotBattlePassMaster::Inst().GetCollectCount());
  });
  // Fired right after binding so the badges show today's counts at once instead of waiting for the
  // next change.
  uiMaster.Trigger(SlotUIMSG::WEEK_MISSION_RED);
  uiMaster.Trigger(SlotUIMSG::DAILY_MISSION_RED);
  uiMaster.Trigger(SlotUIMSG::BATTLE_PASS_RED);
  uiMaster.BindUI(SlotUIMSG::TASK_COMPLETE_COUNT, [tab = tabs[0]](const std::any&, SlotNextAction) {
    if (ui::Alive(tab)) TabBadge(tab, BoardWaiting());
    SlotUIMaster::Inst().Trigger(SlotUIMSG::DAILYTASK_REDCOUNT);
  });
  uiMaster.Trigger(SlotUIMSG::TASK_COMPLETE_COUNT);
  // Fills the opening page through the ordinary tab handler, so it has to come after the handlers
  // are attached.
  if (tabs[0]) tabs[0]->FireClick(false);
}

// The badge is refreshed even when there is no window. The local copy keeps the window alive past
// the close, because its controller is read afterwards to decide whether "close_missions" is sent.
void MainUIDownBar::CloseTaskWindow() {
  RefreshTaskRed();
  ui::Ptr<ui::Window> win = _taskWindow;
  if (!win) return;
  SlotTools::ClosePopupWindow(win, false);
  auto content = win->content();
  auto c1 = content ? content->GetController("c1") : nullptr;
  if (c1 && c1->selectedIndex() == 1) SlotEvent::Trigger("close_missions", UniValue(int32_t{0}));
  CancelDownloadGameEvent();
}

// Without the album the button shows its lock page and answers taps with a toast. With it, the tap
// opens the album and a badge listener is registered.
void MainUIDownBar::BindCard(const ui::Ptr<ui::Component>& downBar) {
  auto cards = downBar ? downBar->Child<ui::Button>("Cards") : nullptr;
  if (!cards) {
    core::Log::Error("bottom bar: no \"Cards\" button");
    return;
  }
  SetIndex(cards, 1, 1);
  cards->ClearClick();
  std::shared_ptr<SlotHotMaster> album = SlotActivityMaster::Inst().GetHotMaster("pack_cardmain");
  if (!album) {
    SetPage(cards, 0, "lock");
    cards->onClick.Add([](const ui::TouchEvent&) { OrvelSdk::Instance().Toast("Downloading"); });
    return;
  }
  // Asked at the tap: a refresh since the binding replaced the album.
  cards->onClick.Add([](const ui::TouchEvent&) {
    Track("pack_cardmain");
    auto a = SlotActivityMaster::Inst().GetHotMaster("pack_cardmain");
    // An album that has gone and one that is not ready yet get the same toast.
    if (a && a->IsCatched()) {
      a->Show();
    } else {
      OrvelSdk::Instance().Toast("Downloading");
    }
  });
  std::weak_ptr<ui::Button> weak = cards;
  // Owned by the lobby view, so a rebuilt lobby does not drive the old button.
  SlotEvent::RegisterEvent("mainui", "update-card-btn", [weak](const std::any& data) {
    auto btn = weak.lock();
    if (!ui::Alive(btn)) return;
    // A payload that is not an int32_t counts as 0 and clears the badge.
    const int32_t* n = std::any_cast<int32_t>(&data);
    Badge(btn, btn->GetController(0), "none", "red_txt", n ? *n : 0);
  });
  // The cast gives null for a hot master of another type, and the badge then starts at 0. The
  // first count goes through the event, so it takes the same path as later updates.
  auto cardAlbum = std::dynamic_pointer_cast<SlotCardCollectMaster>(album);
  SlotEvent::Trigger("update-card-btn", std::any(cardAlbum ? cardAlbum->GetCardBagsCount() : int32_t{0}));
}

void MainUIDownBar::BindTrip(const ui::Ptr<ui::Component>& downBar) {
  auto trip = downBar ? downBar->Child<ui::Button>("Trip") : nullptr;
  if (!trip) {
    core::Log::Error("bottom bar: no \"Trip\" button");
    return;
  }
  // The second controller's index tells the buttons apart: 0 for Task, 1 for Cards, 3 for Trip.
  SetIndex(trip, 1, 3);
  if (auto red = trip->GetController("Red")) red->SetSelectedIndex(1);
  SlotWorldQuest::Build();
  trip->ClearClick();
  trip->onClick.Add([](const ui::TouchEvent&) {
    // The quest is looked up at the tap and not captured at binding, so the handler holds no
    // pointer that could go stale.
    SlotWorldQuest* quest = SlotWorldQuest::Instance();
    if (!quest) {
      core::Log::Error("\"Trip\": there is no world quest");
      return;
    }
    quest->Popup();
  });
}
