// The theme map's screens: the in-game task widget, its five popups and the
// lobby tiles of A/B group C.

#include <algorithm>
#include <any>
#include <utility>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/ABTest/AbTest.h"
#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/Loading/SlotLoading.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/Assets/SlotDownLoadMaster.h"
#include "SlotCore/SlotCore/MainUI/Components/MainUIThemeList.h"
#include "SlotCore/SlotCore/MainUI/SlotMainUI.h"
#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotConfig/SlotTheme.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/ZephActivity/ThemeMap.h"
#include "SlotCore/ZephActivity/ThemeMapData.h"
#include "platform/assets/Downloader.h"
#include "platform/core/Log.h"
#include "platform/num/BigInt.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"

namespace Zeph::Activity {
namespace {

ILegacySlotGame* Game() {
  return LegacySlot::SlotGame::Inst();
}

// Gives an empty id when no game is there, so callers need no null check of their own.
std::string GameId() {
  const ILegacySlotGame* game = Game();
  return game ? game->GetGameId() : std::string();
}

void SelectPage(const ui::Ptr<ui::Component>& c, std::string_view controller, const std::string& page) {
  if (!c) return;
  if (auto ctl = c->GetController(controller)) ctl->SetSelectedPage(page);
}

void SelectFirst(const ui::Ptr<ui::Component>& c, const std::string& page) {
  if (c && c->numControllers() > 0) c->ControllerAt(0)->SetSelectedPage(page);
}

// Makes the popup of that component; null (logged) when the package lacks
// it. Its "bt_close" closes it through the kit, which then calls onClose.
ui::Ptr<ui::Window> MakePopup(const char* comp, std::function<void()> onClose = {}) {
  // The package has to be added before a window can be created from it.
  SlotTools::AddPackage(ThemeMap::packName);
  ui::Ptr<ui::Window> win =
      SlotTools::CreatePopupWindow(ThemeMap::packName, comp, std::move(onClose), true, false, false);
  if (!win || !win->content()) {
    core::Log::Errorf("theme map: the popup \"{}\" cannot be made", comp);
    return nullptr;
  }
  return win;
}

// Binds the button's click, once; the popup closes and disposes first.
void OnTap(const ui::Ptr<ui::Window>& win, const char* button, std::function<void()> then) {
  // A window without that button is left as it is: nothing is bound and "then" never runs.
  auto b = win->content()->Child<ui::Button>(button);
  if (!b) return;
  // The window owns the button and the button owns this handler; a shared pointer here would be a
  // cycle that keeps the window alive.
  std::weak_ptr<ui::Window> weak = win;
  // Shared, because copies of the handler must see the same flag: a second tap while the window
  // closes would otherwise run "then" again.
  auto fired = std::make_shared<bool>(false);
  b->onClick.Add([weak, then = std::move(then), fired](const ui::TouchEvent&) {
    if (*fired) return;
    *fired = true;
    if (auto w = weak.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
    if (then) then();
  });
}

// Looks for the bar under either spelling among the content's own children, then repeats the
// search inside "gameui". The content must not be null.
ui::Ptr<ui::Component> TopBarOf(const ui::Ptr<ui::Component>& content) {
  for (const char* name : {"topbar", "TopBar"}) {
    if (auto c = std::dynamic_pointer_cast<ui::Component>(content->FindChild(name))) return c;
  }
  if (auto gameui = std::dynamic_pointer_cast<ui::Component>(content->FindChild("gameui")))
    return TopBarOf(gameui);
  return nullptr;
}

// A target of 0 counts as a full bar instead of going through GetProgress.
float Percent(const MapTask& t) {
  return t.targetCount == 0 ? 100.0f : t.GetProgress();
}

}  // namespace

// [SECTION] widget

void ThemeMap::UpdateProgress(ui::Ptr<ui::Component> content, bool init) {
  // A null content means the widget found by an earlier call is still the one to refresh. A
  // content without the widget clears taskComp, and the call ends at the next check.
  if (content) {
    auto top = TopBarOf(content);
    taskComp = top ? top->Child<ui::Button>("map_task") : nullptr;
  }
  if (!ui::Alive(taskComp)) return;
  taskComp->SetVisible(true);
  auto node = taskComp->Child<ui::Component>("node_map");
  if (!node) return;
  std::vector<MapTask>& tasks = ThemeMapData::Inst().GetCurrentTasks();
  // Bounded by tipShown as well, which has three entries; a fourth task would get no row.
  for (size_t i = 0; i < tasks.size() && i < tipShown.size(); ++i) {
    const MapTask& task = tasks[i];
    const std::string n = std::to_string(i + 1);
    auto button = node->Child<ui::Button>("task" + n);
    auto bar = node->Child<ui::ProgressBar>("task" + n + "_bg");
    if (bar) {
      if (auto c1 = bar->GetController("c1")) c1->SetSelectedIndex(static_cast<int>(i));
    }
    if (!button) continue;
    if (auto tip = button->Child<ui::TextField>("task_tip")) tip->SetText(task.GetDesc());
    tipShown[i] = false;
    auto c1 = button->GetController("c1");
    if (init) {
      if (auto icon = button->Child<ui::Component>("n0")) SelectPage(icon, "task", IconPageOf(task.type));
      if (bar) bar->SetValue(Percent(task));
      // A repeated init on the same widget would otherwise stack a second handler, and one tap
      // would toggle the tip twice.
      button->ClearClick();
      std::weak_ptr<ui::Button> weak = button;
      button->onClick.Add([weak, i](const ui::TouchEvent&) {
        if (auto b = weak.lock(); ui::Alive(b)) Inst().ToggleTip(b, i);
      });
      if (c1) c1->SetSelectedPage(task.IsCompleted() ? "finish" : "tip");
      ShowTip(button, i);
    } else {
      // A refresh slides the bar to its new value, where init sets it at once.
      if (bar) bar->TweenValue(Percent(task), 0.2);
      // The page doubles as a memory: once it is "finish", later refreshes skip this, so the tip
      // comes out for a completion only once.
      if (task.IsCompleted() && c1 && c1->selectedPage() != "finish") {
        c1->SetSelectedPage("finish");
        ShowTip(button, i);
      }
    }
  }
  // The arrow and the dragging are set up once per init; refreshes come often and must not bind
  // them again.
  if (!init) return;
  if (auto arrow = node->Child<ui::Button>("bt_arrow")) {
    if (arrow->numControllers() > 0) arrow->ControllerAt(0)->SetSelectedIndex(1);
    arrow->ClearClick();
    std::weak_ptr<ui::Component> weakNode = node;
    std::weak_ptr<ui::Button> weakArrow = arrow;
    arrow->onClick.Add([weakNode, weakArrow](const ui::TouchEvent&) {
      auto n = weakNode.lock();
      auto a = weakArrow.lock();
      auto c1 = n ? n->GetController("c1") : nullptr;
      if (!c1 || !a) return;
      // The panel and its arrow are kept on opposite indices. An open panel (1) goes to 0 and the
      // arrow to 1; the next tap turns both back.
      const bool open = c1->selectedIndex() != 0;
      c1->SetSelectedIndex(open ? 0 : 1);
      if (a->numControllers() > 0) a->ControllerAt(0)->SetSelectedIndex(open ? 1 : 0);
    });
  }
  SlotTools::FreeMove(taskComp, "theme_map_icon", true);
}

void ThemeMap::ShowTip(const ui::Ptr<ui::Button>& button, size_t row) {
  if (auto t = button->GetTransition(0)) t->Play();
  tipShown[row] = true;
  std::weak_ptr<ui::Button> weak = button;
  // The button is the tween's target, which lets ToggleTip cancel the countdown. The weak pointer
  // makes a late call harmless once the button is gone.
  tween::TweenClock::ui()
      .Delay(3.0,
             [weak, row] {
               if (auto b = weak.lock(); ui::Alive(b)) Inst().HideTip(b, row);
             })
      .SetTarget(button);
}

void ThemeMap::HideTip(const ui::Ptr<ui::Button>& button, size_t row) {
  // The countdown and a tap can both ask for hiding; the flag keeps the reverse animation from
  // playing for a tip that is already in.
  if (!tipShown[row]) return;
  if (auto t = button->GetTransition(0)) t->PlayReverse();
  tipShown[row] = false;
}

void ThemeMap::ToggleTip(const ui::Ptr<ui::Button>& button, size_t row) {
  // Drops a countdown still running from an earlier show. Without this, a tip put back out after
  // one second could be pulled in by the old timer instead of staying its own three seconds.
  tween::TweenClock::ui().KillByTarget(button);
  if (!tipShown[row]) {
    ShowTip(button, row);
  } else {
    HideTip(button, row);
  }
}

// [SECTION] popups

void ThemeMap::PopupThemeTasks() {
  ui::Ptr<ui::Window> win = MakePopup("popup_task");
  if (!win) return;
  const ui::Ptr<ui::Component>& content = win->content();
  const std::vector<MapTask>& tasks = ThemeMapData::Inst().GetCurrentTasks();
  for (size_t i = 0; i < 3; ++i) {
    auto row = content->Child<ui::Component>("task" + std::to_string(i + 1));
    if (!row) continue;
    if (row->numControllers() > 0) row->ControllerAt(0)->SetSelectedIndex(static_cast<int>(i));
    // A row without a task still gets its controller index but keeps the text and icon it was
    // designed with.
    if (i >= tasks.size()) continue;
    if (auto t = row->Child<ui::TextField>("task")) t->SetText(tasks[i].GetDesc());
    if (auto l = row->Child<ui::Loader>("task_icon")) l->SetUrl(tasks[i].GetIconUrl());
  }
  // An empty action: the button only closes the popup.
  OnTap(win, "bt_go", {});
  SlotTools::ShowPopupWindow(win, "popup_open");
}

// Offers the theme at the index of the current level. A theme on the device can be entered at
// once; another is downloaded first, with the progress shown in the popup, and its button is bound
// when the download succeeds. The spin-end chain waits for this popup and goes on when it closes.
void ThemeMap::PopupNext() {
  ++counts.nextPopups;
  const auto& games = SlotConfig::Inst()._games;
  const int level = ThemeMapData::Inst().level;
  ui::Ptr<ui::Window> win = MakePopup("task_complete", [] { ResumeSpinEnd(); });
  if (!win || level < 0 || static_cast<size_t>(level) >= games.size()) {
    if (win) SlotTools::ClosePopupWindow(win, true);
    ResumeSpinEnd();
    return;
  }
  const std::shared_ptr<SlotTheme> theme = games[static_cast<size_t>(level)];
  const ui::Ptr<ui::Component>& content = win->content();
  if (auto icon = content->Child<ui::Loader>("icon")) icon->SetUrl(theme->LoaderSmallUrl());
  auto bar = content->Child<ui::ProgressBar>("dowaloading");
  if (bar) bar->SetMax(100);
  const std::string name = theme->_name;
  // Shared by the cached case and the download's end. It holds the name by value, so it depends on
  // neither the theme object nor the popup.
  auto bindGo = [name](const ui::Ptr<ui::Window>& w) {
    OnTap(w, "bt_go", [name] {
      if (AbTest* group = ABTestManager::Instance().abTest.get())
        group->GameEnterGame(GameId(), name, nullptr, nullptr, "House");
    });
  };
  if (theme->IsCached()) {
    SelectPage(content, "c1", "normal");
    bindGo(win);
  } else {
    SelectPage(content, "c1", "download");
    // A download already under way is reused, so the theme is not requested twice.
    if (!theme->task) theme->task = SlotDownLoadMaster::Inst().DownForce(name);
    if (auto task = std::dynamic_pointer_cast<assets::Downloader>(theme->task)) {
      std::weak_ptr<ui::Window> weak = win;
      std::weak_ptr<SlotTheme> weakTheme = theme;
      task->onProgress = [weak](int total, int done, int64_t, int64_t) {
        auto w = weak.lock();
        if (!ui::Alive(w)) return;
        // 3 of 12 files or parts done gives 25; a total of 0 gives 0 instead of a division by
        // zero.
        if (auto b = w->content()->Child<ui::ProgressBar>("dowaloading"))
          b->SetValue(total > 0 ? 100.0 * done / total : 0.0);
      };
      task->onFinish = [weak, weakTheme, bindGo](bool ok) {
        // Cleared before the checks below, so a failed download or a popup closed meanwhile does
        // not leave a finished task behind; the next popup can then request the theme again.
        if (auto t = weakTheme.lock()) t->task.reset();
        auto w = weak.lock();
        if (!ok || !ui::Alive(w)) return;
        if (auto b = w->content()->Child<ui::ProgressBar>("dowaloading")) b->SetValue(100);
        // Bound only after success, so until then a tap on the button does nothing. A failed
        // download leaves the popup on its "download" page.
        bindGo(w);
        SelectPage(w->content(), "c1", "normal");
      };
    } else {
      core::Log::Errorf("theme map: {} cannot be downloaded now", name);
    }
  }
  SlotTools::ShowPopupWindow(win, "popup_open");
}

// Shows the popup for the end of a pass. The listener carries the caller's next step: it runs on
// "bt_go", or at once when the popup cannot be made, so the caller is not left waiting.
void ThemeMap::PopupCompleteAll(std::function<void()> listener) {
  ++counts.completeAllPopups;
  ui::Ptr<ui::Window> win = MakePopup("task_complete_all");
  if (!win) {
    if (listener) listener();
    return;
  }
  OnTap(win, "bt_go", std::move(listener));
  // Leaves for the main screen instead and does not run the listener.
  OnTap(win, "n10", [] { SlotLoading::Inst().GameToMain(GameId(), nullptr); });
  SlotTools::ShowPopupWindow(win, "popup_open");
}

// Shows and pays the first prize of the level just completed; further prizes in the list are not
// used. Without a prize or a popup the spin-end chain is resumed at once. Otherwise the way on is
// the payment, then the lobby, then the theme choice.
void ThemeMap::PopupPrize() {
  ++counts.prizePopups;
  const std::vector<MapPrize>& prizes = ThemeMapData::Inst().GetCurrentPrizes();
  ui::Ptr<ui::Window> win = prizes.empty() ? nullptr : MakePopup("task_reward");
  if (!win) {
    if (prizes.empty()) core::Log::Error("theme map: the level just done has no prize");
    ResumeSpinEnd();
    return;
  }
  // Copied, because the tap comes later and a reload of the levels would replace the vector it
  // lives in.
  const MapPrize prize = prizes.front();
  const ui::Ptr<ui::Component>& content = win->content();
  if (auto c1 = content->GetController("c1")) c1->SetSelectedIndex(prize.GetTypeIndex());
  if (auto num = content->Child<ui::TextField>("num")) {
    // Coins are a multiple of the bet: a count of 50 at a bet of 2000 shows 100000 in short form.
    // A negative count is taken as 0, as PayPrize does. Other prizes show their plain count, such
    // as "x3".
    num->SetText(prize.IsCoin()
                     ? SlotTools::FormatGoldUnit(num::BigInt(static_cast<uint64_t>(std::max(prize.count, 0)) *
                                                             SlotTools::HistoryBet()),
                                                 0, 11)
                     : "x" + std::to_string(prize.count));
  }
  auto go = content->Child<ui::Button>("bt_go");
  if (go) {
    std::weak_ptr<ui::Window> weak = win;
    // The window stays open while the prize flies, so a second tap is still possible; the flag
    // keeps it from paying again.
    auto paying = std::make_shared<bool>(false);
    go->onClick.Add([weak, prize, paying](const ui::TouchEvent&) {
      auto w = weak.lock();
      if (!ui::Alive(w) || *paying) return;
      *paying = true;
      auto start = w->content()->Child<ui::Object>("reward_icon");
      // The rest waits for the payment's end, since the flying icons start from an object in this
      // window.
      Inst().PayPrize(prize, start, [weak] {
        if (auto win2 = weak.lock(); ui::Alive(win2)) SlotTools::ClosePopupWindow(win2, true);
        SlotLoading::Inst().GameToMain(GameId(), [] { Inst().PopupThemeSelect(); });
      });
    });
  }
  SlotTools::ShowPopupWindow(win, "popup_open");
}

// Grants the prize and calls done when its animation or popup has ended, or at once when there is
// nothing to show. The caller closes its window in done, so each new branch must reach it. An
// empty done must not be passed, since several branches call it unchecked.
void ThemeMap::PayPrize(const MapPrize& prize, const ui::Ptr<ui::Object>& start, std::function<void()> done) {
  ILegacySlotGame* game = Game();
  // The collect animations report more than once; only the report marked last ends the prize.
  auto fly = [done](bool last) {
    if (last && done) done();
  };
  const int count = std::max(prize.count, 0);
  switch (prize.type) {
    case MapPrizeType::COIN: {
      const uint64_t coins = static_cast<uint64_t>(count) * SlotTools::HistoryBet();
      // Credited before the animation, so the balance does not depend on the animation finishing.
      if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(coins), true);
      // The game's books count what the map credits beside the spins.
      SlotEvent::Trigger("activity-coins",
                         std::any(TaskEvent("activity-coins", "theme map", GameId(), coins)));
      // Without a running game or a start object there is no path to fly along; the coins are
      // already credited, so the prize just ends.
      auto end = game ? game->_sCoinPosition() : nullptr;
      if (start && end) {
        SlotTools::CollectCoinUI(start, end, coins, {}, fly, {}, "prop_coins", 10, "common", 1.5f, 0);
      } else {
        done();
      }
      return;
    }
    case MapPrizeType::DIAMOND:
      SlotShop::Inst().AddDiamondCount(count);
      // Passes on the amount added, not the new balance.
      SlotUIMaster::Inst().Trigger(SlotUIMSG::DIAMOND, std::any(count));
      done();
      return;
    case MapPrizeType::TICKET: {
      SlotShop::Inst().AddTicketCount(count);
      auto end = game ? game->_sTicketPosition() : nullptr;
      if (start && end) {
        SlotTools::CollectTicketUI(start, end, {}, fly, {}, "item_double", count, "common", 0.5f, 0);
      } else {
        done();
      }
      return;
    }
    case MapPrizeType::PACKCARD_1:
    case MapPrizeType::PACKCARD_2:
    case MapPrizeType::PACKCARD_3: {
      // Without a running album the prize would never end and its popup
      // would stay: it is reported done at once.
      auto album = SlotActivityMaster::Inst().GetHotMaster("pack_cardmain");
      if (!album || !album->Valid() || count < 1) {
        core::Log::Error("theme map: no card album runs; the card bag is not granted");
        done();
        return;
      }
      const int32_t level = prize.type == MapPrizeType::PACKCARD_1   ? 1
                            : prize.type == MapPrizeType::PACKCARD_2 ? 2
                                                                     : 3;
      album->PopupGetBag(level, count, "map", std::move(done), {}, true);
      return;
    }
    case MapPrizeType::SCRATCHCARD:
      SlotTools::PopupPrizeCard(std::move(done));
      return;
    case MapPrizeType::WHEEL:
      SlotTools::PopupWheel(std::move(done));
      return;
    case MapPrizeType::BOX:
      SlotTools::PopupPrizeBox(std::move(done));
      return;
  }
  // Reached only by a type value that no case handles; the popup still gets its end.
  done();
}

// Lets the player choose the next theme in the lobby, from those that can be entered without a
// download. One is selected at random from the start, and "bt_play" enters the selected one and
// starts the map's tasks there.
void ThemeMap::PopupThemeSelect() {
  std::vector<std::shared_ptr<SlotTheme>> candidates;
  for (const auto& st : SlotConfig::Inst()._games) {
    if (st->IsCached() && !st->_comingSoon && st->IsMatchApp()) candidates.push_back(st);
  }
  if (candidates.empty()) {
    core::Log::Error("theme map: no theme on the device to choose; the theme choice stays shut");
    return;
  }
  ui::Ptr<ui::Window> win = MakePopup("popup_select");
  if (!win) return;
  const ui::Ptr<ui::Component>& content = win->content();
  // Shared by the item handlers, which write it, and the play button, which reads it.
  auto selected = std::make_shared<std::string>();
  std::vector<ui::Ptr<ui::Component>> items;
  if (auto list = content->Child<ui::List>("theme_list")) {
    list->RemoveChildrenToPool();
    for (const auto& st : candidates) {
      auto item = std::dynamic_pointer_cast<ui::Component>(list->AddItemFromPool());
      if (!item) continue;
      if (auto icon = item->Child<ui::Loader>("icon")) icon->SetUrl(st->LoaderSmallUrl());
      items.push_back(item);
    }
  }
  std::weak_ptr<ui::Window> weak = win;
  // Each item's handler needs all items to unmark the others. Strong pointers would make the items
  // keep one another alive through their handlers.
  auto weakItems = std::make_shared<std::vector<std::weak_ptr<ui::Component>>>();
  for (const auto& item : items)
    weakItems->push_back(item);
  for (size_t i = 0; i < items.size(); ++i) {
    auto button = std::dynamic_pointer_cast<ui::Button>(items[i]);
    if (!button) continue;
    const std::shared_ptr<SlotTheme> st = candidates[i];
    button->onClick.Add([weak, weakItems, i, st, selected](const ui::TouchEvent&) {
      auto w = weak.lock();
      if (!ui::Alive(w)) return;
      *selected = st->_name;
      if (auto icon = w->content()->Child<ui::Loader>("icon")) icon->SetUrl(st->LoaderSmallUrl());
      for (size_t k = 0; k < weakItems->size(); ++k) {
        if (auto it = (*weakItems)[k].lock()) SelectPage(it, "c1", k == i ? "select" : "normal");
      }
    });
  }
  if (!items.empty()) {
    const int pick = SlotRandom::GetSlotRandom(0, static_cast<int>(items.size()) - 1);
    if (auto icon = content->Child<ui::Loader>("icon"))
      icon->SetUrl(candidates[static_cast<size_t>(pick)]->LoaderSmallUrl());
    // The preselection runs through the item's own click handler, so name, large icon and marks
    // are set the same way as by a tap. Without it "bt_play" would find no name.
    if (auto b = std::dynamic_pointer_cast<ui::Button>(items[static_cast<size_t>(pick)])) b->FireClick(false);
  }
  const std::vector<MapTask>& tasks = ThemeMapData::Inst().GetCurrentTasks();
  if (auto t = content->Child<ui::TextField>("task1"); t && !tasks.empty())
    t->SetText(tasks.front().GetDesc());
  if (auto bar = content->Child<ui::ProgressBar>("progress_task1")) {
    double sum = 0;
    for (const MapTask& task : tasks)
      sum += Percent(task);
    // The mean over the tasks: 100, 50 and 0 percent give 50. No tasks give 0 instead of a
    // division by zero.
    bar->SetValue(tasks.empty() ? 0.0 : sum / static_cast<double>(tasks.size()));
  }
  OnTap(win, "bt_play", [selected] {
    // The popup has already closed by now, so without a selection the tap merely closes it.
    if (selected->empty()) return;
    SlotLoading::Inst().MainToGame(
        *selected, [](ui::Ptr<ui::Component> c) { Inst().StartTask(std::move(c), false); }, nullptr, "House");
  });
  SlotTools::ShowPopupWindow(win, "popup_open");
}

// [SECTION] lobby tiles

void ThemeMap::BindTheme(ui::Ptr<ui::Component> item, std::shared_ptr<SlotTheme> st, int index) {
  auto tile = std::dynamic_pointer_cast<ui::Button>(item);
  if (!tile || !st) return;
  // The same tile can be bound again for another theme; its old handler would still fire for the
  // former one.
  tile->ClearClick();
  auto hot = tile->GetChild("hot");
  if (hot) hot->SetVisible(true);
  const std::string id = st->_name;
  ui::PackageRegistry& registry = ui::PackageRegistry::Inst();
  if (!registry.Find("theme_logo") || !registry.GetItem("theme_logo", "small_" + id)) {
    if (hot) hot->SetVisible(false);
    SelectPage(tile, "state", "upcoming");
    return;
  }
  // Undoes the "upcoming" page that an earlier binding may have left on the tile.
  if (auto state = tile->GetController("state")) state->SetSelectedIndex(0);
  if (auto logo = tile->Child<ui::Loader>("theme")) {
    logo->SetUrl(st->LoaderSmallUrl());
    logo->SetVisible(true);
  }
  if (auto icon = std::dynamic_pointer_cast<ui::SkeletonLoader>(tile->FindChild("icon"))) {
    icon->SetUrl(st->IconSkeletonUrl());
    icon->SetAnimation(st->SmallAniName(), true);
    icon->SetVisible(false);
  }
  // A VIP theme gets page 2 even if it is also an ad theme; after that an ad theme gets 0 and the
  // rest 1. It captures by reference, so it may only be called within this binding.
  auto hotPage = [&tile, &st] {
    if (auto c = tile->GetController("hot")) c->SetSelectedIndex(st->_isVip ? 2 : st->_ad ? 0 : 1);
  };
  if (!st->IsMatchApp()) {
    SelectFirst(tile, "Update");
    tile->onClick.Add([](const ui::TouchEvent&) { OrvelSdk::Instance().Toast("Please update"); });
    return;
  }
  // A built-in theme passes even when it is marked as coming soon.
  if (st->_comingSoon && !st->_builtin) {
    if (auto soon = tile->Child<ui::Loader>("soon")) soon->SetUrl(st->LoaderSmallUrl());
    SelectFirst(tile, "soon");
    tile->onClick.Add([](const ui::TouchEvent&) { SlotTools::PopupToast(1); });
    hotPage();
    return;
  }
  const ThemeMapData& data = ThemeMapData::Inst();
  // The first pass opens themes up to the current level: at level 2 the tiles 0, 1 and 2 are open
  // and 3 is locked. In the repeat passes none is locked.
  if (data.level < index && data.round == 0) {
    SelectFirst(tile, "Lock");
    tile->onClick.Add([](const ui::TouchEvent&) {
      OrvelSdk::Instance().Toast("Complete the previous theme quest to unlock");
    });
    return;
  }
  hotPage();
  MainUIThemeList::BindTileDownload(
      tile, st,
      [](const std::string& id) {
        if (AbTest* group = ABTestManager::Instance().abTest.get()) group->EnterGame(id, "House");
      },
      "theme map");
}

}  // namespace Zeph::Activity
