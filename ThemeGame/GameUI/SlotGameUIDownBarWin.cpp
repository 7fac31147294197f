// The win counter of the bottom bar, the nice-win flourish, the big-win popup
// with its tier stages and its three offers, and the win-double popup.
//
// Index: [SECTION] binding · [SECTION] STEP_WIN and WIN · [SECTION] nice win ·
// [SECTION] big win: count-up · [SECTION] big win: closing · [SECTION] offers ·
// [SECTION] win-double popup
//
// Every tween of the big-win popup is targeted at its content, so killing
// them stops the count-up at once; skeleton callbacks compare winAnimVersion,
// and each showing has its own number, so a callback of an earlier showing
// (or of a cut stage) does nothing.

#include <algorithm>
#include <any>
#include <array>
#include <string>
#include <utility>

#include "SlotCore/SDK/ADSDK.h"
#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotOnce.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/GameUI/SlotGameUIDownBar.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/core/Log.h"
#include "platform/fx/Particle.h"
#include "platform/json/Write.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Graph.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

namespace {

// The three tables run in parallel and are indexed by stage, 0 to 3, so a new tier needs an entry
// in each and a wider clamp in Stage.
constexpr std::array<const char*, 4> kAnimations = {"big_win", "huge_win", "massive_win", "legendary_win"};
constexpr std::array<const char*, 4> kSounds = {"bigwin", "hugewin", "massivewin", "legendarywin"};
constexpr std::array<const char*, 4> kKinds = {"big", "huge", "massive", "legendary"};
constexpr const char* kDoubleTimeKey = "popup_double_time";
constexpr double kAutoClose = 5.0;

// Callers pass the win type less 2: type 2 gives stage 0, type 5 gives stage 3, and anything
// beyond either end stays on the nearest stage, which keeps the table lookups in bounds.
int Stage(int i) {
  return std::clamp(i, 0, 3);
}

// Makes a continuation that runs at most once even when several copies of it are held, since they
// share one pending function. It is moved out and cleared before the call, so a re-entrant call
// finds nothing. An empty input stays empty, and the callers' tests of next still work.
SlotNextAction OnceOnly(SlotNextAction next) {
  if (!next) return {};
  auto pending = std::make_shared<SlotNextAction>(std::move(next));
  return [pending] {
    SlotNextAction run = std::move(*pending);
    *pending = nullptr;
    if (run) run();
  };
}

void TrackWin(const char* type, const std::string& gameId) {
  json::OrderedMap m;
  m.Set("win_type", type);
  m.Set("theme_id", gameId);
  MakeArrangements::TrackEvent("win_time", m);
}

void TrackVideo(const char* condition, const char* mode) {
  json::OrderedMap m;
  m.Set("video_condition", condition);
  m.Set("video_mode", mode);
  MakeArrangements::TrackEventWithPlayerInfo("ads_video_trigger", m);
}

// The name serves twice, as the event to raise and inside the TaskEvent it carries; the amount
// reported is always 1.
void RaiseTask(const char* name, const std::string& type, const std::string& gameId) {
  SlotEvent::Trigger(name, std::any(TaskEvent(name, type, gameId, 1)));
}

// "popup_double_time" as stored; a value outside 0..4 reads as 0.
int DoubleTime() {
  const int n = SlotDB::Inst("default").GetInt(kDoubleTimeKey, 0);
  return n >= 0 && n <= 4 ? n : 0;
}

// Tweens aimed at the popup may run on either clock, so both are swept; clearing one alone could
// leave a count-up or an effect going.
void KillTweens(const ui::Ptr<ui::Component>& content) {
  if (content) tween::TweenClock::lib().KillByTarget(core::WeakDisposable(content));
  if (content) tween::TweenClock::ui().KillByTarget(core::WeakDisposable(content));
}

void Visible(const ui::Ptr<ui::Object>& o, bool on) {
  if (ui::Alive(o)) o->SetVisible(on);
}

}  // namespace

// [SECTION] binding

void SlotGameUIDownBar::BindWin(View bar) {
  win_ = std::make_shared<WinState>();
  WinState& w = *win_;
  w.bar = bar;
  SlotGame* game = SlotGame::Inst();
  const std::string gameId = game ? game->GetGameId() : std::string();
  popupWin = nullptr;
  // AddPackage is tested first because the "Win" item can be looked up once its package is there.
  // With no game the id is empty and both steps are skipped.
  if (!gameId.empty() && SlotTools::AddPackage(gameId) &&
      ui::PackageRegistry::Inst().GetItem(gameId, "Win")) {
    popupWin = SlotTools::CreatePopupWindow(gameId, "Win", {}, true, true, true);
  }
  // A null content is a valid state: OnWin then sends big wins down the nice-win path.
  w.content = popupWin ? popupWin->content() : nullptr;
  if (!w.content) {
    core::Log::Errorf("SlotGameUI: {} has no big-win popup \"Win\"; big wins show on the win counter only",
                      gameId);
  } else {
    w.coin = gameui::Need<ui::TextField>(w.content, "Coin");
    w.winAnim = gameui::Need<ui::SkeletonLoader>(w.content, "Win");
    w.winTheme = gameui::Opt<ui::SkeletonLoader>(w.content, "win_theme");
    if (ui::Alive(w.winAnim)) w.winAnim->state().ClearTrack(0);
    // The resting places are noted now, before a transition has moved these two objects, so that
    // BigWin can put them back for each showing.
    if (auto x2 = gameui::Need<ui::Object>(w.content, "x2")) w.x2Pos = x2->position();
    if (auto d = gameui::Need<ui::Object>(w.content, "Double")) w.doublePos = d->position();
    auto graph = gameui::Opt<ui::Graph>(w.content, "particle");
    if (graph) {
      if (auto p = AssetManager::GetInstantiateSceneObject("gameui", "coins_up", ".fx.json")) {
        p->localPosition = {61, -89, 1000};
        p->localScale = {150, 150, 180};
        p->localRotation = {0, 100, 0};
        graph->SetNativeObject(p);
      }
    }
  }
  w.winCoin = gameui::Need<ui::TextField>(bar, "Win_Coin");
  gameui::SetText(w.winCoin, "");

  const int gen = generation_;
  SlotUIMaster& ui = SlotUIMaster::Inst();
  ui.BindUI(SlotUIMSG::STEP_WIN, [this, gen](const std::any& payload, SlotNextAction next) {
    if (gen == generation_) OnStepWin(payload, std::move(next));
  });
  ui.BindUI(SlotUIMSG::WIN, [this, gen](const std::any& payload, SlotNextAction next) {
    if (gen == generation_) OnWin(payload, std::move(next));
  });
}

// [SECTION] STEP_WIN and WIN

void SlotGameUIDownBar::OnStepWin(const std::any& payload, SlotNextAction next) {
  SlotGame* game = SlotGame::Inst();
  if (!game || !win_) return;
  // The step is already part of the game's total, so the roll starts below it: a total of 500 with
  // a step of 120 rolls from 380 to 500. A step larger than the total starts at 0, as the unsigned
  // subtraction would wrap.
  const uint64_t step = gameui::UlongPayload(payload).value_or(0);
  const uint64_t total = game->GetTotalWin();
  const uint64_t from = total >= step ? total - step : 0;
  next = OnceOnly(std::move(next));
  gameui::Roll(win_->winCoin, 10, 30, num::BigInt(from), num::BigInt(total), [next] {
    if (next) next();
  });
}

// With flip set, the passed coins value is replaced by the game's total, raised to win if the
// total is smaller, so coins - win cannot wrap. A total of 800 and a win of 500 roll from 300 to
// 800; a total of 300 rolls from 0 to 500. Without flip, coins is used as passed and the text is
// left alone.
void SlotGameUIDownBar::FlipWinText(uint64_t coins, uint64_t win, const ui::Ptr<ui::TextField>& text,
                                    bool flip, SlotNextAction next, int frames) {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  if (flip) {
    const uint64_t total = game->GetTotalWin();
    coins = total < win ? win : total;
    // An earlier roll on the same text, such as one from OnStepWin, would go on writing its own
    // numbers over the new one.
    if (ui::Alive(text)) tween::TweenClock::lib().KillByTarget(core::WeakDisposable(text));
    gameui::Roll(text, 10, frames, num::BigInt(coins - win), num::BigInt(coins));
  }
  if (game->TriggerGold()) SlotUIMaster::Inst().TriggerGold(num::BigInt(coins));
  // The flow continues after 0.1 and does not wait for the roll to finish.
  if (next) tween::TweenClock::ui().Delay(0.1, std::move(next));
}

void SlotGameUIDownBar::OnWin(const std::any& payload, SlotNextAction next) {
  SlotGame* game = SlotGame::Inst();
  if (!game || !win_) return;
  WinState& w = *win_;
  if (!ui::Alive(w.winCoin) || !w.winCoin->onStage()) return;
  const auto* action = std::any_cast<WIN_ACTION>(&payload);
  // A payload of another type counts as a win of 0, which blanks the counter and lets the flow go
  // on at once.
  const uint64_t win = action ? action->count : 0;
  flipText_ = action && action->flipWinText;
  next = OnceOnly(std::move(next));
  if (win == 0) {
    w.winCoin->SetText("");
    if (next) next();
    return;
  }
  SlotEvent::Trigger("win", UniValue(win));
  if (game->HasFullLink()) SlotEvent::Trigger("win", UniValue(std::string("full-link")));
  // Type 0 or less rolls the counter, type 1 plays the nice-win flourish, and 2 and up open the
  // popup, provided there is one.
  const int type = static_cast<int>(game->GetWinType(win));
  if (type <= 0) {
    TrackWin("normalwin", game->GetGameId());
    FlipWinText(0, win, w.winCoin, flipText_, std::move(next), 120);
  } else if (type == 1 || !w.content) {
    NiceWin(win, std::move(next));
  } else {
    BigWin(win, type, std::move(next));
  }
}

// [SECTION] nice win

void SlotGameUIDownBar::NiceWin(uint64_t win, SlotNextAction next) {
  SlotGame* game = SlotGame::Inst();
  WinState& w = *win_;
  TrackWin("nicewin", game->GetGameId());
  SlotAudio::Inst().PlaySound("nicewin_bg");
  SlotAudio::Inst().PlaySound("nicewin");
  View bar = w.bar;
  ui::Ptr<ui::Transition> first = bar && bar->numTransitions() > 0 ? bar->GetTransition(0) : nullptr;
  if (first) first->Play({}, 1, 0, 0, 0);
  // Turns the bar's first controller to its "nicewin" page; finish turns it back to page 0. A bar
  // without controllers passes index 0.
  gameui::SelectIndex(bar, 0,
                      bar && bar->numControllers() > 0 ? bar->ControllerAt(0)->PageIndex("nicewin") : 0);
  const int gen = generation_;
  std::weak_ptr<ui::Component> weakBar = bar;
  auto finish = [this, gen, weakBar, win, next] {
    if (gen != generation_ || !win_) return;
    SlotGame* g = SlotGame::Inst();
    if (!g) return;
    auto b = weakBar.lock();
    gameui::SelectIndex(b, 0, 0);
    if (ui::Alive(win_->winCoin)) {
      // The running roll is stopped before the final total is written, or its next step would
      // overwrite the text.
      tween::TweenClock::lib().KillByTarget(core::WeakDisposable(win_->winCoin));
      win_->winCoin->SetText(gameui::CoinText(g->GetTotalWin()));
    }
    // Flip is off because the total has just been set; the call is there for the gold message and
    // for the delayed next.
    FlipWinText(0, win, win_->winCoin, false, next, 120);
  };
  std::weak_ptr<ui::Transition> weakFirst = first;
  gameui::Roll(gameui::Opt<ui::TextField>(bar, "Coin"), 1, 120, num::BigInt(0), num::BigInt(win),
               [weakFirst, finish] {
                 auto t = weakFirst.lock();
                 // The transition plays before finish runs. If it has gone in the meantime, finish
                 // is called directly, so that the flow does not wait on an animation that cannot
                 // end.
                 if (ui::Alive(t)) {
                   t->Play(finish);
                 } else {
                   finish();
                 }
               });
}

// [SECTION] big win: count-up

void SlotGameUIDownBar::BigWin(uint64_t win, int type, SlotNextAction next) {
  SlotGame* game = SlotGame::Inst();
  WinState& w = *win_;
  if (w.showing) {
    // A second big win before the first closed: the first one ends now.
    core::Log::Warning("SlotGameUI: a big win came while the last one still shows; that one closes first");
    CloseWindow();
  }
  TrackWin("bigwin", game->GetGameId());
  // Holds back the next auto-spin until CloseWindow raises "resume-autospin".
  SlotEvent::Trigger("pause-autospin", UniValue(0));
  SlotEffect::Inst().StopShowLineSound();
  // The tier the win will end on, known from the start: type 3 gives 1, "huge_win". The count-up
  // itself begins at stage 0 and climbs by nowIndex.
  w.index = Stage(type - 2);
  KillTweens(w.content);
  SlotAudio::Inst().Vibrate(2000);
  SlotEvent::Trigger("win", UniValue(std::string(kAnimations[static_cast<size_t>(w.index)])));
  w.nowIndex = 0;
  w.nowUpCoin = 0;
  w.getBonus = false;
  w.visiAd = false;
  w.winAnimVersion = 0;
  w.targetCoin = win;
  w.win = win;
  w.showing = true;
  // Button handlers, the auto-close timer and ad answers keep the number they were made under, so
  // those of an earlier popup recognise that they are out of date.
  ++w.shownId;
  // Kept until the popup closes; CloseWindow is what runs it.
  w.next = std::move(next);
  w.rolling = false;
  // With an empty listener, the end of the count-up starts the auto-close timer.
  UpCoin({});

  const ui::Ptr<ui::Component>& c = w.content;
  // The popup is reused, so what transitions and taps of the last showing moved, faded, hid or
  // disabled is put back from here on.
  if (auto x2 = gameui::Opt<ui::Object>(c, "x2")) {
    x2->SetPosition(w.x2Pos);
    x2->SetAlpha(1);
    x2->SetScale(1, 1);
    x2->SetVisible(false);
  }
  for (const char* name : {"Button", "bt_collect", "bt_collect_normal"}) {
    if (auto b = gameui::Need<ui::Object>(c, name)) {
      b->SetAlpha(1);
      b->SetVisible(true);
      b->SetScale(1, 1);
      b->SetTouchable(true);
    }
  }
  if (auto button = gameui::Opt<ui::Component>(c, "Button")) Visible(button->FindChild("x2"), true);
  if (auto d = gameui::Opt<ui::Object>(c, "Double")) {
    d->SetPosition(w.doublePos);
    d->SetAlpha(1);
    d->SetVisible(false);
  }
  if (auto d = gameui::Opt<ui::Object>(c, "Double_txt")) {
    d->SetAlpha(1);
    d->SetVisible(false);
  }
  if (game->GetGameId() == "theme_eastercarnival" && ui::Alive(w.winTheme)) {
    w.winTheme->state().SetToSetupPose();
    w.winTheme->state().ClearTrack(0);
  }
  if (c && c->numTransitions() > 2) c->GetTransition(2)->Play();

  SlotAudio::Inst().PlaySoundIsolate("bigwin_bg");
  SlotTools::ShowPopupWindow(popupWin, "bigwin_huanhu", true);
  // What the popup pays out in total; the two doubling offers raise it to twice the win.
  w.bonusGold = w.targetCoin;
  // Has to follow the increase of shownId, because the button handlers bound inside capture that
  // number.
  SetOffer();
  const int gen = generation_;
  const int shown = w.shownId;
  gameui::OnClick(gameui::Opt<ui::Button>(c, "blank"), [this, gen, shown] {
    if (gen != generation_ || !win_ || win_->shownId != shown || !win_->showing) return;
    // A tap on the background during the count-up jumps to the final amount and starts the timer.
    // After that it closes the popup if a bonus was taken; otherwise the offer stays up until a
    // button or the timer ends it.
    if (!Counted()) {
      SkipUp();
      ArmAutoClose();
    } else if (win_->getBonus) {
      CloseWindow();
    }
  });
}

// Both tests are needed. nowUpCoin takes a stage's end value as soon as the stage begins, so
// during the last stage it equals the target while the text is still rolling.
bool SlotGameUIDownBar::Counted() const {
  return win_ && !win_->rolling && win_->nowUpCoin == win_->targetCoin;
}

// Counts up one stage per call and is called again when that stage's roll ends. With stage limits
// of 500, 1000 and 2000 and a target of 1200, it rolls 0 to 500, 500 to 1000, then 1000 to 1200.
// At the target it runs the listener, or starts the auto-close timer if there is none.
void SlotGameUIDownBar::UpCoin(std::function<void()> listener) {
  SlotGame* game = SlotGame::Inst();
  if (!game || !win_) return;
  WinState& w = *win_;
  if (w.nowUpCoin == w.targetCoin) {
    if (listener) {
      listener();
    } else {
      ArmAutoClose();
    }
    return;
  }
  const uint64_t pre = w.nowUpCoin;
  const uint64_t a = game->GetTypeCoin(w.nowIndex);
  // Stops at the tier's limit when that lies between the amount shown and the target. A limit
  // already reached would give an empty or backward roll, so the amount then goes straight to the
  // target.
  w.nowUpCoin = a < w.targetCoin && pre < a ? a : w.targetCoin;
  const int s = w.nowIndex;
  w.nowIndex = std::min(s + 1, 3);
  w.rolling = true;
  // The first stage has nothing to play out. Later ones first let the previous tier leave: stage 1
  // plays "big_win3", then StartStage begins "huge_win1".
  if (s < 1) {
    StartStage(s, pre, std::move(listener));
    return;
  }
  core::Log::Infof("ssss playnext {}", s);
  const int version = w.winAnimVersion;
  const int gen = generation_;
  SkeletonLoaderExtend::SafelyPlayOnce(w.winAnim,
                                       std::string(kAnimations[static_cast<size_t>(Stage(s - 1))]) + "3",
                                       [this, gen, version, s, pre, listener] {
                                         // A skip or a close raises the version while the closing
                                         // animation plays, and the next stage is then not
                                         // started.
                                         if (gen != generation_ || !win_ || win_->winAnimVersion != version)
                                           return;
                                         StartStage(s, pre, listener);
                                       });
}

// Plays the tier's opening "1" and then its loop "2", while the amount rolls from pre to
// nowUpCoin. The new version cuts off callbacks of the stage before.
void SlotGameUIDownBar::StartStage(int s, uint64_t pre, std::function<void()> listener) {
  WinState& w = *win_;
  const auto stage = static_cast<size_t>(Stage(s));
  SlotAudio::Inst().PlaySound(kSounds[stage]);
  w.currentSound = kSounds[stage];
  const int version = ++w.winAnimVersion;
  const int gen = generation_;
  std::weak_ptr<ui::SkeletonLoader> anim = w.winAnim;
  const std::string name = kAnimations[stage];
  SkeletonLoaderExtend::SafelyPlayOnce(w.winAnim, name + "1", [this, gen, version, anim, name] {
    if (gen != generation_ || !win_ || win_->winAnimVersion != version) return;
    SkeletonLoaderExtend::SafelyPlayLoop(anim.lock(), name + "2");
  });
  gameui::Roll(w.coin, 1, 150, num::BigInt(pre), num::BigInt(w.nowUpCoin), [this, gen, version, listener] {
    if (gen != generation_ || !win_ || win_->winAnimVersion != version) return;
    // Cleared before UpCoin, so that Counted is true by the time the listener or the timer starts.
    win_->rolling = false;
    UpCoin(listener);
  }).SetTarget(core::WeakDisposable(w.content));
}

// Ends the count-up at once on the final amount. Buttons call it whether or not the roll is done;
// repeating it leaves the same amount and tier in place.
void SlotGameUIDownBar::SkipUp() {
  SlotGame* game = SlotGame::Inst();
  if (!game || !win_) return;
  WinState& w = *win_;
  // Skeleton callbacks are not tweens, so KillTweens does not reach them; the raised version is
  // what turns them away.
  ++w.winAnimVersion;
  KillTweens(w.content);
  SlotAudio::Inst().PlaySound("bigwin_finish");
  w.nowUpCoin = w.targetCoin;
  w.rolling = false;
  gameui::SetText(w.coin, gameui::CoinText(w.targetCoin));
  // The stages in between were jumped over, so the tier is worked out from the target itself: type
  // 4 gives index 2 and loops "massive_win2".
  w.index = w.nowIndex = Stage(static_cast<int>(game->GetWinType(w.targetCoin)) - 2);
  SkeletonLoaderExtend::SafelyPlayLoop(w.winAnim,
                                       std::string(kAnimations[static_cast<size_t>(w.index)]) + "2");
}

void SlotGameUIDownBar::ArmAutoClose() {
  if (!win_) return;
  WinState& w = *win_;
  // A timer already running is replaced, so the five seconds count from the latest call.
  w.autoClose.Kill();
  const int gen = generation_;
  const int shown = w.shownId;
  w.autoClose = tween::TweenClock::ui().Delay(kAutoClose, [this, gen, shown] {
    if (gen != generation_ || !win_ || win_->shownId != shown || !win_->showing) return;
    const ui::Ptr<ui::Component>& c = win_->content;
    // The popup must still be up when the time runs out; a hidden or already closing one is left
    // alone.
    if (ui::Alive(c) && c->visible() && ui::Alive(popupWin) && popupWin->showing()) CloseWindow();
  });
}

// [SECTION] big win: closing

void SlotGameUIDownBar::CloseWindow() {
  SlotGame* game = SlotGame::Inst();
  // Buttons, the timer, the ad answer and a second big win can all lead here. The showing flag
  // lets the first one through and is cleared before events go out, so a listener that calls back
  // in does not close twice.
  if (!game || !win_ || !win_->showing) return;
  WinState& w = *win_;
  w.showing = false;
  ++w.winAnimVersion;
  w.autoClose.Kill();
  OnCloseWindow().Fire(this);
  KillTweens(w.content);
  // Brings the bar's counter up to the amount paid, doubled or not. No continuation is passed,
  // because w.next is dealt with below.
  FlipWinText(0, w.bonusGold, w.winCoin, flipText_, {}, 120);
  RaiseTask("big-win", kKinds[static_cast<size_t>(Stage(w.index))], game->GetGameId());
  if (!w.visiAd) SlotEvent::Trigger("close-mega-win", UniValue(0));
  if (ui::Alive(popupWin)) SlotTools::ClosePopupWindow(popupWin, false);
  SlotAudio& audio = SlotAudio::Inst();
  audio.StopSound("bigwin_bg");
  // The sound of the stage that was playing is stopped by name, as the popup may close in the
  // middle of a stage.
  if (!w.currentSound.empty()) audio.StopSound(w.currentSound);
  SlotEffect::Inst().ResetShowLineSound();
  if (audio.IsMusicOn()) audio.SetMusicVolume(1);
  // Counts closes from 0 to 4 in the stored value: 3 becomes 4 and the flow goes on, 4 becomes 0
  // and the win-double popup is offered. That makes it one close in five.
  const int n = (DoubleTime() + 1) % 5;
  // Taken out of the state before it runs, since the continuation may lead to a new big win that
  // stores its own next there.
  SlotNextAction next = std::move(w.next);
  w.next = nullptr;
  if (n != 0) {
    if (next) next();
  } else {
    PopupDouble(w.bonusGold, [next] {
      if (next) next();
    });
  }
  SlotEvent::Trigger("resume-autospin", UniValue(0));
  SlotDB::Inst("default").SetInt(kDoubleTimeKey, n);
}

// [SECTION] offers

void SlotGameUIDownBar::SetOffer() {
  WinState& w = *win_;
  // A ticket takes precedence over a video: with at least one ticket the layout is 2, otherwise 0
  // if a rewarded ad is ready, and 1 when neither is there.
  int layout = 1;
  if (SlotShop::Inst().GetTicketCount() >= 1) {
    layout = 2;
  } else if (ADSDK::HasRewardedAd()) {
    layout = 0;
  }
  gameui::SelectIndex(w.content, 0, layout);
  BindOfferButtons(layout);
}

void SlotGameUIDownBar::BindOfferButtons(int layout) {
  WinState& w = *win_;
  const ui::Ptr<ui::Component>& c = w.content;
  auto button = gameui::Opt<ui::Button>(c, "Button");
  auto collect = gameui::Opt<ui::Button>(c, "bt_collect");
  auto normal = gameui::Opt<ui::Button>(c, "bt_collect_normal");
  const int gen = generation_;
  const int shown = w.shownId;
  // True while the popup these buttons were bound for is still the one showing; a tap after it
  // closes does nothing.
  auto current = [this, gen, shown] {
    return gen == generation_ && win_ && win_->shownId == shown && win_->showing;
  };
  // Every offer button is bound anew: none keeps an earlier big win's handler.
  std::weak_ptr<ui::Button> weakCollect = collect;
  gameui::OnClick(collect, [this, current, weakCollect] {
    if (!current()) return;
    if (auto b = weakCollect.lock(); ui::Alive(b)) {
      b->SetVisible(false);
      b->SetTouchable(false);
    }
    CloseWindow();
  });
  std::weak_ptr<ui::Button> weakNormal = normal;
  gameui::OnClick(normal, [this, current, weakNormal] {
    if (!current()) return;
    // Finishes the count-up first, so the tier that CloseWindow reports matches the full amount.
    SkipUp();
    if (auto b = weakNormal.lock(); ui::Alive(b)) b->SetTouchable(false);
    CloseWindow();
  });
  if (layout == 0) {
    gameui::SelectPage(button, "ad", "ad");
    TrackVideo("show_button", "big-win");
    gameui::OnClick(button, [this, current] {
      if (current()) OnDoubleVideo();
    });
  } else if (layout == 2) {
    gameui::SelectIndex(button, 0, 1);
    if (button && button->FindController("ad")) button->FindController("ad")->SetSelectedIndex(1);
    gameui::OnClick(button, [this, current] {
      if (current()) OnDoubleTicket();
    });
  } else {
    // With no offer the handler is emptied, since the button may still carry one from an earlier
    // showing.
    gameui::OnClick(button, {});
  }
}

void SlotGameUIDownBar::OnDoubleVideo() {
  SlotGame* game = SlotGame::Inst();
  WinState& w = *win_;
  TrackVideo("click_video", "big-win");
  // Disabled before the ad opens, so a second tap cannot ask for another one.
  if (auto b = gameui::Opt<ui::Button>(w.content, "Button")) b->SetTouchable(false);
  SkipUp();
  RaiseTask("win", "double", game->GetGameId());
  const int gen = generation_;
  const int shown = w.shownId;
  auto answered = std::make_shared<bool>(false);
  SlotTools::ShowRewardAd("big-win", [this, gen, shown, answered](bool rewarded) {
    // One answer per offer; a late one finds the popup it was for gone.
    if (*answered || gen != generation_ || !win_ || win_->shownId != shown || !win_->showing) return;
    *answered = true;
    SlotGame* g = SlotGame::Inst();
    if (!g) return;
    WinState& s = *win_;
    if (!rewarded) {
      // Without a reward the popup closes on the plain win, as bonusGold has not been changed yet.
      CloseWindow();
      return;
    }
    s.visiAd = true;
    s.getBonus = true;
    // The win itself is not paid again here. For a win of 400, bonusGold becomes 800, UpdateReward
    // adds the extra 400, and targetCoin moves from 400 to 800.
    s.bonusGold = 2 * s.win;
    SlotEvent::Trigger("watch-reward-video", UniValue(0));
    g->UpdateReward(s.bonusGold - s.win, true);
    FeatureStats::Inst().Reward("big win", "video double", num::BigInt(s.bonusGold - s.win));
    s.targetCoin += s.bonusGold - s.win;
    // The tier is taken anew from the doubled amount, so the second count-up and the task event
    // use the higher one if a limit was crossed.
    s.index = s.nowIndex = Stage(static_cast<int>(g->GetWinType(s.targetCoin)) - 2);
    auto go = [this, gen, shown] {
      if (gen != generation_ || !win_ || win_->shownId != shown || !win_->showing) return;
      // Counts on from the original win to the doubled one and then closes directly, without the
      // five-second wait.
      UpCoin([this] { CloseWindow(); });
      if (SlotOnce::Inst().TriggerTodayEvent("show-ticket", Amount::LE(1)))
        SlotUIMaster::Inst().Trigger(SlotUIMSG::SHOW_DOUBLE_TICKET);
    };
    ui::Ptr<ui::Transition> x2 = s.content ? s.content->FindTransition("x2") : nullptr;
    if (x2) {
      // The count waits for the "x2" transition to end, which is why go repeats the checks; a
      // popup without that transition counts on right away.
      x2->Play(go);
    } else {
      go();
    }
  });
}

void SlotGameUIDownBar::OnDoubleTicket() {
  SlotGame* game = SlotGame::Inst();
  WinState& w = *win_;
  if (auto b = gameui::Opt<ui::Button>(w.content, "Button")) {
    b->SetVisible(false);
    b->SetTouchable(false);
  }
  SkipUp();
  RaiseTask("win", "double", game->GetGameId());
  // A ticket needs no answer from outside, so it is spent and the doubling applied within this one
  // call, unlike the video.
  SlotShop::Inst().AddTicketCount(-1);
  w.bonusGold = 2 * w.win;
  w.getBonus = true;
  // SkipUp has left the shown amount at the old target, so raising the target gives UpCoin
  // something to count: a win of 400 goes on to 800.
  w.targetCoin += w.win;
  // As with the video: the task event names the doubled amount's tier.
  w.index = w.nowIndex = Stage(static_cast<int>(game->GetWinType(w.targetCoin)) - 2);
  game->UpdateReward(w.win, true);
  FeatureStats::Inst().Reward("big win", "ticket double", num::BigInt(w.win));
  // Plays alongside the count-up, which does not wait for it.
  if (ui::Ptr<ui::Transition> d = w.content ? w.content->FindTransition("Double") : nullptr) d->Play();
  UpCoin([this] { CloseWindow(); });
  if (SlotOnce::Inst().TriggerTodayEvent("show-ticket", Amount::LE(1)))
    SlotUIMaster::Inst().Trigger(SlotUIMSG::SHOW_DOUBLE_TICKET);
}

// [SECTION] win-double popup

void SlotGameUIDownBar::PopupDouble(uint64_t coin, std::function<void()> listener) {
  // finish can be reached from the window's own callback and from the end of the coin animation.
  // The shared function is emptied on first use, so the flow behind the popup continues once.
  auto done = std::make_shared<std::function<void()>>(std::move(listener));
  auto finish = [done] {
    std::function<void()> run = std::move(*done);
    *done = nullptr;
    if (run) run();
  };
  ui::Ptr<ui::Window> win =
      SlotTools::CreatePopupWindow("gameui", "Popup_win_double", finish, true, false, false);
  ui::Ptr<ui::Component> content = win ? win->content() : nullptr;
  if (!content) {
    // Nothing to offer with: the flow goes on.
    finish();
    return;
  }
  SlotTools::ShowPopupWindow(win, "popup_open", false);
  // Half of the amount paid, cut down to a whole coin: 1001 offers 500.
  const auto offer = static_cast<uint64_t>(static_cast<float>(coin) * 0.5f);
  gameui::SetText(gameui::Need<ui::TextField>(content, "coin"), gameui::CoinText(offer));
  TrackVideo("show_button", "win-double");
  auto btn = gameui::Need<ui::Button>(content, "bt_collect_2");
  std::weak_ptr<ui::Window> weakWin = win;
  std::weak_ptr<ui::Button> weakBtn = btn;
  // Shared by all taps on the button, so several ads asked for from one popup still pay once.
  auto paid = std::make_shared<bool>(false);
  gameui::OnClick(btn, [weakWin, weakBtn, offer, finish, paid] {
    TrackVideo("click_video", "win-double");
    // With no ad ready the popup stays open, and the player can try again or close it.
    if (!ADSDK::HasRewardedAd()) {
      SlotTools::PopupToast(0);
      return;
    }
    SlotTools::ShowRewardAd("win-double", [weakWin, weakBtn, offer, finish, paid](bool rewarded) {
      auto w = weakWin.lock();
      // A late or second answer: the popup it was for is gone, or already paid.
      if (!rewarded || *paid || !ui::Alive(w) || !w->showing()) return;
      *paid = true;
      // The gold is credited before the coin animation starts, so closing the popup midway does
      // not lose it.
      if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(offer), true);
      FeatureStats::Inst().Reward("win double", "video", num::BigInt(offer));
      SlotGame* game = SlotGame::Inst();
      SlotTools::CollectCoinUI(
          weakBtn.lock(), game ? game->_sCoinPosition() : nullptr, offer, {},
          [weakWin, finish](bool end) {
            // The callback carries a flag, and the flow waits for the call that marks the end.
            if (!end) return;
            // Runs ahead of the close; if closing the window calls finish again, it finds nothing
            // left to run.
            finish();
            if (auto w2 = weakWin.lock(); ui::Alive(w2)) SlotTools::ClosePopupWindow(w2, true);
          },
          {}, "prop_coins", 10, "common", 1.5f, 0);
    });
  });
}
