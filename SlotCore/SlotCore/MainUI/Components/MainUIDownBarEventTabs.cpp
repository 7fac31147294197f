// The events window's events tab (the day's lobby events, each page opening
// its activity) and its slots tab (featured themes, entered or downloaded
// from their pages).
//
// Index: [events list] [events tab] [event items] [slots list] [slots tab]

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/Loading/SlotLoading.h"
#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/Activity/LevelActivity.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/Assets/SlotDownLoadMaster.h"
#include "SlotCore/SlotCore/MainUI/Components/MainUIDownBar.h"
#include "SlotCore/SlotCore/MainUI/Components/MainUIEventKit.h"
#include "SlotCore/SlotCore/MainUI/Components/MainUIThemeList.h"
#include "SlotCore/SlotCore/MainUI/SlotMainUI.h"
#include "SlotCore/SlotCore/SlotActivity/Bingo/BingoMaster.h"
#include "SlotCore/SlotCore/SlotActivity/EndLessTreasure/Endlesstreasure.h"
#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/SlotWorldQuest/SlotWorldQuest.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/engine/Resources.h"
#include "platform/json/Node.h"
#include "platform/json/Write.h"
#include "platform/ui/Button.h"
#include "platform/ui/Loader.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

using namespace eventkit;

namespace {

// The elements of a built-in JSON array; none (logged) when it is missing or not an array.
json::Node LoadArray(const char* resource) {
  const auto text = engine::Resources::LoadText(resource);
  if (!text) {
    core::Log::Errorf("events window: \"{}\" is missing; its tab is empty", resource);
    // A default node has size 0, so the callers' loops simply do not run.
    return json::Node();
  }
  std::string err;
  json::Node root = json::ParseShared(*text, &err);
  // Two different failures meet here: broken JSON fills err, while valid JSON of another kind,
  // such as an object, leaves it empty. The message adds the parser's text only in the first case.
  if (!err.empty() || !root.IsArray()) {
    core::Log::Errorf("events window: \"{}\" is not a JSON array{}{}; its tab is empty", resource,
                      err.empty() ? "" : ": ", err);
    return json::Node();
  }
  return root;
}

// The player's level counts from 0 and the shown one from 1: a stored 9 is shown as 10 and passes
// the Bingo gate. Without a player the answer is 1. The level limits in this file compare against
// this value.
int ShownLevel() {
  SlotPlayer* p = SlotPlayer::Inst();
  return p ? p->GetLevel() + 1 : 1;
}

void Track(const std::string& name) {
  json::OrderedMap m;
  m.Set("event_task_name", name);
  MakeArrangements::TrackEvent("event_participate", m);
}

void Toast(const std::string& text) {
  OrvelSdk::Instance().Toast(text);
}

void Run(const MainUIDownBar::Action& a) {
  // Calling an empty std::function throws, so callbacks the caller left out are skipped here.
  if (a) a();
}

// Every page of the list removed and disposed.
void ClearPages(const ui::Ptr<ui::List>& list) {
  if (!list) return;
  // Taken from the end, so no remaining page has to shift. The events tab creates its pages itself
  // rather than taking them from the list's pool, which is why they are disposed and not returned
  // to it.
  while (list->numChildren() > 0) {
    auto c = list->GetChildAt(list->numChildren() - 1);
    c->RemoveFromParent();
    c->Dispose();
  }
}

void SetIcon(const ui::Ptr<ui::Component>& page, const std::string& url) {
  if (auto icon = page->Child<ui::Loader>("icon")) icon->SetUrl(url);
}

// The page may itself be the button, or hold one named "bt_play". With neither the result is null,
// and callers then leave the page without a press.
ui::Ptr<ui::Button> PlayButton(const ui::Ptr<ui::Component>& page) {
  if (auto self = std::dynamic_pointer_cast<ui::Button>(page)) return self;
  return std::dynamic_pointer_cast<ui::Button>(page->GetChild("bt_play"));
}

void OnPlay(const ui::Ptr<ui::Button>& play, std::function<void()> fn) {
  if (!play) return;
  // Pages from a pool can come back with the handler of an earlier binding; without the clear, one
  // press would run both.
  play->ClearClick();
  play->onClick.Add([fn = std::move(fn)](const ui::TouchEvent&) { fn(); });
}

// A page scrolled into view selects its title and counts as seen.
template <class Entry, class StampOf>
void OnPageChanged(const ui::Ptr<ui::List>& titles, const ui::Ptr<ui::List>& pages,
                   const std::shared_ptr<std::vector<Entry>>& entries, StampOf stampOf,
                   const MainUIDownBar::Action& updateRed) {
  if (!pages) return;
  // The handler is stored in the pages' own scroll, so a strong capture of the list would keep it
  // alive through itself.
  std::weak_ptr<ui::List> weakTitles = titles, weakPages = pages;
  // The list outlives a single binding, so the handler of the previous one is removed before the
  // new one is added.
  pages->scroll().onScrollEnd.Clear();
  pages->scroll().onScrollEnd.Add([weakTitles, weakPages, entries, stampOf, updateRed] {
    auto ps = weakPages.lock();
    if (!ps || entries->empty()) return;
    // The index picks the title, the page and the entry alike, so the three must stay in the same
    // order. The empty check above is needed too, since clamp may not be given an upper bound of
    // -1.
    const int i = std::clamp(PageIndex(ps), 0, static_cast<int>(entries->size()) - 1);
    auto ts = weakTitles.lock();
    SelectTitle(ts, i);
    SetTip(ts, i, false);
    // Stamped before updateRed runs, so a refresh that reads the stamps already finds this page
    // seen.
    MainUIDownBar::Stamp(stampOf((*entries)[static_cast<size_t>(i)]));
    Run(updateRed);
  });
}

}  // namespace

// [SECTION] events list

std::vector<MainUIDownBar::EventEntry> MainUIDownBar::BuildEventList() {
  // Keeps the configured order and leaves out events that cannot be opened now: by weekday, by
  // level and assets, or by their activity's state. It is rebuilt on each binding, so those
  // conditions are tested afresh.
  std::vector<EventEntry> out;
  const json::Node list = LoadArray("Configs/EventList");
  const int weekday = core::Clock::Get().DayOfWeek();
  const bool weekend = weekday == 0 || weekday == 6;
  for (size_t i = 0; i < list.size(); ++i) {
    EventEntry e{list[i]["name"].Text(), list[i]["icon"].Text()};
    if (e.name == "WEEKEND SURPRISE" && !weekend) continue;
    if (e.name == "Bingo" && (ShownLevel() < 10 || !AssetManager::AssetReady("pack_bingo", true))) continue;
    if (e.name == "LEVEL CHALLENGE" && !LevelActivity::IsValid()) continue;
    if (e.name == "MAGIC PACK RUSH") {
      std::shared_ptr<SlotHotMaster> album = SlotActivityMaster::Inst().GetHotMaster("pack_cardmain");
      if (!album || !album->IsCatched()) continue;
    }
    if (std::count(e.icon.begin(), e.icon.end(), '/') < 3) {
      core::Log::Errorf("events window: \"{}\" has the icon \"{}\", not ui://package/component; left out",
                        e.name, e.icon);
      continue;
    }
    out.push_back(std::move(e));
  }
  return out;
}

// [SECTION] events tab

void MainUIDownBar::BindEventTab(const ui::Ptr<ui::Component>& content, const ui::Ptr<ui::Window>& window,
                                 Action updateEventRed, Action closeEventWindow, const std::string& target) {
  if (!ui::Alive(content)) return;
  auto holder = content->Child<ui::Component>("list_event");
  ui::Ptr<ui::List> pages = holder ? holder->Child<ui::List>("list_event") : nullptr;
  ui::Ptr<ui::List> titles = content->Child<ui::List>("list_event_title");
  // Both lists are emptied first, so binding the tab again does not add a second set of titles and
  // pages.
  if (titles) titles->RemoveChildrenToPool();
  ClearPages(pages);

  // Holds only the events whose page could be made, so a position here is also the position in
  // both lists. It is shared because the scroll handler needs it after this function returns.
  auto entries = std::make_shared<std::vector<EventEntry>>();
  for (EventEntry& e : BuildEventList()) {
    // "ui:", "", package, component.
    std::vector<std::string> parts;
    for (size_t from = 0;;) {
      const size_t at = e.icon.find('/', from);
      parts.push_back(e.icon.substr(from, at == std::string::npos ? std::string::npos : at - from));
      if (at == std::string::npos) break;
      from = at + 1;
    }
    // The package has to be loaded before an object can be created from it.
    SlotTools::AddPackage(parts[2]);
    auto page = std::dynamic_pointer_cast<ui::Component>(
        ui::PackageRegistry::Inst().CreateObject(parts[2], parts[3]));
    // Checked before a title is taken from the pool; a failed page would otherwise leave a title
    // behind and shift every later index.
    if (!page) {
      core::Log::Errorf("events window: the page {} of \"{}\" cannot be made; left out", e.icon, e.name);
      continue;
    }
    auto title = titles ? std::dynamic_pointer_cast<ui::Button>(titles->AddItemFromPool()) : nullptr;
    if (pages) {
      FitPage(page, *pages);
      pages->AddChild(page);
    }
    // The page's "t0" transition is stopped only when the window was opened for a particular
    // event; without a target it is left to run.
    if (!target.empty())
      if (auto t0 = page->FindTransition("t0")) t0->Stop(true, false);
    BindEventItem(e.name, page, window, closeEventWindow);
    // Taken before push_back, so it is this entry's own position. The handler below keeps it by
    // value.
    const int index = static_cast<int>(entries->size());
    entries->push_back(e);
    if (!title) continue;
    if (auto t = title->Child<ui::TextField>("title")) t->SetText(e.name);
    SetTip(title, Unseen(kEventStamp + e.name));
    title->ClearClick();
    std::weak_ptr<ui::List> weakTitles = titles, weakPages = pages;
    // The lists are captured weakly because the titles hold this handler. The name is copied,
    // since e belongs to a temporary list that ends with the loop.
    title->onClick.Add([weakTitles, weakPages, index, name = e.name, updateEventRed](const ui::TouchEvent&) {
      auto ts = weakTitles.lock();
      SelectTitle(ts, index);
      ScrollToItem(weakPages.lock(), index, true);
      Stamp(kEventStamp + name);
      SetTip(ts, index, false);
      ScrollToItem(ts, index, true);
      Run(updateEventRed);
      NewSlotEvent::Trigger("UpdateAllEventRed");
      Track(name);
    });
  }

  OnPageChanged(
      titles, pages, entries, [](const EventEntry& e) { return kEventStamp + e.name; }, updateEventRed);
  if (entries->empty()) return;
  // An empty target or a name not in the list falls back to the first event. The comparison is
  // exact, so case matters.
  const auto found = std::find_if(entries->begin(), entries->end(),
                                  [&](const EventEntry& e) { return !target.empty() && e.name == target; });
  const int index = found == entries->end() ? 0 : static_cast<int>(found - entries->begin());
  SelectTitle(titles, index);
  ScrollToItem(pages, index, false);
  ScrollToItem(titles, index, false);
  // The page shown at the start is marked as seen here directly, without waiting for a scroll to
  // end on it.
  Stamp(kEventStamp + (*entries)[static_cast<size_t>(index)].name);
  SetTip(titles, index, false);
  Run(updateEventRed);
}

// [SECTION] event items

void MainUIDownBar::BindEventItem(const std::string& name, const ui::Ptr<ui::Component>& page,
                                  const ui::Ptr<ui::Window>& window, Action closeEventWindow) {
  if (!ui::Alive(page)) return;
  // Two events fill their page through their own activity class and get no banner or press from
  // here. The others get a banner and a play handler, and a name not known here leaves the page as
  // it was created.
  if (name == "LEVEL CHALLENGE") {
    LevelActivity::GetInstance().SetLVData(page);
    return;
  }
  if (name == "ENDLESS TREASURE") {
    Endlesstreasure::GetInstance().EventOpen(page, window ? window->content() : nullptr);
    return;
  }
  const char* banner = name == "WEEKEND SURPRISE"     ? "ui://pack_weekend/event_banner"
                       : name == "Bingo"              ? "ui://pack_bingo/event_banner"
                       : name == "MAGIC PACK RUSH"    ? "ui://pack_cardmain/event_banner"
                       : name == "DRAGON'S TREASURES" ? "ui://pack_worldtrip/event_banner"
                       : name == "PIGGY DAY"          ? "ui://gift_coinpig/event_banner"
                                                      : nullptr;
  if (!banner) return;
  SetIcon(page, banner);
  ui::Ptr<ui::Button> play = PlayButton(page);
  if (!play) return;
  const Action close = std::move(closeEventWindow);
  if (name == "WEEKEND SURPRISE") {
    // The weekend page has no window of its own to open; its button just closes the events window.
    OnPlay(play, [close] { Run(close); });
  } else if (name == "Bingo") {
    // The bingo window opens over the events window, which stays.
    OnPlay(play, [] {
      auto bingo =
          std::dynamic_pointer_cast<BingoMaster>(SlotActivityMaster::Inst().GetHotMaster("pack_bingo"));
      if (bingo && bingo->IsCatch())
        bingo->Show();
      else
        Toast("Downloading");
    });
  } else if (name == "MAGIC PACK RUSH") {
    OnPlay(play, [close] {
      // Looked up again at the press instead of being captured, so the answer reflects the pack's
      // state at that moment and not when the tab was built.
      std::shared_ptr<SlotHotMaster> album = SlotActivityMaster::Inst().GetHotMaster("pack_cardmain");
      if (!album || !album->IsCatched()) {
        Toast("Downloading");
        return;
      }
      // The events window closes only once the album is shown; the early return above leaves it
      // open while the pack is still downloading.
      album->Show();
      Run(close);
    });
  } else if (name == "DRAGON'S TREASURES") {
    OnPlay(play, [close] {
      // The events window closes before the quest popup opens. The running game's effects are
      // stopped only when the player is inside a game, since this window can also be used outside
      // one.
      Run(close);
      if (SlotWorldQuest* quest = SlotWorldQuest::Instance()) quest->Popup();
      if (SlotLoading::Inst().isInGame)
        if (ILegacySlotGame* game = LegacySlot::SlotGame::Inst()) game->StopEffectInGame();
    });
  } else if (name == "PIGGY DAY") {
    OnPlay(play, [close] {
      Run(close);
      SlotUIMaster::Inst().Trigger(SlotUIMSG::COIN_PIG);
    });
  }
}

// [SECTION] slots list

std::vector<MainUIDownBar::SlotEntry> MainUIDownBar::LoadThemes() {
  std::vector<SlotEntry> out;
  const json::Node list = LoadArray("Configs/EventSlot");
  for (size_t i = 0; i < list.size(); ++i) {
    const json::Node e = list[i];
    // A missing state reads as 0. State 2 is the one treated specially below: it skips the level
    // lock and its press only shows a toast.
    out.push_back({e["name"].Text(), e["icon"].Text(), e["themeName"].Text(), e["state"].AsInt(0)});
  }
  return out;
}

// [SECTION] slots tab

void MainUIDownBar::BindSlotsTab(const ui::Ptr<ui::Component>& content, Action updateSlotsRed,
                                 Action closeEventWindow, const std::string& target) {
  if (!ui::Alive(content)) return;
  auto holder = content->Child<ui::Component>("list_theme");
  ui::Ptr<ui::List> pages = holder ? holder->Child<ui::List>("list_event") : nullptr;
  ui::Ptr<ui::List> titles = content->Child<ui::List>("list_slots_title");
  // Unlike the events tab, every entry is kept, even one whose theme is unknown, so entry, title
  // and page share one index without any filtering.
  auto entries = std::make_shared<std::vector<SlotEntry>>(LoadThemes());
  if (titles) titles->RemoveChildrenToPool();
  // These pages are made by the list itself, so they go back to its pool and are reused, not
  // disposed.
  if (pages) pages->RemoveChildrenToPool();
  for (size_t i = 0; i < entries->size(); ++i) {
    auto title = titles ? std::dynamic_pointer_cast<ui::Button>(titles->AddItemFromPool()) : nullptr;
    auto page = pages ? std::dynamic_pointer_cast<ui::Component>(pages->AddItemFromPool()) : nullptr;
    BindSlotThemeItem(static_cast<int>(i), title, page, entries, titles, pages, updateSlotsRed,
                      closeEventWindow);
  }
  OnPageChanged(
      titles, pages, entries, [](const SlotEntry& e) { return kSlotsStamp + e.themeName; }, updateSlotsRed);
  if (entries->empty()) return;
  const auto found = std::find_if(entries->begin(), entries->end(), [&](const SlotEntry& e) {
    // A caller may pass either the shown name or the theme name; the first entry that matches
    // either one wins.
    return !target.empty() && (e.name == target || e.themeName == target);
  });
  const int index = found == entries->end() ? 0 : static_cast<int>(found - entries->begin());
  SelectTitle(titles, index);
  ScrollToItem(pages, index, false);
  ScrollToItem(titles, index, false);
  Stamp(kSlotsStamp + (*entries)[static_cast<size_t>(index)].themeName);
  SetTip(titles, index, false);
  Run(updateSlotsRed);
}

void MainUIDownBar::BindSlotThemeItem(int index, const ui::Ptr<ui::Button>& title,
                                      const ui::Ptr<ui::Component>& page,
                                      const std::shared_ptr<std::vector<SlotEntry>>& entries,
                                      const ui::Ptr<ui::List>& titles, const ui::Ptr<ui::List>& pages,
                                      Action updateSlotsRed, Action closeEventWindow) {
  // A copy, because the click handlers keep it after this call returns.
  const SlotEntry entry = (*entries)[static_cast<size_t>(index)];
  std::shared_ptr<SlotTheme> st = SlotConfig::Inst().GetTheme(entry.themeName);
  // Only logged: the title and page are still filled in, and a press on such an entry does
  // nothing.
  if (!st)
    core::Log::Errorf("events window: the slots entry \"{}\" names no theme {}", entry.name, entry.themeName);
  std::weak_ptr<ui::List> weakTitles = titles, weakPages = pages;
  if (title) {
    if (auto t = title->Child<ui::TextField>("title")) t->SetText(entry.name);
    SetTip(title, Unseen(kSlotsStamp + entry.themeName));
    title->ClearClick();
    title->onClick.Add([weakTitles, weakPages, index, entry, updateSlotsRed](const ui::TouchEvent&) {
      auto ts = weakTitles.lock();
      SelectTitle(ts, index);
      ScrollToItem(weakPages.lock(), index, true);
      Stamp(kSlotsStamp + entry.themeName);
      SetTip(ts, index, false);
      ScrollToItem(ts, index, true);
      Run(updateSlotsRed);
      NewSlotEvent::Trigger("UpdateAllEventRed");
      Track(entry.themeName);
    });
  }
  if (!ui::Alive(page)) return;
  SetIndex(page, 0, entry.state);
  // State 2 is tested before the level, so such a theme never shows the lock, whatever its minimum
  // level is.
  if (entry.state == 2) {
    SetIndex(page, 1, 0);
  } else if (st && ShownLevel() < st->_minLevel) {
    // Locked while the shown level is below the minimum: with _minLevel 20, level 19 shows the
    // lock and level 20 does not.
    SetIndex(page, 1, 1);
    if (auto level = page->Child<ui::TextField>("level")) {
      level->SetVar("level", std::to_string(st->_minLevel));
      // Setting a variable does not redraw the text by itself; the new level appears once the
      // variables are applied.
      level->ApplyVars();
    }
  } else {
    SetIndex(page, 1, 0);
  }
  if (auto t = std::dynamic_pointer_cast<ui::TextField>(page->GetChild("title"))) t->SetText(entry.name);
  if (auto icon = std::dynamic_pointer_cast<ui::Loader>(page->GetChild("icon"))) icon->SetUrl(entry.icon);

  ui::Ptr<ui::Button> play = PlayButton(page);
  if (!play) return;
  // The button owns the handler that uses this pointer, so it must be weak or the button would
  // keep itself alive.
  std::weak_ptr<ui::Button> weakPlay = play;
  OnPlay(play, [entry, weakPlay, closeEventWindow] {
    // Looked up at the press: a configuration refresh makes new descriptors,
    // and the lobby's tiles share the download through the current one.
    std::shared_ptr<SlotTheme> theme = SlotConfig::Inst().GetTheme(entry.themeName);
    if (!theme) return;
    if (entry.state == 2) {
      Toast("Comming Soon");
      return;
    }
    // Tested again at the press, since the player may have levelled up after the page was bound;
    // the lock drawn on the page can be older than this answer.
    if (ShownLevel() < theme->_minLevel) {
      Toast("Unlock at level " + std::to_string(theme->_minLevel));
      return;
    }
    if (theme->IsCached()) {
      // Read before the close callback runs, so the choice between the two ways of entering rests
      // on the state at the press.
      const bool inGame = SlotLoading::Inst().isInGame;
      core::Log::Info(std::string("is game ") + (inGame ? "True" : "False"));
      Run(closeEventWindow);
      AbTest* group = ABTestManager::Instance().abTest.get();
      if (!group) return;
      ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
      // From inside a game the switch also passes the id of the game being left; from the lobby
      // only the theme is needed.
      if (inGame && game)
        group->GameEnterGame(game->_gameId(), entry.themeName, {}, {}, "Event");
      else
        group->EnterGame(entry.themeName, "Event");
      return;
    }
    Toast("Downloading");
    // A task already set means a download is running, perhaps started from a lobby tile, so the
    // press only repeats the toast.
    if (theme->task) return;
    auto task = SlotDownLoadMaster::Inst().DownForce(theme->_name);
    if (!task) {
      core::Log::Errorf("events window: {} cannot be downloaded before the asset start-up", theme->_name);
      return;
    }
    // Marks the download as running for everyone who shares this theme. It is cleared on finish,
    // which lets a later press try again after a failure.
    theme->task = task;
    // The theme owns the task and the task owns its callback, so a strong capture would close a
    // circle.
    std::weak_ptr<SlotTheme> weakTheme = theme;
    task->onFinish = [weakTheme, weakPlay](bool ok) {
      if (auto t = weakTheme.lock()) {
        t->task.reset();
        // The download's own result is not final: Landed gets it along with the theme, and what it
        // returns decides whether the error is shown.
        ok = MainUIThemeList::Landed(*t, ok);
      }
      auto p = weakPlay.lock();
      // The network error appears only while the play button is still on stage; a player who has
      // left the page is not interrupted.
      if (!ok && ui::Alive(p) && p->onStage()) SlotMainUI::Inst().PopupNetWorkError();
    };
  });
}
