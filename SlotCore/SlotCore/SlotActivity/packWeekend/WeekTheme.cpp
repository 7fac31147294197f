/*
 * Announces the weekend event by one of two routes, picked by an A/B setting. One queues a request
 * for the events list, guarded by a flag in SlotLoading that this code sets but does not clear.
 * The other builds a popup, remembers it weakly in win and starts its timer from
 * GetCountDownToSunday24.
 */
#include "SlotCore/SlotCore/SlotActivity/packWeekend/WeekTheme.h"

#include <algorithm>
#include <any>
#include <string>

#include "SlotCore/ABTest/ABController.h"
#include "SlotCore/Helper/UiCountDown.h"
#include "SlotCore/Loading/SlotLoading.h"
#include "SlotCore/SlotCore/PopupQueue.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Clock.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

WeekTheme& WeekTheme::Inst() {
  return core::Lazy<WeekTheme>::Inst();
}

void WeekTheme::Init() {
  if (ABController::Instance().PopupMain == 1) {
    bool& queued = SlotLoading::Inst().isPopupMain;
    if (queued) return;
    queued = true;
    PopupQueue::Inst().PushWindow(
        [] { NewSlotEvent::Trigger(SlotEventCmd::OnShowEvent, std::any(std::string("WEEKEND SURPRISE"))); });
    return;
  }
  SlotTools::AddPackage("pack_weekend");
  ui::Ptr<ui::Window> w = SlotTools::CreatePopupWindow("pack_weekend", "pack_weekend", {}, true, false);
  if (!w || !w->content()) return;
  SlotTools::ShowPopupWindow(w, "popup_open", true);
  win = w;
  const ui::Ptr<ui::Component>& content = w->content();
  // The handler lives on a button inside the window, so a strong pointer there would keep the
  // window alive.
  std::weak_ptr<ui::Window> weak = w;
  if (auto go = content->Child<ui::Button>("bt_go")) {
    go->onClick.Add([weak](const ui::TouchEvent&) {
      if (auto x = weak.lock(); ui::Alive(x) && x->showing()) SlotTools::ClosePopupWindow(x, true);
    });
  }
  if (auto timer = content->Child<ui::TextField>("timer")) {
    UiCountDown countdown(timer);
    countdown.Start(
        "WeekTheme", GetCountDownToSunday24(), [] { core::Log::Info("周活动结束"); }, true, false);
  }
}

int32_t WeekTheme::GetCountDownToSunday24() {
  const core::Clock& clock = core::Clock::Get();
  const int64_t now = clock.NowUnix();
  const int d = clock.DayOfWeek(now);
  // Sunday is day 0 and has 1 day to go; Saturday has 8 - 6 = 2, and Monday has 7, so it aims at
  // the next Monday and not at its own midnight.
  const int days = d == 0 ? 1 : 8 - d;
  // From midday of the target day back to its midnight: a daylight-saving day
  // of 23 or 25 hours on the way moves nothing.
  const int64_t target = clock.LocalMidnight(clock.LocalMidnight(now) + days * 86400LL + 43200);
  // Clamped while still 64 bits wide, before the narrowing cast.
  return static_cast<int32_t>(std::clamp<int64_t>(target - now, 0, INT32_MAX));
}
