// SlotTools: the ready-made reward dialogs and two screen aids around them.
//
// Index: [helpers] · [collect] · [common collect] · [daily mini-game win] ·
// [chest and card] · [coin pig] · [sale back] · [list arrows] · [spotlight]

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "SlotCore/ABTest/ABController.h"
#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/Loading/SlotLoading.h"
#include "SlotCore/SDK/ADSDK.h"
#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SlotCore/PopupQueue.h"
#include "SlotCore/SlotCore/PrizeDebt.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotShop/SlotBetPrice.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTimer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/CsFormat.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Input.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/Root.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

// [SECTION] helpers

namespace {

using Listener = std::function<void()>;
using WeakWindow = std::weak_ptr<ui::Window>;

// One key serves IsTick, Remove, Travel and Tick in PigPopup, so all four act on the same
// countdown.
constexpr const char* kPigTimer = "coin_pig_window";
constexpr int32_t kPigTimerSeconds = 259199;  // three days less one second
constexpr int32_t kDaySeconds = 86400;

// A listener that runs at most once, however many paths reach it.
Listener Once(Listener listener) {
  // The callable sits behind a shared pointer because std::function copies its target: copies of
  // the returned listener share this one slot, so a call through one of them uses it up for the
  // rest.
  auto slot = std::make_shared<Listener>(std::move(listener));
  return [slot] {
    // The callable is taken out and the slot emptied before the call, so a listener that reaches
    // itself again while running finds nothing to run. The explicit null is needed since a
    // moved-from std::function has an unspecified state. An empty listener passes through
    // harmlessly.
    Listener fn = std::move(*slot);
    *slot = nullptr;
    if (fn) fn();
  };
}

// Callbacks that outlive a frame hold the window weakly and come back through here. Null covers a
// destroyed window, one that is no longer alive, and a window without live content, so one check
// is enough for the caller.
ui::Ptr<ui::Component> ContentOf(const WeakWindow& weak) {
  auto win = weak.lock();
  if (!ui::Alive(win) || !ui::Alive(win->content())) return nullptr;
  return win->content();
}

template <class T>
ui::Ptr<T> Find(const ui::Ptr<ui::Component>& parent, std::string_view name) {
  // A null parent gives a null child, which lets lookups be chained and passed straight to SetText
  // or Roll without a check in between.
  return parent ? parent->Child<T>(name) : nullptr;
}

std::string CoinText(const num::BigInt& v) {
  return SlotTools::FormatGoldUnit(v, 0, 11);
}

void SetText(const ui::Ptr<ui::TextField>& text, std::string value) {
  if (ui::Alive(text)) text->SetText(std::move(value));
}

void TrackVideo(const char* condition, const std::string& mode) {
  json::OrderedMap params;
  params.Set("video_condition", condition);
  params.Set("video_mode", mode);
  MakeArrangements::TrackEventWithPlayerInfo("ads_video_trigger", params);
}

int32_t ToCount(const num::BigInt& v) {
  // Clamps before narrowing: a doubled diamond count of 4294967294 becomes 2147483647 instead of
  // wrapping to a negative number.
  if (v > num::BigInt(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v.ToInt64());
}

uint64_t ToFlightCoins(const num::BigInt& v) {
  // This number feeds the coin flight, not the balance, so an amount beyond 64 bits is capped here
  // while UpdateGold still receives the full BigInt.
  return v.FitsUInt64() ? v.ToUInt64() : std::numeric_limits<uint64_t>::max();
}

uint64_t Get(const std::map<std::string, uint64_t>& prizes, const char* key) {
  // Looked up with find because the map is const and a missing prize must read as zero, the same
  // as a prize listed with zero.
  auto it = prizes.find(key);
  return it == prizes.end() ? 0 : it->second;
}

// Rolls a text from `from` to `to`, one step a frame for at most 60 frames;
// the roll dies with the window.
void Roll(const WeakWindow& weak, const ui::Ptr<ui::TextField>& text, const num::BigInt& from,
          const num::BigInt& to, std::function<std::string(const num::BigInt&)> format, Listener done = {}) {
  // The roll runs over many frames, so it holds the text weakly and checks it at each step. A null
  // text is allowed: the steps then write nothing, and the finishing callback is still handed to
  // the sequence.
  std::weak_ptr<ui::TextField> weakText = text;
  tween::Sequence roll = SlotTools::CreateFlipNumberAction(
      1, 60, from, to,
      [weakText, format](const num::BigInt& v) {
        if (auto t = weakText.lock(); ui::Alive(t)) t->SetText(format(v));
      },
      std::move(done));
  if (auto content = ContentOf(weak)) roll.SetTarget(content);
}

// [SECTION] collect

// What one collect popup pays and shows.
struct CollectPlan {
  std::string videoName;  // the rewarded video's placement, and the analytics mode
  // The single amount, before the video doubles it. Collect multiplies by m when paying and rolls
  // the text from this value to the product.
  num::BigInt coin;
  int64_t diamonds = 0;
  int64_t tickets = 0;
  bool scrollSound = false;  // "num_scroll" while a doubled amount rolls
  // Name of the child in the window's content from which the coins take off; the daily game popup
  // uses another one.
  const char* flyFrom = "coin";
  Listener listener;
};

// Shared by the handlers of both collect buttons, so that a plain collect and a video collect see
// the same flag and pay from the same plan.
struct CollectState {
  // Weak, because the window's own buttons hold this state through their click handlers; a strong
  // pointer back would form a cycle and keep both alive.
  WeakWindow window;
  CollectPlan plan;
  bool collected = false;
  // The id the coins are owed under (PrizeDebt) while the window is open; empty: none.
  std::string debt;
};

// Pays the plan times m once, rolls the texts, flies the coins to the
// counter, then closes the window and runs the listener.
void Collect(const std::shared_ptr<CollectState>& state, int m) {
  // Both buttons and the video callback end up here, possibly one after the other. The flag lets
  // the first one through, and it is set before any payment so that nothing triggered further down
  // can pay again.
  if (state->collected) return;
  ui::Ptr<ui::Component> content = ContentOf(state->window);
  // Without content the state stays uncollected and nothing is paid, so this check has to come
  // before the flag is set.
  if (!content) return;
  state->collected = true;
  content->SetTouchable(false);
  const CollectPlan& plan = state->plan;
  // With a plan of 500 coins, m = 1 pays 500 and m = 2 pays 1000. The balance changes now; the
  // roll and the flight that follow are display, and cutting them short does not alter what was
  // paid.
  const num::BigInt coins = plan.coin * num::BigInt(m);
  // The debt was recorded for the single amount when the popup opened. It is cleared in the same
  // call that pays, so the coins do not stay owed after the player has them.
  if (!state->debt.empty()) PrizeDebt::Settle(state->debt);
  if (SlotPlayer* player = SlotPlayer::Inst())
    player->UpdateGold(coins, true);
  else
    core::Log::Error("collect popup: no player to pay " + coins.ToString());
  SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_START, content);
  if (m > 1 && plan.scrollSound) SlotAudio::Inst().PlaySoundLong("num_scroll");

  auto plain = [](const num::BigInt& v) { return v.ToString(); };
  // The plan's count was capped at INT32_MAX when it was built, so doubling it cannot overflow 64
  // bits; ToCount then caps the result once more for the shop.
  const int64_t diamonds = plan.diamonds * m;
  if (diamonds != 0) {
    SlotShop::Inst().AddDiamondCount(ToCount(num::BigInt(diamonds)));
    SlotUIMaster::Inst().Trigger(SlotUIMSG::DIAMOND, diamonds);
    // The item slot is optional in the layout. The shop has been credited already, so a missing
    // slot costs the number animation and nothing else.
    if (auto item2 = Find<ui::Component>(content, "item2"))
      Roll(state->window, Find<ui::TextField>(item2, "num"), num::BigInt(plan.diamonds),
           num::BigInt(diamonds), plain);
  }
  const int64_t tickets = plan.tickets * m;
  if (tickets != 0) {
    SlotShop::Inst().AddTicketCount(ToCount(num::BigInt(tickets)));
    if (auto item1 = Find<ui::Component>(content, "item1"))
      Roll(state->window, Find<ui::TextField>(item1, "num"), num::BigInt(plan.tickets), num::BigInt(tickets),
           plain);
  }

  WeakWindow weak = state->window;
  // Copies are taken because the lambda below runs when the roll ends, frames after this function
  // and its reference to the plan are gone.
  const uint64_t flightCoins = ToFlightCoins(plan.coin);
  const std::string flyFrom = plan.flyFrom;
  Listener listener = plan.listener;
  auto flyAway = [weak, flightCoins, flyFrom, listener] {
    ui::Ptr<ui::Component> content = ContentOf(weak);
    if (!content) return;
    ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
    // The coins fly to the counter of the running slot game. Without a game the target is null and
    // is passed on as such.
    ui::Ptr<ui::Object> counter = game ? game->_sCoinPosition() : nullptr;
    SlotTools::CollectCoinUI(
        content->Child<ui::Object>(flyFrom), counter, flightCoins, {},
        [weak, listener](bool done) {
          // The callback acts on the finishing report alone. The end message goes out first, then
          // the popup closes, then the listener runs, so a listener that opens the next dialog
          // does so after this one was told to close.
          if (!done) return;
          SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_END);
          if (auto w = weak.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
          if (listener) listener();
        },
        {}, "prop_coins", 10, "common", 1.5f, 0);
  };
  // The coin text's roll is the one that carries the flight, which is why it starts last and
  // receives flyAway as its finishing step. Diamonds and tickets roll beside it without holding
  // anything up.
  Roll(state->window, Find<ui::TextField>(content, "coin"), plan.coin, coins, CoinText, flyAway);
}

// "bt_collect" pays once; "bt_collect_2" pays twice for a watched video.
void WireCollectButtons(const std::shared_ptr<CollectState>& state, const ui::Ptr<ui::Component>& content) {
  // The click handlers own the state strongly and thereby keep it alive as long as the buttons
  // exist. The ad callback gets this weak pointer instead, so a pending video does not prolong the
  // popup's state.
  std::weak_ptr<CollectState> weakState = state;
  if (auto collect = Find<ui::Button>(content, "bt_collect")) {
    collect->SetTouchable(true);
    std::weak_ptr<ui::Button> weakBtn = collect;
    collect->onClick.Add([state, weakBtn](const ui::TouchEvent&) {
      // Disabled at once, ahead of Collect, which goes on to block the whole content.
      if (auto b = weakBtn.lock(); ui::Alive(b)) b->SetTouchable(false);
      Collect(state, 1);
    });
  }
  if (auto video = Find<ui::Button>(content, "bt_collect_2")) {
    video->SetTouchable(true);
    std::weak_ptr<ui::Button> weakBtn = video;
    video->onClick.Add([state, weakState, weakBtn](const ui::TouchEvent&) {
      // Checked before the tracking call, so a tap after the payment neither counts as a video
      // click nor starts an ad.
      if (state->collected) return;
      const std::string name = state->plan.videoName;
      TrackVideo("click_video", name);
      // With no ad ready the button stays enabled, and the player can try again or take the single
      // amount.
      if (!ADSDK::HasRewardedAd()) {
        SlotTools::PopupToast(0);
        return;
      }
      SlotTools::ShowRewardAd(name, [weakState, weakBtn](bool rewarded) {
        auto state = weakState.lock();
        // An unrewarded video changes nothing: both buttons keep working and the plan remains
        // unpaid. An expired state means the popup went away while the video ran.
        if (!rewarded || !state) return;
        if (auto b = weakBtn.lock(); ui::Alive(b)) b->SetTouchable(false);
        Collect(state, 2);
      });
    });
  }
}

}  // namespace

// [SECTION] common collect

void SlotTools::PopupCommonCollect(const std::string& tag, const std::map<std::string, uint64_t>& prizes,
                                   std::function<void()> listener, int page, bool baseCoin,
                                   bool isLimiteBet) {
  // Without baseCoin the "coin" entry is a final amount. With it the entry is a multiplier of the
  // bet: 20 at a bet of 1000 pays 20000. The tag "dailybonus-7" is exempt and is taken as a final
  // amount either way.
  num::BigInt coin(Get(prizes, "coin"));
  if (baseCoin && tag != "dailybonus-7")
    coin = coin * num::BigInt(isLimiteBet ? FixedHisBet() : HistoryBet());
  const uint64_t diamonds = Get(prizes, "diamond");
  const uint64_t tickets = Get(prizes, "ticket");
  const uint64_t missionScore = Get(prizes, "missionScore");
  const uint64_t cups = Get(prizes, "missionCup");
  const uint64_t passes = Get(prizes, "missionPasses");

  ui::Ptr<ui::Window> win = CreatePopupWindow("common", "Popup_collect_prop", {}, true, false, false);
  ui::Ptr<ui::Component> content = win->content();
  // Checked before the listener is moved into the plan further down, so it can still be called
  // here.
  if (!content) {
    // Nothing can be shown; the caller's flow still goes on.
    if (listener) listener();
    return;
  }
  ShowPopupWindow(win, "popup_reward");
  TrackVideo("show_button", tag);

  // A negative page asks for the layout to be chosen by the number of prize entries, counted from
  // zero: a map with coin and ticket has size 2 and selects index 1. Entries with a zero value
  // count too.
  const int layout = page >= 0 ? page : static_cast<int>(prizes.size()) - 1;
  if (content->numControllers() > 0)
    content->ControllerAt(0)->SetSelectedIndex(layout);
  else
    core::Log::Error("PopupCommonCollect: Popup_collect_prop has no layout controller");
  SetText(Find<ui::TextField>(content, "coin"), CoinText(coin));

  auto fill = [](const ui::Ptr<ui::Component>& item, uint64_t count, const char* icon) {
    if (!item) return;
    SetText(item->Child<ui::TextField>("num"), std::to_string(count));
    // A null icon leaves the loader as the layout set it; that is how the second slot shows
    // diamonds.
    if (!icon) return;
    if (auto loader = item->Child<ui::Loader>("icon")) loader->SetUrl(icon);
  };
  // One slot shows one prize. Diamonds win over pass points here, so when both are present the
  // pass points do not appear in this slot.
  auto item2 = Find<ui::Component>(content, "item2");
  if (diamonds > 0)
    fill(item2, diamonds, nullptr);
  else if (passes > 0)
    fill(item2, passes, "ui://common/item_pass");
  // The first non-zero prize in this order takes the slot: tickets, mission score, cups, then
  // diamonds. With diamonds and no other candidate, both slots are filled with the diamond count.
  auto item1 = Find<ui::Component>(content, "item1");
  if (tickets > 0)
    fill(item1, tickets, "ui://common/item_double");
  else if (missionScore > 0)
    fill(item1, missionScore, "ui://common/item_task");
  else if (cups > 0)
    fill(item1, cups, "ui://common/item_7day");
  else if (diamonds > 0)
    fill(item1, diamonds, "ui://common/item_diamond");
  TrackVideo("show_button", tag);

  // Created after the window is up; the button handlers wired at the end become its owners.
  auto state = std::make_shared<CollectState>();
  state->window = win;
  // Mission points, cups and pass points are the caller's to grant.
  state->plan = CollectPlan{tag,
                            coin,
                            static_cast<int64_t>(std::min<uint64_t>(diamonds, INT32_MAX)),
                            static_cast<int64_t>(std::min<uint64_t>(tickets, INT32_MAX)),
                            true,
                            "coin",
                            Once(std::move(listener))};
  WireCollectButtons(state, content);
}

// [SECTION] daily mini-game win

namespace {

// Common path for the daily game win and for the chest and card prizes. The debt id separates
// them: when it is empty, nothing is recorded as owed while the popup is open.
void ShowDailyGameWin(uint64_t winCoin, std::function<void()> listener, std::string debt) {
  SlotTools::AddPackage("dailygame");
  ui::Ptr<ui::Window> win =
      SlotTools::CreatePopupWindow("dailygame", "popup_collect_coin", {}, true, false, false);
  ui::Ptr<ui::Component> content = win->content();
  if (!content) {
    // Nothing can be shown, so nothing is paid; the caller's flow goes on.
    core::Log::Errorf("PopupDailyGameWin: {} coins not paid, the popup cannot be shown", winCoin);
    if (listener) listener();
    return;
  }
  SlotTools::ShowPopupWindow(win, "popup_open");
  SetText(Find<ui::TextField>(content, "coin"), CoinText(num::BigInt(winCoin)));
  TrackVideo("show_button", "dailygameslot");
  auto state = std::make_shared<CollectState>();
  state->window = win;
  // Diamonds and tickets are zero, so Collect skips both of those branches and handles coins
  // alone, without the scroll sound when doubled.
  state->plan =
      CollectPlan{"dailygameslot", num::BigInt(winCoin), 0, 0, false, "n4", Once(std::move(listener))};
  // Owed after the content check, so a popup that could not open leaves no debt. The id is then
  // moved into the state, where Collect finds it to settle; both steps must use the same id.
  if (!debt.empty()) PrizeDebt::Owe(debt, num::BigInt(winCoin));
  state->debt = std::move(debt);
  WireCollectButtons(state, content);
}

}  // namespace

void SlotTools::PopupDailyGameWin(uint64_t winCoin, std::function<void()> listener) {
  ShowDailyGameWin(winCoin, std::move(listener), {});
}

// [SECTION] chest and card

namespace {

// The "$0.99" price's coins at the reference bet, in hundredths.
uint64_t CentCoins() {
  // Integer division, so the remainder is lost before the caller multiplies. If the price gives
  // 1000050 coins, a hundredth is 10000, and a draw of 25 pays 250000.
  return SlotBetPrice::Inst().GetCoin("$0.99") / 100;
}

// Opens the win popup for `coins`; when it closes, the reveal window closes
// and the caller's listener runs.
// A chest's or a card's coins are owed from the reveal to the collect.
void PayThroughWinPopup(uint64_t coins, const WeakWindow& reveal, const Listener& listener) {
  // The reveal window stays open beneath the win popup and is closed by the listener, once the
  // coins have been collected. Chest and card share the one debt id.
  ShowDailyGameWin(
      coins,
      [reveal, listener] {
        if (auto w = reveal.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
        if (listener) listener();
      },
      "prize:revealed");
}

}  // namespace

void SlotTools::PopupPrizeBox(std::function<void()> listener) {
  // The same wrapped listener serves the early exit and the win popup, so the caller's flow
  // continues at most once.
  Listener done = Once(std::move(listener));
  AddPackage("dailygame");
  ui::Ptr<ui::Window> win = CreatePopupWindow("dailygame", "Box");
  if (!win->content()) {
    if (done) done();
    return;
  }
  ShowPopupWindow(win);
  DelayCall(0.3f, [] { SlotAudio::Inst().PlaySoundLong("box_open"); });
  WeakWindow weak = win;
  // A chest without its animation opens at once: the prize still comes.
  SkeletonLoaderExtend::SafelyPlayOnce(
      Find<ui::SkeletonLoader>(win->content(), "box"), "big_Treasure Chest2", [weak, done] {
        if (!ContentOf(weak)) return;
        // Drawn when the animation ends, as the chest displays no amount before that. The draw of
        // 20 to 30 hundredths puts the prize at roughly a fifth to a third of the price's coins.
        const uint64_t coins = CentCoins() * static_cast<uint64_t>(SlotRandom::GetSlotRandom(20, 30));
        PayThroughWinPopup(coins, weak, done);
      });
}

void SlotTools::PopupPrizeCard(std::function<void()> listener) {
  Listener done = Once(std::move(listener));
  // Drawn up front, unlike the chest's, because the card's face shows the amount. The same value
  // is captured for the win popup, so what is revealed is what is offered there.
  const uint64_t winCoin = CentCoins() * static_cast<uint64_t>(SlotRandom::GetSlotRandom(30, 50));
  AddPackage("dailygame");
  ui::Ptr<ui::Window> win = CreatePopupWindow("dailygame", "Card");
  ui::Ptr<ui::Component> content = win->content();
  if (!content) {
    if (done) done();
    return;
  }
  ShowPopupWindow(win);
  SetText(Find<ui::TextField>(content, "coin"), "$" + CoinText(num::BigInt(winCoin)));
  DelayCall(0.9f, [] { SlotAudio::Inst().PlaySoundLong("card_open"); });
  WeakWindow weak = win;
  // Shared by the two ways out below: the end of the card's first transition, or an immediate call
  // when the card has none.
  auto reveal = [weak, winCoin, done] {
    if (ContentOf(weak)) PayThroughWinPopup(winCoin, weak, done);
  };
  ui::Ptr<ui::Transition> turn = content->numTransitions() > 0 ? content->TransitionAt(0) : nullptr;
  if (!turn) {
    core::Log::Error("PopupPrizeCard: Card has no transition; revealed at once");
    reveal();
    return;
  }
  turn->Play(reveal);
}

// [SECTION] coin pig

void SlotTools::PigPopup() {
  if (ABController::Instance().PopupMain == 1) {
    // A reference into SlotLoading, so setting it below is remembered there. Later calls on this
    // path return early until something resets the flag, and the event is queued once.
    bool& shown = SlotLoading::Inst().isPopupMain;
    if (shown) return;
    shown = true;
    PopupQueue::Inst().PushWindow([] { NewSlotEvent::Trigger(SlotEventCmd::OnShowEvent, "PIGGY DAY"); });
    return;
  }
  AddPackage("gift_coinpig");
  ui::Ptr<ui::Window> win = CreatePopupWindow("gift_coinpig", "pig_start");
  ui::Ptr<ui::Component> content = win->content();
  if (!content) return;
  ShowPopupWindow(win);
  WeakWindow weak = win;
  if (auto go = Find<ui::Button>(content, "bt_go")) {
    go->onClick.Add([weak](const ui::TouchEvent&) {
      // Closes the teaser once the piggy bank view is done; unbound, the teaser stays.
      SlotUIMaster::Inst().Trigger(SlotUIMSG::COIN_PIG, {}, Once([weak] {
                                     if (auto w = weak.lock(); ui::Alive(w) && w->showing())
                                       SlotTools::ClosePopupWindow(w, true);
                                   }));
    });
  }
  SlotTimer& timers = SlotTimer::Inst();
  // A countdown that is already running is left alone, so reopening the teaser does not restart
  // the three days. Only a stopped or missing one is removed and started afresh.
  if (!timers.IsTick(kPigTimer)) {
    timers.Remove(kPigTimer);
    timers.Travel(kPigTimer, kPigTimerSeconds);
  }
  auto timer = Find<ui::TextField>(content, "timer");
  if (!timer) return;
  std::weak_ptr<ui::TextField> weakTimer = timer;
  // The text is captured weakly because the timer service outlives the popup and may tick after it
  // has closed.
  timers.Tick(timer, kPigTimer, [weakTimer](int32_t left) {
    auto t = weakTimer.lock();
    if (!ui::Alive(t)) return;
    // From one full day upward the text shows whole days, rounded down: 259199 seconds give 2. At
    // 86399 it switches to the clock below.
    if (left > kDaySeconds - 1) {
      t->SetVar("time", std::to_string(left / kDaySeconds));
      return;
    }
    // Negative time is held at zero so the clock stops at 00:00:00. Example: 3661 seconds give
    // 3661 / 3600 = 1, 61 % 60 = 1 and 3661 % 60 = 1, shown as 01:01:01.
    const int32_t clamped = std::max(left, 0);
    t->SetText(core::CsFormat("{0:00}:{1:00}:{2:00}", {clamped / 3600, clamped / 60 % 60, clamped % 60}));
  });
}

// [SECTION] sale back

void SlotTools::PopupSaleBack() {
  AddPackage("sale_back");
  ui::Ptr<ui::Window> win = CreatePopupWindow("sale_back", "sale_back");
  ui::Ptr<ui::Component> content = win->content();
  if (!content) return;
  ShowPopupWindow(win);
  // Coin, diamond, pack card and ticket, one of each; the coin shows at the clamped bet.
  const std::string counts[] = {FormatGoldUnit(num::BigInt(FixedHisBet())), "1", "1", "1"};
  for (int i = 0; i < 4; ++i) {
    // Children are numbered from 1 and the array from 0, so prop_1 takes the bet amount and prop_2
    // to prop_4 take the ones. A missing child is skipped.
    if (auto prop = Find<ui::Component>(content, "prop_" + std::to_string(i + 1)))
      SetText(prop->Child<ui::TextField>("nu"), counts[i]);
  }
  if (auto btnFree = Find<ui::Button>(content, "btn_free")) {
    WeakWindow weak = win;
    // Handlers already on the button are removed first, leaving the close below as its single
    // click action.
    btnFree->ClearClick();
    btnFree->onClick.Add([weak](const ui::TouchEvent&) {
      if (auto w = weak.lock(); ui::Alive(w) && w->showing()) SlotTools::ClosePopupWindow(w, true);
    });
  }
}

uint64_t SlotTools::RewardCount(uint64_t t) {
  // Multiplied as BigInt because the product of two large values can exceed 64 bits; it is then
  // capped at the maximum instead of wrapping round.
  const num::BigInt v = num::BigInt(t) * num::BigInt(HistoryBet());
  return v.FitsUInt64() ? v.ToUInt64() : std::numeric_limits<uint64_t>::max();
}

// [SECTION] list arrows

void SlotTools::ListWithButton(const ui::Ptr<ui::List>& list, const ui::Ptr<ui::Button>& left,
                               const ui::Ptr<ui::Button>& right) {
  if (!ui::Alive(list) || !ui::Alive(left) || !ui::Alive(right)) {
    core::Log::Error("ListWithButton: a list and both arrows are needed");
    return;
  }
  // Position counted from 1 and shared by both arrow handlers, which is why it lives on the heap:
  // it must outlast this call. The list is taken to start at its left end, so the left arrow
  // begins hidden.
  auto index = std::make_shared<int>(1);
  left->SetVisible(false);
  std::weak_ptr<ui::List> weakList = list;
  std::weak_ptr<ui::Button> weakLeft = left, weakRight = right;
  left->onClick.Add([weakList, weakLeft, weakRight, index](const ui::TouchEvent&) {
    auto l = weakList.lock();
    if (!ui::Alive(l)) return;
    l->scroll().ScrollLeft(1, true);
    // The arrows change here as soon as the first position is reached, without waiting for the
    // scroll animation. Resetting to 1 keeps further taps from driving the count below the start.
    if (--*index <= 1) {
      *index = 1;
      if (auto b = weakLeft.lock()) b->SetVisible(false);
      if (auto b = weakRight.lock()) b->SetVisible(true);
    }
  });
  right->onClick.Add([weakList, weakLeft, weakRight, index](const ui::TouchEvent&) {
    auto l = weakList.lock();
    if (!ui::Alive(l)) return;
    l->scroll().ScrollRight(1, true);
    // Read at each tap, so items added after the wiring count. With 3 items, two taps on the right
    // arrow take the index from 1 to 3, and the right arrow hides.
    const int pages = l->numItems();
    if (++*index >= pages) {
      *index = pages;
      if (auto b = weakLeft.lock()) b->SetVisible(true);
      if (auto b = weakRight.lock()) b->SetVisible(false);
    }
  });
  // Decides from where the pane really stopped, so it also covers swipes that bypass the arrows.
  // In the middle of the list this is what shows both arrows together.
  list->scroll().onScrollEnd.Add([weakList, weakLeft, weakRight] {
    auto l = weakList.lock();
    auto lb = weakLeft.lock();
    auto rb = weakRight.lock();
    if (!ui::Alive(l) || !lb || !rb) return;
    lb->SetVisible(true);
    rb->SetVisible(true);
    if (l->scroll().atLeftEnd())
      lb->SetVisible(false);
    else if (l->scroll().atRightEnd())
      rb->SetVisible(false);
  });
}

// [SECTION] spotlight

// Kept by the input, so every way of tapping takes the guided tap alike.
std::vector<ui::Ptr<ui::Object>> SlotTools::GuideTargets() {
  return ui::Input::Guided();
}

void SlotTools::SetGuideTargets(std::vector<std::weak_ptr<ui::Object>> targets) {
  ui::Input::SetGuided(std::move(targets));
}

// Dims the screen and lifts the guides out of their parents onto the root, above the dim layer,
// then waits for a tap. Restoring puts each surviving guide back and runs the listener. With first
// set, just the first guide is registered as the guided target, and the tap must hit it.
void SlotTools::BrightGuide(std::vector<ui::Ptr<ui::Object>> guides, std::function<void()> listener,
                            bool first) {
  ui::Root& root = ui::Root::Inst();
  auto dim = std::make_shared<ui::Graph>();
  dim->name = "bright_guide_dim";
  dim->DrawRect(ui::Root::kDesignWidth, ui::Root::kDesignHeight, 0, {}, ui::Color{0, 0, 0, 0.8f});
  dim->MakeFullScreen();
  root.AddChild(dim);
  auto tap = std::make_shared<ui::Button>();
  tap->name = "bright_guide_tap";
  tap->RemoveSound();
  tap->MakeFullScreen();
  // The guides are added to the root after this button; the high sorting order keeps it above
  // them, so taps on a guide arrive here and not at the guide's own handlers.
  tap->SetSortingOrder(1000);
  root.AddChild(tap);

  struct Lifted {
    ui::Ptr<ui::Object> guide;
    std::weak_ptr<ui::Component> parent;
    int index = 0;
    ui::Vec2 global;
  };
  auto lifted = std::make_shared<std::vector<Lifted>>();
  for (const auto& g : guides) {
    if (!ui::Alive(g)) continue;
    g->ClearRelations();
    ui::Component* parent = g->parent();
    // Parent, index and global position must be read before AddChild below, which moves the guide
    // out of its old parent.
    Lifted l{g, {}, 0, g->LocalToGlobal({0, 0})};
    if (parent) {
      l.parent = std::static_pointer_cast<ui::Component>(parent->shared_from_this());
      // Taken after earlier guides have left the parent. If siblings at 2 and 3 are both lifted,
      // each records 2. Restoring in reverse inserts the second at 2, then the first at 2, which
      // pushes the second back to 3.
      l.index = parent->GetChildIndex(*g);
    }
    root.AddChild(g);
    // Converted from global to root coordinates, so the guide stays at the same spot on screen
    // under its new parent.
    g->SetPosition(root.GlobalToLocal(l.global));
    lifted->push_back(std::move(l));
  }

  std::weak_ptr<ui::Graph> weakDim = dim;
  std::weak_ptr<ui::Button> weakTap = tap;
  std::vector<std::weak_ptr<ui::Object>> targets;
  for (const auto& l : *lifted)
    if (!first || targets.empty()) targets.push_back(l.guide);
  SetGuideTargets(std::move(targets));
  auto restore = Once([weakDim, weakTap, lifted, listener = std::move(listener)] {
    // Cleared first, and the listener runs last, so a listener that starts the next guide step
    // sets its own targets without having them wiped here.
    SetGuideTargets({});
    for (const auto& layer : {std::static_pointer_cast<ui::Object>(weakDim.lock()),
                              std::static_pointer_cast<ui::Object>(weakTap.lock())}) {
      if (!layer) continue;
      layer->RemoveFromParent();
      layer->Dispose();
    }
    // Back to front, so each remembered index holds among its siblings.
    for (auto it = lifted->rbegin(); it != lifted->rend(); ++it) {
      if (!ui::Alive(it->guide)) continue;
      auto parent = it->parent.lock();
      // The original parent is gone, so there is nowhere to return the guide; it is just taken off
      // the root.
      if (!ui::Alive(parent)) {
        it->guide->RemoveFromParent();
        continue;
      }
      parent->AddChildAt(it->guide, it->index);
      // Worked out again from the global position, so the guide returns to its old place on screen
      // even if the parent has moved in the meantime.
      it->guide->SetPosition(parent->GlobalToLocal(it->global));
    }
    // Drops the strong pointers that kept the guides alive while they were lifted.
    lifted->clear();
    if (listener) listener();
  });
  // With first set only a tap inside the first guide restores; with no guide any tap does.
  std::weak_ptr<ui::Object> firstGuide = first && !lifted->empty() ? lifted->front().guide : nullptr;
  tap->onClick.Add([firstGuide, first, restore](const ui::TouchEvent& e) {
    if (first) {
      // If the first guide no longer exists, the test is skipped and any tap restores, so the
      // player is not stuck behind the dim layer.
      if (auto g = firstGuide.lock()) {
        // The guide is a child of the root while lifted, so its x and y are root coordinates and
        // the tap must be converted to match. The comparison is strict: with x = 100 and width 50,
        // a tap at 120 is inside, while 100 and 150 are not.
        const ui::Vec2 p = ui::Root::Inst().GlobalToLocal(e.position);
        const bool inside =
            p.x > g->x() && p.x < g->x() + g->width() && p.y > g->y() && p.y < g->y() + g->height();
        if (!inside) return;
      }
    }
    restore();
  });
}
