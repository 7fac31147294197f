/*
 * Runs timed activities from their configuration entries: whether one is open now, which repeat
 * cycle it is in, how its icon reacts to a tap, and how its start popup and item flights play out.
 * Create picks the class for an entry; for a repeating activity Reset then works out the current
 * cycle, and LeftTime and Valid read the inner times it leaves. InitIcon stores the icon and its
 * list, which CollectItem later uses as landing point and touch lock. Handlers that may outlive
 * the activity hold it weakly. The level challenge reuses this base but replaces the window test
 * and the tap.
 */
#include "SlotCore/SlotCore/SlotActivity/SlotHotMaster.h"

#include <algorithm>
#include <string>
#include <utility>

#include "SlotCore/ABTest/ABController.h"
#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/Loading/SlotLoading.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/PopupQueue.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/Window.h"

namespace {

// Wrap-around 32-bit sums, as the schedule's arithmetic is.
int32_t Add32(int32_t a, int64_t b) {
  // The sum is taken unsigned because signed overflow is undefined in C++; 2147483647 + 1 comes
  // out as -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

bool BeginsWithHoliday(const std::string& s) {
  return s.size() >= 7 && s.compare(0, 7, "holiday") == 0;
}

}  // namespace

// A zero "circulation" forces loopInterval to -1 whatever "interval" holds. Every schedule method
// treats a value below 1 as a single run from startTime to endTime, so a repeating entry with
// interval 0 also counts as one run.
SlotHotMaster::SlotHotMaster(const json::Node& entry)
    : startTime(entry["start_time"].AsInt(0)),
      endTime(entry["end_time"].AsInt(0)),
      durationTime(entry["duration"].AsInt(0)),
      loopInterval(entry["circulation"].AsInt(0) != 0 ? entry["interval"].AsInt(0) : -1),
      package(entry["package"].AsString("")),
      unlockLevel(entry["unlock-level"].AsInt(0)),
      name(entry["comp"].AsString("")),
      type(entry["type"].AsString("")) {}

// ---- the factory ----

std::shared_ptr<SlotHotMaster> SlotHotMaster::Create(const json::Node& j) {
  const std::string type = j["type"].AsString("");
  const std::string comp = j["comp"].AsString("");
  // The order of the tests decides: a "card" entry goes to the album even with a holiday package,
  // and a "level" entry with a holiday package becomes a plain SlotHotMaster. Whatever is left
  // goes to the running game, and without one the result is null.
  if (type == "card") return CreateCardAlbum(j);
  if (BeginsWithHoliday(j["package"].AsString(""))) return std::make_shared<SlotHotMaster>(j);
  if (type == "level") return std::make_shared<SlotLevelMaster>(j);
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  return game ? game->CreateHotMaster(comp, j) : nullptr;
}

// ---- schedule ----

void SlotHotMaster::Init() {
  init = true;
}

void SlotHotMaster::Dispose() {
  icon.reset();
  list.reset();
  for (const auto& [e, handle] : gameHandlers_)
    SlotEvent::RemoveEvent(e, handle);
  // Emptying the list makes a second Dispose harmless, since no handle is removed twice.
  gameHandlers_.clear();
}

void SlotHotMaster::Reset() {
  if (loopInterval < 1) return;
  const int32_t now = SlotTools::GetNowTime();
  // Outside the overall window the inner times keep their last values, which are -1 before the
  // first successful Reset.
  if (!(startTime < now && now < endTime)) return;
  // Summed in 64 bits so that two large 32-bit settings can't overflow. A negative duration can
  // still bring the period to zero or below, which must not reach the division.
  const int64_t period = static_cast<int64_t>(durationTime) + loopInterval;
  if (period <= 0) {
    // A cycle of no length would never move on: the whole window is one cycle.
    core::Log::Errorf("timed activity {}: cycle of {} s (duration {} + interval {}); one window used",
                      package, period, durationTime, loopInterval);
    innerStartTime = startTime;
    innerEndTime = endTime;
    return;
  }
  // With start 1000, duration 100, interval 50 and now 1320, the period is 150 and k is 320 / 150
  // = 2, so the cycle runs from 1300 to 1400. At 1420 k is still 2, and the activity rests until
  // 1450. An endTime of 1350 would cut that cycle short at 1350.
  const int64_t k = (static_cast<int64_t>(now) - startTime) / period;
  innerStartTime = Add32(startTime, k * period);
  innerEndTime = std::min(Add32(innerStartTime, durationTime), endTime);
}

// Goes negative once the run or cycle is over, including during the pause between two cycles.
int32_t SlotHotMaster::LeftTime() {
  return (loopInterval < 1 ? endTime : innerEndTime) - SlotTools::GetNowTime();
}

// Both ends count as open, unlike the strict test in IsHolidayRun. A repeating activity is closed
// until Reset has filled the inner times, because innerEndTime starts at -1.
bool SlotHotMaster::Valid() {
  const int32_t now = SlotTools::GetNowTime();
  if (loopInterval < 1) return startTime <= now && now <= endTime;
  return innerStartTime <= now && now <= innerEndTime;
}

void SlotHotMaster::MakeValid() {
  // During a pause Reset finds the same cycle again, so repeated calls change nothing until the
  // next one begins.
  if (loopInterval >= 1 && SlotTools::GetNowTime() >= innerEndTime) Reset();
}

bool SlotHotMaster::IsHoliday() const {
  return BeginsWithHoliday(name);
}

bool SlotHotMaster::IsHolidayRun() const {
  const int32_t now = SlotTools::GetNowTime();
  return startTime < now && now < endTime;
}

bool SlotHotMaster::IsUnlocked() const {
  const SlotPlayer* player = SlotPlayer::Inst();
  // The stored level is read when no player object exists yet. A stored 9 opens an activity with
  // unlockLevel 10, a stored 8 doesn't.
  const int stored = player ? player->GetLevel() : SlotDB::Default().GetInt(SlotPlayer::kLevelKey, 0);
  return stored + 1 >= unlockLevel;
}

// ---- screens ----

void SlotHotMaster::Show() {
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  if (game && game->_isPortrait()) OrvelSdk::Instance().CloseBannerAd("default");
  SlotEvent::Trigger("pause-autospin", UniValue::Empty());
  if (game) game->EffectStopShowLineSound();
}

// The base has no bag to show and calls neither callback.
void SlotHotMaster::PopupGetBag(int32_t, int32_t, std::string, std::function<void()>, std::function<void()>,
                                bool) {}

void SlotHotMaster::InitIcon(std::shared_ptr<ui::Button> btn, bool /*inTheme*/) {
  icon = std::move(btn);
  // Dropped before the check, so a dead or null button can't leave the previous icon's list
  // behind.
  list.reset();
  if (!ui::Alive(icon)) return;
  if (ui::Component* parent = icon->parent())
    list = std::dynamic_pointer_cast<ui::List>(parent->shared_from_this());
  if (auto loader = std::dynamic_pointer_cast<ui::Loader>(icon->FindChild("event_icon")))
    loader->SetUrl("ui://" + package + "/event_icon");
  // Binding the same button again must leave one handler, or a single tap would act twice.
  icon->ClearClick();
  // The activity lives until the next refresh; a tap after that finds nothing.
  std::weak_ptr<SlotHotMaster> self = weak_from_this();
  icon->onClick.Add([self](const ui::TouchEvent&) {
    auto a = self.lock();
    if (!a) return;
    if (!a->IsUnlocked()) {
      OrvelSdk::Instance().Toast("Unlock at level " + std::to_string(a->unlockLevel));
      return;
    }
    if (AssetManager::AssetReady(a->package, true)) a->Show();
  });
}

void SlotHotMaster::CollectItem(std::string url, std::string animationName, std::string itemName,
                                std::function<void(bool)> listener, float iconScale,
                                std::shared_ptr<ui::Object> flyTo) {
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  std::shared_ptr<ui::Component> view = game ? game->_gameView() : nullptr;
  std::shared_ptr<ui::Object> target = flyTo ? flyTo : std::static_pointer_cast<ui::Object>(icon);
  // A live view also proves that game isn't null, which the code below relies on. The listener
  // still hears true here, so a caller waiting for the flight carries on.
  if (!ui::Alive(view) || !ui::Alive(target)) {
    // Nowhere to fly: the item is booked where it is.
    core::Log::Warningf("timed activity {}: no game view or icon for the item fly of {}", package, itemName);
    if (listener) listener(true);
    return;
  }
  ui::Vec2 from{view->width() / 2, view->height() / 2};
  if (std::shared_ptr<ui::Component> root = game->GetEffectRootObj(); ui::Alive(root)) {
    const ui::Vec2 centre{root->x() + root->width() / 2, root->y() + root->height() / 2};
    from = centre;
    // The centre is in the coordinates of the root's parent. It can be used directly when that
    // parent is the game view; under another parent it has to pass through global space first.
    if (root->parent() && root->parent() != view.get()) {
      from = view->GlobalToLocal(root->LocalToGlobal({root->width() / 2, root->height() / 2}));
      core::Log::Infof("collect item fly: transform position\n effect: {}", root->name);
    }
  }
  std::weak_ptr<ui::Component> listParent;
  if (ui::Alive(list) && list->parent())
    listParent = std::static_pointer_cast<ui::Component>(list->parent()->shared_from_this());
  // The list's parent takes no touches during the flight; the completion step below gives them
  // back.
  if (auto p = listParent.lock()) p->SetTouchable(false);
  // The target's top-left corner is converted into view coordinates, then half its size is added
  // to aim at its middle.
  const ui::Vec2 to = view->GlobalToLocal(target->LocalToGlobal({0, 0})) +
                      ui::Vec2{target->width() / 2, target->height() / 2};

  auto holder = std::make_shared<ui::Component>();
  holder->SetPivot(0.5f, 0.5f, true);
  holder->SetPosition(from);
  holder->SetScale(0, 0);
  view->AddChild(holder);
  auto anim = std::make_shared<ui::SkeletonLoader>();
  anim->SetPivot(0.5f, 0.5f, true);
  anim->SetUrl(url);
  anim->SetAnimation(animationName, true);
  anim->SetPosition(-45, -32);
  holder->AddChild(anim);
  ui::Ptr<ui::Object> item = ui::PackageRegistry::Inst().CreateObject(package, itemName);
  // If the package can't supply the item, the animation flies alone.
  if (item) {
    item->SetPivot(0.5f, 0.5f, true);
    item->SetScale(iconScale, iconScale);
    holder->AddChild(item);
  }
  SlotAudio::Inst().PlaySoundLong("game_popup_collect");

  std::weak_ptr<ui::Component> weak = holder;
  auto scale = [weak](float s) {
    // The view may be torn down in mid-flight, so each step checks that the holder is still alive
    // before touching it.
    if (auto h = weak.lock(); ui::Alive(h)) h->SetScale(s, s);
  };
  tween::TweenClock& clock = tween::TweenClock::ui();
  // The holder grows from 0 to full size in the first 0.5 s. The two delayed tweens then move it
  // and shrink it to 0.3 together, ending at 1.1 s. At t = 0.5 a flight from (100, 200) to (300,
  // 600) is at (200, 400).
  clock.To<float>(0.0f, 1.0f, 0.5, scale).SetEase(tween::Ease::InOutQuad);
  clock
      .To<float>(0.0f, 1.0f, 0.6,
                 [weak, from, to](float t) {
                   if (auto h = weak.lock(); ui::Alive(h)) h->SetPosition(from + (to - from) * t);
                 })
      .SetDelay(0.5)
      .SetEase(tween::Ease::InOutQuad);
  clock.To<float>(1.0f, 0.3f, 0.6, scale)
      .SetDelay(0.5)
      .SetEase(tween::Ease::InOutQuad)
      .OnComplete([holder, anim, item, listParent, listener = std::move(listener)] {
        // The children go before their holder, and a missing item is skipped. Touches come back
        // before the listener runs.
        for (const ui::Ptr<ui::Object>& o : {std::static_pointer_cast<ui::Object>(anim), item,
                                             std::static_pointer_cast<ui::Object>(holder)}) {
          if (!o) continue;
          o->RemoveFromParent();
          o->Dispose();
        }
        if (auto p = listParent.lock()) p->SetTouchable(true);
        if (listener) listener(true);
      });
}

// Null when the content is gone or has no button called "bt_start"; PopupStart then attaches no
// start handler.
std::shared_ptr<ui::Button> SlotHotMaster::GetPopupStartButton(
    const std::shared_ptr<ui::Component>& content) {
  return ui::Alive(content) ? std::dynamic_pointer_cast<ui::Button>(content->FindChild("bt_start")) : nullptr;
}

// Hook for subclasses, called after the window is shown but before the start button is looked up,
// so an override can still change the content.
void SlotHotMaster::InitPopupStartContent(const std::shared_ptr<ui::Window>&) {}

// ---- start popup ----

void SlotHotMaster::PopupStart(std::function<void()> listener) {
  // AddPackage stands last so that the package is requested only for a popup that passed every
  // other test.
  if (!Valid() || !IsUnlocked() || end || !isCatch || !SlotTools::AddPackage(package)) {
    if (listener) listener();
    return;
  }
  if (ABController::Instance().PopupMain == 1) {
    SlotLoading& loading = SlotLoading::Inst();
    // The flag is shared by all activities, so just the first one to get here queues the events
    // page and the rest return.
    if (loading.isPopupMain) return;
    loading.isPopupMain = true;
    PopupQueue::Inst().PushWindow(
        [] { NewSlotEvent::Trigger(SlotEventCmd::OnShowEvent, std::any(std::string())); });
    return;
  }
  std::weak_ptr<SlotHotMaster> self = weak_from_this();
  ui::Ptr<ui::Window> win = SlotTools::CreatePopupWindow(
      package, GetPopupStartComponentName(),
      [self, listener] {
        // The listener runs even if the activity has gone by the time the popup closes.
        if (auto a = self.lock()) a->OnPopupStartClosed();
        if (listener) listener();
      },
      true, false, false);
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  InitPopupStartContent(win);
  auto content = win ? std::dynamic_pointer_cast<ui::Component>(win->content()) : nullptr;
  if (ui::Ptr<ui::Button> start = GetPopupStartButton(content)) {
    // The button sits inside the window, so a strong pointer in its handler would form a cycle and
    // keep the window alive.
    std::weak_ptr<ui::Window> weakWin = win;
    start->ClearClick();
    start->onClick.Add([self, weakWin](const ui::TouchEvent&) {
      if (auto a = self.lock()) a->Show();
      if (auto w = weakWin.lock()) SlotTools::ClosePopupWindow(w, true);
    });
  }
}

void SlotHotMaster::PopupLater() {
  SlotDB& store = SlotDB::Default();
  const std::string key = package + "isCanPopupLater";
  if (!store.GetBool(key, false)) return;
  store.SetBool("popup-hot-window-per-later", true);
  // Cleared before the attempt, so one postponement gives one try, even if PopupStart then
  // declines to show anything.
  store.SetBool(key, false);
  PopupStart(nullptr);
}

// ---- the level challenge ----

bool SlotLevelMaster::Valid() {
  // Ignores loopInterval and the inner times, so this needs no earlier Reset.
  const int32_t now = SlotTools::GetNowTime();
  return startTime <= now && now <= endTime;
}

void SlotLevelMaster::InitIcon(std::shared_ptr<ui::Button> btn, bool inTheme) {
  SlotHotMaster::InitIcon(btn, inTheme);
  if (!ui::Alive(icon)) return;
  if (auto bar = icon->FindChild("progressbar")) bar->SetVisible(false);
  if (auto notice = icon->FindController("notice")) notice->SetSelectedIndex(1);
  if (auto loader = icon->FindChild("event_icon")) loader->SetVisible(true);
  // The base call above has already added its own tap handler; it has to go, or the unlock check
  // and toast would run beside this one.
  icon->ClearClick();
  icon->onClick.Add([](const ui::TouchEvent&) {
    if (ILegacySlotGame* game = LegacySlot::SlotGame::Inst()) game->isOnGameOpenPage() = true;
    NewSlotEvent::Trigger(SlotEventCmd::OnShowEvent, std::any(std::string("LEVEL CHALLENGE")));
  });
}
