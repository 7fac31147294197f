/*
 * Runs a collect meter whose full level starts a planned coin respin, then shows the reward and
 * hands it to the engine. A full meter leads through the opening popup to the steps; each step's
 * action waits in _respinListener until the reels stop and PreReelDoneHandler runs it, and the
 * last one leads to the result. Without a living view the same flow skips popups and transitions
 * but reaches the same win. Callbacks into the theme hold a weak token, since timers, transitions
 * and singletons can outlast it. The plan lives in a process-wide planner, so leaving the game has
 * to drop it.
 */
#include "ThemeGame/Themes/Themes/ThemeMinerTreasure/ThemeMinerTreasure.h"

// Index: [SECTION] load and board · [SECTION] meter · [SECTION] steps · [SECTION] result

#include <fmt/format.h>

#include <string>
#include <utility>

#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGameType.h"
#include "ThemeGame/SlotReel/SlotSymbolController.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

// What the theme holds of its screen; all empty in a headless game.
struct ThemeMinerTreasure::Screen {
  std::weak_ptr<ui::Component> view;
  ui::Ptr<ui::Window> popup;
  ui::Ptr<ui::SkeletonLoader> gameMode;
  ui::Ptr<ui::TextField> featureCoin;
  // Respins left on the counter; StartSteps puts it back to 3 and ShowCounter changes it in place
  // after each step.
  int counter = StartRespinController::kCounter;
};

namespace {

constexpr const char* kPopup = "popup_featuregame";
// Spells out the popup name of kPopup again, so the two constants have to change together.
constexpr const char* kCollectPath = "window:popup_featuregame/collect";
constexpr float kPopupWait = 2.0f;
constexpr float kCoinRoll = 3.0f;

SlotGame* Game() {
  return SlotGame::Inst();
}

}  // namespace

// The int in alive_ carries no information: callbacks keep a weak pointer to it, which expires
// when the theme is destroyed.
ThemeMinerTreasure::ThemeMinerTreasure()
    : screen_(std::make_shared<Screen>()), alive_(std::make_shared<int>(0)) {}

// BotChoices is a singleton, so an offer left standing here would outlive the theme whose button
// it names.
ThemeMinerTreasure::~ThemeMinerTreasure() {
  BotChoices::Inst().Withdraw(kCollectPath);
}

// The wrapper keeps a bare this and a weak token, and touches this only after the token has
// locked. A call that comes too late does nothing, so Guard does not suit a callback that must
// still pass control on; InitSlotCollect checks the token by hand for that case.
std::function<void()> ThemeMinerTreasure::Guard(std::function<void(ThemeMinerTreasure&)> fn) {
  std::weak_ptr<int> alive = alive_;
  return [this, alive, fn = std::move(fn)] {
    if (alive.lock() && fn) fn(*this);
  };
}

// [SECTION] load and board

void ThemeMinerTreasure::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  // The two game types are joined as bit flags, so one entry covers both the main and the free
  // game.
  SlotExcludeFeature::Inst().AddSym(kCoinSymbol, static_cast<int32_t>(SlotGameType::FREE_GAME) |
                                                     static_cast<int32_t>(SlotGameType::MAIN_GAME));
}

void ThemeMinerTreasure::OnGameExit() {
  // A plan left unfinished here would be played by the next feature instead of a plan of its own.
  StartRespinController::RespinController::Inst().Drop();
  BotChoices::Inst().Withdraw(kCollectPath);
  // A step still waiting for the reels is dropped with the plan; otherwise the next reel stop
  // would run it.
  _respinListener = nullptr;
  _respinFeatureStarted = false;
  SlotGameTheme<>::OnGameExit();
}

void ThemeMinerTreasure::InitSlotGame(View gameView, View effectRoot) {
  SlotGameTheme<>::InitSlotGame(gameView, effectRoot);
  SlotEffect::Inst().SetSkeletonScale(StartRespinController::MinerRules().skeletonScale);
  screen_->view = gameView;
  StartRespinController::BuildBoard(gameView);

  SlotSymbolController& symbols = SlotSymbolController::Inst();
  const std::string id = gameId;
  std::weak_ptr<int> alive = alive_;
  // The symbol controller is a singleton and keeps this listener, hence the token check before any
  // member is read. It answers true just for a coin that lands while the feature runs, and that
  // coin is stuck to its cell; other symbols and ordinary spins get false.
  symbols._onStandListener = [this, alive, id](SymbolNode& n) {
    core::Log::Debug(id + " slotsymbolcontroller onstandlistener!");
    if (!alive.lock() || !_respinFeatureStarted || n.GetSymbol() != kCoinSymbol) return false;
    if (SlotGame* game = Game(); game && game->_featureEffect)
      game->_featureEffect->StickSymbols({n.GetIdx()}, kCoinSymbol);
    return true;
  };
  symbols._onHitListener = [](SymbolNode& n) {
    if (n.GetSymbol() != kCoinSymbol) return;
    auto comp = std::dynamic_pointer_cast<ui::Component>(n.GetRoot());
    if (!comp) return;
    comp->SetScale(0.8f, 0.8f);
    SlotAudio::Inst().PlaySound("coin_hit");
    themekit::SelectC1(comp, 1);
    SkeletonLoaderExtend::SafelyPlayOnce(comp->Child<ui::SkeletonLoader>("n8"), "uk_5");
    SlotGame* game = Game();
    if (!game) return;
    // The coin amounts are keyed by cell index; a cell without an entry keeps its text as it is.
    auto it = game->_coins.find(n.GetIdx());
    if (auto coin = comp->Child<ui::TextField>("coin"); coin && it != game->_coins.end())
      coin->SetText(SlotTools::FormatGoldUnit(num::BigInt(it->second), 2));
  };
  // Undoes the page change of the hit listener: page 1 while a coin is shown as hit, page 0 once
  // its cell is cleared.
  symbols._onClearListener = [](SymbolNode& n) {
    if (n.GetSymbol() == kCoinSymbol)
      themekit::SelectC1(std::dynamic_pointer_cast<ui::Component>(n.GetRoot()), 0);
  };
}

// Tells a feature step's reel stop from an ordinary one: with no step waiting it answers false,
// otherwise it runs the step and answers true.
task::Task<bool> ThemeMinerTreasure::PreReelDoneHandler() {
  if (!_respinListener) co_return false;
  // The stop belonged to a feature step.
  Action step = std::move(_respinListener);
  // Emptied before the call because the step may store its successor here through the setter of
  // StartSteps; clearing afterwards would lose that next step.
  _respinListener = nullptr;
  step();
  co_return true;
}

void ThemeMinerTreasure::BindFreeGame(View gameView) {
  if (gameView && gameView->FindChild("MainWheel")) {
    SlotGameUI::Inst().BindFreeGameNew(std::move(gameView));
  } else {
    SlotGameTheme<>::BindFreeGame(std::move(gameView));
  }
}

// [SECTION] meter

void ThemeMinerTreasure::InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) {
  SlotGameTheme<>::InitSlotCollect(gameView, config, collect);
  config._win = false;
  collect._step = 20;
  collect._baseTargetCount = 50;
  collect._topCount = 250;
  config._time = 0.2f;
  // Held weakly, so the effect callbacks do not keep the loader alive after the view is gone.
  std::weak_ptr<ui::SkeletonLoader> target = std::dynamic_pointer_cast<ui::SkeletonLoader>(config._target);
  config._playeffect = [target] {
    SlotAudio::Inst().PlaySoundLong("collect");
    auto loader = target.lock();
    if (!ui::Alive(loader)) return;
    SkeletonLoaderExtend::SafelyPlayOnce(loader, "miner_4", [target] {
      if (auto l = target.lock(); ui::Alive(l)) SkeletonLoaderExtend::SafelyPlayLoop(l, "miner_3");
    });
  };
  // Made once and kept for later levels; with no view there is nothing to show, and the empty
  // popup sends OnComplete and OnMeterFull past it.
  if (gameView && !ui::Alive(screen_->popup)) {
    screen_->popup = SlotTools::CreatePopupWindow(gameId, kPopup, {}, true, false, false);
    if (!gameui::Content(screen_->popup))
      core::Log::Errorf("ThemeMinerTreasure: no \"{}\"; the feature pays without its popup", kPopup);
  }
  std::shared_ptr<SlotCollect> meter = config._collect;
  // When the theme is gone the continuation still runs, because whoever waits on the full meter
  // would otherwise stay stuck.
  config._onCollectedListener = [this, alive = std::weak_ptr<int>(alive_), meter](Action next) {
    if (!alive.lock()) {
      if (next) next();
      return;
    }
    OnMeterFull(meter, themekit::RunOnce(std::move(next)));
  };
}

// Both roads reach StartSteps through LaterCall, never directly, which lets this method return
// first. On screen the order is the "show" transition, the popup for 2 seconds, then the steps; a
// missing transition just leaves out the first part.
void ThemeMinerTreasure::OnMeterFull(std::shared_ptr<SlotCollect> meter, Action listener) {
  FeatureStats::Inst().Trigger(kFeature);
  auto view = screen_->view.lock();
  // The engine completes the level once this returns: the plan is made after, with the next target.
  auto start = Guard([meter, listener](ThemeMinerTreasure& t) { t.StartSteps(meter, listener); });
  if (!ui::Alive(view)) {
    SlotTools::LaterCall(0, start);
    return;
  }
  auto shown = Guard([start](ThemeMinerTreasure& t) {
    Screen& s = *t.screen_;
    if (gameui::Content(s.popup)) {
      SlotTools::ShowPopupWindow(s.popup, "popup_open", true);
      themekit::SelectC1(gameui::Content(s.popup), 0);
    }
    SlotAudio::Inst().PauseMusic();
    SlotAudio::Inst().PlayMusic("free");
    SlotTools::LaterCall(kPopupWait, t.Guard([start](ThemeMinerTreasure& t2) {
      Screen& s2 = *t2.screen_;
      // The popup may already be closed or destroyed after the wait, so both are checked before
      // closing it.
      if (ui::Alive(s2.popup) && s2.popup->showing()) SlotTools::ClosePopupWindow(s2.popup, false);
      start();
    }));
  });
  if (auto show = view->FindTransition("show")) {
    show->Play(shown);
  } else {
    shown();
  }
}

// [SECTION] steps

void ThemeMinerTreasure::StartSteps(std::shared_ptr<SlotCollect> meter, Action listener) {
  Screen& s = *screen_;
  const StartRespinController::Rules& rules = StartRespinController::MinerRules();
  s.counter = StartRespinController::kCounter;
  if (auto view = s.view.lock(); ui::Alive(view)) {
    s.featureCoin = view->Child<ui::TextField>("feature_coin");
    s.gameMode = view->Child<ui::SkeletonLoader>("GameMode");
    gameui::SelectPage(view, "c1", "feature");
    StartRespinController::PlayCounter(s.gameMode, rules, s.counter);
  }
  // Set before the first step, since the stand listener sticks landed coins only while this is
  // true; Finish clears it.
  _respinFeatureStarted = true;

  StartRespinController::Source source;
  source.apply = [](const SlotCollect& collect, const StartRespinController::Listener& l) {
    auto& planner = StartRespinController::RespinController::Inst();
    // Has to be read before Apply: no steps left means that this call makes a new plan, and
    // afterwards the two cases look alike. The figures below are thus booked once per plan, not
    // once per step.
    const bool planning = planner.plan.frames.empty();
    const bool last = planner.Apply(collect, l);
    if (planning) {
      // At least 1, as it divides the reward: 5,000,000 coins at a history bet of 20,000 are
      // booked as 250.
      const uint64_t hb = std::max<uint64_t>(SlotTools::HistoryBet(), 1);
      const int32_t target = collect.GetTargetCount();
      FeatureStats& stats = FeatureStats::Inst();
      stats.Histogram(kFeature, "target T", target);
      stats.Histogram(kFeature, fmt::format("reward at T {} (HB)", target),
                      static_cast<int64_t>(planner.plan.reward / hb));
      stats.AddCoins(kFeature, "planned", num::BigInt(planner.plan.reward));
    }
    return last;
  };
  source.reward = [] { return StartRespinController::RespinController::Inst().plan.reward; };
  auto controller = std::make_shared<StartRespinController>(rules, std::move(source));

  // Parks the step until the reels stop; PreReelDoneHandler takes it out and runs it.
  auto setter = [alive = std::weak_ptr<int>(alive_), this](std::function<void()> step) {
    if (alive.lock()) _respinListener = std::move(step);
  };
  auto complete = [alive = std::weak_ptr<int>(alive_), this, listener](uint64_t coins) {
    if (!alive.lock()) return;
    OnComplete(coins, listener);
  };
  auto hit = [alive = std::weak_ptr<int>(alive_), this](int hitCount) {
    if (!alive.lock()) return;
    Screen& sc = *screen_;
    StartRespinController::ShowCounter(sc.gameMode, StartRespinController::MinerRules(), sc.counter,
                                       hitCount);
    if (sc.counter < 1) FeatureStats::Inst().Count(kFeature, "counter ran out early");
  };
  StartRespinController::StartRespinFeature(controller, std::move(meter), setter, complete, hit);
}

// [SECTION] result

void ThemeMinerTreasure::OnComplete(uint64_t coins, Action listener) {
  Screen& s = *screen_;
  FeatureStats::Inst().Book(kFeature, "respin reward", num::BigInt(coins));
  if (SlotGame* game = Game()) game->UpdateReward(coins, true);
  if (ui::Alive(s.featureCoin)) {
    s.featureCoin->SetVisible(true);
    SlotTools::FlipGoldText(s.featureCoin, kCoinRoll, 0, coins);
  }
  auto view = s.view.lock();
  if (!ui::Alive(view)) {
    Finish(coins, listener);
    return;
  }
  auto result = Guard([coins, listener](ThemeMinerTreasure& t) {
    Screen& sc = *t.screen_;
    if (auto v = sc.view.lock(); ui::Alive(v)) gameui::SelectPage(v, "c1", "default");
    ui::Ptr<ui::Component> content = gameui::Content(sc.popup);
    auto collect = content ? content->Child<ui::Button>("collect") : nullptr;
    if (!collect) {
      core::Log::Errorf("ThemeMinerTreasure: \"{}\" has no collect; the win goes on without it", kPopup);
      t.Finish(coins, listener);
      return;
    }
    SlotTools::ShowPopupWindow(sc.popup, "popup_open", true);
    themekit::SelectC1(content, 1);
    SlotAudio::Inst().PauseMusic();
    if (auto gold = content->Child<ui::TextField>("free_win_gold"))
      gold->SetText(SlotTools::FormatGoldUnit(num::BigInt(coins), 0, 11));
    BotChoices::Inst().Add(kCollectPath);
    gameui::OnClick(collect, t.Guard([coins, listener](ThemeMinerTreasure& t2) {
      BotChoices::Inst().Withdraw(kCollectPath);
      Screen& s2 = *t2.screen_;
      if (ui::Alive(s2.popup) && s2.popup->showing()) SlotTools::ClosePopupWindow(s2.popup, false);
      t2.Finish(coins, listener);
    }));
  });
  if (auto t = view->FindTransition("feature_result")) {
    t->Play(result);
  } else {
    result();
  }
}

// Ends the feature once the engine has presented the win. The stuck coins and the feature flag are
// cleared before the listener runs, because the listener lets the game go on and the next spin
// must not find them.
void ThemeMinerTreasure::Finish(uint64_t coins, Action listener) {
  SlotUIMaster::Inst().TriggerWin(coins, Guard([coins, listener](ThemeMinerTreasure& t) {
                                    TaskTypeController::EndFeatureTirgger(coins);
                                    if (SlotGame* game = Game(); game && game->_featureEffect)
                                      game->_featureEffect->ClearStickSymbols();
                                    t._respinFeatureStarted = false;
                                    if (listener) listener();
                                  }),
                                  true);
}
