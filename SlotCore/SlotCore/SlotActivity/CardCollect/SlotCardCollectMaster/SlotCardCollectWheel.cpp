// [wheel] The free card-pack wheel: the album's button, the wheel window, the
// pick of the winning slot, the pointer run and the percentage roll.

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "SlotCore/SDK/ADSDK.h"
#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotActivity/CardCollect/RoundWheel/RoundWheel.h"
#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/CardRandom.h"
#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/CardStats.h"
#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/CardUi.h"
#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/CardWheel.h"
#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/SlotCardCollectMaster.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotTimer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/TweenHelper.h"
#include "platform/json/Write.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/Window.h"

namespace cardwheel {

// Picks the winning slot id. The last spin of a round chooses among slots of prize level 2 and
// earlier spins among the others, so with 8 rates only spinCount 7 draws from level 2. If the
// wanted group is empty, every remaining slot is a candidate. Only the length of rates counts
// here, not its values. At least one id must be alive.
int32_t ProduceId(const RoundWheel& w) {
  if (w.alives.size() == 1) return w.alives.front();
  const bool last = w.spinCount + 1 == static_cast<int32_t>(w.rates.size());
  std::vector<int32_t> candidates;
  for (int32_t id : w.alives)
    if ((PrizeLevel(id) == 2) == last) candidates.push_back(id);
  if (candidates.empty()) candidates = w.alives;
  return candidates[static_cast<size_t>(cardrandom::Range(0, static_cast<int>(candidates.size()) - 1))];
}

// Length of a pointer run: the forward distance to the target, five full laps and two spare steps.
// Both positions are indexes into the remaining slots. With 8 slots, going from 6 to 3 gives d =
// -3 + 8 = 5 and a total of 5 + 40 + 2 = 47. The run wins two steps before that total, which puts
// the pointer on the target.
int32_t StepTotal(int32_t slots, int32_t position, int32_t lastId) {
  int32_t d = position - lastId;
  if (d < 0) d += slots;
  return d + 5 * slots + 2;
}

// Rates are already percentages, so 62.5 prints as "62.5%" and 60 as "60.0%".
std::string Percent(float rate) {
  return fmt::format("{:.1f}%", rate);
}

}  // namespace cardwheel

namespace {

void TrackVideo(const char* condition) {
  json::OrderedMap params;
  params.Set("video_condition", condition);
  params.Set("video_mode", "free_pack");
  MakeArrangements::TrackEventWithPlayerInfo("ads_video_trigger", params);
}

// One open wheel window.
struct WheelView {
  // Weak, because the window's own button callbacks hold this view; a strong handle would keep the
  // closed window alive.
  std::weak_ptr<ui::Window> win;
  std::vector<ui::Ptr<ui::Component>> slots;  // by slot id
  // Set from the start of a spin until one second after the win, and it blocks a second spin
  // meanwhile.
  bool running = false;
};

// Every delayed step goes through this to reach the content; null means the window has closed and
// the step should give up.
ui::Ptr<ui::Component> Live(const std::shared_ptr<WheelView>& v) {
  auto w = v->win.lock();
  return w && ui::Alive(w->content()) ? w->content() : nullptr;
}

// Rebuilds the slot list and repaints all eight slots from the wheel's state. It is needed on
// opening and whenever a new round brings won slots back.
void Update(const std::shared_ptr<WheelView>& v, const RoundWheel& wheel) {
  auto c = Live(v);
  if (!c) return;
  v->slots.clear();
  for (int32_t i = 0; i < 8; ++i) {
    auto item = c->Child<ui::Component>(std::to_string(i + 1));
    // A missing child is stored as null rather than skipped, so that the index in slots remains
    // equal to the slot id.
    v->slots.push_back(item);
    if (!item) continue;
    const int32_t level = cardwheel::PrizeLevel(i);
    if (auto reward = item->Child<ui::Component>("reward")) cardui::IndexAt(reward, 0, level);
    cardui::Page(item, "bg", level == 2 ? "3" : "2");
    const bool on = std::find(wheel.alives.begin(), wheel.alives.end(), i) != wheel.alives.end();
    cardui::PageAt(item, 0, on ? "normal" : "rewarded");
  }
}

// Shows whether the next spin is free or paid for with a video. It must run again after each
// change of wheel.first.
void UpdateWithRoll(const std::shared_ptr<WheelView>& v, const RoundWheel& wheel) {
  auto c = Live(v);
  if (!c) return;
  auto spin = c->Child<ui::Button>("bt_spin");
  if (!spin) return;
  cardui::PageAt(spin, 0, wheel.first ? "free" : "ad");
  if (auto mark = spin->Child<ui::Object>("red")) mark->SetVisible(wheel.first);
  // The earlier offer is withdrawn first, because the kind of tap changes from a free choice to a
  // video once the free spin is gone.
  CardStats::WithdrawPrefix("window:free_pack/bt_spin");
  CardStats::Offer("window:free_pack/bt_spin", wheel.first ? CardStats::Tap::Choice : CardStats::Tap::Video);
}

void ShowRate(const ui::Ptr<ui::Component>& c, float rate) {
  cardui::Text(c, "num", cardwheel::Percent(rate));
}

}  // namespace

// Finds the wheel by name on each call. Delayed steps ask for it again instead of keeping a
// reference across frames.
RoundWheel& SlotCardCollectMaster::Wheel() {
  return RoundWheelMaster::Inst().GetRoundWheel(cardwheel::kName, {0, 1, 2, 3, 4, 5, 6, 7});
}

// Dresses the album's wheel button and schedules the popup that follows the album's opening: after
// a second the wheel opens by itself if the free spin is unused, otherwise the card-pack offer
// does.
void SlotCardCollectMaster::FreeWheel(const std::shared_ptr<ui::Button>& btn) {
  RoundWheel& wheel = Wheel();
  if (!btn) return;
  cardui::IndexAt(btn, 0, 3);
  if (auto l = btn->Child<ui::SkeletonLoader>("free_card"))
    l->SetAnimation(wheel.countAll - wheel.spinCount < 1 ? "free1" : "free2", true);
  std::weak_ptr<bool> alive = alive_;
  cardui::OnClick(btn, [this, alive] {
    if (auto a = alive.lock(); a && *a) PopupFreeWheel({});
  });
  if (auto mark = btn->Child<ui::Object>("n5")) mark->SetVisible(wheel.first);
  ui::Component* parent = btn->parent();
  if (!parent) return;
  std::weak_ptr<ui::Button> weakBtn = btn;
  auto touchable = [weakBtn](bool on) {
    auto b = weakBtn.lock();
    if (b && ui::Alive(b) && b->parent()) b->parent()->SetTouchable(on);
  };
  // The parent stops taking input during the wait, so a tap cannot open another window just before
  // the automatic one.
  touchable(false);
  TweenHelper::Delay(1.0f, [this, alive, touchable] {
    // The window may outlive a disposed album: it must never stay untouchable.
    touchable(true);
    auto a = alive.lock();
    if (!a || !*a) return;
    if (Wheel().first) {
      // Closing the automatic wheel leads to the offer after another short pause, with input
      // blocked again, and only if the album window is still open.
      PopupFreeWheel([this, alive, touchable] {
        touchable(false);
        TweenHelper::Delay(1.0f, [this, alive, touchable] {
          touchable(true);
          if (auto a2 = alive.lock(); a2 && *a2 && window) PopupPurchase({});
        });
      });
    } else if (window) {
      PopupPurchase({});
    }
  });
}

// Opens the wheel window. Its closing callback announces a bag change, which makes the album
// redraw its bag buttons with whatever was won, and then runs the listener.
void SlotCardCollectMaster::PopupFreeWheel(Action listener) {
  RoundWheel& wheel = Wheel();
  auto win = SlotTools::CreatePopupWindow(
      kPackage, "free_pack",
      [listener = std::move(listener)] {
        CardStats::WithdrawPrefix("window:free_pack/");
        SlotUIMaster::Inst().Trigger(SlotUIMSG::UPDATE_CARDBAG);
        if (listener) listener();
      },
      true, false, false);
  auto content = win ? win->content() : nullptr;
  if (!content) return;
  SlotTools::ShowPopupWindow(win, "popup_open");
  auto view = std::make_shared<WheelView>();
  view->win = win;
  if (!wheel.rates.empty())
    ShowRate(content, wheel.rates[std::min(wheel.rates.size() - 1, size_t(wheel.spinCount))]);
  Update(view, wheel);
  UpdateWithRoll(view, wheel);
  CardStats::Offer("window:free_pack/bt_close", CardStats::Tap::Decline);
  if (!wheel.first) TrackVideo("show_button");

  std::weak_ptr<bool> alive = alive_;
  // The pointer run and the win.
  auto spin = [this, alive, view] {
    auto c = Live(view);
    auto a = alive.lock();
    if (!c || !a || !*a || view->running) return;
    RoundWheel& w = Wheel();
    view->running = true;
    CardStats::WithdrawPrefix("window:free_pack/");
    // The winner is settled before the pointer moves; the animation only travels to it.
    const int32_t winner = cardwheel::ProduceId(w);
    // Prize levels 0 to 2 on the wheel correspond to bag levels 1 to 3.
    const int32_t bagLevel = cardwheel::PrizeLevel(winner) + 1;
    // The window cannot be closed during the run, since the bag is handed out only after the
    // pointer has stopped.
    if (auto b = c->Child<ui::Button>("bt_close")) b->SetTouchable(false);
    if (auto b = c->Child<ui::Button>("bt_spin")) b->SetTouchable(false);
    const int32_t s = static_cast<int32_t>(w.alives.size());
    // The pointer skips slots already won, so it works with places in alives rather than slot ids.
    // With ids 0, 2, 5 and 7 left, winner 5 is at place 2. The wheel's lastId is used as such a
    // place too.
    const int32_t p =
        static_cast<int32_t>(std::find(w.alives.begin(), w.alives.end(), winner) - w.alives.begin());
    const int32_t total = cardwheel::StepTotal(s, p, w.lastId);
    // The passes build on each other: first all slots become rewarded, then the remaining ones
    // normal, then the pointed one is highlighted. A pointed value out of range highlights
    // nothing.
    auto paint = [view](const RoundWheel& rw, int32_t pointed) {
      for (size_t i = 0; i < view->slots.size(); ++i)
        if (view->slots[i]) cardui::PageAt(view->slots[i], 0, "rewarded");
      for (int32_t id : rw.alives)
        if (view->slots[static_cast<size_t>(id)])
          cardui::PageAt(view->slots[static_cast<size_t>(id)], 0, "normal");
      if (pointed >= 0 && pointed < static_cast<int32_t>(rw.alives.size())) {
        auto slot = view->slots[static_cast<size_t>(rw.alives[static_cast<size_t>(pointed)])];
        if (slot) cardui::PageAt(slot, 0, "zhuan");
      }
    };
    paint(w, w.lastId);
    // The run's sequence holds these closures, so the run holds no handle to
    // it (that would own itself); once won, the rest of the run does nothing.
    struct Run {
      int32_t k = 0;
      bool won = false;
    };
    auto run = std::make_shared<Run>();
    auto win = [this, alive, view, run, winner, bagLevel, paint] {
      // Both the stepping and the closing callback of the sequence call this, so the flag makes
      // sure the win is counted once.
      if (run->won) return;
      run->won = true;
      auto c2 = Live(view);
      if (!c2) return;
      RoundWheel& w2 = Wheel();
      SlotAudio::Inst().PlaySound("ad_zhongjiang");
      auto slot = view->slots[static_cast<size_t>(winner)];
      if (slot) cardui::PageAt(slot, 0, "zhongjiang");
      const auto pos = std::find(w2.alives.begin(), w2.alives.end(), winner);
      // The place must be taken before the erase, as the id can no longer be found afterwards.
      const int32_t position = static_cast<int32_t>(pos - w2.alives.begin());
      if (pos != w2.alives.end()) w2.alives.erase(pos);
      // Decided from the spin count before RollOnce and RollCheck run, with the same test
      // ProduceId uses for the last spin of a round.
      const bool reset = w2.spinCount + 1 == static_cast<int32_t>(w2.rates.size());
      w2.RollOnce(position);
      // The rates on either side of the spinCount that RollOnce leaves: at 2, the display goes
      // from rates[1] to rates[2]. Past the last rate the target is 100. Both are read before
      // RollCheck gets to work on the wheel.
      float from = w2.rates[static_cast<size_t>(std::max(0, w2.spinCount - 1))];
      float to = w2.spinCount < static_cast<int32_t>(w2.rates.size())
                     ? w2.rates[static_cast<size_t>(w2.spinCount)]
                     : 100.0f;
      w2.RollCheck();
      CardStats::Histogram("wheel bag level", bagLevel);
      if (slot) {
        if (auto state = slot->Child<ui::SkeletonLoader>("state")) {
          std::weak_ptr<ui::Component> weakSlot = slot;
          SkeletonLoaderExtend::SafelyPlayMultiTimes(state, "ck_7", 2, [weakSlot] {
            if (auto sl = weakSlot.lock(); ui::Alive(sl)) cardui::PageAt(sl, 0, "rewarded");
          });
        }
      }
      // A finished round rolls the display from 100 down to 60 instead of using neighbouring
      // rates.
      if (reset) {
        from = 100.0f;
        to = 60.0f;
      }
      std::weak_ptr<ui::Component> weakContent = c2;
      // Leaves a second for the win animation before the buttons return and the bag is granted.
      TweenHelper::Delay(1.0f, [this, alive, view, weakContent, bagLevel, reset, from, to] {
        auto a2 = alive.lock();
        auto c3 = weakContent.lock();
        if (!a2 || !*a2 || !c3 || !ui::Alive(c3)) return;
        view->running = false;
        if (auto b = c3->Child<ui::Button>("bt_close")) b->SetTouchable(true);
        if (auto b = c3->Child<ui::Button>("bt_spin")) b->SetTouchable(true);
        CardStats::Offer("window:free_pack/bt_close", CardStats::Tap::Decline);
        UpdateWithRoll(view, Wheel());
        // In mid-round the won slot is repainted by its own animation callback; only a finished
        // round needs all slots redrawn.
        if (reset) Update(view, Wheel());
        PopupGetBag(
            bagLevel, 1, "free_pack",
            [weakContent, from, to] {
              auto c4 = weakContent.lock();
              if (!c4 || !ui::Alive(c4)) return;
              SlotAudio::Inst().PlaySound("scroll");
              SlotTools::CreateFlipFloatAction(0.2f, 60, from, to, [weakContent](float v) {
                if (auto c5 = weakContent.lock(); ui::Alive(c5)) ShowRate(c5, v);
              });
            },
            {}, true);
      });
    };
    // Turns the eased value into pointer steps, one for each 0.2. The loop catches up when a frame
    // covers several steps, so no slot is skipped.
    auto step = [view, run, total, paint, win](const RoundWheel& rw, float value) {
      if (run->won) return;
      const int32_t s2 = static_cast<int32_t>(rw.alives.size());
      while (!run->won && (value > 0.2f * static_cast<float>(run->k) || s2 == 1)) {
        // From lastId 6 with 8 slots, the first step points at (0 + 6 + 1) % 8 = 7. With a total
        // of 47, the winning step has k = 44 and points at 51 % 8 = 3, the target place.
        const int32_t pointed = (run->k + rw.lastId + 1) % std::max(1, s2);
        run->k += 1;
        if (s2 > 1) {
          SlotAudio::Inst().PlaySound("wheel_scroll");
          paint(rw, pointed);
        }
        // With a single slot left there is nothing to travel, so the first tick wins at once.
        if (run->k + 2 == total || s2 == 1) win();
      }
    };
    // Ends the value slightly beyond the winning step: for 47 steps the span is 9.4, while the win
    // needs only a value above 8.8.
    const float span = static_cast<float>(total) * 0.2f;
    tween::Sequence seq = tween::TweenClock::ui().NewSequence();
    seq.AppendInterval(1.0);
    seq.Append(tween::TweenClock::ui()
                   .To<float>(0.0f, span, span, [step](float v) { step(Wheel(), v); })
                   .SetEase(tween::Ease::OutCirc));
    // Rounding at the end of the eased run never leaves the pointer short.
    seq.AppendCallback([win] { win(); });
    seq.SetTarget(core::WeakDisposable(std::weak_ptr<ui::Component>(c)));
  };

  cardui::OnClick(content->Child<ui::Button>("bt_spin"), [alive, view, spin] {
    auto a = alive.lock();
    if (!a || !*a || view->running) return;
    RoundWheel& w = Wheel();
    if (w.first) {
      // The free spin is used up before the run starts, so the button turns to the video kind when
      // the win refreshes it.
      w.first = false;
      CardStats::Count("wheel free spins");
      spin();
      return;
    }
    TrackVideo("click_video");
    if (!ADSDK::HasRewardedAd()) {
      SlotTools::PopupToast(0);
      return;
    }
    // The spin waits for the ad's result, and a video that does not report success gives none.
    SlotTools::ShowRewardAd("free_pack", [spin](bool ok) {
      if (!ok) return;
      CardStats::Count("wheel video spins");
      spin();
    });
  });

  // The day's countdown; at its end the wheel starts its round again.
  SlotTimer& timer = SlotTimer::Inst();
  timer.Remove(cardwheel::kCountdown);
  // Seconds until 23:59:59 of the current day: at 18:00:00 that is 86399 - 64800 = 21599, shown as
  // 05:59:59. Removing the old timer first makes a reopened window count from the present time.
  timer.Travel(cardwheel::kCountdown, SlotTools::Today(0, 0, 0) + 86399 - SlotTools::GetNowTime());
  std::weak_ptr<ui::Component> weakContent = content;
  timer.Tick(content, cardwheel::kCountdown, [weakContent, view](int32_t left) {
    auto c = weakContent.lock();
    if (!c || !ui::Alive(c)) return;
    int32_t d = 0, h = 0, m = 0, s = 0;
    // The days part is dropped on display because the countdown is always shorter than one day.
    SlotTimer::Parse(std::max(0, left), d, h, m, s);
    cardui::Var(c, "timer", "timer", fmt::format("{:02}:{:02}:{:02}", h, m, s));
    // The window may be open when the day ends, so the slots, the spin button and the rate are all
    // redrawn from the reset wheel.
    if (left <= 0) {
      RoundWheel& w = Wheel();
      w.Reset();
      Update(view, w);
      UpdateWithRoll(view, w);
      if (!w.rates.empty()) ShowRate(c, w.rates[0]);
    }
  });
}
