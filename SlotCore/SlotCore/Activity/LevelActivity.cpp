/*
 * Runs a daily level challenge that pays rewards at upgrade steps 3, 5 and 10 while a countdown
 * lasts. A level-up may open the start popup; when a target is reached it opens the challenge
 * window, pays the step, closes the window and looks for a further step. The paying flag spans
 * that whole chain of delays and callbacks, so one payout runs at a time. The callbacks look the
 * instance and its view up when they run, because the window can be closed in between. When the
 * countdown ends, the day is marked as over and level-ups are ignored.
 */
#include "SlotCore/SlotCore/Activity/LevelActivity.h"

#include <algorithm>
#include <any>
#include <cstdio>
#include <memory>

#include "SlotCore/Helper/CountdownTimer.h"
#include "SlotCore/Helper/UiCountDown.h"
#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/Prize.h"
#include "SlotCore/SlotCore/SlotActivity/BattlePass/SlotBattlePassMaster.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Clock.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/num/BigInt.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"

namespace {

// Returns null for a closed view too, which lets delayed callbacks update a window that may be
// gone.
ui::Ptr<ui::Component> Sub(const ui::Ptr<ui::Component>& view, const char* name) {
  return ui::Alive(view) ? view->Child<ui::Component>(name) : nullptr;
}

template <class T>
ui::Ptr<T> Sub2(const ui::Ptr<ui::Component>& view, const char* outer, const char* inner) {
  auto o = Sub(view, outer);
  return o ? o->Child<T>(inner) : nullptr;
}

void SetPage(const ui::Ptr<ui::Component>& c, int controller, int page) {
  // A component with fewer controllers is left as it is: controller 1 needs at least two of them.
  if (c && c->numControllers() > controller) c->ControllerAt(controller)->SetSelectedIndex(page);
}

void SetVar(const ui::Ptr<ui::TextField>& t, int value) {
  if (t) t->SetVar("lv", std::to_string(value));
}

// Tells the game's books what the challenge credits beside the spins.
void NoteCoins(int count) {
  // The prize count is a multiple of the historic bet: a count of 30 at a bet of 1,000,000 notes
  // 30,000,000 coins. The cast makes the product 64-bit.
  const uint64_t coins = static_cast<uint64_t>(count) * SlotTools::HistoryBet();
  const ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  SlotEvent::Trigger("activity-coins", std::any(TaskEvent("activity-coins", "level challenge",
                                                          game ? game->GetGameId() : "", coins)));
}

std::string ShownCoins(int significant) {
  return SlotTools::FormatGoldUnit(num::BigInt(LevelActivity::GetBetMoneyLimit()), 0, significant);
}

}  // namespace

LevelActivity& LevelActivity::GetInstance() {
  return core::Lazy<LevelActivity>::Inst();
}

LevelActivity::LevelActivity() {
  CreateLV();
  // The handler captures nothing and finds the instance when the event arrives, so it holds no
  // pointer to this object.
  NewSlotEvent::Register(SlotEventCmd::OnLevelActivity, [] { GetInstance().OnLevelUp(); });
}

void LevelActivity::CreateLV() {
  SlotTools::AddPackage(kPackage);
}

bool LevelActivity::IsValid() {
  return LevelActivityData::ShownLevel() > 4;
}

// The int argument is ignored. The result is ten times the historic bet, unless its text as a
// float has 10 or more characters; then it is the fixed 945,000,000.
uint64_t LevelActivity::GetBetMoneyLimit(int) {
  const uint64_t a = 10 * SlotTools::HistoryBet();
  const float f = static_cast<float>(a);
  // The general float text: 7 significant digits, plain below 10^7, else the
  // mantissa without trailing zeros and a two-digit exponent.
  size_t length = 0;
  // At most 7 digits here, so amounts below ten million come back unchanged.
  if (f < 1e7f) {
    length = std::to_string(a).size();
  } else {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6E", static_cast<double>(f));
    std::string text(buf);
    const size_t e = text.find('E');
    std::string mantissa = text.substr(0, e);
    while (!mantissa.empty() && mantissa.back() == '0')
      mantissa.pop_back();
    if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
    // The exponent part adds 4 characters. A bet of 2,000,000 gives 20,000,000, "2E+07", length 5,
    // and is returned as it is; a bet of 1,234,567 gives 12,345,670, "1.234567E+07", length 12,
    // and yields 945,000,000.
    length = mantissa.size() + (text.size() - e);
  }
  return length >= 10 ? 945000000ull : a;
}

int LevelActivity::GetCountDownToMidnightOrOneHour() {
  const core::Clock& clock = core::Clock::Get();
  const int64_t now = clock.NowUnix();
  const int64_t toMidnight = clock.LocalMidnight(now) + 86400 - now;
  // At 15:00 this gives the full 3600 seconds, at 23:40 the remaining 1200.
  return static_cast<int>(std::clamp<int64_t>(toMidnight, 0, 3600));
}

// [SECTION] level-ups

void LevelActivity::OnLevelUp() {
  if (data.GetIsTodayOver()) return;
  ShowPopupStart();
  // While a payout runs, a further level-up starts nothing here; FinishPay asks for the target
  // again, so that step is still paid.
  if (paying || !data.IsGetTargetLevel()) return;
  // Set before the delay, otherwise a second level-up within the half second would start a second
  // payout.
  paying = true;
  tween::TweenClock::ui().Delay(0.5, [] { GetInstance().PayNextStep(); });
}

void LevelActivity::PayNextStep() {
  // The window comes first because GetReward starts its fly from an item of this view; without a
  // window the reward is still paid.
  ShowLV(false);
  GetReward();
}

void LevelActivity::FinishPay() {
  CloseLV();
  // Released before the next check, so that the flag stays false when no step is left and later
  // level-ups can pay again.
  paying = false;
  // A level-up that passed two steps pays the second after the first.
  if (!data.GetIsTodayOver() && data.IsGetTargetLevel()) {
    paying = true;
    tween::TweenClock::ui().Delay(0.5, [] { GetInstance().PayNextStep(); });
  }
}

// [SECTION] start popup

bool LevelActivity::IsShowPopupStart() {
  // More than a query: past level 4 it sets the start level and, on the first call, opens the
  // rewards. It returns true for that opening and false while rewards are already open.
  if (LevelActivityData::ShownLevel() <= 4) return false;
  data.InitStartLevel();
  if (data.GetIsCanGetReward()) return false;
  data.SetIsCanGetReward(true);
  return true;
}

void LevelActivity::ShowPopupStart() {
  data.IsSameDay();
  if (data.GetIsShowPopupStartToday()) return;
  if (!IsShowPopupStart()) return;
  // Set before the window is made, so a failed window is not tried again at the next level-up of
  // the day.
  data.SetIsShowPopupStartToday(true);
  CreateLV();
  startWindow = SlotTools::CreatePopupWindow(kPackage, "popup_start", {}, true, false, false);
  gameview2 = startWindow ? startWindow->content() : nullptr;
  if (!gameview2) {
    core::Log::Error("LevelActivity: \"popup_start\" cannot be made; the challenge runs without it");
    return;
  }
  std::weak_ptr<ui::Window> weak = startWindow;
  if (auto b = gameview2->Child<ui::Button>("bt_collect")) {
    b->onClick.Add([weak](const ui::TouchEvent&) {
      if (auto w = weak.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
    });
  }
  SlotTools::ShowPopupWindow(startWindow, "popup_open", true);
  StartCountdown(gameview2);
  if (auto t = gameview2->Child<ui::TextField>("coin")) t->SetText(ShownCoins(11));
  if (auto t = gameview2->Child<ui::TextField>("prop1_num")) t->SetText("x2");
}

// [SECTION] countdown

void LevelActivity::StartCountdown(const ui::Ptr<ui::Component>& view) {
  // The start popup and the challenge window both come through here with the same key, so they
  // show the same countdown. A view without a "timer" field starts none.
  auto txt = ui::Alive(view) ? view->Child<ui::TextField>("timer") : nullptr;
  if (!txt) return;
  // The countdown's own day is the UTC one; the challenge's is the local
  // date, whose change clears the countdown. One started since then belongs
  // to today, whatever the UTC day says.
  if (!SlotDB::Inst("default").GetString(std::string(CountdownTimer::KeyPrefix) + kCountdownKey).empty())
    CountdownTimer::MarkStartedToday(kCountdownKey);
  UiCountDown countdown(txt);
  countdown.Start(
      kCountdownKey, GetCountDownToMidnightOrOneHour(), [] { GetInstance().OnCountdownEnd(); }, true, true);
}

void LevelActivity::OnCountdownEnd() {
  // More than one view can start the countdown, so a repeated end is ignored.
  if (data.GetTimeOver()) return;
  data.SetTimeOver(true);
  // From here on UpdataTime shows zeros instead of starting the countdown again, and the day-over
  // flag below makes OnLevelUp return at once.
  data.SetIsCanGetReward(false);
  core::Log::Info("倒计时结束！");
  data.SetIsTodayOver(true);
}

// [SECTION] challenge window

void LevelActivity::ShowLV(bool isBtn) {
  if (!IsValid()) {
    OrvelSdk::Instance().Toast("Unlock at level 5");
    return;
  }
  data.IsSameDay();
  CreateLV();
  // Its "bt_close" closes and disposes it through the popup kit.
  lvWindow = SlotTools::CreatePopupWindow(
      kPackage, kPackage,
      [] {
        // isOnGameOpenPage returns a reference, so this assignment clears the game's own flag; the
        // game is looked up at closing time and may be gone.
        if (ILegacySlotGame* game = LegacySlot::SlotGame::Inst()) game->isOnGameOpenPage() = false;
      },
      true, false, false);
  gameview = lvWindow ? lvWindow->content() : nullptr;
  if (!gameview) {
    core::Log::Error("LevelActivity: the challenge window cannot be made");
    return;
  }
  UpdataLevel();
  UpdateReward();
  SlotTools::ShowPopupWindow(lvWindow, "popup_open", true);
  // Page 0 is for the window a payout opens, page 1 for one opened by button.
  SetPage(gameview, 0, isBtn ? 1 : 0);
  UpdateSlider();
  UpdataTime();
  UpdataText();
  UpdataTip();
}

void LevelActivity::CloseLV() {
  if (ui::Alive(lvWindow)) SlotTools::ClosePopupWindow(lvWindow, true);
  // gameview is left set; the lookups test whether it is alive, so later updates find nothing and
  // skip.
  lvWindow = nullptr;
}

void LevelActivity::SetLVData(ui::Ptr<ui::Component> view) {
  // Replaces the view of any earlier ShowLV, so updates and reward flies use this one from now on.
  gameview = std::move(view);
  UpdateAll();
}

void LevelActivity::UpdateAll() {
  UpdataLevel();
  UpdateReward();
  UpdateSlider();
  UpdataTime();
  UpdataText();
  UpdataTip();
}

// [SECTION] view updates

void LevelActivity::UpdataLevel() {
  SetVar(Sub2<ui::TextField>(gameview, "level1", "level"), data.GetTargetLevel1());
  SetVar(Sub2<ui::TextField>(gameview, "level2", "level"), data.GetTargetLevel2());
  if (auto t = ui::Alive(gameview) ? gameview->Child<ui::TextField>("final_level") : nullptr)
    t->SetText("LV" + std::to_string(data.GetTargetLevel3()));
  SetVar(Sub2<ui::TextField>(gameview, "tip_level", "now_level"), data.GetTargetLevel3());
  SetVar(ui::Alive(gameview) ? gameview->Child<ui::TextField>("desc") : nullptr, data.GetTargetLevel3());
}

void LevelActivity::UpdateReward() {
  const std::string coins = ShownCoins(-1);
  for (const char* outer : {"level1", "level2", "item1"}) {
    if (auto t = Sub2<ui::TextField>(gameview, outer, "num")) t->SetText(coins);
  }
  auto item1 = Sub(gameview, "item1");
  auto item2 = Sub(gameview, "item2");
  SetPage(item1, 0, 2);
  SetPage(item2, 0, 1);
  if (auto t = Sub2<ui::TextField>(gameview, "item2", "num")) t->SetText("2");
  // The count is cumulative: 2 marks both level rewards as paid, and 3 marks the two final items
  // as well.
  const int paid = data.GetCollectCount();
  if (paid > 0) SetPage(Sub(gameview, "level1"), 0, 1);
  if (paid > 1) SetPage(Sub(gameview, "level2"), 0, 1);
  if (paid > 2) {
    SetPage(item1, 1, 1);
    SetPage(item2, 1, 1);
  }
}

void LevelActivity::UpdateSlider() {
  if (auto bar = ui::Alive(gameview) ? gameview->Child<ui::ProgressBar>("progress") : nullptr)
    bar->SetValue(data.GetProgressValue());
}

void LevelActivity::UpdataTime() {
  if (!data.GetIsCanGetReward()) {
    if (auto t = ui::Alive(gameview) ? gameview->Child<ui::TextField>("timer") : nullptr)
      t->SetText("00:00:00");
    return;
  }
  StartCountdown(gameview);
}

void LevelActivity::UpdataText() {
  SetVar(ui::Alive(gameview) ? gameview->Child<ui::TextField>("desc1") : nullptr, data.GetDescLevel());
}

void LevelActivity::UpdataTip() {
  auto tip = Sub(gameview, "tip_level");
  auto bar = ui::Alive(gameview) ? gameview->Child<ui::ProgressBar>("progress") : nullptr;
  if (!tip) return;
  // The tip rises 105 units per step up to step 5 and 52 per step after it. The constant 265 joins
  // the two slopes: step 5 gives 525, step 6 gives 312 + 265 = 577, and step 10 gives 785, where
  // it stops.
  const int g = data.GetUpgradeLevel();
  const float offset =
      g <= 5 ? 105.0f * static_cast<float>(g) : 52.0f * static_cast<float>(std::min(g, 10)) + 265;
  // Measured up from the bottom of the bar: a bar at y 100 with height 800 and a tip of height 40
  // put step 5 at 100 + 800 - 30 - 525 = 345.
  if (bar) tip->SetY(bar->y() + bar->height() - 0.75f * tip->height() - offset);
  SetVar(tip->Child<ui::TextField>("now_level"), LevelActivityData::ShownLevel());
  tip->SetVisible(g <= 9 && !data.GetIsTodayOver());
}

// [SECTION] reward

void LevelActivity::GetReward() {
  // Copied now, because the callbacks below run later and must finish the step they began with.
  // Step 3 pays a count of 10, step 5 pays 30, and step 10 pays 50 and then 2 of "double".
  const int step = data.NowUpGradeLevel;
  auto& delay = tween::TweenClock::ui();
  if (step == 3 || step == 5) {
    const int count = step == 3 ? 10 : 30;
    const char* level = step == 3 ? "level1" : "level2";
    delay.Delay(1.0, [count, level, step] {
      // Looked up now: a window closed meanwhile pays without its fly.
      auto start = Sub2<ui::Object>(GetInstance().gameview, level, "item");
      NoteCoins(count);
      SlotBattlePassMaster::Inst().Collect(
          Prize(count, "coin"), start,
          [level, step] {
            LevelActivity& a = GetInstance();
            SetPage(Sub(a.gameview, level), 0, 1);
            // Stored once the collection reports back, so until then UpdateReward still draws this
            // level as unpaid.
            a.data.SetCollectCount(step == 3 ? 1 : 2);
            // Leaves the paid mark visible for a second before FinishPay closes the window.
            tween::TweenClock::ui().Delay(1.0, [] { GetInstance().FinishPay(); });
          },
          true, false);
    });
    return;
  }
  if (step == 10) {
    // Here the count is stored before the delay, so a refresh during the payout already draws both
    // final items as paid.
    data.SetCollectCount(3);
    delay.Delay(1.0, [] {
      auto coinStart = Sub2<ui::Object>(GetInstance().gameview, "item1", "icon");
      NoteCoins(50);
      SlotBattlePassMaster::Inst().Collect(
          Prize(50, "coin"), coinStart,
          [] {
            LevelActivity& a = GetInstance();
            SetPage(Sub(a.gameview, "item1"), 1, 1);
            auto ticketStart = Sub2<ui::Object>(a.gameview, "item2", "icon");
            // Nested in the coin callback so that the tickets follow the coins. FinishPay hangs on
            // this inner callback, which keeps the window open and paying set until both are done.
            SlotBattlePassMaster::Inst().Collect(
                Prize(2, "double"), ticketStart,
                [] {
                  SetPage(Sub(GetInstance().gameview, "item2"), 1, 1);
                  tween::TweenClock::ui().Delay(1.0, [] { GetInstance().FinishPay(); });
                },
                true, false);
          },
          true, false);
    });
    return;
  }
  // A step without a reward has no callback that reaches FinishPay; without this line the flag
  // would stay set and block later payouts.
  paying = false;
}
