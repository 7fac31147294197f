// The campaigns: their list and records, popup events, queue and time rules.

#include <memory>
#include <string>
#include <utility>

#include "SlotCore/ABTest/ABController.h"
#include "SlotCore/Loading/SlotLoading.h"
#include "SlotCore/SlotCore/PopupQueue.h"
#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTimer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Log.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

// Total hours (past 24 and 99), minutes and seconds.
std::string HoursMinutesSeconds(int32_t left) {
  // Hours are not wrapped into days: 93784 seconds gives "26:03:04". A negative rest is shown as
  // "00:00:00".
  if (left < 0) left = 0;
  return fmt::format("{:02}:{:02}:{:02}", left / 3600, left % 3600 / 60, left % 60);
}

}  // namespace

// ---- list and records ----

std::vector<std::shared_ptr<ActionStruct>> SlotActivityMaster::RestoreActionStruct() {
  std::vector<std::shared_ptr<ActionStruct>> out;
  const std::optional<std::string> text = engine::Resources::LoadText("Configs/cam");
  std::string err;
  // Without the text the root stays a null node, so both failures meet in the IsArray test below
  // and only the log message tells them apart.
  const json::Node root = text ? json::ParseShared(*text, &err) : json::Node();
  const json::Node data = root["data"];
  if (!data.IsArray()) {
    core::Log::Errorf("SlotActivityMaster: \"Configs/cam\" {}; no campaign runs",
                      !text ? "is missing" : "has no \"data\" list" + (err.empty() ? "" : " (" + err + ")"));
    return out;
  }
  for (size_t i = 0; i < data.size(); ++i) {
    auto a = std::make_shared<ActionStruct>();
    a->Restore(data[i]);
    if (a->ValidVersion(1)) out.push_back(std::move(a));
  }
  return out;
}

// Handlers of the old campaigns go first, because their handles are kept in the objects that are
// about to be dropped. The new objects take their state from SlotDB, so changes made since the
// last SaveCampaigns do not carry over.
void SlotActivityMaster::RefreshConfig() {
  if (!activities.empty()) {
    for (const auto& c : activities) {
      if (!c->popup.popup) continue;
      // A handle of 0 stands for an event that was never registered, as for a campaign that was
      // already done or had not started at the last refresh.
      for (const auto& [e, handle] : c->popup.popupEvents)
        if (handle != 0) SlotEvent::RemoveEvent(e, handle);
    }
    SlotEvent::Trigger("clear", UniValue(int32_t{0}));
  }
  activities.clear();
  activityMap.clear();
  activities = RestoreActionStruct();
  const int32_t now = SlotTools::GetNowTime();
  for (const auto& c : activities) {
    // The record has to be read before the tests below, so that they judge the campaign by its
    // stored state and not by the bare configuration.
    SlotDB::ReadDB(
        c->name, [&c](core::ByteReader& r, int32_t ver, int32_t salt) { c->Read(r, salt, ver); },
        ActionStruct::kRecordVersion);
    if (!activityMap.emplace(c->name, c).second)
      core::Log::Errorf("SlotActivityMaster: campaign \"{}\" is listed twice; the first one is used",
                        c->name);
    // A campaign that starts later gets no handlers here; it takes another refresh after its start
    // time.
    if (c->IsDone() || !c->time.IsStart(now) || !c->popup.popup) continue;
    // The handler holds the campaign weakly, so a registered event does not keep a dropped
    // campaign alive. The event name is copied into the closure because it must outlast this loop.
    std::weak_ptr<ActionStruct> weak = c;
    for (auto& [e, handle] : c->popup.popupEvents) {
      handle = SlotEvent::RegisterEvent(e, [weak, e = e](const UniValue&) {
        if (auto a = weak.lock()) Inst().OnPopupEvent(a, e);
      });
    }
  }
}

void SlotActivityMaster::SaveCampaigns() {
  for (const auto& c : activities) {
    SlotDB::SaveDB(c->name, ActionStruct::kRecordVersion,
                   [&c](core::ByteWriter& w, int32_t ver, int32_t salt) { c->Save(w, salt, ver); });
  }
}

std::shared_ptr<ActionStruct> SlotActivityMaster::GetActivity(const std::string& name) const {
  auto it = activityMap.find(name);
  return it == activityMap.end() ? nullptr : it->second;
}

bool SlotActivityMaster::IsDone(const std::string& name) const {
  std::shared_ptr<ActionStruct> a = GetActivity(name);
  return a && a->IsDone();
}

// ---- the queue ----

void SlotActivityMaster::OnPopupEvent(const std::shared_ptr<ActionStruct>& c, const std::string& e) {
  // The gates run in order: state and time, then the pause since the last automatic show, then the
  // draw. With lastPopupTime 1000 and popupInterval 600, an event at 1599 is ignored and one at
  // 1600 goes on. The sum is 64-bit so a long interval cannot wrap.
  if (c->IsDone() || !ValidTime(*c)) return;
  const int32_t now = SlotTools::GetNowTime();
  if (int64_t{now} < int64_t{c->popup.lastPopupTime} + c->popup.popupInterval) return;
  const float r = SlotRandom::GetSlotRandom(0.0f, 100.0f);
  // The rate is a percentage: at 30 a draw of 12 passes and one of 30.5 does not, while at 100 no
  // draw fails.
  if (r > static_cast<float>(c->popup.rate)) return;
  // Kept for ShowNextPopupWindow, which passes it on as the payload when the campaign is a lone
  // "event" card.
  c->eventName = e;
  AddPopupStack(c, false);
}

void SlotActivityMaster::PopupActivity(const std::string& name, Callback closeListener) {
  std::shared_ptr<ActionStruct> a = GetActivity(name);
  if (!a) {
    if (closeListener) closeListener();
    return;
  }
  // The campaign holds one listener, which RunCloseChain takes out when the show ends.
  a->closeListener = std::move(closeListener);
  AddPopupStack(a, true);
}

void SlotActivityMaster::AddPopupStack(const std::shared_ptr<ActionStruct>& a, bool manual) {
  if (!a) return;
  popupStack.push_back(a);
  // A set poping means a show is in progress; its close chain will then take this entry from the
  // queue.
  if (!poping) ShowNextPopupWindow(manual);
}

void SlotActivityMaster::ShowNextPopupWindow(bool manual) {
  if (popupStack.empty()) return;
  std::shared_ptr<ActionStruct> a = popupStack.front();
  popupStack.pop_front();
  // Set before anything can fail or trigger, so a request arriving during the show is queued
  // instead of opening a second window. From here each way out must run the chain or hand it on,
  // or the queue would stand still.
  poping = a;
  // Each show's chain runs once, whichever of its ends comes first.
  auto ran = std::make_shared<bool>(false);
  Callback chain = [ran, manual] {
    if (*ran) return;
    *ran = true;
    Inst().RunCloseChain(manual);
  };

  // Such a campaign has no window of its own: the event is its whole show, so the chain runs at
  // once.
  if (a->cards.size() == 1 && a->cards.front().act.name == "event") {
    SlotEvent::Trigger(a->cards.front().act.eventName, UniValue(a->eventName));
    chain();
    return;
  }
  // A manual show skips the done and time checks, but still needs its package.
  if (!SlotTools::AddPackage(a->package) || !(manual || (!a->IsDone() && ValidTime(*a)))) {
    chain();
    return;
  }
  // Starts the pause that OnPopupEvent checks; manual shows leave it untouched.
  if (!manual) a->popup.lastPopupTime = SlotTools::GetNowTime();

  if (ABController::Instance().PopupMain == 1) {
    if (manual) {
      // Stored before the trigger, so that a handler running inside it already finds the listener.
      PopupQueue::PendingCloseListener() = chain;
      NewSlotEvent::Trigger(SlotEventCmd::OnShowEvent, std::any(a->name));
      return;
    }
    SlotLoading& loading = SlotLoading::Inst();
    // The events page opens once a visit; a campaign that finds it taken
    // lets the next one come up rather than holding the queue for the run.
    if (loading.isPopupMain) {
      chain();
      return;
    }
    loading.isPopupMain = true;
    PopupQueue::Inst().PushWindow([chain] {
      PopupQueue::PendingCloseListener() = chain;
      NewSlotEvent::Trigger(SlotEventCmd::OnShowEvent, std::any(std::string()));
    });
    return;
  }

  ui::Ptr<ui::Window> win = SlotTools::CreatePopupWindow(a->package, a->package, chain, true, false, false);
  auto content = win ? std::dynamic_pointer_cast<ui::Component>(win->content()) : nullptr;
  if (!content) {
    chain();
    return;
  }
  if (auto close = content->FindController("close")) close->SetSelectedPage("yes");
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  // The callback is bound into the window's own content; a strong pointer there could keep the
  // window alive through itself.
  std::weak_ptr<ui::Window> weakWin = win;
  BindSaleWindow("popup", a, content, [chain, weakWin] {
    // The chain goes first and the window is closed after it; if that closing calls the chain
    // again, the `ran` flag makes it do nothing.
    chain();
    if (auto w = weakWin.lock()) SlotTools::ClosePopupWindow(w, true);
  });
}

void SlotActivityMaster::RunCloseChain(bool manual) {
  if (poping) {
    SlotEvent::Trigger("close-activity", UniValue(poping->name));
    if (poping->closeListener) {
      // Moved out before the call, so a listener that pops up the same campaign again can store a
      // new one without it being wiped. As poping is still set, that new request is only queued,
      // and the check below then shows it.
      Callback l = std::move(poping->closeListener);
      poping->closeListener = nullptr;
      l();
    }
  }
  if (!popupStack.empty()) {
    ShowNextPopupWindow(false);
    return;
  }
  // Cleared before the event, so a handler that adds a campaign sees a free queue and gets it
  // shown at once.
  poping = nullptr;
  if (!manual) SlotEvent::Trigger("close-all-activity", UniValue(int32_t{0}));
}

// ---- time ----

bool SlotActivityMaster::ValidTime(const ActionStruct& a) const {
  // Without a duration the campaign runs from start up to, but not including, end. With one it
  // counts from begin, and a begin of 0, not yet started, is valid. Begin 1000 with duration 600
  // holds through 1599.
  const int32_t now = SlotTools::GetNowTime();
  if (a.time.duration <= 0) return a.time.start <= now && now < a.time.end;
  return a.time.begin == 0 || int64_t{now} < int64_t{a.time.begin} + a.time.duration;
}

int32_t SlotActivityMaster::LeftTime(const ActionStruct& a) const {
  // For a countdown the result means something only once begin is set; with begin 0 it is far
  // below zero.
  const int32_t now = SlotTools::GetNowTime();
  if (a.time.duration <= 0) return a.time.end - now;
  return static_cast<int32_t>(int64_t{a.time.begin} + a.time.duration - now);
}

void SlotActivityMaster::SetTimer(ActionStruct& a, const std::shared_ptr<ui::TextField>& text,
                                  Callback upListener) {
  // Must come before LeftTime, which needs the countdown's begin. It runs even without a text, so
  // showing the campaign starts its time either way.
  a.time.OnShow();
  if (!text) return;
  const int32_t left = LeftTime(a);
  if (left <= 0 || a.IsDone()) {
    if (upListener) upListener();
    return;
  }
  SlotTimer& timers = SlotTimer::Inst();
  // The timer goes by campaign name and is left running if it exists, so binding the window again
  // does not restart it.
  if (!timers.IsTick(a.name)) timers.Travel(a.name, left);
  text->SetVar("time", HoursMinutesSeconds(left));
  std::weak_ptr<ui::TextField> weak = text;
  timers.Tick(text, a.name, [weak, upListener = std::move(upListener)](int32_t secs) {
    // The text may be gone before the time is up; the listener below is called regardless.
    if (auto t = weak.lock(); ui::Alive(t)) t->SetVar("time", HoursMinutesSeconds(secs));
    if (secs <= 0 && upListener) upListener();
  });
}
