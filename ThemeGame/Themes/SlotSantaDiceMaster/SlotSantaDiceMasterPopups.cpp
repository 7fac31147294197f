// The dice board's popups: the collect window of coin and ticket cells with
// its multiplier pointer, the coin penalty, the prison, the play popup the
// fifth die queues, the how-to, and the chest and card prizes.
//
// Index: [SECTION] helpers · [SECTION] collect window · [SECTION] penalty
// and prison · [SECTION] play and how-to · [SECTION] chests and cards

#include <cmath>
#include <utility>

#include "SlotCore/SDK/ADSDK.h"
#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SlotCore/PrizeDebt.h"
#include "SlotCore/SlotCore/SlotActivity/ActivityStats.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDBCommit.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/Themes/SlotSantaDiceMaster/SlotSantaDiceMaster.h"
#include "platform/core/Log.h"
#include "platform/json/Write.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

// [SECTION] helpers

namespace {

// The pointer's x runs from 142 to 940 in the coordinates of the "double" component, the same
// space as the x of the zones it is tested against. kPointerSeconds is one leg, so a full trip
// there and back takes 2.5 seconds.
constexpr float kPointerFrom = 142;
constexpr float kPointerTo = 940;
constexpr double kPointerSeconds = 1.25;
// Child indexes in "double" scanned for multiplier zones, both ends included. They depend on the
// display order in the package, so a child added before the zones there shifts them.
constexpr int kFirstZone = 9;
constexpr int kLastZone = 15;

std::string Coins(const num::BigInt& coins) {
  return SlotTools::FormatGoldUnit(coins, 0, 11);
}

void SetText(const std::shared_ptr<ui::Component>& c, std::string_view name, const std::string& text) {
  if (!ui::Alive(c)) return;
  if (auto t = c->Child<ui::TextField>(name)) t->SetText(text);
}

void Touch(const std::shared_ptr<ui::Object>& o, bool on) {
  if (ui::Alive(o)) o->SetTouchable(on);
}

void OnClick(const std::shared_ptr<ui::Button>& b, std::function<void()> fn) {
  if (!ui::Alive(b)) return;
  // Earlier listeners go first, so binding the same button twice still runs one handler for a tap.
  b->ClearClick();
  b->onClick.Add([fn = std::move(fn)](const ui::TouchEvent&) { fn(); });
}

// The multiplier digit a zone's name ends with; 0 when it ends otherwise.
int ZoneDigit(const ui::Object& zone) {
  // The last character alone counts: "x3" gives 3, a name ending in "12" gives 2, and an empty
  // name gives 0.
  const std::string& n = zone.name;
  return !n.empty() && n.back() >= '0' && n.back() <= '9' ? n.back() - '0' : 0;
}

// Slow at both ends and fastest in the middle: 0.25 gives 0.125, 0.5 gives 0.5 and 0.75 gives
// 0.875. The two halves meet at 0.5, so the pointer does not jump there.
float InOutQuad(float t) {
  return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
}

void TrackVideo(const std::string& package, const char* condition) {
  json::OrderedMap m;
  m.Set("video_condition", condition);
  // The same text as the placement handed to ShowRewardAd below; change both together.
  m.Set("video_mode", package + "prize double");
  MakeArrangements::TrackEventWithPlayerInfo("ads_video_trigger", m);
}

// Chests (16) or prize cards (17), each opening when the one before closes.
void ChainPrizes(int kind, int left) {
  // The count falls by one with each callback, so a count of 3 opens three popups in turn, and
  // zero or a negative count opens none.
  if (left <= 0) return;
  auto more = [kind, left] { ChainPrizes(kind, left - 1); };
  if (kind == 16)
    SlotTools::PopupPrizeBox(more);
  else
    SlotTools::PopupPrizeCard(more);
}

// The state of one open collect window.
struct CollectState {
  // The button handlers share ownership of this state and the pointer's setter watches it weakly,
  // so the state lives as long as the handlers do.
  int id = 0;
  int count = 0;
  // Stands until the pointer is over a zone whose name ends in 1 to 9. Between zones the last
  // value found is kept.
  int multiplier = 2;
  // Set by the first collect and never cleared, so one window pays once whichever button or ad
  // callback comes first.
  bool paid = false;
  tween::Tween pointer;
};

}  // namespace

// [SECTION] collect window

void SlotSantaDiceMaster::ShowCollectWindow(int id, int count) {
  // Two kinds of prize share the window: id 4 pays tickets and other ids pay coins, with count in
  // bets. The prize is recorded as a debt, the pointer starts to sweep, and both buttons end in
  // getPrize, which settles the debt and pays. bt_get pays the plain count, bt_get*2 the count
  // times the multiplier under the pointer after a rewarded ad.
  auto win = SlotTools::CreatePopupWindow(package, "Coin_Collect", {}, true, false, false);
  auto content = win ? win->content() : nullptr;
  auto dbl = content ? content->Child<ui::Component>("double") : nullptr;
  if (!dbl) {
    // Without its window the plain prize is paid.
    core::Log::Errorf("dice board {}: the collect window \"Coin_Collect\" cannot be made; paid plain",
                      package);
    if (win && ui::Alive(win)) win->Dispose();
    if (id == 4) {
      SlotShop::Inst().AddTicketCount(count);
    } else {
      // The count is in bets: a count of 3 at a bet of 1,000 pays 3,000 coins.
      PayCoins(num::BigInt(count) * num::BigInt(SlotTools::HistoryBet()), "coin cell");
    }
    return;
  }
  collectWindow = win;
  // Owed until a collect pays it: a quit or a kill with the window open pays it at the next start.
  if (id == 4)
    PrizeDebt::Owe(DebtId(), num::BigInt(0), count);
  else
    PrizeDebt::Owe(DebtId(), num::BigInt(count) * num::BigInt(SlotTools::HistoryBet()));
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  SlotAudio::Inst().PlaySoundLong("christmas_Coin_Collect");
  auto item = dbl->Child<ui::Button>("item");
  SetText(dbl, "n19", "");
  if (id == 4) {
    // Page 1 is the ticket look of the item; coins keep the page it was made with.
    if (item && item->numControllers() > 0) item->ControllerAt(0)->SetSelectedIndex(1);
    SetText(item, "count_down", "x" + std::to_string(count));
  } else {
    SetText(item, "count_down", Coins(num::BigInt(count) * num::BigInt(SlotTools::HistoryBet())));
  }
  auto state = std::make_shared<CollectState>();
  state->id = id;
  state->count = count;
  TrackVideo(package, "show_button");

  std::weak_ptr<ui::Component> weakDbl = dbl;
  std::weak_ptr<ui::Component> weakContent = content;
  auto pointer = dbl->FindChild("n9");
  std::weak_ptr<ui::Object> weakPointer = pointer;
  // Back and forth without end: a linear phase 0..2, eased on each leg.
  // Held weakly: the state keeps the tween that calls this.
  std::weak_ptr<CollectState> weakState = state;
  auto setPointer = [weakDbl, weakContent, weakPointer, weakState](float phase) {
    auto p = weakPointer.lock();
    auto d = weakDbl.lock();
    auto state = weakState.lock();
    if (!ui::Alive(p) || !ui::Alive(d) || !state) return;
    // The phase folds back after 1, so 0.5 and 1.5 both give a leg of 0.5, which puts the pointer
    // at 142 + 798 * 0.5 = 541. Phases 0 and 2 both give 142, so the restart of the loop is not
    // seen.
    const float leg = phase <= 1 ? phase : 2 - phase;
    const float x = kPointerFrom + (kPointerTo - kPointerFrom) * InOutQuad(leg);
    p->SetX(x);
    for (int i = kFirstZone; i <= kLastZone && i < d->numChildren(); ++i) {
      auto zone = d->GetChildAt(i);
      // The left edge belongs to the zone and the right edge does not, so on a shared border the
      // pointer counts for the right-hand zone. The search ends at the first zone hit, even if its
      // name gives no digit.
      if (zone && zone->x() <= x && x < zone->x() + zone->width()) {
        if (const int digit = ZoneDigit(*zone); digit > 0) state->multiplier = digit;
        break;
      }
    }
    if (auto c = weakContent.lock()) {
      if (auto twice = c->Child<ui::Button>("bt_get*2"))
        SetText(twice, "Price", "x" + std::to_string(state->multiplier));
    }
    // The product is taken in 64 bits before it becomes a BigInt, so a large count times the
    // multiplier does not overflow an int.
    SetText(
        d, "n19",
        Coins(num::BigInt(SlotTools::HistoryBet()) * num::BigInt(int64_t{state->count} * state->multiplier)));
  };
  if (pointer) {
    state->pointer = tween::TweenClock::ui()
                         .To<float>(0.0f, 2.0f, 2 * kPointerSeconds, setPointer)
                         .SetLoops(-1)
                         .SetTarget(pointer);
    // Places the pointer and fills the price and total labels at once, without waiting for the
    // first tick of the tween.
    setPointer(0);
  }

  std::weak_ptr<SlotSantaDiceMaster> weak = Self();
  std::weak_ptr<ui::Window> weakWin = win;
  // n is the final number of tickets or bets, with any multiplier already applied by the caller.
  // The object and window are held weakly because an ad can answer after either is gone, and then
  // nothing is paid here.
  auto getPrize = [weak, weakWin, weakContent, state](int n) {
    auto self = weak.lock();
    auto w = weakWin.lock();
    auto c = weakContent.lock();
    if (!self || !w || !c || state->paid) return;
    // Set before anything is paid, so a second tap or a late ad callback turns back at the check
    // above.
    state->paid = true;
    Touch(c->FindChild("bt_get"), false);
    Touch(c->FindChild("bt_get*2"), false);
    state->pointer.Kill();
    auto close = [weak, weakWin] {
      if (auto win2 = weakWin.lock(); ui::Alive(win2)) SlotTools::ClosePopupWindow(win2, true);
      if (auto s = weak.lock()) s->collectWindow.reset();
    };
    // The debt is struck off as the prize is paid here; left standing, it would be paid again at
    // the next start.
    PrizeDebt::Settle(self->DebtId());
    if (state->id == 4) {
      SlotShop::Inst().AddTicketCount(n);
      if (self->paidListener) self->paidListener("ticket cell", num::BigInt(n));
      close();
      return;
    }
    // With n = 6 and a bet of 1,000 this is 6,000 coins.
    const num::BigInt coins = num::BigInt(SlotTools::HistoryBet()) * num::BigInt(n);
    // Paid before the flight starts. The flight's last coin just sends COLLECT_COIN_END, the
    // partner of the START below, and closes the window.
    self->PayCoins(coins, "coin cell");
    SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_START, std::any(w));
    auto dbl2 = c->Child<ui::Component>("double");
    SlotTools::CreateCoinAction(dbl2 ? dbl2->FindChild("item") : nullptr, Coins64(coins), [close](bool last) {
      if (!last) return;
      SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_END);
      close();
    });
  };
  OnClick(content->Child<ui::Button>("bt_get"), [getPrize, state] {
    state->pointer.Kill();
    getPrize(state->count);
  });
  const std::string placement = package + "prize double";
  // The package name is copied into the handler, so a tap does not reach through a raw this.
  OnClick(content->Child<ui::Button>("bt_get*2"), [this_package = package, placement, getPrize, state] {
    TrackVideo(this_package, "click_video");
    // With no ad ready the window stays open and the pointer keeps moving; the player can still
    // take the plain prize or try again.
    if (!ADSDK::HasRewardedAd()) {
      SlotTools::PopupToast(0);
      return;
    }
    // Stopping the pointer fixes the multiplier for the time of the ad: a count of 3 stopped on 4
    // pays 12. Without a reward nothing is paid and bt_get still works.
    state->pointer.Pause();
    SlotTools::ShowRewardAd(placement, [getPrize, state](bool rewarded) {
      if (rewarded) getPrize(state->count * state->multiplier);
    });
  });
}

// [SECTION] penalty and prison

void SlotSantaDiceMaster::PopupPenalty(const num::BigInt& taken) {
  // taken is the positive sum to lose and is negated when it goes to TriggerGold. With the window
  // the coins go at the tap on "play"; without it they go at once.
  auto win = SlotTools::CreatePopupWindow(package, "Coin_Minus", {}, true, false, false);
  auto content = win ? win->content() : nullptr;
  if (!content) {
    if (win && ui::Alive(win)) win->Dispose();
    SlotUIMaster::Inst().TriggerGold(num::BigInt(0) - taken);
    return;
  }
  minusWindow = win;
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  SlotAudio::Inst().PlaySoundLong("christmas_chengfa");
  // "Coin_Minus" serves two popups: page 0 is the coin penalty, page 1 the prison.
  if (content->numControllers() > 0) content->ControllerAt(0)->SetSelectedIndex(0);
  if (auto coin = content->Child<ui::TextField>("coin")) coin->SetVar("count", Coins(taken));
  std::weak_ptr<SlotSantaDiceMaster> weak = Self();
  std::weak_ptr<ui::Window> weakWin = win;
  OnClick(content->Child<ui::Button>("play"), [weak, weakWin, taken] {
    auto self = weak.lock();
    auto w = weakWin.lock();
    if (!self || !ui::Alive(w)) return;
    SlotTools::ClosePopupWindow(w, true);
    self->minusWindow.reset();
    // The board window is passed here, not the popup, because the popup is already closing.
    SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_START, std::any(self->window));
    SlotUIMaster::Inst().TriggerGold(num::BigInt(0) - taken);
    auto content2 = self->Content();
    auto close = content2 ? content2->FindChild("bt_close") : nullptr;
    // The board's close button is off for the second between COLLECT_COIN_START and
    // COLLECT_COIN_END, so a tap on it cannot close the board in the middle of the pair.
    Touch(close, false);
    SlotAudio::Inst().PlaySoundLong("common_collect");
    std::weak_ptr<ui::Object> weakClose = close;
    tween::TweenClock::ui().Delay(1.0, [weakClose] {
      Touch(weakClose.lock(), true);
      SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_END);
    });
  });
}

void SlotSantaDiceMaster::PopupPrisonWindow() {
  auto win = SlotTools::CreatePopupWindow(package, "Coin_Minus", {}, true, false, false);
  auto content = win ? win->content() : nullptr;
  if (!content) {
    if (win && ui::Alive(win)) win->Dispose();
    return;
  }
  minusWindow = win;
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  SlotAudio::Inst().PlaySoundLong("christmas_chengfa");
  if (content->numControllers() > 0) content->ControllerAt(0)->SetSelectedIndex(1);
  // The same text variable as the penalty's sum, here filled with the current prisonCount.
  if (auto coin = content->Child<ui::TextField>("coin")) coin->SetVar("count", std::to_string(prisonCount));
  std::weak_ptr<SlotSantaDiceMaster> weak = Self();
  std::weak_ptr<ui::Window> weakWin = win;
  OnClick(content->Child<ui::Button>("go"), [weak, weakWin] {
    // The popup closes even if the activity object is gone; closing the board needs the object and
    // comes after.
    if (auto w = weakWin.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
    auto self = weak.lock();
    if (!self) return;
    self->minusWindow.reset();
    self->CloseBoard();
  });
}

// [SECTION] play and how-to

void SlotSantaDiceMaster::PopupPlay() {
  auto win = SlotTools::CreatePopupWindow(
      package, "Wheel_Collect", [] { BotChoices::Inst().WithdrawPrefix("window:Wheel_Collect/"); }, true,
      false, false);
  auto content = win ? win->content() : nullptr;
  if (!content) {
    if (win && ui::Alive(win)) win->Dispose();
    return;
  }
  playWindow = win;
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  ActivityStats::Count(package, "play popups");
  SetText(content, "n8", "X" + std::to_string(DiceCount()));
  std::weak_ptr<SlotSantaDiceMaster> weak = Self();
  std::weak_ptr<ui::Window> weakWin = win;
  OnClick(content->Child<ui::Button>("play"), [weak, weakWin] {
    // Withdrawn at the tap as well as in the window's close callback, so the choice is gone before
    // the board opens.
    BotChoices::Inst().WithdrawPrefix("window:Wheel_Collect/");
    if (auto w = weakWin.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
    auto self = weak.lock();
    if (!self) return;
    self->playWindow.reset();
    self->Show();
  });
  // The bot closes it: opening the board from a spin would leave the spins.
  BotChoices::Inst().Add("window:Wheel_Collect/bt_close");
}

void SlotSantaDiceMaster::PopupHowTo(std::function<void()> after) {
  auto content = Content();
  // The board takes no touch during the 0.8 seconds before the popup appears, so a die cannot be
  // rolled by tap in between. The delay gives touch back whether or not the popup is still there
  // to show.
  Touch(content, false);
  std::weak_ptr<SlotSantaDiceMaster> weak = Self();
  howToWindow = SlotTools::CreatePopupWindow(
      package, "detail_howtoplay",
      [weak, after = std::move(after)] {
        // The reference is dropped before after runs, so after already sees the popup as closed.
        // An empty after is allowed.
        if (auto self = weak.lock()) self->howToWindow.reset();
        if (after) after();
      },
      true, false, false);
  std::weak_ptr<ui::Window> weakWin = howToWindow;
  std::weak_ptr<ui::Component> weakContent = content;
  tween::TweenClock::ui().Delay(0.8, [weakWin, weakContent] {
    Touch(weakContent.lock(), true);
    if (auto w = weakWin.lock(); ui::Alive(w) && w->content())
      SlotTools::ShowPopupWindow(w, "popup_open", true);
  });
}

// [SECTION] chests and cards

void SlotSantaDiceMaster::PopupPrizes(int kind, int count) {
  // count is the number of popups, shown one after another, not an amount inside one popup.
  ChainPrizes(kind, count);
}
