// The "Events" button and the events window: its count of unseen entries, the
// commands that open it on a named entry, its three tabs and the hot tab's
// sale pages.
//
// Index: [seen stamps] [button] [window] [hot tab] [closing]

#include <algorithm>
#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/ActionStruct/ActionStruct.h"
#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/MainUI/Components/MainUIDownBar.h"
#include "SlotCore/SlotCore/MainUI/Components/MainUIEventKit.h"
#include "SlotCore/SlotCore/PopupQueue.h"
#include "SlotCore/SlotCore/SafeAreaHelper.h"
#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Log.h"
#include "platform/json/Write.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

using namespace eventkit;

// One opening of the events window.
struct MainUIDownBar::EventWindow {
  // The name this opening was asked for, possibly empty; ShowEvent picks the tab from it.
  std::string targetName;
  // Taken from PopupQueue when the window opens and called once when it closes.
  PopupQueue::Action closeListener;
  // Set by the first run of the closing steps. Later runs see it and return, so the listener is
  // not called twice.
  bool eventWindowClosed = false;
  ui::Ptr<ui::Window> win;
  ui::Ptr<ui::Component> content;
  ui::Ptr<ui::List> listTitle;
  ui::Ptr<ui::List> listSales;
  // The sale pages in the order of _eventActions, kept here so the hot tab button can stop their
  // opening animations again.
  std::vector<ui::Ptr<ui::Component>> pages;
  // These closures live inside the object they work on, so they hold it weakly; a strong capture
  // would make a cycle and the opening would not be freed.
  Action updateHotRed, updateSlotsRed, updateEventRed, resetStatu, closeEventWindow;
};

// [SECTION] seen stamps

bool MainUIDownBar::Unseen(const std::string& key) {
  // A missing stamp reads as 0 and counts as unseen. A stamp lasts for the day it was made: with a
  // stamp of 100 the entry is seen while Today gives 100 and unseen again once it gives 101.
  const int32_t stamp = SlotDB::Default().GetInt(key, 0);
  return stamp == 0 || stamp < SlotTools::Today(0, 0, 0);
}

void MainUIDownBar::Stamp(const std::string& key) {
  SlotDB::Default().SetInt(key, SlotTools::Today(0, 0, 0));
}

namespace {

// Takes the campaign names rather than the activities, because the hot stamps are keyed by name.
int UnseenHot(const std::vector<std::string>& names) {
  return static_cast<int>(std::count_if(
      names.begin(), names.end(), [](const std::string& n) { return MainUIDownBar::Unseen(kHotStamp + n); }));
}

int UnseenSlots() {
  int n = 0;
  // The theme list is loaded again at each count, so the number follows the current list and
  // stamps without a cached total to keep in step.
  for (const auto& e : MainUIDownBar::LoadThemes())
    n += MainUIDownBar::Unseen(kSlotsStamp + e.themeName) ? 1 : 0;
  return n;
}

int UnseenEvents() {
  int n = 0;
  for (const auto& e : MainUIDownBar::BuildEventList())
    n += MainUIDownBar::Unseen(kEventStamp + e.name) ? 1 : 0;
  return n;
}

// Writes a tab's counter. With n at 3 both children show and the text becomes "3"; with n at 0
// both are hidden and the old text stays behind, unseen.
void TabCount(const ui::Ptr<ui::Component>& content, const char* tab, int n) {
  auto btn = content ? content->Child<ui::Component>(tab) : nullptr;
  if (!btn) return;
  for (const char* child : {"n3", "num"})
    if (auto o = btn->GetChild(child)) o->SetVisible(n > 0);
  if (n > 0)
    if (auto num = btn->Child<ui::TextField>("num")) num->SetText(std::to_string(n));
}

void Track(const std::string& name) {
  json::OrderedMap m;
  m.Set("event_task_name", name);
  MakeArrangements::TrackEvent("event_participate", m);
}

// The page shows at once: its opening animation is skipped to its end.
void StopShow(const ui::Ptr<ui::Component>& page) {
  if (!ui::Alive(page)) return;
  // The opening animation goes by one of two names, so "show" is tried when there is no "t0". A
  // page with neither is left as it is.
  auto t = page->FindTransition("t0");
  if (!t) t = page->FindTransition("show");
  if (t) t->Stop(true, false);
}

}  // namespace

// [SECTION] button

void MainUIDownBar::BindEvent(const ui::Ptr<ui::Component>& downBar) {
  ++eventBindings;
  _eventBtn = downBar ? downBar->Child<ui::Button>("Events") : nullptr;
  if (!_eventBtn)
    core::Log::Error("bottom bar: no \"Events\" button; the events window opens by command only");

  // _eventActions and _popupNames are cleared and filled together. Index i must mean the same
  // campaign in both, since the pages are built from the first and the stamps and the target
  // search use the second.
  _eventActions.clear();
  _popupNames.clear();
  SlotActivityMaster& acts = SlotActivityMaster::Inst();
  for (const char* name : kHotNames) {
    std::shared_ptr<ActionStruct> a = acts.GetActivity(name);
    // A campaign is listed only if it exists, is within its time, is not done and has its package
    // ready. One that fails here gets no title, no page and no share in the count until the next
    // binding.
    if (!a || !acts.ValidTime(*a) || a->IsDone() || !AssetManager::AssetReady(a->package, true)) continue;
    _eventActions.push_back(a);
    _popupNames.push_back(name);
  }

  UpdateAllEventRed();
  // Registrations are removed by event name before the new one is added, so binding the bar again
  // does not leave two handlers. Handlers registered elsewhere under this name go too.
  NewSlotEvent::RemoveAll("UpdateAllEventRed");
  NewSlotEvent::Register("UpdateAllEventRed", [this] { UpdateAllEventRed(); });
  SetIndex(_eventBtn, 1, 2);

  NewSlotEvent::RemoveAll(SlotEventCmd::OnShowEvent);
  NewSlotEvent::Register(SlotEventCmd::OnShowEvent, [this](const std::any& arg) {
    // The pointer form of any_cast gives null when the argument is not exactly a std::string. Such
    // a command opens the window as if no target had been named, instead of throwing.
    const auto* target = std::any_cast<std::string>(&arg);
    ShowEvent(target ? *target : std::string());
  });
  if (_eventBtn) {
    _eventBtn->ClearClick();
    _eventBtn->onClick.Add([this](const ui::TouchEvent&) { ShowEvent(""); });
  }
}

void MainUIDownBar::UpdateAllEventRed() {
  const int total = UnseenHot(_popupNames) + UnseenSlots() + UnseenEvents();
  if (!ui::Alive(_eventBtn)) return;
  // Page 1 is the state with nothing unseen and page 0 the one with a count, so a total of 5
  // selects page 0 and a total of 0 selects page 1.
  SetIndex(_eventBtn, 0, total < 1 ? 1 : 0);
  if (auto red = _eventBtn->Child<ui::TextField>("red_txt")) red->SetText(std::to_string(std::max(total, 0)));
}

ui::Ptr<ui::Window> MainUIDownBar::eventWindow() const {
  // A window counts as open only while its closing steps have not run and the object is alive;
  // otherwise callers get null.
  if (!_events || _events->eventWindowClosed || !ui::Alive(_events->win)) return nullptr;
  return _events->win;
}

// [SECTION] window

void MainUIDownBar::ShowEvent(const std::string& targetName) {
  // A window still open from an earlier call closes with its own steps, so
  // the close action it adopted is not lost.
  if (_events && !_events->eventWindowClosed && _events->closeEventWindow) _events->closeEventWindow();

  // This follows the closing of an earlier window, because those steps call ShowBannerAd and would
  // undo it if they ran later.
  IsHideBanner();
  auto ew = std::make_shared<EventWindow>();
  ew->targetName = targetName;
  // The listener is moved into this opening and the shared slot then set to null. A move alone
  // does not promise an empty source, and a later window could otherwise adopt the same listener.
  ew->closeListener = std::move(PopupQueue::PendingCloseListener());
  PopupQueue::PendingCloseListener() = nullptr;
  _events = ew;
  Track(targetName.empty() ? std::string("event") : targetName);

  std::weak_ptr<EventWindow> weak = ew;
  SlotTools::AddPackage("dailyevents");
  ew->win = SlotTools::CreatePopupWindow(
      "dailyevents", "dailyevents",
      [this, weak] {
        if (auto e = weak.lock()) OnEventWindowClosed(e);
      },
      true, false, false);
  // Closes from code. The closing steps are called here directly as well as from the window's own
  // callback; eventWindowClosed lets the first call through and turns the second away.
  ew->closeEventWindow = [this, weak] {
    auto e = weak.lock();
    if (!e) return;
    if (ui::Alive(e->win)) SlotTools::ClosePopupWindow(e->win, true);
    OnEventWindowClosed(e);
  };
  ew->content = ew->win ? ew->win->content() : nullptr;
  if (!ew->content) {
    // The window cannot be made: its closing steps run at once, so nothing waits on it.
    OnEventWindowClosed(ew);
    return;
  }
  SafeAreaHelper::ApplySafeAreaEvent(ew->content);
  SlotTools::ShowPopupWindow(ew->win, "popup_open", true);

  // Makes a refresh closure for one tab. The count runs when the closure is called, not when it is
  // made, so it reads the stamps as they are then. Keeping the tab as a bare pointer is fine
  // because the names passed are string literals.
  auto tabCount = [weak](const char* tab, auto count) {
    return [weak, tab, count] {
      if (auto e = weak.lock(); e && ui::Alive(e->content)) TabCount(e->content, tab, count());
    };
  };
  ew->updateHotRed = tabCount("bt_hot", [this] { return UnseenHot(_popupNames); });
  ew->updateSlotsRed = tabCount("bt_slots", [] { return UnseenSlots(); });
  ew->updateEventRed = tabCount("bt_event", [] { return UnseenEvents(); });
  ew->updateHotRed();
  ew->updateSlotsRed();
  ew->updateEventRed();

  ew->listTitle = ew->content->Child<ui::List>("list_title");
  // Titles go back to the pool, from which BuildHotPages takes them again.
  if (ew->listTitle) ew->listTitle->RemoveChildrenToPool();
  auto salesHolder = ew->content->Child<ui::Component>("list_sales");
  ew->listSales = salesHolder ? salesHolder->Child<ui::List>("list_sales") : nullptr;
  if (ew->listSales) {
    // The sale pages are created anew for each opening, so old ones are disposed rather than
    // pooled. Taking the last child until none is left avoids shifting indices.
    while (ew->listSales->numChildren() > 0) {
      auto c = ew->listSales->GetChildAt(ew->listSales->numChildren() - 1);
      c->RemoveFromParent();
      c->Dispose();
    }
  }
  ew->resetStatu = [weak] {
    auto e = weak.lock();
    if (!e || !ui::Alive(e->content)) return;
    SelectTab(e->content, "bt_hot");
  };
  ew->resetStatu();
  BindEventTabs(ew);
  // The titles and pages must exist before the target is chosen, since SelectHot scrolls to them
  // by index.
  BuildHotPages(ew);

  // The target: a listed campaign, then a slots entry, then an event.
  const auto hot = std::find(_popupNames.begin(), _popupNames.end(), targetName);
  // An empty target means the first campaign. With names A, B and C, the target B gives index 1.
  if (targetName.empty() || hot != _popupNames.end()) {
    const int index = targetName.empty() ? 0 : static_cast<int>(hot - _popupNames.begin());
    SelectHot(ew, index, false);
    if (ew->listSales) {
      ew->listSales->scroll().onScrollEnd.Clear();
      // A swipe ends on a page without a title being clicked, so the title, stamp and tip are
      // brought in line here.
      ew->listSales->scroll().onScrollEnd.Add([this, weak] {
        auto e = weak.lock();
        if (!e || !e->listSales || _popupNames.empty()) return;
        // The page index is held to the list: with 3 names, 3 becomes 2 and -1 becomes 0. The
        // empty check above is needed because std::clamp is undefined when its upper bound, here
        // -1, lies below the lower one.
        const int i = std::clamp(PageIndex(e->listSales), 0, static_cast<int>(_popupNames.size()) - 1);
        SelectTitle(e->listTitle, i);
        Stamp(kHotStamp + _popupNames[static_cast<size_t>(i)]);
        SetTip(e->listTitle, i, false);
      });
    }
    return;
  }
  const auto slots = LoadThemes();
  // A slots target may be given by either of the entry's two names.
  const bool isSlot = std::any_of(slots.begin(), slots.end(), [&](const SlotEntry& s) {
    return s.name == targetName || s.themeName == targetName;
  });
  if (isSlot) {
    SetIndex(ew->content, 0, 1);
    SelectTab(ew->content, "bt_slots");
    BindSlotsTab(ew->content, ew->updateSlotsRed, ew->closeEventWindow, targetName);
    return;
  }
  // A target that is neither a campaign nor a slots entry lands here, unknown names included, and
  // is handed on to BindEventTab.
  SetIndex(ew->content, 0, 2);
  SelectTab(ew->content, "bt_event");
  BindEventTab(ew->content, ew->win, ew->updateEventRed, ew->closeEventWindow, targetName);
}

// Binds the three tab buttons. Each click looks the window up through the weak pointer and does
// nothing once its content is gone. Page 0 of the content's first controller is the hot tab, 1 the
// slots and 2 the events.
void MainUIDownBar::BindEventTabs(const std::shared_ptr<EventWindow>& ew) {
  std::weak_ptr<EventWindow> weak = ew;
  if (auto hot = ew->content->Child<ui::Button>("bt_hot")) {
    hot->ClearClick();
    hot->onClick.Add([this, weak](const ui::TouchEvent&) {
      auto e = weak.lock();
      if (!e || !ui::Alive(e->content)) return;
      e->resetStatu();
      SetIndex(e->content, 0, 0);
      for (const auto& page : e->pages)
        StopShow(page);
      if (!_popupNames.empty()) {
        // Coming back to the tab counts as seeing the first campaign. The stamp is written before
        // the two refreshes below, which count from the stamps.
        Stamp(kHotStamp + _popupNames.front());
        SelectTitle(e->listTitle, 0);
        SetTip(e->listTitle, 0, false);
      }
      e->updateHotRed();
      UpdateAllEventRed();
      Track("event_hot");
    });
  }
  if (auto slots = ew->content->Child<ui::Button>("bt_slots")) {
    slots->ClearClick();
    slots->onClick.Add([this, weak](const ui::TouchEvent&) {
      auto e = weak.lock();
      if (!e || !ui::Alive(e->content)) return;
      SetIndex(e->content, 0, 1);
      SelectTab(e->content, "bt_slots");
      BindSlotsTab(e->content, e->updateSlotsRed, e->closeEventWindow, "");
      Track("event_slots");
    });
  }
  if (auto events = ew->content->Child<ui::Button>("bt_event")) {
    events->ClearClick();
    events->onClick.Add([this, weak](const ui::TouchEvent&) {
      auto e = weak.lock();
      if (!e || !ui::Alive(e->content)) return;
      SetIndex(e->content, 0, 2);
      SelectTab(e->content, "bt_event");
      BindEventTab(e->content, e->win, e->updateEventRed, e->closeEventWindow, "");
      Track("event_events");
    });
  }
}

// [SECTION] hot tab

void MainUIDownBar::BuildHotPages(const std::shared_ptr<EventWindow>& ew) {
  std::weak_ptr<EventWindow> weak = ew;
  for (size_t i = 0; i < _eventActions.size(); ++i) {
    const std::shared_ptr<ActionStruct>& a = _eventActions[i];
    SlotTools::AddPackage(a->package);
    auto title =
        ew->listTitle ? std::dynamic_pointer_cast<ui::Button>(ew->listTitle->AddItemFromPool()) : nullptr;
    auto page = std::dynamic_pointer_cast<ui::Component>(
        ui::PackageRegistry::Inst().CreateObject(a->package, a->package));
    if (!page) {
      core::Log::Errorf("events window: {} has no page \"{}\"", a->name, a->package);
      // An empty component stands in so that the pages keep the same indices as the titles;
      // skipping it would make later titles scroll to the wrong page.
      page = std::make_shared<ui::Component>();
    }
    SlotActivityMaster::Inst().BindSaleWindow("events", a, page, {});
    // The sale page's own close button would close nothing here: the window has one.
    if (auto close = page->GetChild("bt_close")) close->SetVisible(false);
    if (ew->listSales) {
      FitPage(page, *ew->listSales);
      ew->listSales->AddChild(page);
    }
    StopShow(page);
    ew->pages.push_back(page);
    if (!title) continue;
    if (auto t = title->Child<ui::TextField>("title")) t->SetText(a->name);
    SetTip(title, Unseen(kHotStamp + _popupNames[i]));
    title->ClearClick();
    // Index and name are copied because the loop's variables are gone by the time of a click.
    const int index = static_cast<int>(i);
    const std::string name = a->name;
    title->onClick.Add([this, weak, index, name](const ui::TouchEvent&) {
      auto e = weak.lock();
      if (!e) return;
      SelectTitle(e->listTitle, index);
      SetTip(e->listTitle, index, false);
      Stamp(kHotStamp + name);
      ScrollToItem(e->listSales, index, true);
      ScrollToItem(e->listTitle, index, true);
      e->updateHotRed();
      UpdateAllEventRed();
      Track(name);
    });
  }
}

// Shows a campaign by scrolling both lists to it and marking it seen, then refreshes the counts.
void MainUIDownBar::SelectHot(const std::shared_ptr<EventWindow>& ew, int index, bool animated) {
  ScrollToItem(ew->listSales, index, animated);
  ScrollToItem(ew->listTitle, index, animated);
  SelectTitle(ew->listTitle, index);
  // With no campaigns ShowEvent still passes index 0, so the range is checked before a name is
  // read.
  if (index >= 0 && static_cast<size_t>(index) < _popupNames.size()) {
    SetTip(ew->listTitle, index, false);
    Stamp(kHotStamp + _popupNames[static_cast<size_t>(index)]);
  }
  ew->updateHotRed();
  UpdateAllEventRed();
}

// [SECTION] closing

void MainUIDownBar::OnEventWindowClosed(const std::shared_ptr<EventWindow>& ew) {
  if (!ew || ew->eventWindowClosed) return;
  // Set before anything else runs, so a listener that leads back here finds the window already
  // closed.
  ew->eventWindowClosed = true;
  OrvelSdk::Instance().ShowBannerAd("default", BannerAdPosition::POSITION_CENTER_BOTTOM, "default");
  UpdateAllEventRed();
  // The listener is moved to a local before it is called, so the opening no longer holds it while
  // it runs, even if it opens another window.
  if (PopupQueue::Action listener = std::move(ew->closeListener)) {
    ew->closeListener = nullptr;
    listener();
  }
  if (ILegacySlotGame* game = LegacySlot::SlotGame::Inst()) game->isOnGameOpenPage() = false;
}
