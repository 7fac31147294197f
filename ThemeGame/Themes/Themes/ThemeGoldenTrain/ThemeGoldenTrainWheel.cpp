// GoldenTrain's fortune wheel: a 16-segment wheel of bet multiples and
// jackpots whose upgrade segment leads to one spin of a 12-segment wheel.

#include <fmt/format.h>

#include <utility>

#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "ThemeGame/Themes/Themes/ThemeGoldenTrain/ThemeGoldenTrain.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

namespace {

constexpr const char* kWheel = "fortune wheel";
// The order is tied to the negative segment values: value -1 is entry 0, "mini", and -5 is entry
// 4, "grand". ShowPrize uses the same index as the page of the jackpot popup, so reordering this
// array changes both the pool paid and its label.
constexpr std::array<const char*, 5> kJackpots = {"mini", "minor", "major", "mega", "grand"};

// Returns null when the window or its content can't be created, and the callers go on without it.
// The page is selected before the window is shown, so the wrong page never appears first.
ui::Ptr<ui::Window> OpenPopup(const std::string& themeId, const std::string& comp, int page) {
  ui::Ptr<ui::Window> win = SlotTools::CreatePopupWindow(themeId, comp, {}, true, false, false);
  if (!win || !win->content()) return nullptr;
  if (win->content()->numControllers() > 0) win->content()->ControllerAt(0)->SetSelectedIndex(page);
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  return win;
}

void SetText(const ui::Ptr<ui::Window>& win, std::string_view name, const std::string& text) {
  if (!win || !win->content()) return;
  if (ui::Ptr<ui::TextField> t = win->content()->Child<ui::TextField>(name)) t->SetText(text);
}

ui::Ptr<ui::Button> ButtonOf(const ui::Ptr<ui::Window>& win, std::string_view name) {
  return win && win->content() ? win->content()->Child<ui::Button>(name) : nullptr;
}

std::string Gold11(uint64_t coins) {
  return SlotTools::FormatGoldUnit(num::BigInt(coins), 0, 11);
}

}  // namespace

// The weights are a flat list of pairs, value then weight, so the draw reads with a step of 2 from
// offset 1. The result is the segment's index, not its value; the value sits at 2 * index in the
// same list.
int ThemeGoldenTrain::DrawSegment(int w) const {
  return SlotTools::RandomSelect(weights[static_cast<size_t>(w)], kTotal, 2, 1);
}

// Degrees to turn from segment last to segment target, plus ten full turns. Adding n keeps the
// segment count positive when target is below last. With n = 16, target = 3 and last = 0 it gives
// 22.5 * 19 + 3600 = 4027.5, which is eleven turns and 67.5 degrees, or three segments on.
float ThemeGoldenTrain::TurnDegrees(int n, int target, int last) {
  return 360.0f / static_cast<float>(n) * static_cast<float>(n + target - last) + 3600.0f;
}

std::string ThemeGoldenTrain::JackpotOfValue(int v) {
  return v <= -1 && v >= -5 ? kJackpots[static_cast<size_t>(-v - 1)] : "";
}

// A positive value is a multiple of the bet and a value from -1 to -5 is that jackpot's pool. The
// upgrade segment's 0 has no jackpot name and so is worth nothing by itself.
uint64_t ThemeGoldenTrain::SegmentPrize(int v) const {
  if (v > 0) return static_cast<uint64_t>(v) * SlotTools::HistoryBet();
  const std::string name = JackpotOfValue(v);
  return name.empty() ? 0 : JackpotCoins(name);
}

// Starts the feature and keeps next until the prize has been paid. With a view the path is
// InitWheel, Rotate, WheelStop, ShowPrize and PayPrize; without one PlayWheelHeadless draws and
// goes straight to PayPrize.
void ThemeGoldenTrain::StartWheel(Action next) {
  // No scripted respin frames may remain for the next trigger.
  SlotRespinMaster::Inst().Reset();
  FeatureStats::Inst().Trigger(kWheel);
  // The base game's music is restarted after next, inside the stored action, so the screen and
  // headless paths both restore it the same way.
  _NextAction = [next = std::move(next)] {
    if (next) next();
    SlotAudio::Inst().PlayMusic("bg", true, true, false);
  };
  IsCanSpin = true;
  lastIdx = 0;
  if (!gameView_) {
    PlayWheelHeadless();
    return;
  }
  SlotAudio::Inst().PlayMusic("feature", true, true, false);
  ui::Ptr<ui::Window> start = OpenPopup(gameId, "popup_featuregame1", 0);
  SlotAudio::Inst().PlaySound("popup_wheelstart");
  // InitWheel runs even if the intro popup could not be opened, so a missing popup only costs the
  // three seconds of waiting.
  SlotTools::DelayCall(3.0f, Guard([this, start] {
                         if (start) SlotTools::ClosePopupWindow(start, true);
                         InitWheel();
                       }));
}

void ThemeGoldenTrain::InitWheel() {
  ui::Ptr<ui::Window> win = OpenPopup(gameId, "FortuneWheel", 0);
  if (!win) {
    core::Log::Error(gameId + ": no FortuneWheel popup; the wheel is played without it");
    PlayWheelHeadless();
    return;
  }
  ui::Ptr<ui::Component> content = win->content();
  wheelnormal = content->Child<ui::Component>("wheel_normal");
  wheelupgrade = content->Child<ui::Component>("wheel_upgrade");
  // The normal wheel is sorted above the upgrade wheel, and both start at rotation 0, which
  // matches lastIdx = 0 set in StartWheel. TurnDegrees counts from that index, so the two must be
  // reset together.
  if (wheelnormal) {
    wheelnormal->SetRotation(0);
    wheelnormal->SetSortingOrder(100);
  }
  if (wheelupgrade) {
    wheelupgrade->SetRotation(0);
    wheelupgrade->SetSortingOrder(1);
  }
  SetText(win, "bet", Gold11(SlotTools::HistoryBet()));
  if (ui::Ptr<ui::Object> n0 = content->Child<ui::Object>("n0"))
    content->SetChildIndex(*n0, content->numChildren() - 1);
  if (ui::Ptr<ui::Button> spin = ButtonOf(win, "spin")) {
    // The handler is stored in a button inside the window, so it holds the window weakly; a strong
    // pointer would make the window keep itself alive. IsCanSpin is cleared on the first accepted
    // tap, and further taps are ignored until the upgrade wheel is ready.
    spin->onClick.Set([this, alive = std::weak_ptr<int>(life_),
                       weak = std::weak_ptr<ui::Window>(win)](const ui::TouchEvent&) {
      ui::Ptr<ui::Window> w = weak.lock();
      if (!alive.lock() || !w || !IsCanSpin) return;
      w->content()->ControllerAt(0)->SetSelectedIndex(1);
      SetText(w, "coin", "0");
      SlotAudio::Inst().PlaySound("wheel");
      IsCanSpin = false;
      BotChoices::Inst().Withdraw("window:FortuneWheel/spin");
      WheelRotate(w, [weak] {
        if (ui::Ptr<ui::Window> c = weak.lock()) SlotTools::ClosePopupWindow(c, true);
      });
    });
    BotChoices::Inst().Add("window:FortuneWheel/spin");
  }
}

void ThemeGoldenTrain::WheelRotate(const ui::Ptr<ui::Window>& win, Action callback) {
  Rotate(0, win, std::move(callback));
}

void ThemeGoldenTrain::UpgradeWheel(const ui::Ptr<ui::Window>& win, Action callback) {
  Rotate(1, win, std::move(callback));
}

// Draws the result first and then animates towards it, so the animation has no influence on the
// outcome. Wheel 0 is the normal one and 1 the upgrade; both finish in WheelStop, and callback
// travels along to close the window before the prize is shown.
void ThemeGoldenTrain::Rotate(int w, const ui::Ptr<ui::Window>& win, Action callback) {
  const int target = DrawSegment(w);
  const int n = static_cast<int>(weights[static_cast<size_t>(w)].size() / 2);
  FeatureStats::Inst().Histogram(kWheel, w == 0 ? "normal segment" : "upgrade segment", target);
  // The upgrade wheel is reached only from normal segment 0, a whole number of turns.
  const float start = wheelnormal ? wheelnormal->rotation() : 0.0f;
  const float delta = TurnDegrees(n, target, lastIdx);
  lastIdx = static_cast<uint16_t>(target);
  std::weak_ptr<ui::Component> wheel = w == 0 ? wheelnormal : wheelupgrade;
  // The tween runs over seconds, and value / kTurnSeconds is the fraction of delta turned so far.
  // The wheel is held weakly, so if it is gone the turn has no visible effect but its completion
  // is still delivered.
  tween::TweenClock::ui()
      .To<float>(0.0f, kTurnSeconds, kTurnSeconds,
                 [wheel, start, delta](float value) {
                   if (ui::Ptr<ui::Component> c = wheel.lock())
                     c->SetRotation(start + value / kTurnSeconds * delta);
                 })
      .SetEase(tween::Ease::InOutCirc)
      .OnComplete(Guard(
          [this, w, target, win, callback = std::move(callback)] { WheelStop(w, target, win, callback); }));
}

// Handles the stop of either wheel. A value of 0 leads to the upgrade spin and pays nothing yet;
// any other value fixes the prize here, and the same amount is passed on to be shown and paid.
void ThemeGoldenTrain::WheelStop(int w, int target, const ui::Ptr<ui::Window>& win, Action callback) {
  SlotAudio::Inst().PlaySoundLong("wheel_get");
  const int v = weights[static_cast<size_t>(w)][static_cast<size_t>(2 * target)];
  ui::Ptr<ui::SkeletonLoader> reward =
      win && win->content() ? win->content()->Child<ui::SkeletonLoader>("reward") : nullptr;
  if (reward) {
    reward->SetVisible(true);
    SkeletonLoaderExtend::SafelyPlayLoop(reward, "gt_wheel4");
  }
  if (v == 0) {
    SlotTools::DelayCall(
        2.0f, Guard([this, win, reward, callback] {
          if (reward) reward->SetVisible(false);
          SlotAudio::Inst().PlaySound("trans");
          ui::Ptr<ui::Transition> t = win && win->content() ? win->content()->GetTransition(1) : nullptr;
          // Live only once the upgrade wheel shows: a tap during the switch
          // would turn the normal wheel a second time.
          auto live = Guard([this, win, callback] {
            IsCanSpin = true;
            ui::Ptr<ui::Button> spin = ButtonOf(win, "spin");
            if (!spin) {
              UpgradeWheel(win, callback);
              return;
            }
            // The button lives in the window: hold it weakly.
            spin->onClick.Set([this, alive = std::weak_ptr<int>(life_),
                               weakWin = std::weak_ptr<ui::Window>(win), callback](const ui::TouchEvent&) {
              if (!alive.lock() || !IsCanSpin) return;
              SlotAudio::Inst().PlaySound("wheel");
              IsCanSpin = false;
              BotChoices::Inst().Withdraw("window:FortuneWheel/spin");
              // If the window has gone by now this passes null. Rotate and WheelStop accept that,
              // so the upgrade result still reaches ShowPrize.
              UpgradeWheel(weakWin.lock(), callback);
            });
            BotChoices::Inst().Add("window:FortuneWheel/spin");
          });
          if (t) {
            t->Play(live);
          } else {
            live();
          }
        }));
    return;
  }
  // The prize is read once. Reading the jackpot pool again at collection could give another amount
  // than the one counted up on the wheel.
  const uint64_t prize = SegmentPrize(v);
  FeatureStats& stats = FeatureStats::Inst();
  stats.Book(kWheel, v > 0 ? "coins" : JackpotOfValue(v), num::BigInt(prize));
  if (ui::Ptr<ui::TextField> coin =
          win && win->content() ? win->content()->Child<ui::TextField>("coin") : nullptr) {
    std::weak_ptr<ui::TextField> text = coin;
    SlotTools::CreateFlipNumberAction(1, 60, num::BigInt(0), num::BigInt(prize),
                                      [text](const num::BigInt& x) {
                                        if (auto t = text.lock())
                                          t->SetText(SlotTools::FormatGoldUnit(x, 0, 11));
                                      },
                                      {})
        .Play();
  }
  SlotTools::DelayCall(2.0f, Guard([this, v, prize, callback] { ShowPrize(v, prize, callback); }));
}

// Closes the wheel through callback, then opens the popup that suits the prize. For jackpots the
// page is -v - 1, so -4 selects page 3, "mega", whose sound is named "maxi" and needs the mapping
// below.
void ThemeGoldenTrain::ShowPrize(int v, uint64_t prize, Action callback) {
  if (callback) callback();
  ui::Ptr<ui::Window> popup;
  if (v > 0) {
    popup = OpenPopup(gameId, "popup_featuregame1", 1);
    SlotAudio::Inst().PlaySoundLong("popup_collect");
    SetText(popup, "free_win_gold", Gold11(prize));
  } else {
    const std::string name = JackpotOfValue(v);
    popup = OpenPopup(gameId, "Jackpot_Win", -v - 1);
    SlotAudio::Inst().PlaySound(name == "mega" ? "maxi" : name);
    SlotAudio::Inst().PlaySound("jackpot_bg");
    SetText(popup, "Coin", Gold11(prize));
  }
  ui::Ptr<ui::Button> collect = ButtonOf(popup, "collect");
  // Without a button nobody could collect, so the prize is paid at once instead of leaving the
  // game waiting.
  if (!collect) {
    PayPrize(prize, popup);
    return;
  }
  const std::string offer = fmt::format("window:{}/collect", popup->name);
  collect->onClick.Set([this, alive = std::weak_ptr<int>(life_), prize,
                        weakPopup = std::weak_ptr<ui::Window>(popup), offer](const ui::TouchEvent&) {
    ui::Ptr<ui::Window> popup = weakPopup.lock();
    if (!alive.lock() || !popup) return;
    BotChoices::Inst().Withdraw(offer);
    // Clearing the handler before paying keeps a second tap on the closing popup from paying the
    // prize twice.
    if (ui::Ptr<ui::Button> c = ButtonOf(popup, "collect")) c->onClick.Clear();
    PayPrize(prize, popup);
  });
  BotChoices::Inst().Add(offer);
}

// Credits the player before the win display starts, so the balance does not depend on the display
// finishing. The stored continuation runs from the display's callback, and a null popup is
// accepted because the headless path has none.
void ThemeGoldenTrain::PayPrize(uint64_t prize, const ui::Ptr<ui::Window>& popup) {
  if (const SlotGame* game = SlotGame::Inst(); game && game->GetBet() > 0)
    FeatureStats::Inst().Histogram(kWheel, "paid in bets", static_cast<int64_t>(prize / game->GetBet()));
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(prize), true);
  SlotUIMaster::Inst().TriggerGold(num::BigInt(prize));
  if (popup) SlotTools::ClosePopupWindow(popup, true);
  SlotUIMaster::Inst().TriggerWin(
      prize,
      [this, alive = std::weak_ptr<int>(life_), prize] {
        if (!alive.lock()) return;
        TaskTypeController::EndFeatureTirgger(prize);
        // The action is taken out before it is called, so it can run at most once and may itself
        // store a new one.
        if (Action next = std::exchange(_NextAction, nullptr)) next();
      },
      true);
}

// Plays the feature without a window, with the same draws, statistics and payment as the animated
// path. When the first draw has value 0 a second draw replaces it, so only the last segment is
// booked and paid.
void ThemeGoldenTrain::PlayWheelHeadless() {
  int w = 0;
  int target = DrawSegment(0);
  FeatureStats::Inst().Histogram(kWheel, "normal segment", target);
  if (weights[0][static_cast<size_t>(2 * target)] == 0) {
    w = 1;
    target = DrawSegment(1);
    FeatureStats::Inst().Histogram(kWheel, "upgrade segment", target);
  }
  lastIdx = static_cast<uint16_t>(target);
  const int v = weights[static_cast<size_t>(w)][static_cast<size_t>(2 * target)];
  const uint64_t prize = SegmentPrize(v);
  FeatureStats::Inst().Book(kWheel, v > 0 ? "coins" : JackpotOfValue(v), num::BigInt(prize));
  PayPrize(prize, nullptr);
}
