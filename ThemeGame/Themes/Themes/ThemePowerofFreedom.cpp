/*
 * Turns a filled collect meter into a planned coin respin and pays its reward. OnMeterFull plays
 * the intro, StartSteps hands the steps to a StartRespinController, and PreReelDoneHandler runs
 * the next step each time the reels stop, until OnRespinComplete leads through the coin flight and
 * result popup to Collected, which resumes the spin. The symbol listeners record during the steps
 * where coins stuck, and the flight later reads that list. Without a live view the same path runs
 * with no video, flight or popup. Delayed callbacks check the alive_ token before they touch the
 * theme.
 */
#include "ThemeGame/Themes/Themes/ThemePowerofFreedom.h"

// Index: [SECTION] load and board · [SECTION] planner · [SECTION] coin positions ·
// [SECTION] meter · [SECTION] video · [SECTION] steps · [SECTION] flight and result

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "SlotCore/Helper/ParticleHelper.h"
#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/GameUI/LoaderVideo.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureController.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGameType.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SlotSymbolController.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "platform/assets/AssetHandle.h"
#include "platform/core/Log.h"
#include "platform/fx/Video.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Root.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

const std::string ThemePowerofFreedom::PATRICLE = "FX_TuoWei01";

// What the theme holds of its screen; all empty in a headless game.
struct ThemePowerofFreedom::Screen {
  // Weak, so the theme doesn't keep the view alive; users lock it and test ui::Alive, and a dead
  // view selects the path without a screen.
  std::weak_ptr<ui::Component> view;
  ui::Ptr<ui::Window> popup;
  ui::Ptr<ui::SkeletonLoader> gameMode;
  ui::Ptr<ui::SkeletonLoader> effectBomb;
  std::shared_ptr<fx::VideoPlayer> videoPlayer;
  // Set back by StartSteps for each feature and handed to ShowCounter on each hit.
  int counter = StartRespinController::kCounter;
  // The reward of the running feature went to the books.
  bool booked = false;
};

namespace {

constexpr const char* kPopup = "popup_featuregame";
constexpr const char* kCollectPath = "window:popup_featuregame/collect";
constexpr const char* kVideo = "switch_video.mp4";
constexpr const char* kVideoClip = "switch_video.video.json";
constexpr const char* kNoState = "loader \"state\" not found";
// Serves both as the delay before the clip starts and as the whole wait when there is no playable
// clip.
constexpr float kVideoStart = 1.0f;
constexpr float kPopupWait = 1.0f;
constexpr float kStarWait = 0.15f;
constexpr float kResultWait = 0.4f;
// Used twice per coin: as the spacing between coins and as the pause between a coin's star and its
// particle.
constexpr float kFlightGap = 0.2f;
constexpr float kFlightTime = 0.5f;
constexpr float kCoinRoll = 3.0f;

// Can be null, so callers test the result before using it.
SlotGame* Game() {
  return SlotGame::Inst();
}

// Gives -1 for a missing component or controller, which matches no page, so a comparison with a
// page number simply fails.
int C1(const ui::Ptr<ui::Component>& c) {
  auto ctl = c ? c->FindController("c1") : nullptr;
  return ctl ? ctl->selectedIndex() : -1;
}

// The bottom bar's "Win_Coin": the view's own "DownBar", else the game screen's.
ui::Ptr<ui::TextField> WinCoinText(const ui::Ptr<ui::Component>& view) {
  if (!view) return nullptr;
  auto bar = gameui::Opt<ui::Component>(view, "DownBar");
  if (!bar) bar = gameui::Opt<ui::Component>(gameui::Opt<ui::Component>(view, "gameui"), "downbar");
  return bar ? bar->Child<ui::TextField>("Win_Coin") : nullptr;
}

}  // namespace

// Built once, on the first call, and shared from then on; the returned reference stays valid, so
// controllers and helpers can be given it freely.
const StartRespinController::Rules& ThemePowerofFreedom::Rules() {
  static const StartRespinController::Rules rules = [] {
    StartRespinController::Rules r;
    r.a = 0.1f;
    r.b = 0.2f;
    r.least = 10;
    r.capFloor = 15;
    r.coinSymbol = kCoinSymbol;
    r.keepRecords = false;
    r.counterAnims = {"spin_3", "spin_2", "spin_1"};
    r.resetSound = "respin_reset";
    r.hideAtOrBelow = 1;
    r.skeletonScale = 1.0f;
    return r;
  }();
  return rules;
}

// The int in alive_ is never read; only its lifetime matters. Callbacks hold it weakly, and the
// weak pointer expires when the theme is destroyed.
ThemePowerofFreedom::ThemePowerofFreedom()
    : screen_(std::make_shared<Screen>()), alive_(std::make_shared<int>(0)) {}

ThemePowerofFreedom::~ThemePowerofFreedom() {
  BotChoices::Inst().Withdraw(kCollectPath);
}

// Wraps a callback so that it does nothing once the theme is gone. The raw this is dereferenced
// only after the token has been locked; the token doesn't extend the theme's life, it only tells
// whether it has ended.
std::function<void()> ThemePowerofFreedom::Guard(std::function<void(ThemePowerofFreedom&)> fn) {
  std::weak_ptr<int> alive = alive_;
  return [this, alive, fn = std::move(fn)] {
    if (alive.lock() && fn) fn(*this);
  };
}

// [SECTION] load and board

void ThemePowerofFreedom::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  SlotExcludeFeature& exclude = SlotExcludeFeature::Inst();
  // Both game types are or-ed as integers into a single mask, so the coin symbol is registered for
  // free and main games at once.
  exclude.AddSym(kCoinSymbol, static_cast<int32_t>(SlotGameType::FREE_GAME) |
                                  static_cast<int32_t>(SlotGameType::MAIN_GAME));
  exclude.AddSym(kFeatureExcluded, SlotGameType::FEATURE_GAME);
}

void ThemePowerofFreedom::OnGameExit() {
  BotChoices::Inst().Withdraw(kCollectPath);
  // A step still parked here would otherwise be run by the next reel stop; with it dropped,
  // PreReelDoneHandler reports that stop as not its own.
  _respinListener = nullptr;
  _respinFeatureStarted = false;
  screen_->videoPlayer.reset();
  SlotGameTheme<>::OnGameExit();
}

void ThemePowerofFreedom::InitSlotGame(View gameView, View effectRoot) {
  SlotGameTheme<>::InitSlotGame(gameView, effectRoot);
  SlotEffect::Inst().SetSkeletonScale(Rules().skeletonScale);
  // Recorded entries point to loaders of the previous board, so they go before the new one is
  // built.
  ClearSymbol5Positions();
  screen_->view = gameView;
  StartRespinController::BuildBoard(gameView);

  SlotSymbolController& symbols = SlotSymbolController::Inst();
  std::weak_ptr<int> alive = alive_;
  // Takes over a coin that comes to rest during the feature and returns true; for other symbols,
  // or outside the feature, it returns false and changes nothing.
  symbols._onStandListener = [this, alive](SymbolNode& n) {
    if (!alive.lock() || !_respinFeatureStarted || n.GetSymbol() != kCoinSymbol) return false;
    if (SlotGame* game = Game()) {
      // The listener gets a plain reference, but _symbolNodes needs shared ownership, so the
      // feature reels are searched for the shared pointer with the same address.
      for (const auto& reel : game->_featureReels) {
        if (!reel) continue;
        for (const auto& node : reel->GetSymbols()) {
          if (node.get() == &n) _symbolNodes[n.GetIdx()] = node;
        }
      }
    }
    CollectSymbol5Position(&n);
    if (SlotGame* game = Game(); game && game->_featureEffect)
      game->_featureEffect->StickSymbols({n.GetIdx()}, kCoinSymbol);
    return true;
  };
  // Switches a coin hit during the feature to its lit look, plays its star after a short wait and
  // writes its value. The clear listener below puts the page back to 0.
  symbols._onHitListener = [this, alive](SymbolNode& n) {
    if (!alive.lock()) return;
    CollectSymbol5Position(&n);
    if (!_respinFeatureStarted || n.GetSymbol() != kCoinSymbol) return;
    auto comp = std::dynamic_pointer_cast<ui::Component>(n.GetRoot());
    if (!comp) return;
    comp->SetScale(0.8f, 0.8f);
    themekit::SelectC1(comp, 1);
    auto state = gameui::Opt<ui::SkeletonLoader>(comp, "state");
    if (!state) {
      core::Log::Error(std::string("ThemePowerofFreedom: ") + kNoState);
      return;
    }
    std::weak_ptr<ui::Component> weakComp = comp;
    std::weak_ptr<ui::SkeletonLoader> weakState = state;
    // The symbol may be cleared or destroyed within the 0.15 s wait, so the callback holds weak
    // pointers and tests for page 1 again: a clear in between has set page 0, and the star is
    // skipped.
    SlotTools::LaterCall(kStarWait, [weakComp, weakState] {
      auto c = weakComp.lock();
      auto s = weakState.lock();
      if (!ui::Alive(c) || !ui::Alive(s) || C1(c) != 1) {
        core::Log::Error("控制器状态已被重置，跳过动画播放");
        return;
      }
      SlotAudio::Inst().PlaySoundLong("feature_down");
      s->SetVisible(true);
      SkeletonLoaderExtend::SafelyPlayOnce(s, "eagle_star");
    });
    SlotGame* game = Game();
    if (!game) return;
    // Coin values are looked up by the node's index; without an entry the text keeps what it
    // shows.
    auto it = game->_coins.find(n.GetIdx());
    if (auto coin = gameui::Opt<ui::TextField>(comp, "coin"); coin && it != game->_coins.end())
      coin->SetText(SlotTools::FormatGoldUnit(num::BigInt(it->second), 0));
  };
  symbols._onClearListener = [this, alive](SymbolNode& n) {
    if (!alive.lock() || n.GetSymbol() != kCoinSymbol) return;
    themekit::SelectC1(std::dynamic_pointer_cast<ui::Component>(n.GetRoot()), 0);
    _symbolNodes.erase(n.GetIdx());
  };
}

// Returns true when the stop was used up by a feature step, false when no step was waiting.
task::Task<bool> ThemePowerofFreedom::PreReelDoneHandler() {
  if (!_respinListener) co_return false;
  // The stop belonged to a feature step.
  Action step = std::move(_respinListener);
  // Cleared before the step runs, because the step may park its successor in the same member;
  // clearing afterwards would wipe that one out and stall the respin. The explicit null is needed
  // since a moved-from function isn't guaranteed to be empty.
  _respinListener = nullptr;
  step();
  co_return true;
}

void ThemePowerofFreedom::BindFreeGame(View gameView) {
  // The presence of a "MainWheel" child decides which binding the free game view gets.
  if (gameView && gameView->FindChild("MainWheel")) {
    SlotGameUI::Inst().BindFreeGameNew(std::move(gameView));
  } else {
    SlotGameTheme<>::BindFreeGame(std::move(gameView));
  }
}

// [SECTION] planner

void ThemePowerofFreedom::InitializeRespinData() {
  _respin = StartRespinController::Plan{};
}

// Makes the plan on the first call and continues it on later ones; the return value tells the
// controller whether this step was the last. Statistics are written only by the planning call, so
// a feature counts once however many steps it takes.
bool ThemePowerofFreedom::ApplyRespin(const SlotCollect& collect,
                                      const StartRespinController::Listener& listener) {
  // Must be read before Apply, which works on the same plan and may change its frames.
  const bool planning = _respin.frames.empty();
  if (planning) InitializeRespinData();
  const int32_t target = collect.GetTargetCount();
  const uint64_t hb = SlotTools::HistoryBet();
  const bool last = StartRespinController::Apply(_respin, Rules(), target, hb, listener);
  if (planning) {
    FeatureStats& stats = FeatureStats::Inst();
    stats.Histogram(kFeature, "target T", target);
    // The reward is recorded in whole multiples of the bet: 3050 at a bet of 100 gives 30, the
    // remainder being dropped. The lower bound of 1 keeps a zero bet from dividing by zero.
    stats.Histogram(kFeature, fmt::format("reward at T {} (HB)", target),
                    static_cast<int64_t>(_respin.reward / std::max<uint64_t>(hb, 1)));
    stats.AddCoins(kFeature, "planned", num::BigInt(_respin.reward));
  }
  return last;
}

// [SECTION] coin positions

void ThemePowerofFreedom::CollectSymbol5Position(SymbolNode* node) {
  if (!node || !node->GetRoot()) return;
  auto comp = std::dynamic_pointer_cast<ui::Component>(node->GetRoot());
  auto state = gameui::Opt<ui::SkeletonLoader>(comp, "state");
  if (!state) {
    core::Log::Error(std::string("ThemePowerofFreedom: ") + kNoState);
    return;
  }
  const ui::Vec2 centre = state->LocalToGlobal({state->width() / 2, state->height() / 2});
  // The same loader at the same centre is listed once. The flight starts one particle per entry
  // and divides the reward by the list's size, so a duplicate would add a flight and shrink each
  // share.
  const bool known = std::any_of(_symbol5DataList.begin(), _symbol5DataList.end(), [&](const Symbol5Data& d) {
    return d.first.x == centre.x && d.first.y == centre.y && d.second.lock() == state;
  });
  Symbol5Data entry{centre, state};
  if (!known) _symbol5DataList.push_back(entry);
  // Unlike the list, the map keeps one entry per index, and a later record replaces the earlier
  // one.
  _symbol5DataDict[node->GetIdx()] = entry;
}

void ThemePowerofFreedom::ClearSymbol5Positions() {
  _symbol5DataList.clear();
  _symbol5DataDict.clear();
}

void ThemePowerofFreedom::ResetCollectSystem(SlotCollect& collect) {
  collect._baseTargetCount = 60;
  collect._completeCount = 0;
  collect._realReward = collect.GetReward_();
  // Read after the base target and the completed count are set back, so the bar and text get the
  // first level's target and not the one just finished.
  const int32_t target = collect.GetTargetCount();
  if (ui::Alive(_respinProgress)) {
    _respinProgress->SetMax(target);
    _respinProgress->SetValue(0);
  }
  if (ui::Alive(_progress_Text)) _progress_Text->SetText(fmt::format("0/{}", target));
  FeatureStats::Inst().Count(kFeature, "meter reset at the top");
  core::Log::Info("收集系统已重置!");
}

// [SECTION] meter

void ThemePowerofFreedom::InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) {
  SlotGameTheme<>::InitSlotCollect(gameView, config, collect);
  Screen& s = *screen_;
  if (gameView) {
    _respinProgress = gameView->Child<ui::ProgressBar>("bar");
    _respinProgressBar = _respinProgress ? _respinProgress->Child<ui::SkeletonLoader>("light") : nullptr;
    _progress_Text = gameui::Opt<ui::TextField>(gameView, "progress_text_bomb");
    _respinCoin_Text = WinCoinText(gameView);
    s.effectBomb = gameView->Child<ui::SkeletonLoader>("effect_bomb");
  }
  // From 60 in steps of 20 the target reaches 500 after 22 completed levels (60 + 22 * 20), which
  // makes 23 levels in a round.
  collect._step = 20;
  collect._baseTargetCount = 60;
  collect._topCount = kTopTarget;
  config._time = 0.2f;
  config._win = false;
  // Replaced only when the view has the widget; otherwise the config keeps what the base class
  // left there.
  if (_respinProgress) config._progress = _respinProgress;
  if (_progress_Text) config._progressText = _progress_Text;

  std::weak_ptr<int> alive = alive_;
  // Shared ownership for the callbacks below, which run long after the collect reference passed to
  // this call.
  std::shared_ptr<SlotCollect> meter = config._collect;
  config._playeffect = [this, alive, meter] {
    if (!alive.lock()) return;
    if (ui::Alive(screen_->effectBomb))
      SkeletonLoaderExtend::SafelyPlayOnce(screen_->effectBomb, "eagle_frame5");
    SlotAudio::Inst().PlaySoundLong("feature_collect");
    // Noted while the level is still current. By the time Collected reads it the engine has
    // completed the level and the target has moved on, so the top could no longer be told from the
    // target.
    istop_Collect = meter && meter->GetTargetCount() == kTopTarget;
  };
  // A popup that is still alive is kept, so a second call doesn't create another window. A popup
  // without content is only logged here; OnRespinComplete then pays without it.
  if (gameView && !ui::Alive(s.popup)) {
    s.popup = SlotTools::CreatePopupWindow(gameId, kPopup, {}, true, false, false);
    if (!gameui::Content(s.popup)) core::Log::Errorf("ThemePowerofFreedom: no \"{}\"", kPopup);
  }
  // If the theme is gone, next is still called, as the engine's spin would otherwise wait for a
  // feature that can't run.
  config._onCollectedListener = [this, alive, meter](Action next) {
    if (!alive.lock()) {
      if (next) next();
      return;
    }
    OnMeterFull(meter, themekit::RunOnce(std::move(next)));
  };
}

// On screen the stages run in a chain, each started by the end of the one before: the bar's light
// three times, the video, the intro popup for 1 s, then StartSteps. A missing piece shortens the
// chain but doesn't break it.
void ThemePowerofFreedom::OnMeterFull(std::shared_ptr<SlotCollect> meter, Action listener) {
  FeatureStats::Inst().Trigger(kFeature);
  Screen& s = *screen_;
  // Reopens BookReward for this feature; without it the second feature of a session would pay
  // nothing.
  s.booked = false;
  auto start = Guard([meter, listener](ThemePowerofFreedom& t) { t.StartSteps(meter, listener); });
  auto view = s.view.lock();
  if (!ui::Alive(view)) {
    // The engine completes the level once this returns: the plan is made after, with the next target.
    SlotTools::LaterCall(0, start);
    return;
  }
  SlotAudio::Inst().PlaySoundLong("collect_success");
  auto afterVideo = Guard([start](ThemePowerofFreedom& t) {
    Screen& sc = *t.screen_;
    if (gameui::Content(sc.popup)) {
      SlotTools::ShowPopupWindow(sc.popup, "popup_open", true);
      // The popup window serves three purposes by page of its "c1" controller: 0 for this intro, 1
      // for the result and 2 for the video.
      themekit::SelectC1(gameui::Content(sc.popup), 0);
    }
    SlotTools::LaterCall(kPopupWait, t.Guard([start](ThemePowerofFreedom& t2) {
      Screen& s2 = *t2.screen_;
      // The popup may have been closed during the wait, so it is closed only while showing; the
      // feature starts either way.
      if (ui::Alive(s2.popup) && s2.popup->showing()) SlotTools::ClosePopupWindow(s2.popup, false);
      start();
    }));
  });
  auto lit = Guard([afterVideo](ThemePowerofFreedom& t) {
    if (ui::Alive(t._respinProgressBar)) t._respinProgressBar->SetVisible(false);
    t.PlayMP4Video(t.screen_->popup, afterVideo);
  });
  if (ui::Alive(_respinProgressBar)) {
    _respinProgressBar->SetVisible(true);
    SkeletonLoaderExtend::SafelyPlayMultiTimes(_respinProgressBar, "eagle_frame4", 3, lit);
  } else {
    // Without the light there is no animation to wait for, so the video starts at once.
    lit();
  }
}

// [SECTION] video

void ThemePowerofFreedom::PlayMP4Video(const ui::Ptr<ui::Window>& window, Action onComplete) {
  onComplete = themekit::RunOnce(std::move(onComplete));
  auto loader = gameui::Opt<ui::Loader>(gameui::Content(window), "video_player");
  std::optional<gameui::LoaderVideo> video = gameui::PrepareLoaderVideo(loader, gameId, kVideo, kVideoClip);
  if (!video) {
    core::Log::Errorf(
        "ThemePowerofFreedom: {} needs \"video_player\", {} and its frame count and rate; "
        "the feature starts without it",
        gameId, kVideo);
    SlotTools::LaterCall(kVideoStart, onComplete);
    return;
  }
  screen_->videoPlayer = video->player;
  const double length = video->length;
  // The handle travels through both callbacks so that the clip's asset stays held until playback
  // is over.
  assets::AssetHandle handle = std::move(video->handle);
  std::weak_ptr<ui::Loader> weakLoader = loader;
  std::weak_ptr<ui::Window> weakWin = window;
  SlotTools::LaterCall(
      kVideoStart, Guard([weakLoader, weakWin, length, handle, onComplete](ThemePowerofFreedom& t) {
        if (t.screen_->videoPlayer) t.screen_->videoPlayer->Play();
        if (auto l = weakLoader.lock(); ui::Alive(l)) l->SetVisible(true);
        auto win = weakWin.lock();
        if (ui::Alive(win)) {
          SlotTools::ShowPopupWindow(win, "popup_open", true);
          themekit::SelectC1(gameui::Content(win), 2);
        }
        // Takes t by reference, which is valid only behind the alive check inside. It is mutable
        // because Release changes the captured handle.
        SlotTools::LaterCall(static_cast<float>(length), [alive = std::weak_ptr<int>(t.alive_), &t,
                                                          weakLoader, weakWin, handle, onComplete]() mutable {
          // Comes before the alive check so that the asset is given back even if the theme was
          // destroyed during playback.
          handle.Release();
          if (!alive.lock()) return;
          if (auto l = weakLoader.lock(); ui::Alive(l)) l->SetVisible(false);
          t.screen_->videoPlayer.reset();
          if (auto w = weakWin.lock(); ui::Alive(w) && w->showing()) SlotTools::ClosePopupWindow(w, false);
          onComplete();
        });
      }));
}

// [SECTION] steps

void ThemePowerofFreedom::StartSteps(std::shared_ptr<SlotCollect> meter, Action listener) {
  Screen& s = *screen_;
  s.counter = StartRespinController::kCounter;
  if (auto view = s.view.lock(); ui::Alive(view)) {
    s.gameMode = view->Child<ui::SkeletonLoader>("GameMode");
    StartRespinController::PlayCounter(s.gameMode, Rules(), s.counter);
    gameui::SelectPage(view, "c1", "feature");
    SlotAudio::Inst().PlayMusic("feature");
  }
  // Opens the coin branches of the stand and hit listeners, so it has to be set before the
  // controller starts landing coins.
  _respinFeatureStarted = true;
  if (meter) meter->_collectCount = 0;

  StartRespinController::Source source;
  std::weak_ptr<int> alive = alive_;
  source.apply = [this, alive](const SlotCollect& collect, const StartRespinController::Listener& l) {
    // With the theme gone it answers true, meaning last step, so the controller isn't told to go
    // on with a plan that no longer exists.
    return alive.lock() ? ApplyRespin(collect, l) : true;
  };
  // A function and not a value, because the reward is known only after the first apply has made
  // the plan.
  source.reward = [this, alive] { return alive.lock() ? _respin.reward : 0; };
  auto controller = std::make_shared<StartRespinController>(Rules(), std::move(source));
  auto setter = [this, alive](std::function<void()> step) {
    if (alive.lock()) _respinListener = std::move(step);
  };
  auto complete = [this, alive, meter, listener](uint64_t coins) {
    if (alive.lock()) OnRespinComplete(coins, meter, listener);
  };
  auto hit = [this, alive](int hitCount) {
    if (alive.lock()) UpdateSpinCount(hitCount);
  };
  StartRespinController::StartRespinFeature(controller, std::move(meter), setter, complete, hit);
}

// The counter restarts with each feature, so the statistic below refers to the running respin
// alone.
void ThemePowerofFreedom::UpdateSpinCount(int hitCount) {
  Screen& s = *screen_;
  StartRespinController::ShowCounter(s.gameMode, Rules(), s.counter, hitCount);
  if (s.counter < 1) FeatureStats::Inst().Count(kFeature, "counter ran out early");
}

// [SECTION] flight and result

void ThemePowerofFreedom::BookReward(uint64_t coins) {
  Screen& s = *screen_;
  if (s.booked) return;
  // Set before the payment, so that a call arriving during UpdateReward returns at once and the
  // reward isn't paid twice.
  s.booked = true;
  FeatureStats::Inst().Book(kFeature, "respin reward", num::BigInt(coins));
  if (SlotGame* game = Game()) game->UpdateReward(coins, true);
}

void ThemePowerofFreedom::OnRespinComplete(uint64_t coins, std::shared_ptr<SlotCollect> meter,
                                           Action listener) {
  Screen& s = *screen_;
  // No screen means no flight and no button to wait for: the reward is booked and the collect step
  // follows directly.
  if (!ui::Alive(s.view.lock())) {
    BookReward(coins);
    Collected(coins, std::move(meter), std::move(listener));
    return;
  }
  ui::Ptr<ui::Component> content = gameui::Content(s.popup);
  // Tested in order, content first, since the text and button are looked up inside it; the first
  // failure gives the message. The check comes before the flight, so a popup that can't be
  // collected never holds up the spin.
  const char* missing = !content ? "Popup content pane is null!"
                        : !gameui::Opt<ui::TextField>(content, "Coin")
                            ? "Coin text component not found in popup!"
                        : !gameui::Opt<ui::Button>(content, "collect") ? "collect button not found in popup!"
                                                                       : nullptr;
  if (missing) {
    // The reward was won: it is paid even without its popup.
    core::Log::Error(std::string("ThemePowerofFreedom: ") + missing);
    BookReward(coins);
    Collected(coins, std::move(meter), std::move(listener));
    return;
  }
  PlayCoinMoveAnimation(Guard([coins, meter, listener](ThemePowerofFreedom& t) {
    SlotTools::LaterCall(kResultWait, t.Guard([coins, meter, listener](ThemePowerofFreedom& t2) {
      t2.ShowRespinResult(coins, meter, listener);
      // Booked as the result appears, not on the click, so the payment doesn't depend on when the
      // button is pressed.
      t2.BookReward(coins);
    }));
  }));
}

void ThemePowerofFreedom::PlayCoinMoveAnimation(Action done) {
  // A copy, so the flight keeps its own set of coins whatever happens to the list meanwhile.
  const std::vector<Symbol5Data> entries = _symbol5DataList;
  // Also guards the division below: with no coins there is nothing to fly, and done runs at once.
  if (entries.empty()) {
    if (done) done();
    return;
  }
  ui::Vec2 target{0, 0};
  if (ui::Alive(_respinCoin_Text)) {
    const ui::TextField& t = *_respinCoin_Text;
    target = SlotTools::GetLogicPos(t.LocalToGlobal({t.width() / 2, t.height() / 2}));
  } else {
    core::Log::Error("金币文本组件未找到");
  }
  auto running = std::make_shared<uint64_t>(0);
  std::weak_ptr<ui::TextField> text = _respinCoin_Text;
  auto show = [text, running] {
    if (auto t = text.lock(); ui::Alive(t))
      t->SetText(SlotTools::FormatGoldUnit(num::BigInt(*running), 0, 11));
  };
  show();
  // Integer division: 1000 over 7 coins gives 142 each, so the running text ends at 994. It is
  // display only; the popup and the booking use the full amount.
  const uint64_t per = _respin.reward / entries.size();
  tween::Sequence seq = tween::TweenClock::lib().NewSequence();
  // Coins start at 0.2 s intervals: for three coins at 0.2, 0.4 and 0.6 s. The sequence ends with
  // the third callback at 0.6 s, while that coin's particle leaves at 0.8 s, so done doesn't wait
  // for the particles to land.
  for (const Symbol5Data& entry : entries) {
    seq.AppendInterval(kFlightGap);
    seq.AppendCallback([entry, target, per, running, show] {
      auto loader = entry.second.lock();
      // A loader destroyed since it was recorded drops only its own particle and share; the other
      // coins still fly.
      if (!ui::Alive(loader)) {
        core::Log::Warning("stateLoader无效，跳过粒子动画");
        return;
      }
      // Puts the skeleton back to its start, since the same star animation was already played when
      // the coin was hit.
      if (auto* state = loader->statePtr()) SkeletonLoaderExtend::SetFirstFrame(state);
      SkeletonLoaderExtend::SafelyPlayOnce(loader, "eagle_star");
      // Both ends in the UI root's coordinates.
      const ui::Vec2 from = SlotTools::GetLogicPos(entry.first);
      SlotTools::LaterCall(kFlightGap, [from, target, per, running, show] {
        ParticleHelper::ParticleMove_Sound(PATRICLE, "feature_down", {from.x, from.y, 0},
                                           {target.x, target.y, 0}, kFlightTime, [per, running, show] {
                                             *running += per;
                                             show();
                                           });
      });
    });
  }
  seq.OnComplete(std::move(done));
}

// Shows the amount on page 1 and waits for the collect button, whose click leads to Collected.
void ThemePowerofFreedom::ShowRespinResult(uint64_t coins, std::shared_ptr<SlotCollect> meter,
                                           Action listener) {
  Screen& s = *screen_;
  ui::Ptr<ui::Component> content = gameui::Content(s.popup);
  SlotAudio::Inst().PauseSound();
  SlotAudio::Inst().PlaySound("respin_win");
  SlotTools::ShowPopupWindow(s.popup, "popup_open", true);
  themekit::SelectC1(content, 1);
  auto coinText = gameui::Opt<ui::TextField>(content, "Coin");
  if (coinText) {
    coinText->SetVisible(true);
    SlotTools::FlipGoldText(coinText, kCoinRoll, 0, coins);
  }
  auto collect = gameui::Opt<ui::Button>(content, "collect");
  // Looked up again because the popup may have changed during the flight; without the button the
  // feature goes on at once instead of waiting for a click that can't come.
  if (!collect) {
    Collected(coins, std::move(meter), std::move(listener));
    return;
  }
  // Offered to the bot only while the button waits; the click, leaving the game and the destructor
  // each withdraw it.
  BotChoices::Inst().Add(kCollectPath);
  gameui::OnClick(collect, Guard([coins, meter, listener](ThemePowerofFreedom& t) {
                    BotChoices::Inst().Withdraw(kCollectPath);
                    Screen& sc = *t.screen_;
                    if (ui::Alive(sc.popup) && sc.popup->showing())
                      SlotTools::ClosePopupWindow(sc.popup, false);
                    t.Collected(coins, meter, listener);
                  }));
}

// Common end of the paths with and without a screen. The reward has its own booking step; here the
// theme is cleaned up, the win is presented and the spin is released.
void ThemePowerofFreedom::Collected(uint64_t coins, std::shared_ptr<SlotCollect> meter, Action listener) {
  // The flight is over, so the next feature must start from an empty list, or old coins would fly
  // again and reduce its shares.
  ClearSymbol5Positions();
  // Only a finished top level sends the meter back to 60; after lower levels it keeps the target
  // the engine has moved to.
  if (istop_Collect && meter) {
    ResetCollectSystem(*meter);
    istop_Collect = false;
  }
  if (auto view = screen_->view.lock(); ui::Alive(view)) {
    gameui::SelectPage(view, "c1", "default");
    SlotAudio::Inst().PlayMusic("bg");
  }
  // The rest waits for the win presentation, so stuck coins stay on the board until it has
  // finished.
  SlotUIMaster::Inst().TriggerWin(coins, Guard([coins, listener](ThemePowerofFreedom& t) {
                                    if (SlotGame* game = Game(); game && game->_featureEffect)
                                      game->_featureEffect->ClearStickSymbols();
                                    // Cleared before the listener lets the game go on, so that
                                    // coins of the next spin aren't treated as respin coins by the
                                    // stand and hit listeners.
                                    t._respinFeatureStarted = false;
                                    if (listener) listener();
                                    FeatureController::Inst().AddFeatureProgreeToWQ();
                                    TaskTypeController::EndFeatureTirgger(coins);
                                  }),
                                  true);
}
