// The missions window's weekend tab: one row per mission with its level's
// task and two rewards, collect and collect-all, the end chest and the guide.

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>

#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SlotCore/MainUI/Components/MainUIDownBar.h"
#include "SlotCore/SlotCore/MainUI/Components/MissionTabKit.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotActivity/Mission/WeekMission/WeekMission.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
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
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

namespace {

// Fills the weekend tab from WeekMission and keeps it in step as rewards are taken. BindWeekend
// makes one Weekend state, which binds the rows and the score bar and then starts the guide.
// Collecting goes through WeekMission::CollectFruits, whose callback draws the rows and bar again
// from the changed data. The bar object owns the state through _weekend, while the callbacks hold
// it weakly and check that the content is alive before touching it.
constexpr const char* kTimer = "week-mission-time";
// Maps a mission's index to the icon index of its row: mission 0 gets 9, missions 3 and 4 get 6
// and 7. BindRow tests for 6 and 7, so a change here also changes which rows get shortened
// numbers.
constexpr std::array<int, 9> kIcons = {9, 0, 1, 6, 7, 8, 4, 5, 3};

using missiontab::Comp;

template <class T>
ui::Ptr<T> Find(const Comp& c, std::string_view name) {
  return missiontab::Find<T>("weekend mission", c, name);
}

using missiontab::SetText;

// Returns a reference, which stays valid because both the map and the fallback are static. A prize
// name outside the map gets the fallback.
const std::string& RewardPage(const std::string& prize) {
  static const std::map<std::string, std::string> pages = {
      {"point", "pass"},         {"coin", "coin"}, {"wheel", "wheel"},    {"scratch-card", "card"},
      {"double-card", "double"}, {"box", "box"},   {"diamond", "diamond"}};
  static const std::string none;
  auto it = pages.find(prize);
  return it == pages.end() ? none : it->second;
}

int IconOf(size_t mission) {
  // Missions past the ninth fall back to icon 0.
  return mission < kIcons.size() ? kIcons[mission] : 0;
}

void PlayT0(const Comp& row) {
  if (auto t = row ? row->GetTransition("t0") : nullptr) t->Play();
}

}  // namespace

// One binding of the tab; its lambdas hold it weakly.
struct MainUIDownBar::Weekend {
  // The state can outlive its view, so a callback that locks the state still has to ask Alive().
  Comp content;
  // True only while CollectAll rebinds the rows; it lets BindRow animate the rows that were just
  // collected.
  bool collectAll = false;
  bool Alive() const { return ui::Alive(content); }
  WeekMission& week() const { return WeekMission::Inst(); }

  ui::Ptr<ui::List> Rows() const {
    // The holder and the list inside it share one name, hence the two lookups.
    auto holder = Find<ui::Component>(content, "list_task");
    return holder ? Find<ui::List>(holder, "list_task") : nullptr;
  }

  // Row i shows mission i. A row without both a task list and a level for its index is skipped and
  // keeps what it shows.
  void BindRows(const std::shared_ptr<Weekend>& self) {
    auto rows = Rows();
    if (!rows) return;
    WeekMission& w = week();
    for (int i = 0; i < rows->numChildren(); ++i) {
      auto row = std::dynamic_pointer_cast<ui::Component>(rows->GetChildAt(i));
      const auto m = static_cast<size_t>(i);
      if (!row || m >= w._tasks.size() || m >= w.levels.size()) continue;
      BindRow(self, row, m);
    }
  }

  // Draws the task of the mission's current level in one of three states: collected, ready to
  // collect or in progress. With levels[m] at 2, it shows the third task of the list and the
  // prizes of the third level.
  void BindRow(const std::shared_ptr<Weekend>& self, const Comp& row, size_t m) {
    WeekMission& w = week();
    // A negative level counts as 0, which also keeps the conversion to size_t from giving a huge
    // index.
    const auto v = static_cast<size_t>(std::max(w.levels[m], 0));
    const auto& list = w._tasks[m]._tasks;
    if (v >= list.size()) return;
    const std::shared_ptr<DailyTaskIt> task = list[v];
    SetText(row, "item_txt", task->_type ? task->_type->Desc(task->_target) : "");
    const int icon = IconOf(m);
    if (row->numControllers() > 0) row->GetController(0)->SetSelectedIndex(icon);
    if (m < w.taskDatas.size() && v < w.taskDatas[m].levels.size()) {
      const auto& prizes = w.taskDatas[m].levels[v].prizes;
      // k of 0 and 1 fill "reward1" and "reward2". A prize that is not in the data is logged, and
      // its slot is left as it was.
      for (size_t k = 0; k < 2; ++k) {
        auto reward = row->Child<ui::Component>("reward" + std::to_string(k + 1));
        if (!reward) continue;
        if (k >= prizes.size()) {
          core::Log::Errorf("weekend mission: mission {} level {} has fewer than two prizes", m, v);
          continue;
        }
        if (auto c1 = reward->GetController("c1")) c1->SetSelectedPage(RewardPage(prizes[k].first));
        SetText(reward, "num", std::to_string(prizes[k].second));
      }
    }
    auto btn = row->numControllers() > 1 ? row->GetController(1) : nullptr;
    // Must be read before a branch below sets a new page: it is the only sign that this row was
    // waiting to be collected.
    const std::string was = btn ? btn->selectedPage() : "";
    auto collect = row->Child<ui::Button>("btn_collect");
    // Cleared ahead of all three states, so a row that is no longer ready loses its old handler
    // and repeated binding adds no second one.
    if (collect) collect->ClearClick();
    if (task->_got) {
      if (btn) btn->SetSelectedPage("yes");
      return;
    }
    if (task->IsDone()) {
      if (btn) btn->SetSelectedPage("collect");
      if (collect) {
        // The state holds the content, and the content holds this button; a strong capture would
        // close that ring and keep all of it alive.
        std::weak_ptr<Weekend> weak = self;
        std::weak_ptr<ui::Component> weakRow = row;
        collect->onClick.Add([weak, weakRow, m](const ui::TouchEvent&) {
          auto s = weak.lock();
          auto r = weakRow.lock();
          if (s && r && s->Alive()) s->CollectOne(s, r, m);
        });
      }
      return;
    }
    // Reached only by a row still in progress. During a collect-all, a row that moves from
    // "collect" to its next unfinished level plays the change; one whose next level is already
    // done has returned above.
    if (collectAll && was == "collect") PlayT0(row);
    if (btn) btn->SetSelectedPage("progressbar");
    if (auto bar = row->Child<ui::ProgressBar>("btn_progressbar")) {
      bar->SetMax(static_cast<double>(task->_target));
      bar->SetValue(static_cast<double>(task->_current));
      // These icons belong to missions 3 and 4. Their title is written as current/target with both
      // amounts shortened to units.
      if (icon == 6 || icon == 7)
        SetText(bar, "title",
                SlotTools::FormatGoldUnit(num::BigInt(task->_current), 2) + "/" +
                    SlotTools::FormatGoldUnit(num::BigInt(task->_target), 2));
    }
  }

  // Collects mission m and redraws once WeekMission calls back. By then the tab may be closed or
  // the row off the stage, and nothing is drawn in that case.
  void CollectOne(const std::shared_ptr<Weekend>& self, const Comp& row, size_t m) {
    std::weak_ptr<Weekend> weak = self;
    std::weak_ptr<ui::Component> weakRow = row;
    week().CollectFruits(
        row,
        [weak, weakRow, m] {
          auto s = weak.lock();
          auto r = weakRow.lock();
          if (!s || !r || !s->Alive() || !r->onStage()) return;
          WeekMission& w = WeekMission::Inst();
          const auto& list = w._tasks[m]._tasks;
          // Read again here because collecting may have moved the mission to another level since
          // the tap.
          const auto v = static_cast<size_t>(std::max(w.levels[m], 0));
          // Top means the last level is reached and its task collected. That row goes straight to
          // "yes"; any other mission has a next task to show, so the rows are bound again.
          const bool top = w.IsMaxLevel(static_cast<int>(m)) && v < list.size() && list[v]->_got;
          if (!top) PlayT0(r);
          if (auto bar = r->GetChild("btn_progressbar")) bar->SetAlpha(0);
          s->BindBar();
          if (top) {
            SlotAudio::Inst().PlaySound("weekly_task_complete");
            if (r->numControllers() > 1) r->GetController(1)->SetSelectedPage("yes");
          } else {
            SlotAudio::Inst().PlaySound("weekly_task_refresh");
            s->BindRows(s);
          }
        },
        static_cast<int>(m));
  }

  // The index -1 takes the place of a single mission. The flag is raised just around BindRows, so
  // a later single collect does not set off the collect-all animation.
  void CollectAll(const std::shared_ptr<Weekend>& self, const ui::Ptr<ui::Button>& from) {
    std::weak_ptr<Weekend> weak = self;
    week().CollectFruits(
        from,
        [weak] {
          auto s = weak.lock();
          if (!s || !s->Alive()) return;
          s->collectAll = true;
          s->BindRows(s);
          s->collectAll = false;
          s->BindBar();
        },
        -1);
  }

  // Shows the chest as opened, not yet reachable or ready. Clicks are cleared first and added back
  // for the ready state alone.
  void BindBar() {
    WeekMission& w = week();
    auto bar = Find<ui::ProgressBar>(content, "Task_ProgressBar");
    if (!bar) return;
    bar->SetMax(w._scoreMax);
    bar->SetValue(w._score);
    auto icon = Find<ui::Button>(bar, "icon_2");
    if (!icon) return;
    icon->ClearClick();
    auto gift = icon->Child<ui::SkeletonLoader>("gift_icon");
    // Tested before the score, since a score can still be full after the chest was opened.
    if (w.getEndBox) {
      SkeletonLoaderExtend::SafelyPlayOnce(gift, "box_0");
      return;
    }
    if (!w.IsScoreFull()) {
      SkeletonLoaderExtend::SafelyPlayLoop(gift, "box_4_1");
      return;
    }
    SkeletonLoaderExtend::SafelyPlayLoop(gift, "box_4_2");
    std::weak_ptr<ui::Button> weakIcon = icon;
    icon->onClick.Add([weakIcon, gift](const ui::TouchEvent&) {
      auto ic = weakIcon.lock();
      if (!ic || WeekMission::Inst().getEndBox) return;
      // One opening: the chest ignores taps while it opens and after.
      ic->ClearClick();
      SkeletonLoaderExtend::SafelyPlayOnce(gift, "box_4_3", [weakIcon, gift] {
        WeekMission& wm = WeekMission::Inst();
        if (wm.getEndBox) return;
        // Set before the reward is requested, so from here on both the tap check and BindBar see
        // the chest as taken. The request is made even if the icon has gone, with a null source.
        wm.getEndBox = true;
        SkeletonLoaderExtend::SafelyPlayOnce(gift, "box_0");
        wm.CollectFruits(weakIcon.lock(), {}, WeekMission::kEndBox);
      });
    });
  }

  // Steps 0 and 1 each show one hint. Closing a hint raises guideIndex, saves it and calls this
  // again, so 0 leads to 1, and 2 ends the chain.
  void Guide(const std::shared_ptr<Weekend>& self) {
    const int32_t step = week().guideIndex;
    if (step < 0 || step > 1) return;
    ui::Root::Inst().SetTouchable(false);
    std::weak_ptr<Weekend> weak = self;
    tween::TweenClock::ui().Delay(0.5, [weak, step] {
      // Comes before every early return: if the tab closed during the half second, the whole
      // screen would otherwise stay deaf to touches.
      ui::Root::Inst().SetTouchable(true);
      auto s = weak.lock();
      if (!s || !s->Alive()) return;
      auto guide = s->content->GetChild(step == 0 ? "guide1" : "guide2");
      // Step 0 lights the mission rows, step 1 the score bar. The cast gives both branches the
      // same pointer type.
      auto lit = step == 0 ? std::static_pointer_cast<ui::Object>(s->Rows())
                           : s->content->GetChild("Task_ProgressBar");
      if (!guide || !lit) {
        core::Log::Errorf("weekend mission: guide step {} has nothing to show", step);
        return;
      }
      guide->SetVisible(true);
      std::weak_ptr<ui::Object> weakGuide = guide;
      SlotTools::BrightGuide({lit, guide}, [weak, weakGuide] {
        if (auto g = weakGuide.lock()) g->SetVisible(false);
        WeekMission& w = WeekMission::Inst();
        ++w.guideIndex;
        // The step counts as seen even if the tab has closed; only the next hint needs a living
        // view.
        w.Save();
        if (auto st = weak.lock(); st && st->Alive()) st->Guide(st);
      });
    });
  }
};

void MainUIDownBar::BindWeekend(const ui::Ptr<ui::Window>& window) {
  json::OrderedMap m;
  m.Set("event_task_name", "weekend");
  MakeArrangements::TrackEvent("event_participate", m);
  WeekMission& w = WeekMission::Inst();
  // Runs before any mission data is read below, so the rows and the countdown use the state it
  // leaves.
  w.CheckLoginDay();
  auto state = std::make_shared<Weekend>();
  state->content = TabContent(window, "week");
  if (!state->content) return;
  w.passFly = window && window->content() ? window->content()->GetChild("point_fly") : nullptr;
  auto rules = state->content->GetChild("rules");
  if (auto b = Find<ui::Button>(state->content, "btn_rules")) {
    b->ClearClick();
    std::weak_ptr<ui::Object> weakRules = rules;
    b->onClick.Add([weakRules](const ui::TouchEvent&) {
      if (auto r = weakRules.lock()) r->SetVisible(!r->visible());
    });
  }
  missiontab::StartCountdown("weekend mission", state->content, kTimer, w.LeftTime());
  // This is the lasting owner. The callbacks hold the state weakly, so without this line it would
  // die when the function returns and taps would do nothing.
  _weekend = state;
  state->BindRows(state);
  if (auto all = Find<ui::Button>(state->content, "btn_Unlock")) {
    all->ClearClick();
    std::weak_ptr<Weekend> weak = state;
    std::weak_ptr<ui::Button> weakAll = all;
    all->onClick.Add([weak, weakAll](const ui::TouchEvent&) {
      auto s = weak.lock();
      if (s && s->Alive()) s->CollectAll(s, weakAll.lock());
    });
  }
  state->BindBar();
  // Last, because the hints light up the rows and the bar that were filled just above.
  state->Guide(state);
}
