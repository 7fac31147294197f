/*
 * Turns full meters into feature steps: the pumpkin meter ends in a knock that swaps which symbol
 * may land, the candy meter in a two-box prize that swaps it back. InitSlotCollect hangs Knock or
 * CandyPrizeOpen on the meter's collected listener. From there each step hands the continuation,
 * next, to the following one, and the last step runs it to give control back. Delayed callbacks
 * hold a weak copy of alive_ and test it before touching the theme, since the game may exit while
 * an animation plays. Without a screen the feature flows open no popups and skip the two-second
 * wait.
 */
#include "ThemeGame/Themes/Themes/ThemeHalloWeen.h"

#include <fmt/format.h>

#include <any>
#include <utility>

#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

constexpr const char* kKnock = "halloween knock";
constexpr const char* kCandy = "halloween candy prize";
// Both game types in one bit mask, so a single AddSym call covers main and free games.
constexpr int32_t kMainAndFree =
    static_cast<int32_t>(SlotGameType::MAIN_GAME) | static_cast<int32_t>(SlotGameType::FREE_GAME);

using View = std::shared_ptr<ui::Component>;

// Null when the object is gone or is no skeleton; PlayOnce takes a null as "finished at once", so
// a lost target does not stop a flow.
ui::Ptr<ui::SkeletonLoader> Skeleton(const std::weak_ptr<ui::Object>& o) {
  return std::dynamic_pointer_cast<ui::SkeletonLoader>(o.lock());
}

void Show(const View& parent, const std::string& name, bool show) {
  if (auto o = parent ? parent->FindChild(name) : nullptr) o->SetVisible(show);
}

void Page(const View& c, const std::string& controller, const std::string& page) {
  if (!ui::Alive(c)) return;
  if (auto ctl = c->FindController(controller)) ctl->SetSelectedPage(page);
}

void Sound(const std::string& name) {
  SlotAudio::Inst().PlaySound(name);
}

}  // namespace

// Worked example: no history, a history bet of 100,000 and r = 0.3 give flat = 500,000 and total =
// 1,500,000, so the prize is 1,200,000 and the other box shows 1,500,000.
ThemeHalloWeen::CandyPrize ThemeHalloWeen::Candy(uint64_t historyBets, uint64_t historyBet, float r) {
  // The flat 1,000,000 is 5 bets at a history bet of 200,000; below that it
  // stays 5 bets, or the smallest bets would be paid several times over.
  constexpr uint64_t kFlatPrize = 1000000;
  constexpr uint64_t kFlatPrizeBet = 200000;
  // The division comes first and is exact (5), so both branches meet at 200,000 with 1,000,000.
  const uint64_t flat = historyBet >= kFlatPrizeBet ? kFlatPrize : kFlatPrize / kFlatPrizeBet * historyBet;
  const uint64_t total = historyBets + 10 * historyBet + flat;
  // An r of exactly 0.5 gives the full prize. The other box takes the factor not drawn, so the two
  // boxes differ whenever the total is large enough.
  const float d = r < 0.5f ? 0.8f : 1.0f;
  const float otherD = d == 1.0f ? 0.8f : 1.0f;
  // Figured in single precision, as the boxes always were.
  const float t = static_cast<float>(total);
  return {static_cast<uint64_t>(d * t), static_cast<uint64_t>(otherD * t)};
}

ThemeHalloWeen::ThemeHalloWeen() : alive_(std::make_shared<bool>(true)) {}

// The spin listener captures this, so it must not outlive the theme. After OnGameExit the handle
// is -1 and nothing is removed twice.
ThemeHalloWeen::~ThemeHalloWeen() {
  if (spinHandle_ >= 0) SlotEvent::RemoveEvent("spin", spinHandle_);
}

void ThemeHalloWeen::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  // A fresh token also expires the weak copies held by callbacks of an earlier load.
  alive_ = std::make_shared<bool>(true);
  feature_ = false;
  historyBets_ = 0;
  SlotExcludeFeature::Inst().AddSym(kModeSymbol, kMainAndFree);
}

void ThemeHalloWeen::OnGameExit() {
  // The token goes first: a callback that runs from here on finds it expired and leaves the
  // theme's state alone.
  alive_.reset();
  if (spinHandle_ >= 0) SlotEvent::RemoveEvent("spin", spinHandle_);
  spinHandle_ = -1;
  FeatureTaps::WithdrawPopup("popup_featuregame");
  FeatureTaps::WithdrawPopup("popup_box");
  gameView_.reset();
  SlotGameTheme<>::OnGameExit();
}

void ThemeHalloWeen::OfferHowToClose() {
  if (!FeatureTaps::OnScreen()) return;
  auto close = FeatureTaps::PopupButton("detail_howtoplay", "bt_close");
  if (!close) return;
  // The handler is stored on the button itself, so it holds the button weakly; a shared pointer
  // would form a cycle and keep it alive.
  std::weak_ptr<ui::Button> weak = close;
  close->onClick.Add([weak](const ui::TouchEvent&) { FeatureTaps::Withdraw(weak.lock()); });
  FeatureTaps::Offer(close);
}

// Runs fn after the delay, or with a delay of 0 without a screen. If the game has exited by then,
// fn is dropped.
void ThemeHalloWeen::Later(float seconds, Next fn) {
  std::weak_ptr<bool> alive = alive_;
  SlotTools::LaterCall(FeatureTaps::OnScreen() ? seconds : 0.0f, [alive, fn = std::move(fn)] {
    if (!alive.expired()) fn();
  });
}

// Runs once per meter: the type "candy" selects the candy set-up, and other types get the pumpkin
// one. Both calls store the same view handle and share alive_.
void ThemeHalloWeen::InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) {
  gameView_ = std::move(gameView);
  if (auto gc = gameView_ ? gameView_->FindChild("gc") : nullptr) gc->SetTouchable(false);
  config._win = false;
  collect._step = 10;
  const bool candy = collect._type == "candy";
  collect._topCount = candy ? 50 : 100;
  config._time = candy ? 0.5f : 0.2f;
  if (!candy && config._progress) config._progress->reverse = true;
  std::weak_ptr<bool> alive = alive_;
  std::weak_ptr<ui::Object> target = config._target;
  const std::string first = candy ? "t5" : "t1";
  const std::string second = candy ? "t4" : "t0";
  // Two one-shot animations in a row: t5 then t4 for candy, t1 then t0 for the pumpkin. The target
  // is held weakly, so the effect does not keep it alive.
  config._playeffect = [target, first, second] {
    Sound("collect");
    std::weak_ptr<ui::Object> t = target;
    themekit::PlayOnce(Skeleton(target), first, [t, second] { themekit::PlayOnce(Skeleton(t), second); });
  };
  if (candy) {
    historyBets_ = 0;
    // A listener left from an earlier set-up must go first, or one spin would be added twice.
    if (spinHandle_ >= 0) SlotEvent::RemoveEvent("spin", spinHandle_);
    spinHandle_ = SlotEvent::RegisterEvent("game", "spin", [this, alive](const std::any&) {
      if (alive.expired()) return;
      SlotGame* game = SlotGame::Inst();
      const float bet = static_cast<float>(game ? game->GetBet() : 0);
      // Adds 5% of the bet with the fraction cut off: a bet of 20,000 adds 1,000, a bet of 10 adds
      // 0.
      historyBets_ += static_cast<uint64_t>(bet * 0.05f);
    });
    config._onCollectedListener = [this, alive](SlotCollectConfig::Action next) {
      if (alive.expired()) {
        // The caller still waits for its continuation when the game is gone, so it runs without
        // the feature.
        if (next) next();
        return;
      }
      CandyPrizeOpen(std::move(next));
    };
  } else {
    if (config._target) {
      config._target->onTouchEnd.Add([this, alive](const ui::TouchEvent&) {
        if (alive.expired()) return;
        // The popup has to be open before OfferHowToClose, which looks up the close button in it.
        SlotTools::PopupGameWindow("detail_howtoplay");
        OfferHowToClose();
      });
    }
    // The game shows the rules once at the first entry: their close is a tap to offer.
    SlotTools::LaterCall(0.0f, [this, alive] {
      if (!alive.expired()) OfferHowToClose();
    });
    config._onCollectedListener = [this, alive, target](SlotCollectConfig::Action next) {
      if (alive.expired()) {
        if (next) next();
        return;
      }
      Knock(target, std::move(next));
    };
  }
  SlotEffect::Inst().SetSkeletonScale(ui::Vec2{1.5f, 1.5f});
}

// ---- the knock ----

void ThemeHalloWeen::Knock(const std::weak_ptr<ui::Object>& target, Next next) {
  // Plays r2, then r3, and calls Knocked at r3's "knock" event. Both skeletons are optional: a
  // missing r2 makes PlayOnce go straight on to its callback.
  FeatureStats::Inst().Trigger(kKnock);
  auto r2 = gameui::Opt<ui::SkeletonLoader>(gameView_, "gc_r2");
  auto r3 = gameui::Opt<ui::SkeletonLoader>(gameView_, "gc_r3");
  // Drops tracks left from an earlier knock before the skeletons are shown again.
  if (r2) r2->state().ClearTracks();
  if (r3) r3->state().ClearTracks();
  Sound("switch");
  Show(gameView_, "gc", false);
  if (r2) r2->SetVisible(true);
  std::weak_ptr<bool> alive = alive_;
  themekit::PlayOnce(r2, "r2", [this, alive, target, next = std::move(next)]() mutable {
    if (alive.expired()) {
      if (next) next();
      return;
    }
    Show(gameView_, "gc_r2", false);
    auto r3 = gameui::Opt<ui::SkeletonLoader>(gameView_, "gc_r3");
    if (!r3) {
      // Nothing carries the knock: it happens at once.
      Knocked(target, std::move(next));
      return;
    }
    r3->SetVisible(true);
    // The flag is shared because the lambda below is copied into two callbacks. Usually the event
    // fires mid-animation and sets it, and the call at the end then returns early.
    auto knocked = std::make_shared<bool>(false);
    auto knock = [this, alive, target, knocked, next]() {
      if (*knocked || alive.expired()) return;
      *knocked = true;
      Knocked(target, next);
    };
    themekit::PlayOnce(
        r3, "r3",
        [knock] {
          // An animation without its event still knocks once it ends.
          knock();
        },
        [knock](anim::TrackEntry&, const anim::AnimationEvent& event) {
          if (event.name == "knock") knock();
        });
  });
}

// Switches to feature mode once r4 has ended: symbol 7 is taken off the exclusion list and 13 put
// on it, the reverse of CandyPrizeOpen.
void ThemeHalloWeen::Knocked(const std::weak_ptr<ui::Object>& target, Next next) {
  Sound("switch_pumpkin");
  std::weak_ptr<bool> alive = alive_;
  themekit::PlayOnce(Skeleton(target), "r4", [this, alive, target, next = std::move(next)]() mutable {
    if (alive.expired()) {
      if (next) next();
      return;
    }
    themekit::PlayOnce(Skeleton(target), "t0");
    Page(gameView_, "c1", "feature");
    feature_ = true;
    SlotExcludeFeature::Inst().RmSym(kModeSymbol);
    SlotExcludeFeature::Inst().AddSym(kNormalSymbol, kMainAndFree);
    ui::Ptr<ui::Window> win =
        FeatureTaps::OnScreen() ? SlotTools::PopupGameWindow("popup_featuregame") : nullptr;
    Show(gameView_, "gc_r3", false);
    std::weak_ptr<ui::Window> weakWin = win;
    // The popup is held weakly as it may be closed during the two seconds; next then runs without
    // closing it.
    Later(2.0f, [weakWin, next = std::move(next)] {
      if (auto w = weakWin.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
      if (next) next();
    });
  });
}

// ---- the candy prize ----

void ThemeHalloWeen::CandyPrizeOpen(Next next) {
  SlotExcludeFeature::Inst().AddSym(kModeSymbol, kMainAndFree);
  SlotExcludeFeature::Inst().RmSym(kNormalSymbol);
  feature_ = false;
  // History is read and cleared before the boxes open, so later spins count towards the next
  // prize.
  const uint64_t history = historyBets_;
  historyBets_ = 0;
  // The outcome is fixed here, before the player picks: whichever box is tapped, boxes.prize is
  // what gets booked and shown.
  const CandyPrize boxes = Candy(history, SlotTools::HistoryBet(), SlotRandom::GetSlotRandom());
  FeatureStats& stats = FeatureStats::Inst();
  stats.Trigger(kCandy);
  stats.Histogram(kCandy, "history bets at the prize, thousands", static_cast<int64_t>(history / 1000));
  stats.Histogram(kCandy, boxes.prize < boxes.other ? "0.8 prize, thousands" : "full prize, thousands",
                  static_cast<int64_t>(boxes.prize / 1000));
  std::weak_ptr<bool> alive = alive_;
  // Shared end of a pick and of the run without a screen. It moves next out, so one closure must
  // run just once.
  auto picked = [this, alive, boxes, next = std::move(next)]() mutable {
    FeatureStats::Inst().Book(kCandy, "box", num::BigInt(boxes.prize));
    FeatureTaps::WithdrawPopup("popup_box");
    if (alive.expired()) {
      if (next) next();
      return;
    }
    CandyResult(boxes.prize, std::move(next));
  };
  if (!FeatureTaps::OnScreen()) {
    // Nobody picks without a screen: the prize is paid as a pick would.
    if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(boxes.prize), true);
    picked();
    return;
  }
  SlotTools::PopupBox(boxes.prize, boxes.other, picked);
  // Both boxes are offered, and picked withdraws what is left of the offer.
  FeatureTaps::OfferChoices(
      {FeatureTaps::PopupButton("popup_box", "box1"), FeatureTaps::PopupButton("popup_box", "box2")});
}

void ThemeHalloWeen::CandyResult(uint64_t prize, Next next) {
  SlotEvent::Trigger("win", std::any(TaskEvent("win", "featuregame", gameId, 1)));
  ui::Ptr<ui::Window> win =
      FeatureTaps::OnScreen() ? SlotTools::PopupGameWindow("popup_featuregame") : nullptr;
  View content = win && ui::Alive(win) ? win->content() : nullptr;
  Page(content, "c1", "result");
  if (auto t = gameui::Opt<ui::TextField>(content, "free_win_gold"))
    t->SetText(SlotTools::FormatGoldUnit(num::BigInt(prize), 0, 11));
  std::weak_ptr<bool> alive = alive_;
  std::weak_ptr<ui::Window> weakWin = win;
  // Order matters: the offer and popup go first, then the feature ends with the prize, then the
  // view returns to normal, and next runs last. Only the view step depends on the game still being
  // loaded.
  auto collect = [this, alive, weakWin, prize, next] {
    FeatureTaps::WithdrawPopup("popup_featuregame");
    if (auto w = weakWin.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
    TaskTypeController::EndFeatureTirgger(prize);
    if (!alive.expired()) {
      Page(gameView_, "c1", "normal");
      Show(gameView_, "gc", true);
    }
    if (next) next();
  };
  auto button = gameui::Opt<ui::Button>(content, "collect");
  // Without a screen there is no content, so the missing button is expected and not logged.
  if (!button) {
    if (content)
      core::Log::Errorf("{}: popup_featuregame has no \"collect\"; it is collected at once", gameId);
    collect();
    return;
  }
  // Repeated taps must not end the feature twice, so collect is tied to the first one.
  themekit::OfferOnce(button, collect);
}
