// The egg hunt's prize popups: the grant of a revealed egg by kind, the
// rabbit window with the end prize, the six-rabbit congratulation, the
// end-prize strip, the how-to, the full-grid popup and the coin egg's
// multiplier window.
//
// Index: [SECTION] grant · [SECTION] rabbits and the end prize · [SECTION] small popups · [SECTION] coin egg

#include <algorithm>
#include <utility>

#include "SlotCore/SDK/ADSDK.h"
#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SlotCore/PrizeDebt.h"
#include "SlotCore/SlotCore/SlotActivity/ActivityStats.h"
#include "SlotCore/SlotCore/SlotActivity/EasterEgg.h"
#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace Zeph::Activity {

namespace {

// The pointer of the coin window sweeps x from 97 to 904; kPointerSeconds is the time for one
// direction, so there and back takes 2.5 s.
constexpr float kPointerFrom = 97;
constexpr float kPointerTo = 904;
constexpr double kPointerSeconds = 1.25;
// The multiplier zones are children 8 to 14 of "double1". They are found by position, so
// reordering the children in the package breaks the lookup.
constexpr int kFirstZone = 8;
constexpr int kZones = 7;

template <class T = ui::Object>
std::shared_ptr<T> Get(const std::shared_ptr<ui::Component>& c, std::string_view name) {
  // A dead component, a missing child and a child of another type all give null, so callers need
  // one test only.
  return ui::Alive(c) ? std::dynamic_pointer_cast<T>(c->FindChild(name)) : nullptr;
}

void SetText(const std::shared_ptr<ui::Component>& c, std::string_view name, const std::string& text) {
  if (auto t = Get<ui::TextField>(c, name)) t->SetText(text);
}

num::BigInt Bets(int64_t units) {
  // Coin prizes are counted in bets: 2 units at a history bet of 500 are 1000 coins.
  return num::BigInt(units) * num::BigInt(SlotTools::HistoryBet());
}

std::string CoinText(int64_t units, uint16_t decimals) {
  return SlotTools::FormatGoldUnit(Bets(units), decimals, 11);
}

void VideoTrigger(const char* condition) {
  json::OrderedMap m;
  m.Set("video_condition", condition);
  m.Set("video_mode", "easter_coin_collect");
  MakeArrangements::TrackEventWithPlayerInfo("ads_video_trigger", m);
}

// A popup of the package, shown, with its close listener; null when it cannot be made.
std::shared_ptr<ui::Window> Open(const std::string& package, const std::string& comp,
                                 std::function<void()> onClose = {}) {
  auto w = SlotTools::CreatePopupWindow(package, comp, std::move(onClose), true, false, false);
  // A window without content counts as a failure as well. Open does not run onClose itself in that
  // case, so a caller whose flow depends on it must go on by its own path, as PopupHowTo and
  // PopupCongrate do.
  if (!w || !w->content()) {
    core::Log::Errorf("egg hunt: no popup \"{}\" in {}", comp, package);
    return nullptr;
  }
  SlotTools::ShowPopupWindow(w, "popup_open", true);
  return w;
}

void OnClick(const std::shared_ptr<ui::Component>& c, std::string_view name, std::function<void()> f) {
  auto b = Get<ui::Button>(c, name);
  if (!b) {
    core::Log::Errorf("egg hunt: a popup without its button \"{}\"", name);
    return;
  }
  // Leaves f as the only click handler, even on a button that already had one.
  b->onClick.Clear();
  b->onClick.Add([f = std::move(f)](const ui::TouchEvent&) { f(); });
}

}  // namespace

// [SECTION] grant

void EasterEgg::CollectPrize(int type, float count, const std::shared_ptr<ui::Object>& start,
                             std::function<void(bool)> listener, bool fly) {
  // Adapts the listener for popups that only report being closed: closing counts as done, and a
  // missing listener is allowed.
  auto go = [listener] {
    if (listener) listener(true);
  };
  switch (static_cast<PrizeType>(type)) {
    case PrizeType::COIN: {
      // The cast drops a fraction before the bet is applied, so a count of 2.9 pays 2 bets.
      const num::BigInt coins = Bets(static_cast<int64_t>(count));
      if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(coins, true);
      PrizeDebt::Settle(DebtId());
      ActivityStats::Book(package, "coin egg", coins);
      // With fly off the listener is not called at all, so such a caller has to refresh the window
      // itself, as the fallback in CollectCoinEgg does.
      if (fly) SlotTools::CreateCoinAction(start, coins.ToUInt64(), listener);
      break;
    }
    case PrizeType::TICKET:
    case PrizeType::HAMMER:
    case PrizeType::COIN10:
      // Nothing is added here for these three kinds; the listener is just told that the prize is
      // done.
      go();
      break;
    case PrizeType::DIAMOND:
      // The listener runs before the DIAMOND message, and without a listener the message is not
      // sent.
      if (listener) {
        listener(true);
        SlotUIMaster::Inst().Trigger(SlotUIMSG::DIAMOND);
      }
      break;
    case PrizeType::RABBIT:
      // Raised after the roll has shown this rabbit: FrameChange uses the old value as the index
      // of the rabbit to draw, and RandomFrameKind stops drawing rabbits once it reaches kRabbits.
      rabbitShowId += 1;
      if (rabbitCount >= kRabbits)
        PopupCongrate(go);
      else
        ExhibitRabbits(go);
      break;
    case PrizeType::BOX:
      SlotTools::PopupPrizeBox(go);
      break;
    case PrizeType::CARD:
      SlotTools::PopupPrizeCard(go);
      break;
    case PrizeType::PACK_CARD1:
    case PrizeType::PACK_CARD2:
    case PrizeType::PACK_CARD3: {
      std::shared_ptr<SlotHotMaster> album = SlotActivityMaster::Inst().GetHotMaster("pack_cardmain");
      if (album && album->Valid()) {
        // The pack kinds follow one another in the enum, so the distance from PACK_CARD1 plus one
        // is the level: PACK_CARD2 gives 2.
        const int level = type - static_cast<int>(PrizeType::PACK_CARD1) + 1;
        album->PopupGetBag(level, 1, package, go, nullptr, true);
      } else {
        // With no valid album the listener is still told, so the window is refreshed and the hunt
        // goes on.
        go();
      }
      break;
    }
    case PrizeType::WHEEL:
      SlotTools::PopupWheel(go);
      break;
    default:
      core::Log::Errorf("egg hunt: no prize of kind {}", type);
      go();
      break;
  }
  // Cleared as soon as the grant has been started, which can be well before a popup closes or the
  // coins land. A listener called directly in the switch still sees it set.
  breaking = false;
}

// [SECTION] rabbits and the end prize

void EasterEgg::ExhibitRabbits(std::function<void()> onClose) {
  // Kept in a member and not in the window's close handler, because the window is reused: each
  // call replaces the callback that the next close will run.
  rabbitClose = std::move(onClose);
  EnsureOrders();
  // Built only when there is no usable window; otherwise the earlier one is shown again with its
  // marks renewed below.
  if (!rabbitWindow || !ui::Alive(rabbitWindow) || !rabbitWindow->content()) {
    std::weak_ptr<EasterEgg> weak = Weak();
    rabbitWindow = SlotTools::CreatePopupWindow(
        package, "Popup_Bunny",
        [weak, pkg = package] {
          // The window outlives a registry refresh; the hunt made since then takes its close.
          std::shared_ptr<EasterEgg> self = weak.lock();
          if (!self)
            self = std::dynamic_pointer_cast<EasterEgg>(SlotActivityMaster::Inst().GetHotMaster(pkg));
          if (!self) return;
          // Taken out of the member before it runs, so it runs once, and a callback that opens the
          // rabbits again can store a new one without losing it.
          std::function<void()> f = std::move(self->rabbitClose);
          self->rabbitClose = nullptr;
          if (f) f();
        },
        true, true, false);
    if (!rabbitWindow || !rabbitWindow->content()) {
      core::Log::Errorf("egg hunt: no \"Popup_Bunny\" in {}", package);
      rabbitWindow.reset();
      // The caller waits for a close, so a window that cannot be made is reported as closed.
      if (auto f = std::move(rabbitClose)) f();
      return;
    }
  }
  SlotTools::ShowPopupWindow(rabbitWindow, "popup_open", true);
  auto c = rabbitWindow->content();
  for (size_t n = 0; n < rabbitIdxs.size() && n < static_cast<size_t>(kRabbits); ++n) {
    // Position n stands for the rabbit numbered rabbitIdxs[n] + 1, and the first nowRabbitId
    // positions are open. With rabbitIdxs starting 3, 0 and nowRabbitId 1, "Bunny_4" shows
    // "success" and "Bunny_1" shows "lock".
    auto b = Get<ui::Component>(c, "Bunny_" + std::to_string(rabbitIdxs[n] + 1));
    if (b && b->numControllers() > 0)
      b->ControllerAt(0)->SetSelectedPage(static_cast<int32_t>(n) < nowRabbitId ? "success" : "lock");
  }
  BindEndPrize(Get<ui::Component>(c, "reward"));
  auto get = Get<ui::Button>(c, "get");
  if (get) {
    // The same condition that TakeEndPrize tests again for itself, so the grey look is not what
    // protects the prize.
    get->SetGrayed(!(rabbitCount >= kRabbits && !endPrizeCollect));
    std::weak_ptr<EasterEgg> weak = Weak();
    // The window is shown many times; without this each showing would add one more handler.
    get->onClick.Clear();
    get->onClick.Add([weak](const ui::TouchEvent&) {
      if (auto self = weak.lock()) self->TakeEndPrize();
    });
  }
}

void EasterEgg::TakeEndPrize() {
  // Makes early and repeated taps harmless: the prize needs all rabbits and can be taken once.
  if (rabbitCount < kRabbits || endPrizeCollect) return;
  auto c = rabbitWindow && ui::Alive(rabbitWindow) ? rabbitWindow->content() : nullptr;
  const std::optional<num::BigInt> coins = CollectEndPrize();
  // Without an amount there is no coin flight and the button stays as it was.
  if (!coins) return;
  auto strip = Get<ui::Component>(c, "reward");
  SlotTools::CreateCoinAction(Get(strip, "coin1"), coins->ToUInt64(), nullptr);
  if (auto get = Get<ui::Button>(c, "get")) get->SetGrayed(true);
  SlotUIMaster::Inst().Trigger(SlotUIMSG::DIAMOND);
}

void EasterEgg::PopupCongrate(std::function<void()> onClose) {
  std::weak_ptr<EasterEgg> weak = Weak();
  auto w = Open(package, "Bunny_unlock");
  if (!w) {
    // The congratulation is only a step on the way to the rabbit window, so when it cannot be made
    // the rabbits open at once and carry onClose themselves.
    ExhibitRabbits(std::move(onClose));
    return;
  }
  // The handler is stored in a button of this same window; a strong pointer would make the window
  // keep itself alive.
  std::weak_ptr<ui::Window> ww = w;
  OnClick(w->content(), "go", [weak, ww, onClose] {
    auto self = weak.lock();
    auto win = ww.lock();
    // Once the window no longer shows, further taps must not open the rabbits again.
    if (!self || !win || !win->showing()) return;
    SlotTools::ClosePopupWindow(win, true);
    // onClose is handed on and runs when the rabbit window closes, not when this one does.
    self->ExhibitRabbits([onClose] {
      if (onClose) onClose();
    });
  });
}

void EasterEgg::BindEndPrize(const std::shared_ptr<ui::Component>& strip) {
  if (!ui::Alive(strip) || stages.empty()) return;
  // The end prize is read from the last stage, whichever stage is being played. Entry 0 holds the
  // coins, entry 2 goes to the first prop and entry 1 to the second; a missing entry counts as 0.
  const std::vector<SlotPrize>& p = stages.back().prizes;
  auto at = [&p](size_t k) -> int64_t { return k < p.size() ? p[k].count : 0; };
  SetText(strip, "coin", SlotTools::FormatGoldUnit(Bets(at(0)), 2));
  SetText(strip, "prop1_num", "x" + std::to_string(at(2)));
  SetText(strip, "prop2_num", "x" + std::to_string(at(1)));
  // The strip comes in two layouts. One with "+10%_num" shows the plain coins and the bonus side
  // by side, and its controller shows the bonus page only when there is a bonus.
  if (auto pct = Get<ui::TextField>(strip, "+10%_num")) {
    pct->SetText("+" + std::to_string(static_cast<int64_t>(coinUp * 100)) + "%");
    if (strip->numControllers() > 0) strip->ControllerAt(0)->SetSelectedIndex(coinUp != 0 ? 1 : 0);
    return;
  }
  // The other layout has no place for the bonus, so it is worked into the coins: 200 units with a
  // coinUp of 0.5 show as 300 bets.
  SetText(strip, "coin",
          SlotTools::FormatGoldUnit(Bets(static_cast<int64_t>((coinUp + 1) * static_cast<float>(at(0)))), 2));
}

// [SECTION] small popups

void EasterEgg::PopupHowTo(std::function<void()> listener) {
  // The listener is passed by copy because it is still needed here: it runs even when the popup
  // cannot be made. The first tour depends on that, since the window stays untouchable until then.
  if (!Open(package, "detail_howtoplay", listener) && listener) listener();
}

void EasterEgg::PopupLeisure() {
  ActivityStats::Count(package, "Hammer_Collect");
  // The same string is given to offerTap on opening and on closing, so the two reports can be
  // matched.
  const std::string close = "window:Hammer_Collect/bt_close";
  auto self = Weak();
  auto w = Open(package, "Hammer_Collect", [self, close] {
    auto s = self.lock();
    if (s && s->offerTap) s->offerTap(close, false);
  });
  // A popup that did not open is not reported, so there is nothing to take back.
  if (!w) return;
  SetText(w->content(), "count", "x" + std::to_string(hammerCount));
  std::weak_ptr<ui::Window> ww = w;
  OnClick(w->content(), "play", [self, ww, close] {
    auto s = self.lock();
    auto win = ww.lock();
    if (!s || !win || !win->showing()) return;
    // Reported as gone before Show opens the egg window; this popup is closed last.
    if (s->offerTap) s->offerTap(close, false);
    s->Show();
    SlotTools::ClosePopupWindow(win, true);
  });
  // Reported only now, when the popup is up and its button is bound.
  if (offerTap) offerTap(close, true);
}

// [SECTION] coin egg

void EasterEgg::StopPointer() {
  // The tween is what moves the pointer, so stopping it also freezes resultCount at the last zone
  // reached. The ad path relies on this to pay the multiplier that was on screen.
  pointerTween_.Kill();
}

void EasterEgg::CollectCoinEgg() {
  coinWindow = SlotTools::CreatePopupWindow(package, "Coin_collect", nullptr, true, false, false);
  if (!coinWindow || !coinWindow->content()) {
    // The coins are the egg's all the same.
    core::Log::Errorf("egg hunt: no \"Coin_collect\" in {}; the coins go straight in", package);
    coinWindow.reset();
    // No listener and no flight, so nothing will call back; the refresh follows directly.
    CollectPrize(static_cast<int>(PrizeType::COIN), nowPrizeCount, nullptr, nullptr, false);
    UpdateShowWindow();
    return;
  }
  // One lock for both buttons, opened again for each coin egg. The multiplier starts at 1, so an
  // egg whose pointer meets no zone pays the plain amount.
  coinClick = false;
  resultCount = 1;
  auto c = coinWindow->content();
  auto d = Get<ui::Component>(c, "double1");
  auto pointer = Get(d, "n1");
  if (d && d->numChildren() > 0) d->GetChildAt(0)->ClearRelations();
  SetText(d, "coin", CoinText(static_cast<int64_t>(nowPrizeCount), 0));
  std::vector<std::weak_ptr<ui::Object>> zones;
  for (int z = kFirstZone; d && z < kFirstZone + kZones && z < d->numChildren(); ++z)
    zones.push_back(d->GetChildAt(z));
  // A layout with too few zones is logged but still played with those it has.
  if (zones.size() != static_cast<size_t>(kZones))
    core::Log::Errorf("egg hunt: \"Coin_collect\" has {} multiplier zones of {}", zones.size(), kZones);
  VideoTrigger("show_button");

  // The tween and the handlers below can outlive the hunt and the window, so they hold weak
  // pointers and test them on every call.
  std::weak_ptr<EasterEgg> weak = Weak();
  std::weak_ptr<ui::Object> wp = pointer;
  std::weak_ptr<ui::Component> wd = d, wc = c;
  // Moves the pointer to x and brings the multiplier and both texts in line with it. Between zones
  // resultCount keeps its last value.
  auto place = [weak, wp, wd, wc, zones](float x) {
    auto self = weak.lock();
    auto p = wp.lock();
    if (!self || !p) return;
    p->SetX(x);
    for (const auto& wz : zones) {
      auto z = wz.lock();
      // back() on an empty name would be undefined.
      if (!z || z->name.empty()) continue;
      // The left edge belongs to the zone and the right edge does not, so a pointer on a shared
      // border counts for the zone on the right.
      if (z->x() <= x && x < z->x() + z->width()) {
        // The multiplier is the last character of the zone's name: a name ending in 3 triples the
        // coins. Being a single digit, it cannot exceed 9.
        const char digit = z->name.back();
        if (digit >= '0' && digit <= '9') self->resultCount = digit - '0';
        break;
      }
    }
    SetText(
        wd.lock(), "coin_final",
        SlotTools::FormatGoldUnit(
            Bets(static_cast<int64_t>(self->nowPrizeCount * static_cast<float>(self->resultCount))), 0, 11));
    if (auto dbl = Get<ui::Component>(wc.lock(), "Double"))
      if (auto price = Get<ui::TextField>(dbl, "Price"))
        price->SetVar("count", std::to_string(self->resultCount));
  };
  // Fills the texts before the first tick of the tween, so the window does not open with those of
  // the layout.
  place(kPointerFrom);
  // Ends a pointer loop left from an earlier coin egg before a new one starts.
  pointerTween_.Kill();
  if (pointer) {
    // There and back: the phase runs 0..2, each half eased in and out.
    pointerTween_ =
        tween::TweenClock::ui()
            .To<double>(0.0, 2.0, 2 * kPointerSeconds,
                        [place](double phase) {
                          // Folds the phase back into one direction. At phase 1.5 the half is 0.5,
                          // which the ease leaves at 0.5, so x is 97 + 0.5 * 807 = 500.5 on the
                          // way back. The tween itself stays linear because the easing is done
                          // here for each half.
                          const double half = phase <= 1 ? phase : 2 - phase;
                          const double e = tween::Evaluate(tween::Ease::InOutQuad, half);
                          place(kPointerFrom + static_cast<float>(e) * (kPointerTo - kPointerFrom));
                        })
            .SetEase(tween::Ease::Linear)
            .SetLoops(-1)
            .SetTarget(pointer);
  }

  OnClick(c, "Get", [weak] {
    auto self = weak.lock();
    if (!self || self->coinClick) return;
    // Set before the grant, so a second tap or a finishing ad finds the egg already paid.
    self->coinClick = true;
    self->CoinGetPrize(self->nowPrizeCount);
  });
  OnClick(c, "Double", [weak] {
    auto self = weak.lock();
    if (!self) return;
    // Tracked before the lock is tested, so taps on an egg already paid are counted too.
    VideoTrigger("click_video");
    if (self->coinClick) return;
    // Without an ad the pointer keeps moving and both buttons still work.
    if (!ADSDK::HasRewardedAd()) {
      SlotTools::PopupToast(0);
      return;
    }
    // Stopped before the ad, so the multiplier seen at the tap is the one paid afterwards.
    self->StopPointer();
    SlotTools::ShowRewardAd("easter_coin_collect", [weak](bool ok) {
      auto s = weak.lock();
      // A failed ad pays nothing and leaves the lock open, so "Get" can still pay the plain
      // amount. The lock is tested again because the egg may have been paid while the ad ran.
      if (!s || !ok || s->coinClick) return;
      s->coinClick = true;
      // A count of 200 with the pointer on 3 pays 600 bets.
      s->CoinGetPrize(s->nowPrizeCount * static_cast<float>(s->resultCount));
    });
  });
  SlotTools::ShowPopupWindow(coinWindow, "popup_open", true);
}

void EasterEgg::CoinGetPrize(float amount) {
  StopPointer();
  auto c = coinWindow && ui::Alive(coinWindow) ? coinWindow->content() : nullptr;
  auto d = Get<ui::Component>(c, "double1");
  auto final = Get<ui::TextField>(d, "coin_final");
  if (final)
    final->SetText(SlotTools::FormatGoldUnit(
        Bets(static_cast<int64_t>(nowPrizeCount * static_cast<float>(resultCount))), 0, 11));
  std::weak_ptr<EasterEgg> weak = Weak();
  std::weak_ptr<ui::Window> ww = coinWindow;
  // The gold is added inside this call; the listener only runs after the coin flight that starts
  // at the text, so the window stays open until then.
  CollectPrize(
      static_cast<int>(PrizeType::COIN), amount, final,
      [weak, ww](bool done) {
        if (!done) return;
        auto self = weak.lock();
        // The window is closed even when the hunt is gone by now; the steps after it need the
        // hunt.
        if (auto w = ww.lock()) SlotTools::ClosePopupWindow(w, true);
        if (!self) return;
        self->coinWindow.reset();
        self->UpdateShowWindow();
      },
      true);
}

}  // namespace Zeph::Activity
