/*
 * Runs a coin-board slot theme with a second feature, a random jackpot decided by picking balls.
 * Once the reels stop, a spin may continue a scripted respin or, if jackpot symbols landed, draw
 * for the jackpot; isFeature then tells PlayFeatureGame which feature to start. The jackpot and
 * the pick that completes it are drawn before the first tap, and each pick is assigned a result
 * that leads there. Delayed callbacks hold a token from life_, which is replaced on exit so that
 * late ones do nothing. Without a screen the same model is played with no waiting for animations.
 */
#include "ThemeGame/Themes/Themes/ThemeGoldendragon/ThemeGoldendragon.h"

// Index: [SECTION] helpers · [SECTION] base game · [SECTION] random jackpot ·
// [SECTION] end transition · [SECTION] ball pick

#include <fmt/format.h>

#include <algorithm>

#include "SlotCore/Helper/CoordinateTransformationHelper.h"
#include "SlotCore/Helper/ParticleHelper.h"
#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/Data/SlotGameData.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/RespinController.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "platform/core/Log.h"
#include "platform/task/Awaitables.h"
#include "platform/task/CompletionSource.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Query.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

// [SECTION] helpers

ThemeGoldendragon::ThemeGoldendragon() {
  member.columns = kColumns;
  member.rows = kRows;
  member.coinSymbol = FeatureSym;
  member.coinFrame = kCoinFrame;
  member.respins = 3;
  // The grand count is the number of cells of the feature board, which uses kFeatureRows and not
  // the base game's kRows.
  member.grandCoins = kColumns * kFeatureRows;
  member.feature = kFeature;
}

ThemeGoldendragon::~ThemeGoldendragon() = default;

// Runs fn after the delay unless the game was left in the meantime: OnGameExit replaces life_,
// which expires the token taken here. Without a screen the delay becomes 0, so chains built on
// this method need no separate headless version.
void ThemeGoldendragon::Later(float seconds, std::function<void()> fn) {
  std::weak_ptr<int> token = life_;
  SlotTools::LaterCall(headless() ? 0.0f : seconds, [token, fn = std::move(fn)] {
    if (!token.expired()) fn();
  });
}

task::Task<> ThemeGoldendragon::Wait(int ms) {
  if (!headless()) co_await task::Millis(ms);
}

// [SECTION] base game

void ThemeGoldendragon::PlayShowFreeSoundStart() {
  SlotAudio::Inst().PlaySound("popup_start");
}

void ThemeGoldendragon::PlayShowFreeSoundEnd() {
  SlotAudio::Inst().PlaySound("popup_collect");
}

void ThemeGoldendragon::OnGameLoad() {
  ThemeCoinBoard::OnGameLoad();
  // A game without a screen never reaches InitSlotGame: the flags are set here.
  IsPlayFeatureGame = true;
  IsChangeRespinCount = true;
  IsNeedKnowSymOnReelDown = true;
  IsSpectialResetableSymbolReset = true;
  RespinChangeCount = 6;
}

void ThemeGoldendragon::OnGameExit() {
  ThemeCoinBoard::OnGameExit();
  // Replacing the token cancels every callback still waiting on the old one, since they test it
  // before they touch this object. The bot offers are withdrawn separately because they are not
  // tied to the token.
  life_ = std::make_shared<int>(0);
  featureRespinStarted = false;
  BotChoices::Inst().WithdrawPrefix("window:popup_featuregame1/");
  for (const ui::Ptr<ui::Button>& b : ballButtons_)
    if (b) FeatureTaps::Withdraw(b);
}

void ThemeGoldendragon::InitSlotGame(View gameView, View effectRoot) {
  ThemeCoinBoard::InitSlotGame(gameView, effectRoot);
  _gameview = gameView;
  if (gameView)
    introPopup_ = SlotTools::CreatePopupWindow(gameId, "popup_featuregame1", {}, true, false, false);
}

// Both flags last for one spin. The second lets the jackpot be drawn at most once per spin, even
// though the reel-done step can run again after a re-check.
void ThemeGoldendragon::OnSpinStart() {
  SlotGameTheme<>::OnSpinStart();
  isCheckingRandomJackpot = false;
  hasCheckedRandomJackpotThisSpin = false;
}

void ThemeGoldendragon::AfterProduceWinResult(Grid& grid) {
  ThemeCoinBoard::AfterProduceWinResult(grid);
  // forceBonus_ is only read here. It must survive until JudgeRandomJackpot consumes it, or the
  // planted symbol would fly without a certain win.
  if (!forceBonus_ || grid.empty()) return;
  // A forced jackpot needs a ball to fly: one jackpot symbol at least.
  if (std::find(grid.begin(), grid.end(), JackpotSym) == grid.end()) grid[0] = JackpotSym;
}

// True tells the caller that this step has taken over, false that the spin may go on. The order
// matters: a respin already won ends the step, a running check keeps it held, and unfinished
// scripted frames come before a new random draw. The last test stops a second draw when the step
// is entered again in the same spin.
task::Task<bool> ThemeGoldendragon::AfterReelDoneWinRespinGame() {
  SlotGame* game = SlotGame::Inst();
  SlotWin_* win = game ? game->_slotWin.get() : nullptr;
  if (!win || win->_hasRespin) return task::Task<bool>::Ready(false);
  if (isCheckingRandomJackpot) return task::Task<bool>::Ready(true);
  if (!SlotRespinMaster::Inst().Done()) return StartScriptedRespin();
  if (hasCheckedRandomJackpotThisSpin) return task::Task<bool>::Ready(false);
  if (!headless()) return CheckRandomJackpot();
  // Without a screen nothing flies: the check ends at once, with no task to run.
  hasCheckedRandomJackpotThisSpin = true;
  if (CountJackpotSymbols() == 0 || !JudgeRandomJackpot()) return task::Task<bool>::Ready(false);
  WinRandomJackpot();
  return task::Task<bool>::Ready(true);
}

// The flags are set before the first suspension, so a call arriving while the balls are flying
// sees a check in progress and does not start another.
task::Task<bool> ThemeGoldendragon::CheckRandomJackpot() {
  isCheckingRandomJackpot = true;
  hasCheckedRandomJackpotThisSpin = true;
  bool won = false;
  try {
    won = co_await TryTriggerRandomJackpot();
  } catch (...) {
    isCheckingRandomJackpot = false;
    throw;
  }
  isCheckingRandomJackpot = false;
  if (!won) co_return false;
  WinRandomJackpot();
  co_return true;
}

// Turns a won draw into the game's respin path. isFeature makes PlayFeatureGame choose the ball
// pick, and _hasRespin has to be set before the re-check, because AfterReelDoneWinRespinGame may
// be entered again from it and must then return false.
void ThemeGoldendragon::WinRandomJackpot() {
  SlotGame* game = SlotGame::Inst();
  isFeature = true;
  game->OnWinRespinGame();
  game->_slotWin->_hasRespin = true;
  game->AfterReelDoneReCheck();
}

task::Task<bool> ThemeGoldendragon::StartScriptedRespin() {
  SlotGame* game = SlotGame::Inst();
  // The win is held by a shared pointer because the method suspends for the coin animation before
  // it writes to it.
  std::shared_ptr<SlotWin_> win = game->GetSlotWin();
  SlotAudio::Inst().PlaySound("ring");
  co_await CollectAniPlay();
  game->OnWinRespinGame();
  win->_hasRespin = true;
  game->AfterReelDoneReCheck();
  co_return true;
}

int ThemeGoldendragon::CountJackpotSymbols() const {
  const SlotGame* game = SlotGame::Inst();
  if (!game) return 0;
  return static_cast<int>(std::count(game->_resultSymbols.begin(), game->_resultSymbols.end(), JackpotSym));
}

// The forced flag is consumed first, so it serves one spin only. The random draw is made even when
// the win is forced, which keeps the number of random values used the same in both cases.
bool ThemeGoldendragon::JudgeRandomJackpot() {
  FeatureStats::Inst().Count(kJackpot, "eligible spins");
  const bool forced = std::exchange(forceBonus_, false);
  if (!DrawRandomJackpot() && !forced) return false;
  SlotAudio::Inst().PlaySoundLong("ring");
  FeatureStats::Inst().Trigger(kJackpot);
  return true;
}

void ThemeGoldendragon::BindJackpot(View gameView) {
  SlotGameUI::Inst().BindClickSpinJackpot(gameView, false);
  SlotGameUI::Inst().BindClickSpinJackpot(gameView, true);
}

// Keeps next for the end of the feature; EndJackpot's transition takes it out again. A random
// jackpot waits 1.5 seconds, while the coin feature starts at once.
void ThemeGoldendragon::PlayFeatureGame(Action next) {
  nextAction = std::move(next);
  if (!isFeature) {
    StartFeature();
    return;
  }
  Later(1.5f, [this] { StartJackpot(); });
}

// Plays the coin animation twice on each cell showing FeatureSym: once now and again a second
// later. The static picture is hidden meanwhile and comes back when the second run ends. The
// callbacks hold the nodes weakly because the reels may replace them before then.
task::Task<> ThemeGoldendragon::CollectAniPlay() {
  if (headless()) co_return;
  std::weak_ptr<int> token = life_;
  for (const auto& column : SlotEffect::Inst().GetSymbolNode()) {
    for (const auto& node : column) {
      if (!node || node->GetSymbol() != FeatureSym) continue;
      auto cell = std::dynamic_pointer_cast<ui::Component>(node->_root);
      View n0 = gameui::Opt<ui::Component>(cell, "n0");
      ui::Ptr<ui::Object> pic = n0 ? n0->FindChild("n0") : nullptr;
      auto state = gameui::Opt<ui::SkeletonLoader>(n0, "state");
      if (!ui::Alive(state)) continue;
      themekit::Show(pic, false);
      state->SetVisible(true);
      state->SetScale(1.15f, 1.15f);
      SkeletonLoaderExtend::SafelyPlayOnce(state, "sym_coin1");
      std::weak_ptr<ui::SkeletonLoader> weakState = state;
      std::weak_ptr<ui::Object> weakPic = pic;
      Later(1.0f, [weakState, weakPic] {
        auto s = weakState.lock();
        if (!ui::Alive(s)) return;
        SkeletonLoaderExtend::SafelyPlayOnce(s, "sym_coin1", [weakState, weakPic] {
          themekit::Show(weakPic.lock(), true);
          if (auto st = weakState.lock(); ui::Alive(st)) {
            st->SetScale(1, 1);
            st->SetVisible(false);
          }
        });
      });
    }
  }
  // The task waits a fixed three seconds and does not count finished animations, so a missing or
  // removed node can't hold up the respin.
  co_await task::Millis(3000);
  (void)token;
}

// Returns to the coin feature as the default. Only WinRandomJackpot sets isFeature, so a jackpot
// from an earlier spin can't decide the next feature once this has run.
void ThemeGoldendragon::RandomFeature() {
  RespinChangeCount = 6;
  SlotGame* game = SlotGame::Inst();
  if (game && game->_controller) game->_controller->_RESPIN = FeatureSym;
  isFeature = false;
}

bool ThemeGoldendragon::ForceFeature(std::string_view kind, std::string_view type) {
  if (kind != "bonus" || !type.empty()) return false;
  forceBonus_ = true;
  return true;
}

// [SECTION] random jackpot

bool ThemeGoldendragon::DrawRandomJackpot() {
  return SlotRandom::GetSlotRandom() < JackpotTriggerRate;
}

// Sends one ball from each jackpot symbol to the dragon and draws for the jackpot only when they
// have landed. With no such symbol there is no draw, and a missing dragon on screen also ends the
// check without a win.
task::Task<bool> ThemeGoldendragon::TryTriggerRandomJackpot() {
  std::weak_ptr<int> token = life_;
  ui::Ptr<ui::Object> dragon = _gameview ? _gameview->FindChild("dragon") : nullptr;
  if (!headless() && !dragon) {
    core::Log::Error("ThemeGoldendragon: dragon is missing.");
    co_return false;
  }
  // The cells showing a jackpot symbol, column by column, bottom row first.
  std::vector<std::shared_ptr<SymbolNode>> cells;
  int found = 0;
  if (headless()) {
    found = CountJackpotSymbols();
  } else {
    for (const auto& column : SlotEffect::Inst().GetSymbolNode())
      for (const auto& node : column)
        if (node && node->GetSymbol() == JackpotSym) cells.push_back(node);
    found = static_cast<int>(cells.size());
  }
  if (found == 0) co_return false;
  if (!headless()) {
    auto arrived = std::make_shared<task::CompletionSource<bool>>();
    // Counts the balls still in the air. The one that brings it to 0 starts the dragon's ball
    // animation and releases the await below; with three symbols that is the third to land.
    auto pending = std::make_shared<int>(found);
    SlotAudio::Inst().PlaySoundLong("ball_fly");
    ui::Vec2 target = CoordinateTransformationHelper::LocalToGlobal(dragon, false);
    target.x += 0.2f * dragon->width();
    target.y += 0.1f * dragon->height();
    auto ball = gameui::Opt<ui::SkeletonLoader>(_gameview, "ball");
    for (const auto& node : cells) {
      ui::Ptr<ui::Object> root = node->_root;
      if (root) {
        // The cell's pulse: both axes follow its horizontal scale.
        const float s = root->scale().x;
        std::weak_ptr<ui::Object> weak = root;
        auto set = [weak](float v) {
          if (auto o = weak.lock(); ui::Alive(o)) o->SetScale(v, v);
        };
        auto& clock = tween::TweenClock::lib();
        clock.NewSequence()
            .Append(clock.To<float>(s, 1.2f * s, 0.2, set))
            .Append(clock.To<float>(1.2f * s, s, 0.2, set))
            .SetTarget(root);
      }
      const ui::Vec2 from = CoordinateTransformationHelper::LocalToGlobal(root, true);
      ParticleHelper::ParticleMove(
          "FX_TuoWei01", fx::Vec3{from.x, from.y, 0}, fx::Vec3{target.x, target.y, 0}, 0.5f,
          [token, pending, arrived, ball] {
            if (token.expired() || --*pending != 0) return;
            if (ui::Alive(ball)) {
              std::weak_ptr<ui::SkeletonLoader> weak = ball;
              SkeletonLoaderExtend::SafelyPlayOnce(ball, "longzhu_2", [weak] {
                if (auto b = weak.lock(); ui::Alive(b)) SkeletonLoaderExtend::SafelyPlayLoop(b, "longzhu_1");
              });
            }
            arrived->TrySetResult(true);
          },
          0.2f);
    }
    co_await arrived->Wait();
    // The game may have been left during the flight, so the token is tested again before the draw
    // changes any state.
    if (token.expired()) co_return false;
  }
  co_return JudgeRandomJackpot();
}

// [SECTION] end transition

void ThemeGoldendragon::PlayGoldenDragonEndTransition(std::function<void()> complete) {
  ui::Ptr<ui::Object> anchor = _gameview ? _gameview->FindChild("particle_trans") : nullptr;
  if (anchor) {
    SlotAudio::Inst().PlaySoundLong("trans1");
    const ui::Vec2 at = CoordinateTransformationHelper::LocalToGlobal(anchor, false);
    ParticleHelper::SpawnParticleOnce("FX_coin_burst", fx::Vec3{at.x + 0.5f * anchor->width(), at.y, 0});
  } else if (!headless()) {
    core::Log::Error("ThemeGoldendragon: particle_trans is missing.");
  }
  Later(2.0f, [this] {
    if (_gameview)
      if (ui::Ptr<ui::Controller> page = _gameview->GetController(0)) page->SetSelectedIndex(0);
  });
  Later(4.0f, [complete = std::move(complete)] {
    if (complete) complete();
  });
}

// [SECTION] ball pick

int ThemeGoldendragon::GetJackpotFinalResult() {
  const int r = SlotRandom::GetSlotRandom(1000);
  core::Log::Infof("GetJackpotFinalResult:{}", r);
  return r == 0 ? 3 : r < 10 ? 2 : r < 100 ? 1 : 0;
}

void ThemeGoldendragon::StartJackpot() {
  View content = introPopup_ ? introPopup_->content() : nullptr;
  auto start = gameui::Opt<ui::Button>(content, "start");
  ui::Ptr<ui::Transition> trans = _gameview ? _gameview->GetTransition(1) : nullptr;
  if (headless() || !start) {
    // Nothing to tap: the board is set up and played from the model.
    InitJackpotBalls();
    if (!headless()) core::Log::Error("ThemeGoldendragon: popup_featuregame1/start is missing.");
    if (ballButtons_.empty()) {
      // Without a screen each pick completes before PickJackpotBall returns, so the counts are up
      // to date for the next turn of the loop. If buttons are merely missing on screen, the list
      // is empty and InitJackpotBalls has already scheduled the prize.
      while (!jackpotFinished && !jackpotAvailableBalls.empty())
        PickJackpotBall(jackpotAvailableBalls.front());
    }
    return;
  }
  SlotTools::ShowPopupWindow(introPopup_, "popup_open", true);
  SlotAudio::Inst().PlaySound("popup_jp_start");
  if (trans) {
    trans->Stop(true, false);
    // The board is prepared from the transition's hook, so the page changes and the balls are
    // reset partway through the animation. Without a transition the click handler does both
    // itself.
    trans->SetHook("trans", [this] {
      if (ui::Ptr<ui::Controller> page = _gameview->GetController(0)) page->SetSelectedIndex(1);
      InitJackpotBalls();
    });
  }
  // Shared by every copy of the handler, so a double tap can't start the transition twice and
  // redraw the jackpot.
  auto clicked = std::make_shared<bool>(false);
  gameui::OnClick(start, [this, clicked, trans, token = std::weak_ptr<int>(life_)] {
    if (token.expired() || *clicked) return;
    *clicked = true;
    FeatureTaps::WithdrawPopup("popup_featuregame1");
    SlotAudio::Inst().PlayMusic("bg", true, true);
    SlotTools::ClosePopupWindow(introPopup_, false);
    ResetJackpotTransition();
    if (trans) {
      std::weak_ptr<ui::Transition> weak = trans;
      trans->Play([weak] {
        if (auto t = weak.lock()) t->Stop(true, false);
      });
    } else {
      if (ui::Ptr<ui::Controller> page = _gameview->GetController(0)) page->SetSelectedIndex(1);
      InitJackpotBalls();
    }
  });
  FeatureTaps::Offer(start);
}

// Puts the view back into the state the transition starts from, since an earlier round leaves it
// on another page. The dragon and its ball are hidden here.
void ThemeGoldendragon::ResetJackpotTransition() {
  if (!_gameview) return;
  if (ui::Ptr<ui::Controller> page = _gameview->GetController(0)) page->SetSelectedIndex(0);
  if (auto t1 = gameui::Opt<ui::SkeletonLoader>(_gameview, "trans1"); ui::Alive(t1)) {
    SkeletonLoaderExtend::SetFirstFrame(t1->statePtr());
    t1->SetVisible(true);
  }
  themekit::Show(_gameview->FindChild("trans1_2"), true);
  themekit::Show(_gameview->FindChild("dragon"), false);
  themekit::Show(_gameview->FindChild("ball"), false);
}

// Draws the whole round in advance and resets its state. The winning jackpot appears on two early
// picks and is completed on pick 8 or 9, so every round has a planned length whichever balls are
// tapped.
void ThemeGoldendragon::InitJackpotBalls() {
  jackpotFinalResult = GetJackpotFinalResult();
  jackpotClickCount = 0;
  jackpotWinClick = SlotRandom::GetSlotRandom(2) == 1 ? 9 : 8;
  core::Log::Infof("ThemeGoldendragon jackpot win click={}", jackpotWinClick);
  std::vector<int> candidates;
  // The early picks come from 1 to 4 or 1 to 5, at least four before the last. With win pick 8 and
  // early picks 2 and 4, the drawn jackpot appears on picks 2, 4 and 8. Erasing the first choice
  // keeps the two different.
  for (int k = 1; k <= jackpotWinClick - 4; ++k)
    candidates.push_back(k);
  jackpotEarlyWinClicks.clear();
  for (int n = 0; n < 2; ++n) {
    const auto at = static_cast<size_t>(SlotRandom::GetSlotRandom(static_cast<int>(candidates.size())));
    jackpotEarlyWinClicks.push_back(candidates[at]);
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(at));
  }
  jackpotFinished = false;
  jackpotAvailableBalls.clear();
  jackpotOpenedBalls.clear();
  jackpotCounts = {};
  // Three results of each jackpot, twelve in all. Before a win on pick 9 there are six other
  // picks, just enough for two of each of the three other jackpots, so a later win pick would
  // leave the filler with nothing safe to show.
  jackpotRemainingResults = {3, 3, 3, 3};
  FeatureStats& stats = FeatureStats::Inst();
  stats.Count(kJackpot, fmt::format("drawn {}", jackpotRewardNames[static_cast<size_t>(jackpotFinalResult)]));
  stats.Count(kJackpot, fmt::format("win on pick {}", jackpotWinClick));
  ballButtons_.clear();
  if (headless()) {
    for (int n = 0; n < kBalls; ++n)
      jackpotAvailableBalls.push_back(n);
    return;
  }
  jackpotFeature_ = gameui::Opt<ui::Component>(_gameview, "jackpot_feature");
  jackpotSelect_ = gameui::Opt<ui::Component>(_gameview, "jackpot_select");
  if (!jackpotFeature_ || !jackpotSelect_) {
    core::Log::Error("ThemeGoldendragon: jackpot_feature or jackpot_select is missing.");
  }
  for (size_t i = 0; i < 4 && jackpotFeature_; ++i) {
    if (auto meter = gameui::Opt<ui::Component>(jackpotFeature_, jackpotSelectNames[i]))
      if (ui::Ptr<ui::Controller> page = meter->GetController(0)) page->SetSelectedIndex(0);
    if (auto light = gameui::Opt<ui::SkeletonLoader>(jackpotFeature_, jackpotLightNames[i]);
        ui::Alive(light)) {
      SkeletonLoaderExtend::SetFirstFrame(light->statePtr());
      light->SetVisible(false);
    }
  }
  for (int n = 1; n <= kBalls && jackpotSelect_; ++n) {
    auto btn = gameui::Opt<ui::Button>(jackpotSelect_, fmt::format("n{}", n));
    auto loader = btn ? btn->Child<ui::SkeletonLoader>("n3") : nullptr;
    if (!btn || !loader) {
      core::Log::Errorf("ThemeGoldendragon: jackpot_select/n{} or n3 is missing.", n);
      continue;
    }
    // A ball's number is its position in ballButtons_, not the number in its name. If n3 is
    // skipped, n4 becomes ball 2, and Ball() still finds the right button.
    const int ball = static_cast<int>(ballButtons_.size());
    ballButtons_.push_back(btn);
    jackpotAvailableBalls.push_back(ball);
    btn->SetTouchable(true);
    btn->onClick.Clear();
    SkeletonLoaderExtend::SetFirstFrame(loader->statePtr());
    loader->SetVisible(true);
    SkeletonLoaderExtend::SafelyPlayLoop(loader, "sym_coin1");
    gameui::OnClick(btn, [this, ball, token = std::weak_ptr<int>(life_)] {
      if (!token.expired()) OnJackpotBallClick(ball);
    });
  }
  if (ballButtons_.empty()) {
    // No board to pick from: the drawn outcome is paid as if it had been picked.
    core::Log::Error("ThemeGoldendragon: no ball to pick; the drawn jackpot is paid");
    Later(2.0f, [this] { ShowJackpotReward(jackpotFinalResult); });
    return;
  }
  SetJackpotBallsTouchable(true);
}

ui::Ptr<ui::Button> ThemeGoldendragon::Ball(int ball) const {
  return ball >= 0 && static_cast<size_t>(ball) < ballButtons_.size()
             ? ballButtons_[static_cast<size_t>(ball)]
             : nullptr;
}

// Touches only balls not yet opened, so opened ones stay locked when the board is enabled again.
// The offers to the bot follow the same state.
void ThemeGoldendragon::SetJackpotBallsTouchable(bool on) {
  for (int ball : jackpotAvailableBalls) {
    ui::Ptr<ui::Button> b = Ball(ball);
    if (!b) continue;
    b->SetTouchable(on);
    if (on) {
      BotChoices::Inst().Add(ui::Query::PathOf(*b));
    } else {
      FeatureTaps::Withdraw(b);
    }
  }
}

void ThemeGoldendragon::OnJackpotBallClick(int ball) {
  if (ui::Ptr<ui::Button> b = Ball(ball)) b->SetTouchable(false);
  PickJackpotBall(ball);
}

// Opens one ball and returns false if the round is over or the ball is already open. The board
// stays locked until the coin animation ends, because the counts are raised only then and the next
// assignment depends on them.
bool ThemeGoldendragon::PickJackpotBall(int ball) {
  auto it = std::find(jackpotAvailableBalls.begin(), jackpotAvailableBalls.end(), ball);
  if (jackpotFinished || it == jackpotAvailableBalls.end()) return false;
  // Locking comes before the erase so that the picked ball is still in the list and its bot offer
  // is withdrawn with the others.
  SetJackpotBallsTouchable(false);
  jackpotAvailableBalls.erase(it);
  SlotAudio::Inst().PlaySoundLong("pick_coin_click");
  // The count is raised before the assignment because the planned picks are numbered from 1.
  ++jackpotClickCount;
  const int j = GetAssignedJackpotIndex();
  --jackpotRemainingResults[static_cast<size_t>(j)];
  jackpotOpenedBalls[ball] = j;
  PlayJackpotCoin(ball, j, [this, j] {
    ++jackpotCounts[static_cast<size_t>(j)];
    UpdateJackpotCollect(j);
    if (!CheckJackpotComplete()) SetJackpotBallsTouchable(true);
  });
  return true;
}

// Picks the result to show, not a result hidden under the ball. The planned picks give the drawn
// jackpot and the others give a safe filler.
int ThemeGoldendragon::GetAssignedJackpotIndex() {
  const int f = jackpotFinalResult;
  const int need = 3 - jackpotCounts[static_cast<size_t>(f)];
  // The picked ball has already been removed, hence the + 1. On a short board the rest must all be
  // the drawn jackpot: with five balls and none found yet, the third pick leaves two, and 3 >= 2 +
  // 1 forces it. A board of at least three balls can therefore still complete.
  if (need >= 1 && need >= static_cast<int>(jackpotAvailableBalls.size()) + 1) return f;
  if (jackpotClickCount == jackpotWinClick) return f;
  if (std::find(jackpotEarlyWinClicks.begin(), jackpotEarlyWinClicks.end(), jackpotClickCount) !=
      jackpotEarlyWinClicks.end())
    return f;
  return GetRandomSafeJackpotIndex(false);
}

// Offers only jackpots shown at most once so far, so no other jackpot can reach three before the
// drawn one. If no candidate is left, it falls back to the drawn jackpot and never indexes an
// empty list.
int ThemeGoldendragon::GetRandomSafeJackpotIndex(bool allowTarget) {
  const int f = jackpotFinalResult;
  std::vector<int> candidates;
  for (int i = 0; i < 4; ++i) {
    const auto k = static_cast<size_t>(i);
    const bool ok = i == f ? allowTarget && jackpotCounts[k] <= 2 && jackpotRemainingResults[k] >= 1
                           : jackpotCounts[k] <= 1 && jackpotRemainingResults[k] >= 1;
    if (ok) candidates.push_back(i);
  }
  if (candidates.empty()) return f;
  return candidates[static_cast<size_t>(SlotRandom::GetSlotRandom(static_cast<int>(candidates.size())))];
}

void ThemeGoldendragon::PlayJackpotCoin(int ball, int j, std::function<void()> complete) {
  ui::Ptr<ui::Button> b = Ball(ball);
  auto loader = b ? b->Child<ui::SkeletonLoader>("n3") : nullptr;
  // A missing animation completes at once so that the round can't stall. Callers must therefore
  // expect complete to run before this method returns.
  if (!ui::Alive(loader) || headless()) {
    complete();
    return;
  }
  const std::string anim = jackpotCoinAnimations[static_cast<size_t>(j)];
  std::weak_ptr<ui::SkeletonLoader> weak = loader;
  SkeletonLoaderExtend::SafelyPlayOnce(loader, anim,
                                       [weak, anim, complete, token = std::weak_ptr<int>(life_)] {
                                         // After an exit complete is deliberately dropped, which
                                         // ends the chain of steps. A loader that has vanished
                                         // while the game goes on only loses its loop.
                                         if (token.expired()) return;
                                         if (auto l = weak.lock(); ui::Alive(l))
                                           SkeletonLoaderExtend::SafelyPlayLoop(l, anim + "_2");
                                         complete();
                                       });
}

void ThemeGoldendragon::UpdateJackpotCollect(int j) {
  if (headless()) return;
  const std::string name = jackpotSelectNames[static_cast<size_t>(j)];
  auto meter = gameui::Opt<ui::Component>(jackpotFeature_, name);
  if (!meter) {
    core::Log::Errorf("ThemeGoldendragon: {} is missing.", name);
    return;
  }
  // The count already includes the ball just opened, so it also names the meter's step to animate:
  // the second hit plays child "2".
  const int count = jackpotCounts[static_cast<size_t>(j)];
  if (ui::Ptr<ui::Controller> page = meter->GetController(0)) page->SetSelectedIndex(std::min(count, 3));
  SlotAudio::Inst().PlaySoundLong("pick_ball_show");
  if (auto step = gameui::Opt<ui::SkeletonLoader>(meter, std::to_string(count)); ui::Alive(step))
    SkeletonLoaderExtend::SafelyPlayOnce(step, "ball_1");
}

// Called after each count is raised. On the third hit it closes the round and takes the handlers
// off the unopened balls, but leaves them in the list for the reveal that follows a second later.
bool ThemeGoldendragon::CheckJackpotComplete() {
  const int f = jackpotFinalResult;
  if (jackpotCounts[static_cast<size_t>(f)] < 3) return false;
  jackpotFinished = true;
  FeatureStats::Inst().Histogram(kJackpot, "picks", jackpotClickCount);
  PlayJackpotLight(f);
  for (int ball : jackpotAvailableBalls) {
    if (ui::Ptr<ui::Button> b = Ball(ball)) {
      b->SetTouchable(false);
      b->onClick.Clear();
      FeatureTaps::Withdraw(b);
    }
  }
  Later(1.0f, [this, f] { RevealRemainingJackpotBalls(f); });
  return true;
}

void ThemeGoldendragon::PlayJackpotLight(int j) {
  if (headless()) return;
  const std::string name = jackpotLightNames[static_cast<size_t>(j)];
  auto light = gameui::Opt<ui::SkeletonLoader>(jackpotFeature_, name);
  if (!ui::Alive(light)) {
    core::Log::Errorf("ThemeGoldendragon: {} is missing.", name);
    return;
  }
  light->SetVisible(true);
  SkeletonLoaderExtend::SafelyPlayLoop(light, fmt::format("long_jp{}", j + 1));
}

// Leaves out the winner so that a reveal doesn't look like a fourth hit. On a twelve-ball board
// won on pick 8, five fillers are used and four of the nine other results remain, one for each of
// the four closed balls.
int ThemeGoldendragon::GetRandomRevealJackpotIndex(int w) {
  std::vector<int> candidates;
  for (int i = 0; i < 4; ++i)
    if (i != w && jackpotRemainingResults[static_cast<size_t>(i)] >= 1) candidates.push_back(i);
  if (candidates.empty()) return w;
  return candidates[static_cast<size_t>(SlotRandom::GetSlotRandom(static_cast<int>(candidates.size())))];
}

void ThemeGoldendragon::RevealRemainingJackpotBalls(int w) {
  // The list is moved out and cleared, so no ball counts as available any more. Revealed balls are
  // not added to jackpotOpenedBalls, which keeps the replay to the balls the player picked.
  std::vector<int> rest = std::move(jackpotAvailableBalls);
  jackpotAvailableBalls.clear();
  if (rest.empty()) {
    ReplayWinningJackpotBalls(w);
    return;
  }
  // The counter starts at the full number before any coin is played, since a coin may complete at
  // once. Counting up inside the loop could reach the end after the first ball.
  auto pending = std::make_shared<size_t>(rest.size());
  for (int ball : rest) {
    const int j = GetRandomRevealJackpotIndex(w);
    --jackpotRemainingResults[static_cast<size_t>(j)];
    ++jackpotCounts[static_cast<size_t>(j)];
    PlayJackpotCoin(ball, j, [this, w, pending] {
      if (--*pending == 0) ReplayWinningJackpotBalls(w);
    });
  }
}

// Plays the winning coins twice more and then leaves them looping. The reward follows two seconds
// after the last one is done, or straight away on that timer if no coin can be animated.
void ThemeGoldendragon::ReplayWinningJackpotBalls(int w) {
  auto finish = [this, w] { Later(2.0f, [this, w] { ShowJackpotReward(w); }); };
  std::vector<ui::Ptr<ui::SkeletonLoader>> loaders;
  for (const auto& [ball, j] : jackpotOpenedBalls) {
    if (j != w) continue;
    ui::Ptr<ui::Button> b = Ball(ball);
    if (auto l = b ? b->Child<ui::SkeletonLoader>("n3") : nullptr; ui::Alive(l)) loaders.push_back(l);
  }
  if (loaders.empty() || headless()) {
    finish();
    return;
  }
  SlotAudio::Inst().PlaySoundLong("ring");
  auto pending = std::make_shared<size_t>(loaders.size());
  const std::string anim = jackpotCoinAnimations[static_cast<size_t>(w)];
  for (const auto& l : loaders) {
    SkeletonLoaderExtend::SetFirstFrame(l->statePtr());
    std::weak_ptr<ui::SkeletonLoader> weak = l;
    SkeletonLoaderExtend::SafelyPlayOnce(l, anim, [weak, anim, pending, finish] {
      auto again = weak.lock();
      if (!ui::Alive(again)) return;
      SkeletonLoaderExtend::SafelyPlayOnce(again, anim, [weak, anim, pending, finish] {
        if (auto loop = weak.lock(); ui::Alive(loop)) SkeletonLoaderExtend::SafelyPlayLoop(loop, anim + "_2");
        if (--*pending == 0) finish();
      });
    });
  }
}

// Looks the pool up by name and gives 0 for an index outside 0 to 3, a missing game or a name not
// in the list.
uint64_t ThemeGoldendragon::JackpotPrize(int w) const {
  SlotGame* game = SlotGame::Inst();
  if (!game || w < 0 || w > 3) return 0;
  const std::string name = jackpotRewardNames[static_cast<size_t>(w)];
  for (const auto& j : game->_jackpotList)
    if (j && j->_name == name) return j->ClickCoins(name, false, false, true);
  return 0;
}

// Reads the prize first and only then clears the pool, because the other order would show and pay
// the amount without it. The same value is booked, displayed and handed to EndJackpot.
void ThemeGoldendragon::ShowJackpotReward(int w) {
  const uint64_t prize = JackpotPrize(w);
  const std::string name = jackpotRewardNames[static_cast<size_t>(w)];
  FeatureStats& stats = FeatureStats::Inst();
  stats.Count(kJackpot, std::string("won ") + name);
  stats.Book(kJackpot, "jackpot " + name, num::BigInt(prize));
  // The pool the prize holds is won with it: left in place it would be paid again by every pick.
  SlotGameData::ClearLastBetGetCoin(name);
  NewSlotEvent::Trigger(SlotEventCmd::OnBetChanged);
  View content = jackpotPopup_ ? jackpotPopup_->content() : nullptr;
  auto collect = gameui::Opt<ui::Button>(content, "collect");
  if (headless() || !collect) {
    if (!headless()) Missing(jackpotPopupName_ + "/collect");
    EndJackpot(prize);
    return;
  }
  // The popup's pages run opposite to the jackpot indices: index 3 is page 0 and index 0 is page
  // 3.
  if (ui::Ptr<ui::Controller> page = content->FindController("c1")) page->SetSelectedIndex(3 - w);
  SlotAudio::Inst().PlaySoundLong("jackpot_bg");
  SlotAudio::Inst().PlaySound("jackpot_" + name);
  if (auto coin = gameui::Opt<ui::TextField>(content, "coin"))
    coin->SetText(SlotTools::FormatGoldUnit(num::BigInt(prize), 0, 11));
  auto paid = std::make_shared<bool>(false);
  // The button's own handler holds it weakly: a strong hold would keep both for ever.
  std::weak_ptr<ui::Button> weakCollect = collect;
  gameui::OnClick(collect, [this, weakCollect, paid, prize, token = std::weak_ptr<int>(life_)] {
    if (token.expired() || *paid) return;
    *paid = true;
    if (auto button = weakCollect.lock()) button->SetTouchable(false);
    EndJackpot(prize);
  });
  // The popup is kept between rounds, and the handler of the last one left its button locked, so
  // it has to be unlocked here.
  collect->SetTouchable(true);
  SlotTools::ShowPopupWindow(jackpotPopup_, "popup_open", true);
  FeatureTaps::Offer(collect);
}

void ThemeGoldendragon::StopJackpotLights() {
  for (const char* name : jackpotLightNames) {
    if (auto light = gameui::Opt<ui::SkeletonLoader>(jackpotFeature_, name); ui::Alive(light)) {
      SkeletonLoaderExtend::SetFirstFrame(light->statePtr());
      light->SetVisible(false);
    }
  }
}

// Credits the prize, closes the popup and leads back to the base game once the win has been
// displayed. The credit comes first, so it doesn't depend on any animation or callback.
void ThemeGoldendragon::EndJackpot(uint64_t prize) {
  FeatureTaps::WithdrawPopup(jackpotPopupName_);
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(prize), true);
  SlotUIMaster::Inst().TriggerGold(num::BigInt(prize));
  if (ui::Alive(jackpotPopup_)) SlotTools::ClosePopupWindow(jackpotPopup_, false);
  StopJackpotLights();
  FeatureStats::Inst().Count(kJackpot, "ended");
  // goOn can be reached from the win display's callback and from the fallback at the end. The
  // shared flag lets the first call through and ignores the other, so the transition plays once.
  auto ended = std::make_shared<bool>(false);
  auto goOn = [this, ended, token = std::weak_ptr<int>(life_)] {
    if (token.expired() || *ended) return;
    *ended = true;
    PlayGoldenDragonEndTransition([this, token] {
      if (token.expired()) return;
      SlotGame* game = SlotGame::Inst();
      TaskTypeController::EndFeatureTirgger(game ? game->GetTotalWin() : 0);
      SlotRespinMaster::Inst().ClearFrames();
      // nextAction is emptied before the call, so the continuation may store a new one for another
      // feature without having it overwritten here.
      Action next = std::exchange(nextAction, nullptr);
      if (next) next();
    });
  };
  SlotUIMaster::Inst().TriggerWin(prize, goOn, true);
  // A display nobody answers never calls back.
  if (!SlotUIMaster::Inst().Heard(SlotUIMSG::WIN)) goOn();
}
