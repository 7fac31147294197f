/*
 * Binds the lobby's bottom bar to its data and opens the mini-game window. BindBonusBtn stores the
 * bar, the coin count and the loader that RefreshBonusStatus reads, so a refresh before it does
 * nothing. The button's look follows from two cooldown stamps and the coin count, and is worked
 * out at binding and again in the window's callback. ShowBonus is the shared way in for a tap and
 * for the popup command. The static functions at the end hold the prize tables and the 32-bit
 * float coin arithmetic.
 */
#include "SlotCore/SlotCore/MainUI/Components/MainUIDownBar.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/MainUI/SlotMainUI.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotTimer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/SlotWorldQuest/SlotWorldQuest.h"
#include "platform/core/Log.h"
#include "platform/engine/Application.h"
#include "platform/engine/World.h"
#include "platform/json/Write.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"

namespace {

constexpr const char* kBonusTimer = "DailyGame-skeleton-wheel";

SlotDB& Default() {
  return SlotDB::Inst("default");
}

}  // namespace

MainUIDownBar::MainUIDownBar() = default;

std::vector<ui::Ptr<ui::Object>>& MainUIDownBar::images() {
  return SlotMainUI::Inst().images;
}

void MainUIDownBar::Init(const ui::Ptr<ui::Component>& downBar) {
  BindDailyTask(downBar);
  BindCard(downBar);
  BindBonusBtn(downBar);
  BindEvent(downBar);
  BindTrip(downBar);
  SlotWorldQuest::Build();
  // Removed before registering so that running Init again does not stack a second purchase
  // handler. The new handler holds the bar weakly and skips one that is gone.
  NewSlotEvent::RemoveAll(SlotEventCmd::OnBuyFirstPurchase);
  std::weak_ptr<ui::Component> weak = downBar;
  NewSlotEvent::Register(SlotEventCmd::OnBuyFirstPurchase, [this, weak] {
    if (auto bar = weak.lock(); ui::Alive(bar)) BindEvent(bar);
  });
}

void MainUIDownBar::Destroy() {
  SlotEvent::RemoveEvent("watch-reward-video", _dailyTaskTag);
  SlotEvent::RemoveEvent("complete-task", _completeTaskTag);
  // The callbacks of Board7 and Mission4 hold these states weakly, so dropping the owning
  // reference here makes pending clicks and animations find nothing and stop.
  _board7.reset();
  _mission4.reset();
  _weekend.reset();
  _passContent.reset();
}

void MainUIDownBar::CancelDownloadGameEvent() {
  SlotEvent::RemoveEvent("GameDownloaded", -1);
}

void MainUIDownBar::RefreshBonusStatus() {
  if (!ui::Alive(_bar)) return;
  const int32_t now = SlotTools::GetNowTime();
  const int32_t boxStamp = Default().GetInt(keyDGbox, 0);
  const int32_t cardStamp = Default().GetInt(keyDGcard, 0);
  // The ages are 64-bit so that the subtraction cannot overflow. A stamp of 0, the default for a
  // missing key, counts as ready whatever the clock says.
  const int64_t boxAge = int64_t{now} - boxStamp;
  const int64_t cardAge = int64_t{now} - cardStamp;
  const bool boxReady = boxStamp == 0 || boxAge >= durationDGbox;
  const bool cardReady = cardStamp == 0 || cardAge >= durationDGcard;
  auto loader = std::dynamic_pointer_cast<ui::SkeletonLoader>(_bonusLoader);
  auto ctrl = _bar->GetController("Wheel");
  auto spin = [loader, ctrl] {
    if (loader && ui::Alive(loader)) loader->SetAnimation("turntable", true);
    if (ctrl) ctrl->SetSelectedPage("Spin");
  };
  if (boxReady || cardReady || dailyGameCoin >= kWheelCost) {
    spin();
    return;
  }
  if (loader) loader->SetAnimation("turntable2", true);
  if (ctrl) ctrl->SetSelectedPage("Time");
  // Neither cooldown has run out here, so both differences are positive and the nearer one is
  // shown: a box stamped 200 s ago and a card stamped 1000 s ago leave min(600 - 200, 1800 - 1000)
  // = 400 s.
  const int64_t left = std::min(durationDGbox - boxAge, durationDGcard - cardAge);
  SlotTimer& timers = SlotTimer::Inst();
  timers.Remove(kBonusTimer);
  timers.Travel(kBonusTimer, static_cast<int32_t>(left));
  auto timer = _bar->Child<ui::TextField>("timer");
  if (!timer) return;
  std::weak_ptr<ui::TextField> weakTimer = timer;
  // spin is reused here, so the button changes to its ready look at zero without another refresh.
  timers.Tick(timer, kBonusTimer, [weakTimer, spin](int32_t s) {
    if (auto t = weakTimer.lock()) t->SetText(SlotTimer::Format(s, SlotTimerField::MS));
    if (s <= 0) spin();
  });
}

void MainUIDownBar::BindBonusBtn(const ui::Ptr<ui::Component>& downBar) {
  _bar = downBar;
  dailyGameCoin = Default().GetInt(DAILY_GAME_COIN, 0);
  auto bonus = downBar->Child<ui::Button>("Bonus");
  _bonusLoader = bonus ? bonus->GetChild("Wheel") : nullptr;
  RefreshBonusStatus();

  SlotTools::AddPackage("dailygame");
  _bonusWindow = SlotTools::CreatePopupWindow(
      "dailygame", "dailygame",
      [this] {
        RefreshBonusStatus();
        SlotAudio::Inst().PlayLastMusic();
        _bonusContent = nullptr;
      },
      true, true, true);
  if (_bonusWindow && _bonusWindow->content()) BindBonus(_bonusWindow->content());

  // The content ignores touches for one second before next runs. next is called even when the
  // content has gone by then, so the caller's sequence still moves on.
  SlotUIMaster::Inst().BindUI(SlotUIMSG::POPUP_DAILY_GAME, [this](const std::any&, SlotNextAction next) {
    ShowBonus([next](const ui::Ptr<ui::Component>& content) {
      content->SetTouchable(false);
      std::weak_ptr<ui::Component> weak = content;
      tween::TweenClock::ui().Delay(1.0, [weak, next] {
        if (next) next();
        if (auto c = weak.lock(); ui::Alive(c)) c->SetTouchable(true);
      });
    });
  });
  if (bonus) {
    bonus->ClearClick();
    bonus->onClick.Add([this](const ui::TouchEvent&) {
      json::OrderedMap m;
      m.Set("event_task_name", "bonus");
      MakeArrangements::TrackEvent("event_participate", m);
      ShowBonus();
    });
  }
}

void MainUIDownBar::ShowBonus(std::function<void(const ui::Ptr<ui::Component>&)> receiver) {
  if (!_bonusWindow || !_bonusWindow->content()) return;
  SlotAudio::Inst().PlayMusic("bonus_main", true, true, false);
  SlotTools::ShowPopupWindow(_bonusWindow, "popup_open", true);
  _bonusContent = _bonusWindow->content();
  if (receiver) receiver(_bonusContent);
}

// Decides by screen height over width: 2400 x 1080 gives 2.22 and shows the banner, 1920 x 1080
// gives 1.78 and closes it.
void MainUIDownBar::IsHideBanner() {
  engine::World* world = engine::World::Current();
  const engine::ScreenInfo screen = world ? world->app().screen() : engine::ScreenInfo{};
  const float ratio = static_cast<float>(screen.height) / static_cast<float>(screen.width);
  core::Log::Info("hw is " + std::to_string(ratio));
  if (ratio > 2.07f) {
    core::Log::Info("showbanner in event");
    OrvelSdk::Instance().ShowBannerAd("default", BannerAdPosition::POSITION_CENTER_BOTTOM, "default");
  } else {
    core::Log::Info("CloseBanner in event");
    OrvelSdk::Instance().CloseBannerAd("default");
  }
}

const std::vector<MainUIDownBar::Sector>& MainUIDownBar::NormalFace() {
  // The weights add up to 100. Equal prizes on separate sectors add their weights, so 120 bets
  // carry 11 + 11 = 22.
  static const std::vector<Sector> face = {{80, 13},  {90, 13}, {100, 13}, {115, 11}, {120, 11},
                                           {120, 11}, {130, 8}, {135, 8},  {140, 8},  {150, 4}};
  return face;
}

const std::vector<MainUIDownBar::Sector>& MainUIDownBar::UpgradeFace() {
  // The second sector is 120, not 1200: the face was built that way.
  static const std::vector<Sector> face = {{8720, 2},  {120, 18},  {1300, 18}, {1350, 16},
                                           {1400, 16}, {1450, 15}, {1500, 10}, {1600, 5}};
  return face;
}

uint64_t MainUIDownBar::BaseCoin(uint64_t historyBet, uint64_t factor) {
  const auto d = static_cast<double>(historyBet * factor);
  // A bet of 1000 with factor 3 gives 3000 x 0.9 = 2700. A 32-bit float holds every whole number
  // only up to 16777216, so larger products may come out rounded.
  const float f = static_cast<float>(d) * 0.9f;
  return static_cast<uint64_t>(f);
}

uint64_t MainUIDownBar::GrowthTick(uint64_t historyBet, uint64_t clampMin, float per, float duration) {
  // Only the first factor is clamped, so a bet of 0 still gives 0. With bet 1000, clampMin 5000,
  // per 100 and duration 10 the tick is 5000 / 10 x 1000 = 500000. clampMin must not exceed
  // 500000, as std::clamp needs ordered bounds.
  const uint64_t c = std::clamp<uint64_t>(historyBet, clampMin, 500000);
  const float v = static_cast<float>(c) / (per / duration) * static_cast<float>(historyBet);
  return static_cast<uint64_t>(std::trunc(v));
}
