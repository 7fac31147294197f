// The missions window's daily-mission tab: the day's tasks, the ultimate task
// that follows them, the score bar with its two chests and the guide.

#include <algorithm>
#include <any>
#include <memory>
#include <string>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SlotCore/MainUI/Components/MainUIDownBar.h"
#include "SlotCore/SlotCore/MainUI/Components/MissionTabKit.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotActivity/BattlePass/SlotBattlePassMaster.h"
#include "SlotCore/SlotCore/SlotActivity/Mission/DailyMission/DailyMission.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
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

constexpr const char* kTimer = "daily-mission-time";

using missiontab::Comp;

template <class T>
ui::Ptr<T> Find(const Comp& c, std::string_view name) {
  return missiontab::Find<T>("daily mission", c, name);
}

using missiontab::Page;
using missiontab::SetText;

// The coin unit of this tab: the chests pay 10 and 20 of it, and the first ultimate prize is shown
// as a multiple of it.
uint64_t Bet() {
  return SlotTools::FixedHisBet();
}

}  // namespace

// One binding of the tab; its lambdas hold it weakly.
struct MainUIDownBar::Mission4 {
  Comp content;
  bool Alive() const { return ui::Alive(content); }
  DailyMission& mission() const { return DailyMission::Inst(); }

  // Redraws the score bar and both chests from the mission's current state. It runs at binding and
  // again after points are collected, so whatever it attaches has to replace what the last run
  // left.
  void BindBar() {
    DailyMission& m = mission();
    const int32_t max = m.GetScoreMax();
    SetText(content, "point", std::to_string(m._score) + "/" + std::to_string(max));
    auto bar = Find<ui::ProgressBar>(content, "progress");
    if (!bar) return;
    bar->SetMax(max);
    bar->TweenValue(m._score, 0.2);
    for (int k = 1; k <= 2; ++k) {
      auto chest = bar->Child<ui::Button>("box" + std::to_string(k));
      auto tip = bar->Child<ui::Component>("tip" + std::to_string(k));
      if (!chest) {
        core::Log::Errorf("daily mission: no chest box{}", k);
        continue;
      }
      // The animation sets are numbered the other way round from the boxes. The suffix is the
      // stage: 1 waiting, 2 ready to open, 3 opening, 4 opened.
      const std::string prefix = k == 1 ? "Treasure Chest2_" : "Treasure Chest1_";
      auto skel = chest->Child<ui::SkeletonLoader>("box" + std::to_string(k));
      SkeletonLoaderExtend::SafelyPlayLoop(skel, prefix + "1");
      if (auto c = chest->GetController("box")) c->SetSelectedIndex(k - 1);
      if (tip) tip->SetVisible(true);
      // Without this a second run would add a second handler, and two tip toggles on one tap would
      // cancel each other.
      chest->ClearClick();
      const bool opened = k == 1 ? m.getBox1 : m.getBox2;
      if (opened) {
        SkeletonLoaderExtend::SafelyPlayOnce(skel, prefix + "4");
        if (tip) tip->SetVisible(false);
        continue;
      }
      std::weak_ptr<ui::Component> weakTip = tip;
      // The hint shows for three seconds; the weak pointer lets the tab close before the delay
      // ends.
      tween::TweenClock::ui().Delay(3.0, [weakTip] {
        if (auto t = weakTip.lock(); ui::Alive(t)) t->SetVisible(false);
      });
      const uint64_t reward = (k == 1 ? 10 : 20) * Bet();
      if (tip)
        SetText(tip->Child<ui::Component>("1"), "num", SlotTools::FormatGoldUnit(num::BigInt(reward), 2));
      // Box 1 opens at half the maximum, rounded down, and box 2 at the full maximum: a maximum of
      // 75 gives 37 and 75.
      const int32_t threshold = k == 1 ? max / 2 : max;
      if (m._score < threshold) {
        chest->onClick.Add([weakTip](const ui::TouchEvent&) {
          if (auto t = weakTip.lock(); ui::Alive(t)) t->SetVisible(!t->visible());
        });
        continue;
      }
      SkeletonLoaderExtend::SafelyPlayLoop(skel, prefix + "2");
      std::weak_ptr<ui::Button> weakChest = chest;
      chest->onClick.Add([weakChest, skel, prefix, k, reward](const ui::TouchEvent&) {
        auto c = weakChest.lock();
        if (!c) return;
        DailyMission& dm = DailyMission::Inst();
        // flag refers to the mission's own field and is set before the animation starts, so
        // another tap or a redraw during it cannot pay the chest again.
        bool& flag = k == 1 ? dm.getBox1 : dm.getBox2;
        if (flag) return;
        c->SetTouchable(false);
        flag = true;
        // The coins are credited when the opening animation calls back, with the amount fixed at
        // binding, the same one the hint showed.
        SkeletonLoaderExtend::SafelyPlayOnce(skel, prefix + "3", [weakChest, reward] {
          ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
          auto to = game ? game->_sCoinPosition() : nullptr;
          SlotTools::CollectCoinUI(weakChest.lock(), to, reward, {}, {}, {}, "prop_coins", 10, "common", 1.5f,
                                   0);
          if (SlotPlayer* p = SlotPlayer::Inst()) p->UpdateGold(num::BigInt(reward), true);
        });
      });
    }
  }

  // Shows the ultimate task as locked, in progress, collected or ready. The ready case opens the
  // collect popup straight from the binding, without a tap. self is the owning pointer of this
  // same object, passed so that the callbacks can hold it weakly.
  void BindUltimate(const std::shared_ptr<Mission4>& self) {
    auto ult = Find<ui::Component>(content, "ultimate_task");
    if (!ult) return;
    DailyMission& m = mission();
    auto prize = [&](const char* n, const std::string& text) {
      if (auto item = Find<ui::Component>(ult, n)) SetText(item, "num", text);
    };
    // A prize list shorter than three entries reads as 0 instead of running past its end; with {5,
    // 10}, entry(2) is 0.
    const auto entry = [&m](size_t i) { return i < m.endPrizes.size() ? m.endPrizes[i] : 0; };
    // A negative entry is raised to 0 before the unsigned cast, which would otherwise wrap it to a
    // huge amount. An entry of 50 with a bet of 1000 stands for 50000 coins.
    prize("1",
          SlotTools::FormatGoldUnit(num::BigInt(static_cast<uint64_t>(std::max(entry(0), 0)) * Bet()), 2));
    prize("2", "+" + std::to_string(entry(1)));
    prize("3", "+" + std::to_string(entry(2)));
    // This text repeats the pass points added in the popup callback below, so the two numbers have
    // to change together.
    prize("4", "+100");
    auto bar = ult->Child<ui::ProgressBar>("bar");
    // The empty check also protects the front() call further down.
    if (!m.taskEnd._unlocked || m.taskEnd._tasks.empty()) {
      if (ult->numControllers() > 0) ult->GetController(0)->SetSelectedPage("lock");
      if (bar) {
        bar->SetValue(100);
        bar->SetMax(0);
      }
      return;
    }
    if (ult->numControllers() > 0) ult->GetController(0)->SetSelectedPage("unlock");
    const std::shared_ptr<DailyTaskIt> task = m.taskEnd._tasks.front();
    if (bar) {
      bar->SetMax(static_cast<double>(task->_target));
      bar->SetValue(static_cast<double>(task->_current));
    }
    SetText(ult, "task", task->_type ? task->_type->Desc(task->_target) : "");
    if (!task->IsDone()) return;
    if (task->_got) {
      Page(ult, "c1", "complete");
      return;
    }
    std::weak_ptr<Mission4> weak = self;
    SlotTools::PopupCommonCollect(
        "dailymission-end",
        {{"coin", static_cast<uint64_t>(std::max(entry(0), 0))},
         {"diamond", static_cast<uint64_t>(std::max(entry(1), 0))},
         {"missionScore", static_cast<uint64_t>(std::max(entry(2), 0))}},
        [weak, task] {
          auto s = weak.lock();
          if (!s || !s->Alive()) return;
          SlotAudio::Inst().PlaySound("pass_point_fly");
          auto ultimate = s->content->GetChild("ultimate_task");
          std::weak_ptr<ui::Object> weakFly = s->content->GetChild("point_fly");
          SlotTools::CreateColelctActionBlast(
              ultimate, s->content->GetChild("point_icon"), {},
              [weak, weakFly, task](bool last) {
                // While last is false the callback only shows the flying icon; the call with last
                // true books the score and the pass points.
                auto st = weak.lock();
                if (!st || !st->Alive()) return;
                auto fly = weakFly.lock();
                if (!last) {
                  if (fly) fly->SetVisible(true);
                  return;
                }
                if (fly) fly->SetVisible(false);
                // A repeated callback or a second popup for the same task books nothing once _got
                // is set.
                if (task->_got) return;
                Page(st->content->Child<ui::Component>("ultimate_task"), "c1", "complete");
                DailyMission& dm = DailyMission::Inst();
                dm._score += dm.endPrizes.size() > 2 ? dm.endPrizes[2] : 0;
                SlotBattlePassMaster::Inst().AddBp(100, false);
                // Marked as collected before the trigger below, so a listener that counts waiting
                // rewards can already leave this one out.
                task->_got = true;
                SlotUIMaster::Inst().Trigger(SlotUIMSG::DAILY_MISSION_RED);
                st->BindBar();
              },
              {}, "item_task", std::max(task->_score, 0), "common", 1.0f);
        },
        -1, true, true);
  }

  void BindRows(const std::shared_ptr<Mission4>& self) {
    auto holder = Find<ui::Component>(content, "list1");
    auto list = holder ? Find<ui::List>(holder, "list1") : nullptr;
    if (!list) return;
    list->RemoveChildrenToPool();
    for (const auto& task : mission().taskNormal._tasks) {
      auto row = std::dynamic_pointer_cast<ui::Component>(list->AddItemFromPool());
      if (!row) continue;
      const DailyTaskIt& t = *task;
      // A finished task shows "get" until its reward is collected and "done" afterwards; an
      // unfinished one shows "doing".
      Page(row, "c1", !t.IsDone() ? "doing" : t._got ? "done" : "get");
      SetText(row, "task_detail", t._type ? t._type->Desc(t._target) : "");
      if (auto p = row->Child<ui::ProgressBar>("progress")) {
        p->SetMax(static_cast<double>(t._target));
        p->SetValue(static_cast<double>(t._current));
      }
      auto get = row->Child<ui::Button>("btn_get");
      if (!get) continue;
      // The row comes from a pool and may still carry the click handler of another task, so the
      // old handler goes before the new one is added.
      get->ClearClick();
      std::weak_ptr<Mission4> weak = self;
      std::weak_ptr<ui::Component> weakRow = row;
      std::weak_ptr<ui::Button> weakGet = get;
      get->onClick.Add([weak, weakRow, weakGet, task](const ui::TouchEvent&) {
        auto s = weak.lock();
        auto g = weakGet.lock();
        if (!s || !g || !s->Alive() || !task->IsDone() || task->_got) return;
        // A row collects once per binding.
        g->ClearClick();
        s->Collect(s, weakRow, g, task);
      });
    }
  }

  void Collect(const std::shared_ptr<Mission4>& self, const std::weak_ptr<ui::Component>& weakRow,
               const ui::Ptr<ui::Button>& get, const std::shared_ptr<DailyTaskIt>& task) {
    // At least 1, so the division below cannot be by zero. The quotient drops its remainder: score
    // 20 with step 6 gives 3.
    const int32_t step = std::max(mission().GetCoinConfig(), 1);
    const auto score = static_cast<uint64_t>(std::max(task->_score, 0));
    std::weak_ptr<Mission4> weak = self;
    std::weak_ptr<ui::Button> weakGet = get;
    SlotTools::PopupCommonCollect(
        "dailyMission-collect",
        {{"coin", score / static_cast<uint64_t>(step)}, {"missionScore", score}, {"missionPasses", 30}},
        [weak, weakRow, weakGet, task] {
          // A repeated callback leaves here. The score and pass points are booked before the tab
          // is required to be alive, so closing it during the popup does not lose them; what
          // follows that check is animation and redraw.
          if (task->_got) return;
          DailyMission& m = DailyMission::Inst();
          task->_got = true;
          m._score += task->_score;
          SlotBattlePassMaster::Inst().AddBp(30, false);
          SlotAudio::Inst().PlaySound("pass_point_fly");
          auto s = weak.lock();
          // Checked after _got is set, because this task may be the last one. _unlocked has to be
          // true and the ultimate task initialised before BindUltimate, which would otherwise draw
          // the lock.
          if (m.IsNormalCompleted()) {
            m.taskEnd.UnlockDailyMission(m._loginDay, 1, true);
            m.taskEnd._unlocked = true;
            m.taskEnd.Init();
            if (s && s->Alive()) s->BindUltimate(s);
          }
          SlotUIMaster::Inst().Trigger(SlotUIMSG::DAILY_MISSION_RED);
          if (!s || !s->Alive()) return;
          std::weak_ptr<ui::Object> weakFly = s->content->GetChild("point_fly");
          SlotTools::CreateColelctActionBlast(
              weakGet.lock(), s->content->GetChild("point_icon"), {},
              [weak, weakFly, weakRow](bool last) {
                auto st = weak.lock();
                if (!st || !st->Alive()) return;
                auto fly = weakFly.lock();
                if (!last) {
                  if (fly) fly->SetVisible(true);
                  return;
                }
                if (fly) fly->SetVisible(false);
                // The row and the bar change when the last icon lands, although the data changed
                // earlier.
                Page(weakRow.lock(), "c1", "done");
                st->BindBar();
              },
              {}, "item_task", 20, "common", 1.0f);
        },
        2, true, true);
  }

  // Shown while guideIndex is 0; finishing it saves 1, so later bindings skip it.
  void Guide() {
    if (mission().guideIndex != 0) return;
    ui::Root::Inst().SetTouchable(false);
    std::weak_ptr<ui::Component> weakContent = content;
    tween::TweenClock::ui().Delay(0.5, [weakContent] {
      // Touch comes back before the checks, so a closed tab or a missing object cannot leave the
      // whole interface blocked.
      ui::Root::Inst().SetTouchable(true);
      auto c = weakContent.lock();
      if (!ui::Alive(c)) return;
      auto guide = c->GetChild("guide");
      auto list = c->GetChild("list1");
      if (!guide || !list) {
        core::Log::Error("daily mission: no \"guide\" or \"list1\"");
        return;
      }
      guide->SetVisible(true);
      std::weak_ptr<ui::Object> weakGuide = guide;
      SlotTools::BrightGuide({list, guide}, [weakGuide] {
        DailyMission& m = DailyMission::Inst();
        m.guideIndex = 1;
        m.Save();
        if (auto g = weakGuide.lock()) g->SetVisible(false);
      });
    });
  }
};

void MainUIDownBar::Bind4Task(const ui::Ptr<ui::Window>& window) {
  json::OrderedMap m;
  m.Set("event_task_name", "4task");
  MakeArrangements::TrackEvent("event_participate", m);
  // Runs before the bindings below because they draw what the mission holds at that moment.
  DailyMission::Inst().CheckLoginDay();
  auto state = std::make_shared<Mission4>();
  state->content = TabContent(window, "daily");
  if (!state->content) return;
  if (auto fly = state->content->GetChild("point_fly")) fly->SetVisible(false);
  // Seconds to the last second of the day: at 18:00:00 it is 86399 - 64800 = 21599.
  missiontab::StartCountdown("daily mission", state->content, kTimer,
                             SlotTools::Today(0, 0, 0) + 86399 - SlotTools::GetNowTime());
  // The member keeps the binding alive after this function returns. Replacing it frees the earlier
  // one, whose callbacks then lock to null.
  _mission4 = state;
  state->BindUltimate(state);
  state->BindRows(state);
  state->BindBar();
  state->Guide();
}
