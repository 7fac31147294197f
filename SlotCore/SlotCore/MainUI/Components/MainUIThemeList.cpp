/*
 * Builds the lobby list in BindThemeList, renders its banners and theme rows on demand, and takes
 * a tapped theme from level check to download to game entry. Rows hand their two tiles to the
 * AbTest group, while SlotMainUI::BindTheme picks a tile's state and passes playable themes on to
 * BindTileDownload. Banner and tiles share one download slot, SlotTheme::task: a set task blocks a
 * second start, and its finish callback clears it. Callbacks hold tiles and themes weakly, because
 * a download can outlast the lobby that started it.
 */
#include "SlotCore/SlotCore/MainUI/Components/MainUIThemeList.h"

#include <memory>
#include <vector>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/ABTest/AbTest.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/Assets/SlotDownLoadMaster.h"
#include "SlotCore/SlotCore/MainUI/SlotMainUI.h"
#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotConfig/SlotTheme.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/assets/Downloader.h"
#include "platform/core/Log.h"
#include "platform/engine/World.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Loader.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/ScrollPane.h"

// Static, so the position survives the list and is there when Init builds the next one; 0 means
// there is nothing to restore.
float MainUIThemeList::_savedScrollY = 0;

namespace {

// GetLevel counts from zero while _minLevel is compared with the shown level, hence the + 1. With
// GetLevel() at 4 the shown level is 5, which passes a _minLevel of 5. Without a player the result
// is 1.
int PlayerShownLevel() {
  const SlotPlayer* player = SlotPlayer::Inst();
  return (player ? player->GetLevel() : 0) + 1;
}

void SetFirst(const ui::Ptr<ui::Component>& c, const char* page) {
  if (c && c->numControllers() > 0) c->GetController(0)->SetSelectedPage(page);
}

// The scroll position is saved before entering, while the list is still there to be read. With no
// AbTest group only that save happens.
void EnterTheme(const std::string& id) {
  SlotMainUI::Inst().themeList().SetMainListPos();
  if (AbTest* group = ABTestManager::Instance().abTest.get()) group->EnterGame(id, "House");
}

}  // namespace

void MainUIThemeList::Init(const ui::Ptr<ui::Component>& view) {
  auto holder = view->Child<ui::Component>("Theme_List");
  mainList = holder ? holder->Child<ui::List>("Theme_List") : nullptr;
  if (!mainList) {
    core::Log::Error("MainUIThemeList: the lobby view has no list \"Theme_List\"; no theme can be picked");
    return;
  }
  // The event handler can outlive this lobby's list, so it holds the list weakly and also checks
  // that it is alive before refreshing.
  std::weak_ptr<ui::List> weak = mainList;
  NewSlotEvent::Register(SlotEventCmd::OnBuyFirstPurchase, [weak] {
    if (auto l = weak.lock(); ui::Alive(l)) l->RefreshVisible();
  });
  BindThemeList(mainList);
  // Has to follow BindThemeList, which sets the item count and so gives the list something to
  // scroll over.
  if (_savedScrollY > 0) mainList->scroll().SetPosY(_savedScrollY);
}

void MainUIThemeList::SetMainListPos() {
  // With the list already gone, the last saved position is kept rather than overwritten.
  if (ui::Alive(mainList)) _savedScrollY = mainList->scroll().posY();
}

void MainUIThemeList::BindThemeList(const ui::Ptr<ui::List>& list) {
  ui::PackageRegistry& registry = ui::PackageRegistry::Inst();
  // Banner candidates are themes flagged _ad whose icon package is registered and holds a skeleton
  // item under the theme's own name. If none qualifies, one fixed theme stands in, so the draw
  // below never indexes an empty vector.
  std::vector<std::string> candidates;
  for (const auto& st : SlotConfig::Inst()._games) {
    if (!st->_ad || !registry.Find(st->_icon)) continue;
    auto item = registry.GetItem(st->_icon, st->_name);
    if (item && item->kind == ui::ItemKind::Skeleton) candidates.push_back(st->_name);
  }
  if (candidates.empty()) candidates.push_back("theme_dragonfury");
  // Drawn before the items are set up because BindBanner2 reads it while rendering. Later
  // refreshes show the same theme until BindThemeList runs again.
  bannerShowGame = candidates[SlotRandom::GetSlotRandom(0, static_cast<int>(candidates.size()) - 1)];

  const int n = static_cast<int>(SlotConfig::Inst()._games.size());
  list->RemoveChildrenToPool();
  // The renderer keeps a bare this, so this object must outlive the list's use of it. Renderer and
  // provider are both in place before SetNumItems gives the list rows to fill.
  list->SetItemRenderer([this](int index, ui::Ptr<ui::Object> item) { RenderListItem(index, item); });
  list->SetItemProvider([](int index) { return GetListItemResource(index); });
  list->SetVirtual();
  list->SetNumItems(ItemCount(n));
  tween::TweenClock::ui().KillByTarget(list);
  tween::TweenClock::lib().KillByTarget(list);
}

void MainUIThemeList::MarkSkeletonTheme(const ui::Ptr<ui::List>& list) {
  const int unlocked = SlotConfig::Inst().GetUnlockThemeCount();
  // An index into the themes that pass the checks below, not into the catalog. With nothing
  // unlocked it is -1, which counted never equals, so no theme is marked.
  const int r = unlocked > 0 ? SlotRandom::GetSlotRandom(0, unlocked - 1) : -1;
  AbTest* group = ABTestManager::Instance().abTest.get();
  ui::PackageRegistry& registry = ui::PackageRegistry::Inst();
  const auto& games = SlotConfig::Inst()._games;
  int counted = 0;
  for (size_t i = 0; i < games.size(); ++i) {
    SlotTheme& st = *games[i];
    // Cleared before any check can skip the theme, so a mark from an earlier call does not linger
    // and at most one theme carries it.
    st.showSkeleton = false;
    if (!group || !group->IsThemeUnlocked(static_cast<int>(i)) || !st.IsCached() || st._comingSoon) continue;
    if (!registry.Find(st._icon)) continue;
    auto item = registry.GetItem(st._icon, st._name);
    if (!item || !item->skeleton) continue;
    // Counts passing themes from zero: with r = 2 the third one is marked. If only two pass,
    // counted stops at 2 after comparing 0 and 1, and none is marked.
    if (counted++ == r) st.showSkeleton = true;
  }
  // No refresh under the player's finger or off the stage; the flags stay set and take effect the
  // next time the tiles are bound.
  if (ui::Alive(list) && !list->scroll().isDragged() && list->onStage()) list->RefreshVisible();
}

std::string MainUIThemeList::GetListItemResource(int index) {
  if (index < 2) return "ui://mainui/Banner_salelist";
  // Every fourth row starting with the first uses theme1: indices 2, 6 and 10, with theme2 for
  // those between.
  return (index - 2) % 4 == 0 ? "ui://mainui/theme1" : "ui://mainui/theme2";
}

void MainUIThemeList::RenderListItem(int index, const ui::Ptr<ui::Object>& item) {
  auto comp = std::dynamic_pointer_cast<ui::Component>(item);
  if (!comp) return;
  if (index == 0) {
    comp->name.assign(1, '0');
    BindBanner1(comp);
    return;
  }
  if (index == 1) {
    comp->name.assign(1, '1');
    BindBanner2(comp);
    return;
  }
  comp->name = "theme" + std::to_string(index - 2);
  const auto& games = SlotConfig::Inst()._games;
  const int n = static_cast<int>(games.size());
  // Two banners come first and each row holds two themes, so index 2 gives themes 0 and 1, and
  // index 3 gives 2 and 3. With five themes ItemCount is 6: index 4 shows theme 4 beside an empty
  // place, and index 5 starts at 6, past the end.
  const int g = 2 * index - 4;
  AbTest* group = ABTestManager::Instance().abTest.get();
  for (int side = 0; side < 2; ++side) {
    auto tile = comp->Child<ui::Button>(side == 0 ? "1" : "2");
    if (!tile) continue;
    const int gameIndex = g + side;
    if (gameIndex < n && group) {
      group->BindTheme(tile, games[gameIndex], gameIndex);
      continue;
    }
    // Places past the catalog, or all of them without a group, show "upcoming". The click is
    // cleared because a reused tile may still carry the handler of the theme it showed before.
    if (auto state = tile->GetController("state")) state->SetSelectedPage("upcoming");
    tile->ClearClick();
  }
}

void MainUIThemeList::BindBanner1(const ui::Ptr<ui::Component>& button) {
  auto list = button->Child<ui::List>("list");
  if (!list) return;
  SlotActivityMaster& acts = SlotActivityMaster::Inst();
  std::vector<std::shared_ptr<ActionStruct>> taken;
  // The order of the names is the order in the carousel. An activity is left out when it is
  // unknown, outside its time or already done, so the list may end up with zero entries.
  for (const char* name : {"SUPER PACK", "LUCKY TREASURE"}) {
    std::shared_ptr<ActionStruct> a = acts.GetActivity(name);
    if (a && acts.ValidTime(*a) && !a->IsDone()) taken.push_back(std::move(a));
  }
  list->SetNumItems(static_cast<int>(taken.size()));
  for (int i = 0; i < static_cast<int>(taken.size()) && i < list->numChildren(); ++i) {
    auto entry = std::dynamic_pointer_cast<ui::Button>(list->GetChildAt(i));
    if (!entry) continue;
    const std::shared_ptr<ActionStruct>& a = taken[static_cast<size_t>(i)];
    if (entry->numControllers() > 0) entry->GetController(0)->SetSelectedIndex(1);
    if (entry->numControllers() > 1) entry->GetController(1)->SetSelectedIndex(0);
    // The package is added before the loader is given a url that points into it.
    SlotTools::AddPackage(a->package);
    if (auto loader = entry->Child<ui::Loader>("theme"))
      loader->SetUrl("ui://" + a->package + "/sale_banner");
    entry->name = a->package;
    const std::string name = a->name;
    entry->ClearClick();
    // Captures the name by value and looks the activity up again on the tap, so the handler does
    // not depend on this render's ActionStruct.
    entry->onClick.Add(
        [name](const ui::TouchEvent&) { SlotActivityMaster::Inst().PopupActivity(name, nullptr); });
  }
}

void MainUIThemeList::BindBanner2(const ui::Ptr<ui::Component>& button) {
  auto list = button->Child<ui::List>("list");
  if (!list) return;
  // A re-render finds the entry from the previous one and reuses it, which is why the click is
  // cleared before a new handler is added.
  ui::Ptr<ui::Object> first = list->numChildren() > 0 ? list->GetChildAt(0) : list->AddItemFromPool();
  auto entry = std::dynamic_pointer_cast<ui::Button>(first);
  if (!entry) return;
  if (entry->numControllers() > 0) entry->GetController(0)->SetSelectedIndex(1);
  if (entry->numControllers() > 1) entry->GetController(1)->SetSelectedIndex(0);
  const std::string id = bannerShowGame;
  if (auto loader = entry->Child<ui::Loader>("theme")) loader->SetUrl("ui://theme_logo/big_" + id);
  std::weak_ptr<ui::Button> weakEntry = entry;
  entry->ClearClick();
  entry->onClick.Add([id, weakEntry](const ui::TouchEvent&) {
    std::shared_ptr<SlotTheme> st = SlotConfig::Inst().GetTheme(id);
    if (!st) return;
    // The level comes before the cache and download checks, so a theme the player cannot enter is
    // not downloaded from here.
    if (PlayerShownLevel() < st->_minLevel) {
      OrvelSdk::Instance().Toast("Your level is less than " + std::to_string(st->_minLevel));
      return;
    }
    if (st->IsCached()) {
      EnterTheme(id);
      return;
    }
    // A download is already running, perhaps started from the theme's tile; starting another would
    // replace the shared task.
    if (st->task) return;
    auto task = SlotDownLoadMaster::Inst().DownForce(id);
    if (!task) return;
    st->task = task;
    std::weak_ptr<SlotTheme> weakTheme = st;
    // The theme owns the task and the task owns this callback, so a strong theme pointer here
    // would form a cycle. onFinish is one slot: a tile bound to the same theme during the download
    // replaces this handler with its own.
    task->onFinish = [weakTheme, weakEntry](bool ok) {
      if (auto theme = weakTheme.lock()) {
        // Done whether or not the banner still exists, since a task left set would block later
        // downloads of this theme.
        theme->task.reset();
        ok = Landed(*theme, ok);
      }
      auto e = weakEntry.lock();
      if (!ok && ui::Alive(e) && e->onStage()) SlotMainUI::Inst().PopupNetWorkError();
    };
  });
}

void SlotMainUI::BindTheme(ui::Ptr<ui::Component> item, std::shared_ptr<SlotTheme> st, int) {
  auto tile = std::dynamic_pointer_cast<ui::Button>(item);
  if (!tile || !st) return;
  // Tiles are reused, so click, state page and "hot" visibility are reset before the early returns
  // below. The first case that matches wins: no logo, app too old, coming soon, level too low, and
  // last the playable tile.
  tile->ClearClick();
  // _ad outranks _isVip: a theme with both flags gets index 0, a VIP one index 2, any other index
  // 1.
  if (auto hot = tile->GetController("hot")) hot->SetSelectedIndex(st->_ad ? 0 : st->_isVip ? 2 : 1);
  auto state = tile->GetController("state");
  if (state) state->SetSelectedIndex(0);
  auto hotChild = tile->GetChild("hot");
  if (hotChild) hotChild->SetVisible(true);
  const std::string id = st->_name;
  ui::PackageRegistry& registry = ui::PackageRegistry::Inst();
  // Without a small logo in "theme_logo" there is nothing to show, so the tile becomes "upcoming"
  // and stays without a click handler.
  if (!registry.Find("theme_logo") || !registry.GetItem("theme_logo", "small_" + id)) {
    if (hotChild) hotChild->SetVisible(false);
    if (state) state->SetSelectedPage("upcoming");
    return;
  }
  if (auto logo = tile->Child<ui::Loader>("theme")) {
    logo->SetUrl(st->LoaderSmallUrl());
    logo->SetVisible(!st->showSkeleton);
    if (st->showSkeleton) core::Log::Info("no show false" + id);
  }
  if (!st->IsMatchApp()) {
    SetFirst(tile, "Update");
    tile->onClick.Add([](const ui::TouchEvent&) { OrvelSdk::Instance().Toast("Please update"); });
    return;
  }
  // A theme flagged _builtin ignores _comingSoon and goes on to the level check.
  if (st->_comingSoon && !st->_builtin) {
    SetFirst(tile, "soon");
    if (auto soon = tile->Child<ui::Loader>("soon")) soon->SetUrl(st->LoaderSmallUrl());
    tile->onClick.Add([](const ui::TouchEvent&) { SlotTools::PopupToast(1); });
    return;
  }
  if (PlayerShownLevel() < st->_minLevel) {
    SetFirst(tile, "Lock");
    const int minLevel = st->_minLevel;
    tile->onClick.Add([minLevel](const ui::TouchEvent&) {
      OrvelSdk::Instance().Toast("Your level is less than " + std::to_string(minLevel));
    });
    return;
  }
  MainUIThemeList::BindTileDownload(tile, st, EnterTheme, "MainUIThemeList");
}

// Offline or with no download address nothing could come; online, the asset
// list does not know the package.
bool MainUIThemeList::Landed(const SlotTheme& st, bool ok) {
  // Only a reported success is questioned; a failure passes through without a log here. The
  // branches run from the broadest cause to the narrowest, so the asset list is blamed only when
  // the device is online and has an address.
  if (ok && !st.IsCached()) {
    if (!engine::World::Get().app().reachable()) {
      core::Log::Warningf("MainUIThemeList: {} is not on the device, and the game is offline", st._name);
    } else if (!AssetManager::HasRemoteRoot(OrvelSdk::Instance().IsDebug())) {
      core::Log::Warningf("MainUIThemeList: {} is not on the device, and no download address is set",
                          st._name);
    } else {
      core::Log::Errorf("MainUIThemeList: {} is not on the device, and the asset list does not know it",
                        st._name);
    }
    return false;
  }
  return ok;
}

// Adds its click handler without clearing earlier ones, so the caller clears the tile first, as
// BindTheme does. The owner pointer is stored as it is and must stay valid as long as the handler;
// a string literal does.
void MainUIThemeList::BindTileDownload(const ui::Ptr<ui::Button>& tile, const std::shared_ptr<SlotTheme>& st,
                                       std::function<void(const std::string&)> enter, const char* owner) {
  SetFirst(tile, st->IsCached() ? "None" : "Download_fail");
  auto progress = tile->Child<ui::ProgressBar>("progress");
  if (progress) {
    progress->SetMax(100);
    progress->SetValue(0);
  }
  std::weak_ptr<ui::Button> weakTile = tile;
  std::weak_ptr<SlotTheme> weakTheme = st;
  // The download outlives the tile: the last tile bound to it gets its progress and result.
  auto adopt = [weakTile, weakTheme](const std::shared_ptr<assets::Downloader>& task) {
    // Off-stage tiles are skipped. Progress is a percentage, so 3 of 12 gives 25, and a total of 0
    // gives 0 instead of a division by zero.
    task->onProgress = [weakTile](int total, int done, int64_t, int64_t) {
      auto t = weakTile.lock();
      if (!ui::Alive(t) || !t->onStage()) return;
      if (auto bar = t->Child<ui::ProgressBar>("progress"))
        bar->SetValue(total > 0 ? 100.0 * done / total : 0.0);
    };
    task->onFinish = [weakTile, weakTheme](bool ok) {
      auto theme = weakTheme.lock();
      // The theme's part comes before the tile check, so the task is released and the result
      // logged even when the tile has gone. Only the page change and the popup need a tile on
      // stage.
      if (theme) {
        theme->task.reset();
        ok = Landed(*theme, ok);
      }
      auto t = weakTile.lock();
      if (!ui::Alive(t) || !t->onStage()) return;
      if (ok) {
        if (auto bar = t->Child<ui::ProgressBar>("progress")) bar->SetValue(100);
        SetFirst(t, "None");
      } else {
        SetFirst(t, "Download_fail");
        SlotMainUI::Inst().PopupNetWorkError();
      }
    };
  };
  // The tile was rebound during a download, for example after scrolling: it shows the download
  // page again and takes over both callbacks.
  if (auto running = std::dynamic_pointer_cast<assets::Downloader>(st->task)) {
    SetFirst(tile, "Download");
    adopt(running);
  }
  tile->onClick.Add([weakTile, weakTheme, adopt, enter = std::move(enter), owner](const ui::TouchEvent&) {
    auto theme = weakTheme.lock();
    auto t = weakTile.lock();
    if (!theme || !t) return;
    // Checked on the tap, not when binding, so a tile whose download has finished since then
    // enters the theme without being bound again.
    if (theme->IsCached()) {
      enter(theme->_name);
      return;
    }
    if (theme->task) return;
    SetFirst(t, "Download");
    auto task = SlotDownLoadMaster::Inst().DownForce(theme->_name);
    if (!task) {
      core::Log::Errorf("{}: {} cannot be downloaded before the asset start-up", owner, theme->_name);
      SetFirst(t, "Download_fail");
      return;
    }
    // Storing the task is what makes further taps return early and lets a later binding find the
    // running download.
    theme->task = task;
    adopt(task);
  });
}
