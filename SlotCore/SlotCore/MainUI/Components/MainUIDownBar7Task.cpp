// The missions window's seven-day board tab: the score bar with its six
// boxes, the seven days, a day's task rows, collect and collect-all, and the
// first-time guide.

#include <algorithm>
#include <any>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SlotCore/MainUI/Components/MainUIDownBar.h"
#include "SlotCore/SlotCore/MainUI/Components/MissionTabKit.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotActivity/Mission/DailyTaskMaster.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTimer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Log.h"
#include "platform/json/Write.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Root.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

constexpr const char* kTimer = "dailytask-leftTime";
// Animation number of each box in order: the fifth box plays the "box_4_" set and the sixth the
// "box_3_" set. The array length also caps the boxes drawn at six.
constexpr std::array<int, 6> kBoxAnims = {1, 1, 2, 2, 4, 3};

using missiontab::Comp;

template <class T>
ui::Ptr<T> Find(const Comp& c, std::string_view name) {
  return missiontab::Find<T>("seven-day board", c, name);
}

using missiontab::Page;
using missiontab::SetText;

// Where collected coins fly to; null while there is no game instance.
ui::Ptr<ui::Object> CoinCounter() {
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  return game ? game->_sCoinPosition() : nullptr;
}

}  // namespace

// One binding of the tab; the lambdas hold it weakly through the content.
struct MainUIDownBar::Board7 {
  std::weak_ptr<ui::Window> window;
  Comp content;
  int readyBoxes = -1;
  // Zero-based index of the selected day, used by Day() to pick the tasks; SelectDay changes it
  // before redrawing the rows.
  int day = 0;

  DailyTaskMaster& board() const { return DailyTaskMaster::Inst(); }
  bool Alive() const { return ui::Alive(content); }

  void BindBar(const std::shared_ptr<Board7>& self) {
    DailyTaskMaster& b = board();
    auto bar = Find<ui::ProgressBar>(content, "bar");
    if (bar) {
      bar->SetMax(b._finalScore);
      bar->SetValue(b._score);
    }
    SetText(content, "point", std::to_string(b._score));
    int ready = 0;
    for (size_t k = 0; k < b._scores.size() && k < kBoxAnims.size(); ++k) {
      auto box = bar ? bar->Child<ui::Button>("box" + std::to_string(k + 1)) : nullptr;
      if (!box) {
        core::Log::Errorf("seven-day board: no box{}", k + 1);
        continue;
      }
      const DailyTaskScore& m = b._scores[k];
      const std::string a = std::to_string(kBoxAnims[k]);
      auto skel = box->Child<ui::SkeletonLoader>("n5");
      SetText(box, "n4", std::to_string(m._score));
      // The last number is the stage: 1 not reached, 2 ready, 3 opening, while "box_0" is the
      // emptied box.
      SkeletonLoaderExtend::SafelyPlayLoop(skel, "box_" + a + "_1");
      box->ClearClick();
      // Locked first and unlocked only in the ready branch, so a box that is unreached or already
      // collected ignores taps.
      box->SetTouchable(false);
      // A box is reached at its own score, not past it: a score of 40 readies a box at 40 but not
      // one at 50.
      if (b._score >= m._score) {
        if (m._got) {
          Page(box, "button", "stand");
          SkeletonLoaderExtend::SafelyPlayLoop(skel, "box_0");
        } else {
          Page(box, "button", "show");
          SkeletonLoaderExtend::SafelyPlayLoop(skel, "box_" + a + "_2");
          auto n6 = box->Child<ui::Component>("n6");
          auto one = n6 ? n6->Child<ui::Component>("1") : nullptr;
          SetText(one, "num", SlotTools::FormatGoldUnit(num::BigInt(m._reward), 2));
          box->SetTouchable(true);
          std::weak_ptr<Board7> weak = self;
          std::weak_ptr<ui::Button> weakBox = box;
          box->onClick.Add([weak, weakBox, k, a](const ui::TouchEvent&) {
            auto s = weak.lock();
            auto bx = weakBox.lock();
            if (s && bx && s->Alive()) s->OpenBox(s, bx, k, a);
          });
          ++ready;
        }
      }
      if (readyBoxes < 0) {
        readyBoxes = ready;
      } else if (readyBoxes > 0 && readyBoxes < ready) {
        readyBoxes = ready;
        SlotAudio::Inst().PlaySound("box_unlock");
      }
    }
  }

  // Plays the opening, then pays from the animation's callback. The box goes untouchable at once
  // so that a second tap cannot start another opening.
  void OpenBox(const std::shared_ptr<Board7>& self, const ui::Ptr<ui::Button>& box, size_t k,
               const std::string& a) {
    SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_START, std::any(content));
    box->SetTouchable(false);
    auto skel = box->Child<ui::SkeletonLoader>("n5");
    std::weak_ptr<Board7> weak = self;
    std::weak_ptr<ui::Button> weakBox = box;
    SkeletonLoaderExtend::SafelyPlayOnce(skel, "box_" + a + "_3", [weak, weakBox, skel, k] {
      auto s = weak.lock();
      auto bx = weakBox.lock();
      if (!s || !s->Alive() || !bx) return;
      SkeletonLoaderExtend::SafelyPlayOnce(skel, "box_0");
      // m refers to the board's own entry, so setting _got here marks the box for later redraws
      // too. The mark comes before the payment, and a repeated callback leaves at the check.
      DailyTaskScore& m = s->board()._scores[k];
      if (m._got) return;
      m._got = true;
      if (SlotPlayer* p = SlotPlayer::Inst()) p->UpdateGold(num::BigInt(m._reward), true);
      // The whole tab stays locked until the coin flight calls back, where it is released.
      s->content->SetTouchable(false);
      std::weak_ptr<ui::Component> weakContent = s->content;
      SlotTools::CollectCoinUI(
          skel ? ui::Ptr<ui::Object>(skel) : ui::Ptr<ui::Object>(bx), CoinCounter(), m._reward, {},
          [weakContent](bool) {
            if (auto c = weakContent.lock(); ui::Alive(c)) c->SetTouchable(true);
            SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_END);
          },
          {}, "prop_coins", 10, "common", 1.5f, 0);
      Page(bx, "button", "stand");
      SlotUIMaster::Inst().Trigger(SlotUIMSG::TASK_COMPLETE_COUNT);
    });
  }

  // Pages of "c1": 0 has rewards waiting, 1 has none, 2 is a locked day set in BindDays, 3 has
  // everything collected. The last test overrides the first two.
  static void DayState(const ui::Ptr<ui::Component>& btn, const DailyTask& d) {
    auto c1 = btn ? btn->GetController("c1") : nullptr;
    if (!c1) return;
    c1->SetSelectedIndex(d.WaitCollectCount() > 0 ? 0 : 1);
    if (d.IsAllGot()) c1->SetSelectedIndex(3);
  }

  ui::Ptr<ui::List> Days() const { return Find<ui::List>(content, "list_day"); }

  // Sets up the day buttons, collect-all and the countdown, then selects the newest unlocked day.
  // That selection also fills the task rows for the first time, since Bind7Task does not call
  // BindRows itself.
  void BindDays(const std::shared_ptr<Board7>& self) {
    DailyTaskMaster& b = board();
    auto days = Days();
    int unlocked = 0;
    for (int i = 0; days && i < DailyTaskMaster::kDays && i < days->numChildren(); ++i) {
      auto btn = std::dynamic_pointer_cast<ui::Button>(days->GetChildAt(i));
      if (!btn) continue;
      if (auto c1 = btn->GetController("c1")) c1->SetSelectedIndex(1);
      if (auto t = btn->Child<ui::TextField>("day")) t->SetVar("day", std::to_string(i + 1));
      btn->ClearClick();
      const DailyTask& d = b._tasks[static_cast<size_t>(i)];
      if (!d._unlocked) {
        btn->SetTouchable(false);
        if (auto c1 = btn->GetController("c1")) c1->SetSelectedIndex(2);
        continue;
      }
      // The count is used below as the position of the newest day, which relies on days being
      // unlocked in order from the first one.
      ++unlocked;
      DayState(btn, d);
      btn->SetTouchable(true);
      std::weak_ptr<Board7> weak = self;
      btn->onClick.Add([weak, i](const ui::TouchEvent&) {
        if (auto s = weak.lock(); s && s->Alive()) s->SelectDay(s, i);
      });
    }
    if (auto collect = Find<ui::Button>(content, "bt_collect")) {
      collect->ClearClick();
      std::weak_ptr<Board7> weak = self;
      collect->onClick.Add([weak](const ui::TouchEvent&) {
        if (auto s = weak.lock(); s && s->Alive()) s->CollectAll(s);
      });
    }
    // Login day 1 gives 7 x 86400 - 1 = 604799 seconds and login day 7 gives 86399.
    missiontab::StartCountdown("seven-day board", content, kTimer, (8 - b._loginDay) * 86400 - 1, content);
    // With three days unlocked this clicks the button at index 2. Going through the click runs the
    // same SelectDay path as a tap.
    if (days && unlocked > 0 && unlocked <= days->numChildren()) {
      if (auto btn = std::dynamic_pointer_cast<ui::Button>(days->GetChildAt(unlocked - 1)))
        btn->FireClick(false);
    }
  }

  void SelectDay(const std::shared_ptr<Board7>& self, int i) {
    auto days = Days();
    for (int k = 0; days && k < days->numChildren(); ++k) {
      auto b = std::dynamic_pointer_cast<ui::Component>(days->GetChildAt(k));
      if (auto sel = b ? b->GetChild("selected") : nullptr) sel->SetVisible(k == i);
    }
    day = i;
    BindRows(self);
  }

  // Returns the board's live entry, so changes made through it, such as reordering or marking
  // tasks, are kept.
  DailyTask& Day() const { return board()._tasks[static_cast<size_t>(day)]; }

  void BindRows(const std::shared_ptr<Board7>& self) {
    auto list = Find<ui::List>(content, "list_task");
    if (!list) return;
    list->RemoveChildrenToPool();
    for (const auto& task : Day()._tasks) {
      auto row = std::dynamic_pointer_cast<ui::Component>(list->AddItemFromPool());
      if (!row) continue;
      BindRow(self, row, task);
    }
  }

  // Half the score, rounded down, times the history bet: score 15 with a bet of 1000 gives 7 x
  // 1000 = 7000. Negative scores count as 0 because the unsigned cast would wrap them.
  static uint64_t RowCoins(const DailyTaskIt& t) {
    return SlotTools::HistoryBet() * static_cast<uint64_t>(std::max(t._score, 0) / 2);
  }

  // Fills one pooled row. The callbacks hold the tab, the row and the task weakly, so a tap after
  // one of them is gone does nothing.
  void BindRow(const std::shared_ptr<Board7>& self, const Comp& row,
               const std::shared_ptr<DailyTaskIt>& task) {
    const DailyTaskIt& t = *task;
    Page(row, "c1", !t.IsDone() ? "doing" : t._got ? "done" : "get");
    SetText(row, "task_detail", t._type ? t._type->Desc(t._target) : "");
    if (auto p = row->Child<ui::ProgressBar>("progress")) {
      p->SetMax(static_cast<double>(t._target));
      p->SetValue(static_cast<double>(t._current));
    }
    auto item1 = row->Child<ui::Component>("item1");
    auto item2 = row->Child<ui::Component>("item2");
    Page(item2, "c1", "point_7day");
    SetText(item2, "num", std::to_string(t._score));
    Page(item1, "c1", "coin");
    SetText(item1, "num", SlotTools::FormatGoldUnit(num::BigInt(RowCoins(t)), 2));
    std::weak_ptr<Board7> weak = self;
    std::weak_ptr<ui::Component> weakRow = row;
    std::weak_ptr<DailyTaskIt> weakTask = task;
    if (auto get = row->Child<ui::Button>("btn_get")) {
      // The row comes from a pool and may still carry the handler of an earlier task.
      get->ClearClick();
      get->onClick.Add([weak, weakRow, weakTask](const ui::TouchEvent&) {
        auto s = weak.lock();
        auto r = weakRow.lock();
        auto tk = weakTask.lock();
        if (s && r && tk && s->Alive()) s->CollectOne(s, r, tk);
      });
    }
    if (auto go = row->Child<ui::Button>("btn_go")) {
      go->ClearClick();
      go->onClick.Add([weak, weakTask](const ui::TouchEvent&) {
        auto s = weak.lock();
        auto tk = weakTask.lock();
        if (s && tk && s->Alive()) s->Go(*tk);
      });
    }
  }

  // Repaints only the selected day's button after a collect changed its state.
  void RefreshDay() {
    auto days = Days();
    if (days && day < days->numChildren())
      DayState(std::dynamic_pointer_cast<ui::Component>(days->GetChildAt(day)), Day());
  }

  // Books the coins and the score at once and lets the animations follow: first the score icons,
  // then the coins. If the tab closes on the way, the reward is already kept.
  void CollectOne(const std::shared_ptr<Board7>& self, const Comp& row,
                  const std::shared_ptr<DailyTaskIt>& task) {
    if (!task->IsDone() || task->_got) return;
    SlotAudio::Inst().PlaySound("task_complete");
    task->_got = true;
    auto& list = Day()._tasks;
    // The collected task moves to the end, so the next BindRows lists it last. task stays valid
    // through the erase because the click handler holds its own shared pointer.
    if (auto it = std::find(list.begin(), list.end(), task); it != list.end()) {
      list.erase(it);
      list.push_back(task);
    }
    Page(row, "c1", "done");
    // Touch returns only when the coin flight ends, the second of the two animations.
    content->SetTouchable(false);
    const uint64_t coins = RowCoins(*task);
    if (SlotPlayer* p = SlotPlayer::Inst()) p->UpdateGold(num::BigInt(coins), true);
    board()._score += task->_score;
    RefreshDay();
    SlotUIMaster::Inst().Trigger(SlotUIMSG::TASK_COMPLETE_COUNT);

    auto item1 = row->GetChild("item1");
    auto item2 = row->GetChild("item2");
    auto fly = content->GetChild("point_fly");
    std::weak_ptr<Board7> weak = self;
    std::weak_ptr<ui::Object> weakFly = fly;
    std::weak_ptr<ui::Object> weakItem1 = item1;
    SlotTools::CreateScoreAction(
        item2, content->GetChild("point_icon"), 10,
        [weak, weakFly, weakItem1, coins](bool last) {
          auto s = weak.lock();
          if (!s || !s->Alive()) return;
          auto f = weakFly.lock();
          if (!last) {
            if (f) f->SetVisible(true);
            return;
          }
          if (f) f->SetVisible(false);
          // The score was added earlier; the bar and the boxes catch up here, when the last icon
          // lands.
          s->BindBar(s);
          std::weak_ptr<ui::Component> weakContent = s->content;
          SlotTools::CollectCoinUI(
              weakItem1.lock(), CoinCounter(), coins, {},
              [weakContent](bool) {
                if (auto c = weakContent.lock(); ui::Alive(c)) c->SetTouchable(true);
              },
              {}, "prop_coins", 10, "common", 1.5f, 0);
        },
        "item_7day", "common", 0.4f, 0);
  }

  // Marks the finished, uncollected tasks of the selected day and shows one popup with their sums
  // when there are at least two.
  void CollectAll(const std::shared_ptr<Board7>& self) {
    auto& list = Day()._tasks;
    int ready = 0;
    size_t last = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i]->IsDone() && !list[i]->_got) {
        ++ready;
        last = i;
      }
    }
    if (ready == 0) return;
    if (ready == 1) {
      auto rows = Find<ui::List>(content, "list_task");
      auto row = rows && static_cast<int>(last) < rows->numChildren()
                     ? std::dynamic_pointer_cast<ui::Component>(rows->GetChildAt(static_cast<int>(last)))
                     : nullptr;
      auto get = row ? row->Child<ui::Button>("btn_get") : nullptr;
      if (get) get->FireClick(false);
      return;
    }
    uint64_t score = 0;
    uint64_t halves = 0;
    for (const auto& t : list) {
      if (!t->IsDone() || t->_got) continue;
      t->_got = true;
      const auto s = static_cast<uint64_t>(std::max(t->_score, 0));
      score += s;
      // Halved per task to match RowCoins: two tasks of score 15 give 7 + 7 = 14, where halving
      // the sum would give 15.
      halves += s / 2;
    }
    RefreshDay();
    board()._score += static_cast<int32_t>(score);
    std::weak_ptr<Board7> weak = self;
    SlotTools::PopupCommonCollect(
        "daily7day", {{"coin", halves}, {"missionCup", score}},
        [weak] {
          // Sent before the lock so that the count is refreshed even if the tab has closed.
          SlotUIMaster::Inst().Trigger(SlotUIMSG::TASK_COMPLETE_COUNT);
          auto s = weak.lock();
          if (!s || !s->Alive()) return;
          s->BindBar(s);
          s->BindRows(s);
        },
        -1, true, false);
  }

  // A task with no type is treated like theme "any". The video task leaves the window open, "any"
  // only closes it, and a named theme closes it and enters that game.
  void Go(const DailyTaskIt& t) {
    auto win = window.lock();
    const std::string name = t._type ? t._type->name() : "";
    const std::string theme = t._type ? t._type->inTheme() : "any";
    if (name == "watch-ad") {
      SlotUIMaster::Inst().Trigger(SlotUIMSG::SHOW_VIDEO_AD_COIN);
      return;
    }
    if (theme == "any") {
      if (win) SlotTools::ClosePopupWindow(win, false);
      return;
    }
    SlotUIMaster::Inst().Trigger(SlotUIMSG::DAILYTASK_REDCOUNT);
    if (win) SlotTools::ClosePopupWindow(win, false);
    SlotTools::GotoGame(theme);
  }

  // Runs up to three steps in a chain: a finished step raises and saves guideIndex and calls Guide
  // again, which returns at 3. Closing the tab between steps leaves the raised index, so the next
  // binding goes on from there.
  void Guide(const std::shared_ptr<Board7>& self) {
    DailyTaskMaster& b = board();
    const int k = b.guideIndex;
    if (k < 0 || k > 2) return;
    ui::Root::Inst().SetTouchable(false);
    std::weak_ptr<Board7> weak = self;
    tween::TweenClock::ui().Delay(0.5, [weak, k] {
      // Unlocked before the early returns, so a closed tab or a missing guide cannot leave the
      // whole interface blocked.
      ui::Root::Inst().SetTouchable(true);
      auto s = weak.lock();
      if (!s || !s->Alive()) return;
      const std::string name = "guide" + std::to_string(k + 1);
      auto guide = s->content->Child<ui::Component>(name);
      if (!guide) {
        core::Log::Errorf("seven-day board: no \"{}\"", name);
        return;
      }
      guide->SetVisible(true);
      if (guide->numControllers() > 0) guide->GetController(0)->SetSelectedIndex(k);
      static const std::array<std::vector<const char*>, 3> kLit = {
          std::vector<const char*>{"list_task"}, std::vector<const char*>{"bar", "point_icon", "n5", "point"},
          std::vector<const char*>{"list_day"}};
      std::vector<ui::Ptr<ui::Object>> lit;
      for (const char* n : kLit[static_cast<size_t>(k)])
        if (auto o = s->content->GetChild(n)) lit.push_back(o);
      // Objects that the tab lacks are skipped above, so the list holds at least the guide itself.
      lit.push_back(guide);
      std::weak_ptr<ui::Component> weakGuide = guide;
      SlotTools::BrightGuide(lit, [weak, weakGuide, k] {
        if (auto g = weakGuide.lock()) g->SetVisible(false);
        DailyTaskMaster& b = DailyTaskMaster::Inst();
        ++b.guideIndex;
        b.Save();
        auto s = weak.lock();
        if (!s || !s->Alive()) return;
        // The step with index 1 lit the score icon and number; here they get fixed orders, the
        // number's higher than the icon's.
        if (k == 1) {
          if (auto o = s->content->GetChild("point_icon")) o->SetSortingOrder(8);
          if (auto o = s->content->GetChild("point")) o->SetSortingOrder(10);
        }
        s->Guide(s);
      });
    });
  }
};

void MainUIDownBar::Bind7Task(const ui::Ptr<ui::Window>& window) {
  json::OrderedMap m;
  m.Set("event_task_name", "7task");
  MakeArrangements::TrackEvent("event_participate", m);
  // Comes first because the bindings draw the board's day, tasks and score as they stand.
  DailyTaskMaster::Inst().CheckLoginDay();
  auto state = std::make_shared<Board7>();
  state->window = window;
  state->content = TabContent(window, "7days");
  if (!state->content) return;
  if (auto fly = state->content->GetChild("point_fly")) fly->SetVisible(false);

  // One bind's handlers at a time: an earlier bind's would outlive its tab.
  SlotEvent::RemoveEvent("complete-task", _completeTaskTag);
  SlotEvent::RemoveEvent("watch-reward-video", _dailyTaskTag);
  SlotEvent::RemoveEvent("reorder_task_list", _reorderTag);
  _completeTaskTag = SlotEvent::RegisterEvent(
      "complete-task", [](const std::any&) { SlotUIMaster::Inst().Trigger(SlotUIMSG::TASK_COMPLETE_COUNT); });
  _dailyTaskTag = SlotEvent::RegisterEvent("watch-reward-video", [](const std::any&) {});
  // This member is the lasting owner of the binding. Assigning it releases the previous one, and
  // callbacks still waiting on that one find their weak pointer empty.
  _board7 = state;
  state->BindBar(state);
  state->BindDays(state);
  _reorderTag = SlotEvent::RegisterEvent("mainui", "reorder_task_list", [](const std::any&) {});
  state->Guide(state);
}
