// The boss battle's part of the game screen: the boss and its three-segment
// bar, the spins left, hurts, the victory reward and box, the defeat and its
// extra-spins offer, and the boss themes' own free-game and feature-buy windows.
//
// Index: [SECTION] state · [SECTION] bar · [SECTION] boss messages ·
// [SECTION] victory and defeat · [SECTION] free-game windows · [SECTION] binding

#include <algorithm>
#include <any>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/Themes/BossBattle/BossBattle.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/json/Write.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

namespace {

// [SECTION] state

using View = SlotGameUI::View;
using Next = SlotNextAction;

constexpr const char* kFeature = "boss";
// The bar drains at this share of full health per second, with OnBossHurt capping the time at one
// second: a loss of 0.03 takes 0.6 s, a loss of 0.2 takes 1 s.
constexpr double kHurtPerSecond = 0.05;

// What one game load's binding keeps; handlers hold it weakly through the views.
struct BossScreen {
  // Both are weak, so this record does not keep the game screen's objects alive; each use locks
  // them and copes with null.
  std::weak_ptr<ui::Component> view;
  std::weak_ptr<ui::Component> root;
  // Index 0 is the top third of the health and index 2 the bottom third; ShowBlood relies on this
  // order.
  std::array<std::weak_ptr<ui::ProgressBar>, 3> bars;
  // The bet level the tips last compared against; it moves on only when a tip is actually shown.
  int lastLevel = 0;
  // Extra-spins videos watched in the current fight. It feeds BossBattle::ExtraSpins and goes back
  // to zero when the boss is beaten or the screen is bound again.
  int watchAdCount = 0;
  // The running bar animation, kept so that SetBlood can kill it before starting another.
  tween::Tween blood;
};

// The one lasting strong reference to the screen. Resetting it in BindBossBattle makes the weak
// pointers in older handlers and tweens come up empty, which turns them into no-ops.
struct Holder {
  std::shared_ptr<BossScreen> screen;
};

// Null when the last bound game has no boss bar, so callers test it first.
std::shared_ptr<BossScreen> Screen() {
  return core::Lazy<Holder>::Inst().screen;
}

// Looks the boss up afresh on each call. Once BossBattleMaster::OnBossDead has run, the same call
// can name another boss, so code that needs the beaten one must read it before that.
BossBattle& Boss() {
  return BossBattleMaster::Inst().CurrentBoss();
}

int BossIndex() {
  return BossBattleMaster::Inst().currentBossIdx;
}

template <class T>
ui::Ptr<T> Item(const View& parent, std::string_view name) {
  return gameui::Opt<T>(parent, name);
}

// Runs once, however many paths reach it.
Next OnceNext(Next next) {
  // Copies of a std::function would each carry their own target; sharing one slot lets all copies
  // of the wrapper see that it has been used.
  auto pending = std::make_shared<Next>(std::move(next));
  return [pending] {
    // The slot is emptied before the call, so a continuation that re-enters the wrapper finds
    // nothing left to run.
    Next run = std::move(*pending);
    *pending = nullptr;
    // An empty continuation is accepted here, which is why handlers that wrap next can call it
    // without testing it.
    if (run) run();
  };
}

void Delay(double seconds, std::function<void()> fn) {
  tween::TweenClock::ui().Delay(seconds, std::move(fn));
}

// Children are numbered from one: index 0 is "boss1", index 2 is "boss3".
ui::Ptr<ui::SkeletonLoader> BossLoader(const BossScreen& s) {
  return Item<ui::SkeletonLoader>(s.view.lock(), "boss" + std::to_string(BossIndex() + 1));
}

// done runs even when the component or the transition is missing; otherwise a theme without the
// animation would stall the chain waiting on it.
void PlayTransition(const View& c, std::string_view name, std::function<void()> done) {
  auto t = c ? c->GetTransition(name) : nullptr;
  if (!t) {
    if (c) core::Log::Warningf("boss battle: no transition {} on {}", name, c->name);
    if (done) done();
    return;
  }
  t->Play(std::move(done));
}

void ShowSpinsLeft(const BossScreen& s) {
  if (auto t = Item<ui::TextField>(s.view.lock(), "Boss_Txt"))
    t->SetVar("spin", std::to_string(Boss().leftSpinCount));
}

// [SECTION] bar

// The three segments hold a third of the health each, the top one first.
void ShowBlood(BossScreen& s, double v) {
  // Picks the segment whose third contains v and scales v within it. For v = 0.5 the middle third,
  // 0.333 to 0.667, matches, so bar is 1 and its value is (0.5 - 0.333) / 0.333 = 0.5.
  View view = s.view.lock();
  // The percentage is cut, not rounded: 0.579 shows as 57.
  if (auto t = Item<ui::TextField>(view, "blood"))
    t->SetVar("blood", std::to_string(static_cast<int>(v * 100)));
  constexpr double step = 1.0 / 3.0;
  // The fallback when no third matches, as with a value below zero.
  int bar = 2;
  for (int i = 0; i < 3; ++i) {
    // Both ends are inclusive, so on a shared border the upper segment is found first and is drawn
    // empty.
    if (1 - step * (i + 1) <= v && v <= 1 - step * i) {
      bar = i;
      break;
    }
  }
  // Segments above the active one are used up, so they are hidden; a refill shows them again as
  // the value climbs into their third.
  for (int i = 0; i < bar; ++i) {
    if (auto b = s.bars[static_cast<size_t>(i)].lock()) b->SetVisible(false);
  }
  if (auto b = s.bars[static_cast<size_t>(bar)].lock()) {
    const double value = (v - (1 - step * (bar + 1))) / step;
    b->SetValue(value);
    // The light marks the moving edge; within 2% of either end of the segment there is no edge to
    // mark.
    if (auto light = b->FindChild("light")) light->SetVisible(value >= 0.02 && value <= 0.98);
    b->SetVisible(true);
  }
  // The next segment down is kept full and without its light, so it is whole when the active one
  // runs out. The bottom segment has none below it.
  if (bar < 2) {
    if (auto b = s.bars[static_cast<size_t>(bar + 1)].lock()) {
      b->SetValue(1);
      if (auto light = b->FindChild("light")) light->SetVisible(false);
    }
  }
}

// Mind the order: now is the target and last is the start. The start value is drawn at once, so
// the bar does not wait for the first tween step.
void SetBlood(const std::shared_ptr<BossScreen>& s, float now, float last, double seconds) {
  // Two live tweens would write different values to the same bars.
  if (s->blood) s->blood.Kill();
  // The screen owns this tween, so a strong capture would form a cycle and keep both alive.
  std::weak_ptr<BossScreen> weak = s;
  ShowBlood(*s, last);
  s->blood = tween::TweenClock::ui().To<double>(last, now, seconds, [weak](double v) {
    if (auto live = weak.lock()) ShowBlood(*live, v);
  });
}

// [SECTION] boss messages

void BossUpdate(const std::any& payload, Next next) {
  // Brings the current boss on if its skeleton is hidden, then shows the spins and moves the bar.
  // Only the presence of a payload counts, not its value: Victory sends one to refill the bar from
  // empty, while a revive or the first show sends none and starts from lastBlood.
  auto s = Screen();
  if (!s) {
    if (next) next();
    return;
  }
  View view = s->view.lock();
  auto loader = BossLoader(*s);
  if (loader && !loader->visible()) {
    // Must come before the transition, because PlayTransition may call back at once and the
    // re-entered BossUpdate ends its recursion by finding the loader visible.
    loader->SetVisible(true);
    SkeletonLoaderExtend::SafelyPlayLoop(loader, "stand");
    // The payload is passed along, so the second pass still knows whether this is a refill.
    PlayTransition(view, "show" + std::to_string(BossIndex() + 1),
                   [payload, next] { BossUpdate(payload, next); });
    return;
  }
  ShowSpinsLeft(*s);
  const BossBattle& boss = Boss();
  const double wait = payload.has_value() ? 2.0 : 1.0;
  SetBlood(s, boss.blood, payload.has_value() ? 0.0f : boss.lastBlood, wait);
  // The game goes on only when the bar has had time to arrive: 2 s for a refill, 1 s otherwise.
  if (next) Delay(wait, std::move(next));
}

void Victory(Next next);
void Defeat(Next next);

// Plays the hit for damage already taken off the boss, as lastBlood and blood hold the before and
// after. The continuation leaves by one of three ways: after the bar's time for a first hit, at
// the end of the animation for a second hit, or through ON_BOSS_DEAD when the boss is beaten.
void OnBossHurt(const std::any& payload, Next next) {
  auto s = Screen();
  // Several of those ways hold a copy of next, so it is wrapped to run once.
  next = OnceNext(std::move(next));
  if (!s) {
    next();
    return;
  }
  // A second hit may be flagged by a non-zero integer or by a true bool; no payload means a first
  // hit.
  const bool second = gameui::IntPayload(payload).value_or(0) != 0 ||
                      (payload.type() == typeid(bool) && std::any_cast<bool>(payload));
  BossBattle& boss = Boss();
  // From 0.50 to 0.47 gives 0.03 / 0.05 = 0.6 s. Blood that rose would give a negative time, which
  // the uses below raise to zero.
  const double t = std::min((boss.lastBlood - boss.blood) / kHurtPerSecond, 1.0);
  SetBlood(s, boss.blood, boss.lastBlood, std::max(t, 0.0));
  SlotAudio::Inst().PlaySound(BossIndex() == 2 ? "attack3" : "attack");
  auto loader = BossLoader(*s);
  std::weak_ptr<ui::SkeletonLoader> weakLoader = loader;
  SkeletonLoaderExtend::SafelyPlayOnce(loader, second ? "attack2" : "attack", [weakLoader, second, next] {
    // Death is tested when the attack animation ends, so the blow is seen before the boss falls.
    // The idle loop is skipped then, leaving the skeleton free for "die".
    if (Boss().IsDead()) {
      SlotUIMaster::Inst().Trigger(SlotUIMSG::ON_BOSS_DEAD, {}, next);
      return;
    }
    if (second) next();
    if (auto l = weakLoader.lock(); ui::Alive(l)) SkeletonLoaderExtend::SafelyPlayLoop(l, "stand");
  });
  // A living boss does not hold up the game for the rest of the animation; a dead one must not
  // continue here, since the victory has to come first.
  if (!boss.IsDead() && !second) Delay(std::max(t, 0.0), next);
}

void OnBossDead(Next next) {
  auto s = Screen();
  if (!s) {
    Victory(std::move(next));
    return;
  }
  // The index still names the beaten boss here; Victory moves it on later.
  SlotAudio::Inst().PlaySound("die_boss" + std::to_string(BossIndex() + 1));
  auto loader = BossLoader(*s);
  std::weak_ptr<ui::SkeletonLoader> weakLoader = loader;
  SkeletonLoaderExtend::SafelyPlayOnce(loader, "die", [weakLoader, next] {
    // Hiding the skeleton also prepares its return: BossUpdate plays the entrance only for a
    // loader it finds hidden.
    if (auto l = weakLoader.lock(); ui::Alive(l)) l->SetVisible(false);
    Victory(next);
  });
}

// [SECTION] victory and defeat

void TrackExtraSpin(const char* condition) {
  json::OrderedMap m;
  m.Set("video_condition", condition);
  m.Set("video_mode", "boss_extra_spin");
  MakeArrangements::TrackEventWithPlayerInfo("ads_video_trigger", m);
}

// Plays the content's first transition backwards, then closes the window and runs then. A missing
// window or transition skips the animation, but then still runs, so the flow cannot stop here.
void CloseReversed(const ui::Ptr<ui::Window>& win, std::function<void()> then) {
  std::weak_ptr<ui::Window> weak = win;
  auto close = [weak, then] {
    if (auto w = weak.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
    if (then) then();
  };
  View content = win ? win->content() : nullptr;
  auto t = content ? content->GetTransition(0) : nullptr;
  if (!t) {
    close();
    return;
  }
  t->PlayReverse(close);
}

void Victory(Next next) {
  next = OnceNext(std::move(next));
  // Read before BossBattleMaster::OnBossDead, which changes the current boss and with it the index
  // and life count used here.
  const uint64_t reward = BossBattle::VictoryReward(BossIndex(), Boss().liveCount, SlotTools::HistoryBet());
  FeatureStats& stats = FeatureStats::Inst();
  stats.Count(kFeature, "bosses beaten");
  stats.Histogram(kFeature, "beaten by boss", BossIndex());
  stats.AddCoins(kFeature, "victory rewards", num::BigInt(reward));
  stats.AddCoins(kFeature, FeatureStats::kPaid, num::BigInt(reward));
  // The reward is credited before any window opens, so the rolling number and flying coins below
  // only display it.
  if (SlotPlayer* p = SlotPlayer::Inst()) p->UpdateGold(num::BigInt(reward), true);
  TaskTypeController::EndFeatureTirgger(reward);

  const std::string gameId = SlotGame::Inst() ? SlotGame::Inst()->GetGameId() : std::string();
  ui::Ptr<ui::Window> win = SlotTools::CreatePopupWindow(gameId, "popup_result", {}, true, false, false);
  View content = win ? win->content() : nullptr;
  // The payload makes BossUpdate fill the new boss's bar from empty; next runs after that refill.
  auto afterBox = [next] { SlotUIMaster::Inst().Trigger(SlotUIMSG::ON_BOSS_UPDATE, std::any(true), next); };
  // The box holds the full reward and 80% of it, and a draw below 0.7 picks the smaller. For a
  // reward of 1000 that is 800 below 0.7 and 1000 from there up. The picked amount goes to
  // PopupBox first and is the one counted as paid.
  auto box = [reward, afterBox] {
    const float u = SlotRandom::GetSlotRandom();
    const auto less = static_cast<uint64_t>(0.8 * static_cast<double>(reward));
    const uint64_t paid = u < 0.7f ? less : reward;
    FeatureStats::Inst().AddCoins(kFeature, "box rewards", num::BigInt(paid));
    FeatureStats::Inst().AddCoins(kFeature, FeatureStats::kPaid, num::BigInt(paid));
    if (u < 0.7f) {
      SlotTools::PopupBox(less, reward, afterBox);
    } else {
      SlotTools::PopupBox(reward, less, afterBox);
    }
  };
  if (!content) {
    // Without its window the reward is paid all the same and the fight goes on.
    core::Log::Error("boss battle: no popup_result; the victory shows nothing");
    // The same two steps as after the rolling number below. They must precede the box, whose
    // follow-up update draws whichever boss is current.
    BossBattleMaster::Inst().OnBossDead();
    if (auto s = Screen()) s->watchAdCount = 0;
    box();
    return;
  }
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  SlotAudio::Inst().PlaySound("victory");
  gameui::SelectIndex(content, 0, 0);
  auto coin = Item<ui::TextField>(content, "coin");
  if (coin) coin->SetVisible(true);
  std::weak_ptr<ui::Window> weakWin = win;
  SlotGameUI::FlipGold(coin, 2.0f, 0, reward, [weakWin, coin, reward, box] {
    // The next boss takes over only once the number has finished rolling; from here on Boss() and
    // BossIndex() refer to it.
    BossBattleMaster::Inst().OnBossDead();
    if (auto s = Screen()) s->watchAdCount = 0;
    auto flown = [weakWin, box](bool end) {
      // The callback carries a flag, and only a true one closes the window and opens the box.
      if (!end) return;
      CloseReversed(weakWin.lock(), box);
    };
    SlotTools::CreateCoinAction(coin, reward, flown);
  });
}

void Defeat(Next next) {
  // Declining and watching both end in next; the wrapper lets only the first through.
  next = OnceNext(std::move(next));
  FeatureStats::Inst().Count(kFeature, "bosses lost");
  // Listed even while every offer is declined.
  FeatureStats::Inst().Count(kFeature, "extra spins", 0);
  const std::string gameId = SlotGame::Inst() ? SlotGame::Inst()->GetGameId() : std::string();
  // Built as a closure because it follows the result window, or runs directly when that window is
  // missing.
  auto offer = [gameId, next] {
    // Turning the offer down revives this same boss. The update goes without a payload, so the bar
    // starts from lastBlood and not from empty.
    auto declined = [next] {
      FeatureStats::Inst().Count(kFeature, "revived");
      Boss().Revive();
      SlotUIMaster::Inst().Trigger(SlotUIMSG::ON_BOSS_UPDATE, {}, next);
    };
    // Shared by the close callback and the video's answer: whichever comes first settles the
    // offer. Without it, closing the window after a watched video could also revive the boss.
    auto decided = std::make_shared<bool>(false);
    ui::Ptr<ui::Window> win = SlotTools::CreatePopupWindow(
        gameId, "popup_extrachance",
        [decided, declined] {
          if (*decided) return;
          *decided = true;
          declined();
        },
        true, false, false);
    View content = win ? win->content() : nullptr;
    if (!content) {
      core::Log::Error("boss battle: no popup_extrachance; the boss is revived");
      *decided = true;
      declined();
      return;
    }
    SlotTools::ShowPopupWindow(win, "popup_open", true);
    TrackExtraSpin("show_button");
    auto s = Screen();
    const int watched = s ? s->watchAdCount : 0;
    // The count shown here uses the same blood and video count as the grant below, so the player
    // gets the number offered.
    const int e = BossBattle::ExtraSpins(Boss().blood, watched);
    FeatureStats::Inst().Histogram(kFeature, "extra spins offered", e);
    if (auto t = Item<ui::TextField>(content, "count")) t->SetVar("count", std::to_string(e));
    std::weak_ptr<ui::Window> weakWin = win;
    gameui::OnClick(Item<ui::Button>(content, "watch"), [weakWin, decided, next] {
      TrackExtraSpin("click_video");
      SlotTools::ShowRewardAd("boss_extra_spin", [weakWin, decided, next](bool ok) {
        auto w = weakWin.lock();
        // A failed video leaves decided false and the window open, so the player can try again or
        // close it to decline.
        if (!ok || *decided || !ui::Alive(w)) return;
        *decided = true;
        auto live = Screen();
        // Computed before watchAdCount goes up; the other way round would grant the amount of the
        // next offer.
        const int spins = BossBattle::ExtraSpins(Boss().blood, live ? live->watchAdCount : 0);
        Boss().leftSpinCount += spins;
        if (live) ++live->watchAdCount;
        FeatureStats::Inst().Count(kFeature, "extra spins", static_cast<uint64_t>(spins));
        // Redraws the spins left, now including the extra ones.
        SlotUIMaster::Inst().Trigger(SlotUIMSG::ON_BOSS_SPIN_BEGIN);
        SlotTools::ClosePopupWindow(w, true);
        next();
      });
    });
  };
  ui::Ptr<ui::Window> win = SlotTools::CreatePopupWindow(gameId, "popup_result", {}, true, false, false);
  View content = win ? win->content() : nullptr;
  if (!content) {
    core::Log::Error("boss battle: no popup_result; the defeat goes to the offer");
    offer();
    return;
  }
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  // Page 1 of the shared result window is the defeat; Victory selects page 0.
  gameui::SelectIndex(content, 0, 1);
  SlotAudio::Inst().PlaySound("defeat");
  std::weak_ptr<ui::Window> weakWin = win;
  // The defeat stays up for two seconds, then folds away and the offer follows.
  Delay(2.0, [weakWin, offer] { CloseReversed(weakWin.lock(), offer); });
}

// [SECTION] free-game windows

void OnWinFreeGame(const std::any& payload, Next next) {
  // One window serves two purposes. With a count in the payload it announces free games won and
  // closing it starts them; without one it offers to buy the feature.
  next = OnceNext(std::move(next));
  const std::optional<int64_t> n = gameui::IntPayload(payload);
  SlotGame* game = SlotGame::Inst();
  const std::string gameId = game ? game->GetGameId() : std::string();
  auto onClose = [n, next] {
    // Closing the purchase page leads nowhere: no free games start and next is not run.
    if (!n) return;
    next();
    SlotUIMaster::Inst().Trigger(SlotUIMSG::START_FREE_GAME);
  };
  ui::Ptr<ui::Window> win =
      SlotTools::CreatePopupWindow(gameId, "popup_featuregame", onClose, true, false, false);
  View content = win ? win->content() : nullptr;
  if (!content) {
    core::Log::Error("boss battle: no popup_featuregame");
    // With a count the free games start even without their window; without one this does nothing.
    onClose();
    return;
  }
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  auto count = Item<ui::TextField>(content, "free_games_text");
  auto close = Item<ui::Button>(content, "bt_close");
  std::weak_ptr<ui::Button> weakClose = close;
  // Every end of the video path clicks the close button, so a refused and a finished video leave
  // the window in the same way.
  auto clickClose = [weakClose] {
    if (auto c = weakClose.lock(); ui::Alive(c)) c->FireClick(false);
  };
  if (n) {
    // Like every free-game window, announce the free games won; nothing of the
    // game listens to this form, the simulation's counters do.
    SlotEvent::Trigger("win", UniValue("free"));
    gameui::SelectPage(content, "c1", "game");
    if (count) count->SetVar("count", std::to_string(*n));
    auto freespin = Item<ui::Button>(content, "freespin");
    std::weak_ptr<ui::Button> weakSpin = freespin;
    const int64_t spins = *n;
    gameui::OnClick(freespin, [weakSpin, count, spins, clickClose] {
      // The video answers again when it closes: the first answer decides.
      auto answered = std::make_shared<bool>(false);
      SlotTools::ShowRewardAd("freespin", [weakSpin, count, spins, clickClose, answered](bool ok) {
        if (*answered) return;
        *answered = true;
        if (!ok) {
          clickClose();
          return;
        }
        // Locked after a watched video, so the five extra games cannot be claimed twice from one
        // window.
        if (auto b = weakSpin.lock(); ui::Alive(b)) b->SetTouchable(false);
        if (SlotGame* g = SlotGame::Inst()) g->UpdateFreeSpin(int32_t{5});
        Delay(0.5, [count, spins, clickClose] {
          // Rolls the count to its new value, from 10 to 15 for ten games won, then waits half a
          // second before closing.
          SlotTools::CreateFlipNumberAction(
              1, 60, num::BigInt(spins), num::BigInt(spins + 5),
              [count](const num::BigInt& v) {
                if (ui::Alive(count)) count->SetVar("count", v.ToString());
              },
              [clickClose] { Delay(0.5, clickClose); });
        });
      });
    });
    return;
  }
  gameui::SelectPage(content, "c1", "ad");
  // The feature costs 100 bets, fixed when the window opens: a bet of 200 gives 20000. Without a
  // game the price is zero, but the click handler then stops at its own test.
  const uint64_t price = (game ? game->GetBet() : 0) * 100;
  if (count) count->SetVar("count", gameui::CoinText(price));
  std::weak_ptr<ui::Window> weakWin = win;
  gameui::OnClick(Item<ui::Button>(content, "buy"), [weakWin, price] {
    SlotPlayer* p = SlotPlayer::Inst();
    SlotGame* g = SlotGame::Inst();
    // The balance is tested at the click, as it may have changed since the window opened.
    if (!p || !g || p->GetGold() < num::BigInt(price)) {
      SlotUIMaster::Inst().Trigger(SlotUIMSG::GOLD_NOT_ENOUGH);
      return;
    }
    p->UpdateGold(num::BigInt(price), false);
    FeatureStats::Inst().AddCoins(kFeature, "feature buys", num::BigInt(price));
    // Entered as a negative, so the paid total is net of what players spend on the feature.
    FeatureStats::Inst().AddCoins(kFeature, FeatureStats::kPaid, -num::BigInt(price));
    SlotUIMaster::Inst().TriggerGold(-num::BigInt(price));
    // The purchase is registered with the game before SPIN is triggered below.
    g->OnFeatureBuy(true);
    if (auto w = weakWin.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
    SlotUIMaster::Inst().Trigger(SlotUIMSG::SPIN);
  });
}

void OnFreeGameAnimation(Next next) {
  next = OnceNext(std::move(next));
  auto s = Screen();
  View view = s ? s->view.lock() : nullptr;
  SlotAudio::Inst().PlaySound("featuregame");
  auto gc = Item<ui::SkeletonLoader>(view, "gc");
  std::weak_ptr<ui::Component> weakView = view;
  std::weak_ptr<ui::SkeletonLoader> weakGc = gc;
  SkeletonLoaderExtend::SafelyPlayOnce(gc, "animation", [weakView, weakGc, next] {
    // Page 1 is the free-game look; OnFreeGameCompleted sets page 0 again at the end.
    if (auto v = weakView.lock(); v && v->GetController("c1")) v->GetController("c1")->SetSelectedIndex(1);
    SlotAudio::Inst().PlayMusic("free", false, false, true);
    if (auto g = weakGc.lock(); ui::Alive(g)) g->SetVisible(false);
    next();
  });
}

void OnFreeGameCompleted(const std::any& payload) {
  auto s = Screen();
  std::weak_ptr<ui::Component> weakView = s ? s->view : std::weak_ptr<ui::Component>();
  const int64_t spins = gameui::IntPayload(payload).value_or(0);
  std::shared_ptr<SpinPipeline> p = SpinPipeline::Current();
  // The total is read now and captured by value, so the later callbacks do not depend on the
  // pipeline still being there.
  const uint64_t total = p ? p->totalWin() : 0;
  // The closing steps run in order: the win display, the normal music and the gold, then two
  // seconds later the closing messages and the return to page 0. Only the page change needs the
  // view; the rest happens without it.
  auto finish = [weakView, total] {
    SlotUIMaster::Inst().TriggerWin(
        total,
        [weakView, total] {
          SlotAudio::Inst().PlayMusic("bg", false, false, true);
          SlotUIMaster::Inst().TriggerGold(num::BigInt(total));
          Delay(2.0, [weakView, total] {
            SlotUIMaster::Inst().Trigger(SlotUIMSG::FREE_GAME_CLOSED);
            SlotEvent::Trigger("get_freegame_reward", UniValue(0));
            if (auto v = weakView.lock(); v && v->GetController("c1"))
              v->GetController("c1")->SetSelectedIndex(0);
            TaskTypeController::EndFreeGameTrigger(total);
          });
        },
        true);
  };
  const std::string gameId = SlotGame::Inst() ? SlotGame::Inst()->GetGameId() : std::string();
  ui::Ptr<ui::Window> win = SlotTools::CreatePopupWindow(gameId, "Window_FreeGame", {}, true, false, false);
  View content = win ? win->content() : nullptr;
  if (!content) {
    core::Log::Error("boss battle: no Window_FreeGame");
    finish();
    return;
  }
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  if (auto t = Item<ui::TextField>(content, "free_games_text")) t->SetVar("count", std::to_string(spins));
  auto gold = Item<ui::TextField>(content, "free_win_gold");
  // Held through a shared pointer so that the collect button can test and stop the roll.
  auto roll = std::make_shared<tween::Sequence>();
  *roll = SlotTools::CreateFlipNumberAction(1, 120, num::BigInt(0), num::BigInt(total),
                                            [gold](const num::BigInt& v) {
                                              if (ui::Alive(gold)) gold->SetVar("count", gameui::CoinText(v));
                                            });
  std::weak_ptr<ui::Window> weakWin = win;
  gameui::OnClick(Item<ui::Button>(content, "collect"), [weakWin, roll, gold, total, finish] {
    // A click during the roll only jumps to the final total; collecting takes another click once
    // the number stands still.
    if (*roll && roll->IsActive()) {
      roll->Kill();
      if (ui::Alive(gold)) gold->SetVar("count", gameui::CoinText(total));
      return;
    }
    if (auto w = weakWin.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
    finish();
  });
}

}  // namespace

// [SECTION] binding

void SlotGameUI::FlipGold(ui::Ptr<ui::TextField> text, float seconds, uint64_t from, uint64_t to,
                          std::function<void()> done) {
  // The length is passed on as seconds times 60, so Victory's 2.0 becomes 120.
  SlotTools::CreateFlipNumberAction(
      1, static_cast<int32_t>(seconds * 60), num::BigInt(from), num::BigInt(to),
      [text](const num::BigInt& v) {
        if (ui::Alive(text)) text->SetVar("count", SlotTools::FormatGoldUnit(v, 0, 11));
      },
      std::move(done));
}

void SlotGameUI::BindBossBattle(View gameView, View root) {
  // Drops the previous game's screen first, so its remaining handlers find nothing whichever way
  // this call goes.
  core::Lazy<Holder>::Inst().screen.reset();
  // The "boss_blood" child is what marks a game view as a boss theme.
  if (!gameView || !gameView->FindChild("boss_blood")) {
    if (auto tips = root ? root->FindChild("tips") : nullptr) tips->SetVisible(false);
    // A boss theme entered before must not answer for this one.
    for (SlotUIMSG msg : {SlotUIMSG::ON_BOSS_SPIN_BEGIN, SlotUIMSG::ON_BOSS_UPDATE, SlotUIMSG::ON_BOSS_DEAD})
      SlotUIMaster::Inst().BindUI(msg, {});
    return;
  }
  auto s = std::make_shared<BossScreen>();
  core::Lazy<Holder>::Inst().screen = s;
  s->view = gameView;
  s->root = root;
  // Listed from the top third to the bottom; the bar without a number is the last to empty.
  const std::array<const char*, 3> names = {"boss_blood1", "boss_blood2", "boss_blood"};
  for (size_t i = 0; i < names.size(); ++i) {
    auto bar = gameui::Need<ui::ProgressBar>(gameView, names[i]);
    if (bar) {
      // ShowBlood sets values from 0 to 1 within a segment.
      bar->SetMax(1);
      bar->SetValue(1);
    }
    s->bars[i] = bar;
  }
  SlotUIMaster& ui = SlotUIMaster::Inst();
  ui.BindUI(SlotUIMSG::FREE_GAME_COMPLETED,
            [](const std::any& payload, Next) { OnFreeGameCompleted(payload); });
  ui.BindUI(SlotUIMSG::FREE_GAME_ANIMATION,
            [](const std::any&, Next next) { OnFreeGameAnimation(std::move(next)); });
  ui.BindUI(SlotUIMSG::WIN_FREE_GAME,
            [](const std::any& payload, Next next) { OnWinFreeGame(payload, std::move(next)); });
  if (auto gc = Item<ui::Object>(gameView, "gc")) gc->SetVisible(false);

  if (auto feature = Item<ui::Button>(gameView, "feature")) {
    std::weak_ptr<ui::Button> weak = feature;
    // While the reels turn the feature button is locked and shows its other page; "spin-stop"
    // undoes both.
    SlotEvent::RegisterEvent("game", "spin-start", [weak](const std::any&) {
      if (auto b = weak.lock(); ui::Alive(b)) {
        b->SetTouchable(false);
        if (auto c = b->GetController("c1")) c->SetSelectedIndex(1);
      }
    });
    SlotEvent::RegisterEvent("game", "spin-stop", [weak](const std::any&) {
      if (auto b = weak.lock(); ui::Alive(b)) {
        b->SetTouchable(true);
        if (auto c = b->GetController("c1")) c->SetSelectedIndex(0);
      }
    });
    // Sent without a payload, which makes OnWinFreeGame open its purchase page.
    gameui::OnClick(feature, [] { SlotUIMaster::Inst().Trigger(SlotUIMSG::WIN_FREE_GAME); });
  }
  if (auto t = Item<ui::TextField>(gameView, "Boss_Txt")) t->SetVar("spin", "0");
  const SlotPlayer* player = SlotPlayer::Inst();
  // The starting level, so the first bet change is compared with a real value and not with zero.
  s->lastLevel = player ? player->GetBetLevel() : 0;
  std::weak_ptr<BossScreen> weak = s;
  SlotEvent::RegisterEvent("game", "bet_changed", [weak](const std::any&) {
    auto live = weak.lock();
    if (!live) return;
    const SlotPlayer* p = SlotPlayer::Inst();
    const int level = p ? p->GetBetLevel() : 0;
    View root = live->root.lock();
    auto tips = root ? std::dynamic_pointer_cast<ui::Component>(root->FindChild("tips")) : nullptr;
    if (level != live->lastLevel && tips) {
      tips->SetVisible(true);
      // Page 1 is for a lowered level and page 0 for a raised one: from 3 to 5, the test 3 >= 5
      // fails and page 0 shows.
      if (auto c = tips->GetController("c1")) c->SetSelectedIndex(live->lastLevel >= level ? 1 : 0);
      if (auto t = tips->GetTransition(0)) t->Play();
      live->lastLevel = level;
    }
    // Start and target are equal, so the bar jumps to the current boss's blood without draining.
    SetBlood(live, Boss().blood, Boss().blood, 0.3);
    ShowSpinsLeft(*live);
  });
  // All three start hidden; BossUpdate reveals the current one with its entrance.
  for (int n = 1; n <= 3; ++n) {
    if (auto b = gameui::Need<ui::Object>(gameView, "boss" + std::to_string(n))) b->SetVisible(false);
  }
  s->watchAdCount = 0;

  // This handler does not run the continuation, so a sender must not wait on one.
  ui.BindUI(SlotUIMSG::ON_BOSS_SPIN_BEGIN, [weak](const std::any&, Next) {
    if (auto live = weak.lock()) ShowSpinsLeft(*live);
  });
  ui.BindUI(SlotUIMSG::ON_BOSS_UPDATE,
            [](const std::any& payload, Next next) { BossUpdate(payload, std::move(next)); });
  ui.BindUI(SlotUIMSG::ON_BOSS_SPIN_END, [](const std::any&, Next next) {
    const BossBattle& boss = Boss();
    // A boss killed by the last spin is a victory, so running out of spins counts as a defeat only
    // while the boss still lives.
    if (boss.leftSpinCount > 0 || boss.IsDead()) {
      if (next) next();
      return;
    }
    Defeat(std::move(next));
  });
  ui.BindUI(SlotUIMSG::ON_BOSS_HURT,
            [](const std::any& payload, Next next) { OnBossHurt(payload, std::move(next)); });
  ui.BindUI(SlotUIMSG::ON_BOSS_DEAD, [](const std::any&, Next next) { OnBossDead(std::move(next)); });

  // Kept last: a missing transition triggers the update immediately, and its handler must be bound
  // by then.
  PlayTransition(gameView, "show_default", [] { SlotUIMaster::Inst().Trigger(SlotUIMSG::ON_BOSS_UPDATE); });
}
