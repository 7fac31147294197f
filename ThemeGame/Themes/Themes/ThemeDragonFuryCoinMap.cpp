/*
 * Runs the coin map from the first symbol that reaches the meter to the end of the multiplier
 * spins. InitSlotCollect hooks the meter; a filled one goes through MeterFull, ShowMapWin,
 * PayLevel and CollectLevel, and at the last point on to Announce, FeatureIntro, FeatureStart and
 * FeatureResult. The steps hand over through continuations, and a missing collect button or
 * transition lets the flow go on at once, so the same path runs without a screen. The life_ token,
 * renewed on load and dropped on exit, tells callbacks made through Guard that their game is gone.
 */
#include "ThemeGame/Themes/Themes/ThemeDragonFuryCoinMap.h"

// Index: [SECTION] view helpers · [SECTION] set-up · [SECTION] meter ·
// [SECTION] map window · [SECTION] multiplier spins · [SECTION] state

#include <fmt/format.h>

#include <set>
#include <utility>

#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotEvent/UniValue.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/Themes/Themes/FeatureSpinLoop.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/MultiplierSpins.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "platform/core/Log.h"
#include "platform/fx/Particle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Graph.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

// State of one opening of the map window, shared by its button, transition and hide callbacks.
// These can come in more than one order, so paid and collected let each step happen once whichever
// arrives first.
struct CoinMap::MapOpening {
  Action next;
  bool tapped = false;
  bool full = false;
  // The level that was current when the window opened, read before a full meter moves on;
  // afterwards the meter itself reports the next one.
  int level = 0;
  bool paid = false;
  bool collected = false;
  ui::Ptr<ui::Window> window;
  View content;
  View map;
  // Set before the flow closes the window itself.
  std::shared_ptr<bool> flowClosed = std::make_shared<bool>(false);
};

// [SECTION] view helpers

namespace {

using View = CoinMap::View;

// Each missing item is logged once a game; the flow goes on without it.
themekit::MissedItems& Missed() {
  thread_local themekit::MissedItems missed;
  return missed;
}

template <class T>
ui::Ptr<T> Item(const View& in, std::string_view name) {
  return Missed().Item<T>(in, name);
}

View Comp(const View& in, std::string_view name) {
  return Missed().Comp(in, name);
}

// An empty name picks the first controller. Returns null for a dead view or a missing controller,
// and the helpers below then do nothing.
ui::Ptr<ui::Controller> Controller(const View& in, std::string_view name) {
  if (!ui::Alive(in)) return nullptr;
  ui::Ptr<ui::Controller> c =
      name.empty() ? (in->numControllers() > 0 ? in->GetController(0) : nullptr) : in->FindController(name);
  if (!c && Missed().First(*in, fmt::format("controller {}", name))) {
    if (name.empty()) {
      (void)in->GetController(0);
    } else {
      (void)in->GetController(name);
    }
  }
  return c;
}

void Page(const View& in, std::string_view controller, std::string_view page) {
  if (auto c = Controller(in, controller)) c->SetSelectedPage(page);
}

void Index(const View& in, std::string_view controller, int index) {
  if (auto c = Controller(in, controller)) c->SetSelectedIndex(index);
}

void Text(const View& in, std::string_view name, const std::string& text) {
  if (auto t = Item<ui::TextField>(in, name)) t->SetText(text);
}

using themekit::Show;

void Alpha(const View& in, std::string_view name) {
  if (auto o = Item<ui::Object>(in, name)) o->SetAlpha(1.0f);
}

// A transition of `in` played once; done when it ends, at once when it is missing.
void PlayTransition(const View& in, const std::string& name, CoinMap::Action done) {
  // When the transition is missing, done runs before this function returns, so a caller must have
  // its state ready before the call.
  ui::Ptr<ui::Transition> t = ui::Alive(in) ? in->FindTransition(name) : nullptr;
  if (!t) {
    if (ui::Alive(in) && Missed().First(*in, fmt::format("transition {}", name)))
      (void)in->GetTransition(name);
    if (done) done();
    return;
  }
  t->Play(std::move(done));
}

std::string Coins(uint64_t coins) {
  return SlotTools::FormatGoldUnit(num::BigInt(coins), 0, 11);
}

void Sound(const std::string& name) {
  SlotAudio::Inst().PlaySound(name);
}

// A theme's own credit: to the player, to the win events, to the book.
void Credit(const std::string& feature, const std::string& kind, uint64_t coins) {
  // A zero reward leaves no trace: no win event and no booked entry.
  if (coins == 0) return;
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(coins), true);
  if (SlotGame* game = SlotGame::Inst()) game->TriggerWinEvent(coins);
  FeatureStats::Inst().Book(feature, kind, num::BigInt(coins));
}

void HandNext() {
  if (SlotGame* game = SlotGame::Inst()) game->HandNextSpinEndHandler();
}

}  // namespace

// Wraps a so that it runs only while the current life_ token exists. OnGameExit drops the token
// and OnGameLoad makes a new one, so a callback left over from an earlier load stays dead in the
// next. A dropped callback is not replaced by anything: a continuation that must run regardless
// has to be called outside the guard.
CoinMap::Action CoinMap::Guard(Action a) const {
  std::weak_ptr<int> life = life_;
  return [life, a = std::move(a)] {
    if (life.lock() && a) a();
  };
}

void CoinMap::Later(float seconds, Action a) const {
  SlotTools::LaterCall(Headless() ? 0.0f : seconds, Guard(std::move(a)));
}

// Callers must accept null and carry on: the item helpers take a null view, and OnHidden ignores a
// null window.
ui::Ptr<ui::Window> CoinMap::Popup(const std::string& comp, bool closeTransition) const {
  if (Headless()) return nullptr;
  ui::Ptr<ui::Window> win = SlotTools::CreatePopupWindow(gameId_, comp, {}, closeTransition, false, false);
  if (!ui::Alive(win) || !win->content()) return nullptr;
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  return win;
}

// The flag must be set before the flow closes the window, or the hide would run fn as if the
// player had closed it. With no window fn is never called, so the caller needs a second way
// forward, such as the timer in Announce.
void CoinMap::OnHidden(const ui::Ptr<ui::Window>& win, const std::shared_ptr<bool>& flowClosed, Action fn) {
  if (!ui::Alive(win)) return;
  win->onHidden.Add([flowClosed, fn = themekit::RunOnce(std::move(fn))] {
    if (!*flowClosed) fn();
  });
}

// [SECTION] set-up

CoinMap::CoinMap(std::string gameId, Variant variant)
    : gameId_(std::move(gameId)), variant_(std::move(variant)), life_(std::make_shared<int>(0)) {
  mapStats_ = variant_.stats + " coin map";
  multiplierStats_ = variant_.stats + " multiplier spins";
  WildWheelFreeGame::Settings free;
  free.gameId = gameId_;
  free.stats = variant_.stats;
  free.wilds = variant_.wilds;
  free.stickReels = variant_.stickReels;
  free.winScale = variant_.winScale;
  free.prizeAnim = variant_.prizeAnim;
  free.goldBeforeWheel = variant_.goldBeforeWheel;
  free.spinTouchable = variant_.spinTouchable;
  free.restoreMusic = variant_.restoreMusic;
  // The raw this is held by free_, which this object owns.
  if (variant_.restoreDecoration) free.onEnd = [this] { RestoreDecoration(); };
  free_ = std::make_unique<WildWheelFreeGame>(std::move(free));
}

CoinMap::~CoinMap() = default;

void CoinMap::OnGameLoad() {
  life_ = std::make_shared<int>(0);
  Missed().Clear();
  SlotGame* game = SlotGame::Inst();
  if (game && game->_collects.empty())
    core::Log::Errorf("{}: the data has no \"play\" entry; the coin map never fills", gameId_);
  free_->Install();
}

void CoinMap::OnGameExit() {
  // The token goes first, so guarded callbacks set off by the teardown below find it expired and
  // do nothing.
  life_.reset();
  free_->Exit();
  if (multiplier_) multiplier_->Drop();
  multiplier_.reset();
  for (const char* comp : {"map_coins", "popup_featuregame"})
    FeatureTaps::WithdrawPopup(comp);
  // From here on Headless() is true: popups are null and delays are zero.
  gameView_.reset();
}

// Prefers the meter given at set-up and falls back to the game's first one when none was set or it
// has expired. Null when the game has no meters.
std::shared_ptr<SlotCollect> CoinMap::Meter() const {
  if (auto m = meter_.lock()) return m;
  SlotGame* game = SlotGame::Inst();
  return game && !game->_collects.empty() ? game->_collects.front() : nullptr;
}

// Finds the config that drives this meter by comparing pointers. The result is owned by the game's
// list, so look it up again for each use instead of keeping it.
SlotCollectConfig* CoinMap::Config() const {
  SlotGame* game = SlotGame::Inst();
  std::shared_ptr<SlotCollect> meter = Meter();
  if (!game || !meter) return nullptr;
  for (const auto& c : game->_collectConfigs)
    if (c && c->_collect == meter) return c.get();
  return nullptr;
}

void CoinMap::InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) {
  gameView_ = std::move(gameView);
  free_->SetView(gameView_);
  meter_ = config._collect;
  // The loop of 11 levels gives 0 to 10, which makes kLastPoint the highest level.
  collect.SetLoop(static_cast<uint16_t>(kLevels));
  collect._step = 10;
  collect._baseTargetCount = 50;
  collect._rewardType = "coin";
  collect._realReward = collect.GetReward_();
  config._win = true;
  config._time = 0.1f;
  if (variant_.sceneDressing && gameView_) {
    Show(Item<ui::Object>(gameView_, "progress_light"), true);
    // Puts one particle into a holder of the game view; the two calls differ only in holder and x.
    // Without the holder or the asset, that side is left out.
    auto place = [this](std::string_view holder, float x) {
      auto graph = Item<ui::Graph>(gameView_, holder);
      auto particle = AssetManager::GetInstantiateSceneObject(gameId_, "dragon_scene1", ".fx.json");
      if (!graph || !particle) return;
      particle->localPosition = {x, -327, 1000};
      particle->localScale = {100, 100, 180};
      particle->localRotation = {0, 100, 0};
      graph->SetNativeObject(std::move(particle));
    };
    place("lizi", -327);
    place("lizi1", 390);
  }
  std::weak_ptr<int> life = life_;
  config._playeffect = [this, life] {
    if (life.lock()) Arrival();
  };
  // The engine waits on next, so it is called even when the token is gone; only the map routine is
  // skipped.
  config._onCollectedListener = [this, life](SlotCollectConfig::Action next) {
    if (life.lock()) {
      MeterFull(std::move(next));
    } else if (next) {
      next();
    }
  };
  if (auto button = Item<ui::Button>(gameView_, "effect_map")) {
    // Clearing first keeps one handler on the button if set-up runs again, so a tap opens one
    // window.
    button->onClick.Clear();
    button->onClick.Add([this, life](const ui::TouchEvent&) {
      if (life.lock()) ShowMapWin(nullptr, true);
    });
  }
  // Zero means the variant leaves the presenters' scale as it is.
  if (variant_.winScale > 0) SlotEffect::Inst().SetSkeletonScale(variant_.winScale);
}

// [SECTION] meter

void CoinMap::Arrival() {
  auto bless = Item<ui::SkeletonLoader>(gameView_, "bless_fu");
  auto light = variant_.mapLight ? Item<ui::SkeletonLoader>(Comp(gameView_, "effect_map"), "light") : nullptr;
  if (light) {
    light->SetVisible(true);
    themekit::PlayLoop(light, "dragonfury_map1");
  }
  // Counts arrivals while the burst plays; only the first starts the sound and the burst. Three
  // symbols landing close together count 1, 2, 3 and give one burst, then its end sets the count
  // back to 0 for the next group.
  if (++effectCount_ != 1) return;
  Sound("collect");
  std::weak_ptr<int> life = life_;
  const std::string burst = variant_.burst;
  const std::string idle = variant_.idle;
  const bool twice = variant_.burstTwice;
  // Held weakly: a loader keeps its own completion.
  std::weak_ptr<ui::SkeletonLoader> weakBless = bless;
  std::weak_ptr<ui::SkeletonLoader> weakLight = light;
  themekit::PlayOnce(bless, burst, [this, life, weakBless, weakLight, burst, idle, twice] {
    if (!life.lock()) return;
    Show(weakLight.lock(), false);
    effectCount_ = 0;
    if (!twice) {
      themekit::PlayLoop(weakBless.lock(), idle);
      return;
    }
    // The count is already 0 here, so a symbol that arrives during this second burst starts a new
    // one.
    themekit::PlayOnce(weakBless.lock(), burst,
                       [weakBless, idle] { themekit::PlayLoop(weakBless.lock(), idle); });
  });
}

void CoinMap::MeterFull(Action next) {
  if (variant_.fullEffects) {
    auto light = Item<ui::SkeletonLoader>(Comp(gameView_, "effect_map"), "light");
    auto progress = Item<ui::SkeletonLoader>(gameView_, "progress_light");
    themekit::PlayLoop(light, "dragonfury_map2");
    Sound("collect_success");
    std::weak_ptr<ui::SkeletonLoader> weakLight = light;
    std::weak_ptr<ui::SkeletonLoader> weakProgress = progress;
    // Two runs of the full animation, then both loaders return to their ordinary loops. The
    // loaders are held weakly because the view may be gone by then.
    themekit::PlayOnce(progress, "dragonfury_speed2", [weakLight, weakProgress] {
      themekit::PlayOnce(weakProgress.lock(), "dragonfury_speed2", [weakLight, weakProgress] {
        themekit::PlayLoop(weakLight.lock(), "dragonfury_map1");
        themekit::PlayLoop(weakProgress.lock(), "dragonfury_speed1");
      });
    });
  }
  // Does not wait for the animations above: the map opens while they play.
  ShowMapWin(std::move(next), false);
}

// [SECTION] map window

void CoinMap::ShowMapWin(Action next, bool tapped) {
  auto m = std::make_shared<MapOpening>();
  // The continuation can be reached from the button, from the window's hiding or from the end of
  // the flow; RunOnce keeps the spin from going on twice.
  m->next = next ? themekit::RunOnce(std::move(next)) : nullptr;
  m->tapped = tapped;
  std::shared_ptr<SlotCollect> meter = Meter();
  if (!meter) {
    if (m->next) m->next();
    return;
  }
  // A tap brings no continuation, so it only shows the map and never pays, even when the meter is
  // done.
  m->full = m->next && meter->IsDone();
  m->level = meter->CurrentLevel();
  if (m->full) {
    // The level is read: the meter moves on now, as the engine would after us.
    if (SlotCollectConfig* config = Config()) {
      config->ClearProgress();
      config->RefreshReward();
    } else {
      // Without a config the meter is completed and cleared directly, so the level still moves on.
      meter->OnComplete();
      meter->Clear();
    }
  }
  m->window = Popup("map_coins", true);
  m->content = m->window ? m->window->content() : nullptr;
  m->map = Comp(m->content, "map");
  // Read after the meter has moved on, so for a filled level these are the figures of the next
  // one.
  const int32_t count = meter->_collectCount;
  const int32_t target = meter->GetTargetCount();
  auto n3 = Item<ui::TextField>(m->map, "n3");
  if (variant_.tapPages) {
    Page(m->content, "", tapped ? "no" : "unlock");
    if (n3) n3->SetVar("down", std::to_string(count)).SetVar("need", std::to_string(target)).ApplyVars();
  } else {
    Page(m->content, "getcoin", "no");
    if (n3) n3->SetText(fmt::format("{}/{}", count, target));
  }
  // Shows the map as it stood at the filled level; CollectLevel moves it to the new level later.
  Index(m->map, "unlock", m->level);
  auto close = Item<ui::Button>(m->content, "bt_close");
  if (!m->full) {
    // A tap, or a meter not yet full: the map shows where the player stands.
    if (m->next) m->next();
    return;
  }
  // Left only through "collect", so the spin always goes on, and once.
  if (close) close->SetTouchable(false);
  // Hiding the window by other means counts as collecting, so a filled level is neither lost nor
  // left holding up the spin.
  OnHidden(m->window, m->flowClosed, Guard([this, m] { CollectLevel(m); }));
  if (variant_.unlockSound) SlotAudio::Inst().PlaySoundIsolate("map_unlock");
  FeatureStats::Inst().Trigger(mapStats_);
  FeatureStats::Inst().Histogram(mapStats_, "levels filled", m->level);
  // The transition is named after the level, "3" for level 3. Without a screen it is missing, so
  // PayLevel runs at once, finds no button and calls CollectLevel directly.
  PlayTransition(m->map, std::to_string(m->level), Guard([this, m] { PayLevel(m); }));
}

void CoinMap::PayLevel(const Opening& m) {
  // Reached from the end of the transition and from CollectLevel; the flag is set before the
  // credit, so the reward is paid once.
  if (m->paid) return;
  m->paid = true;
  std::shared_ptr<SlotCollect> meter = Meter();
  // The meter has moved on: filling level L pays the reward of level L + 1.
  const uint64_t reward = meter ? meter->GetReward() : 0;
  Page(m->content, "getcoin", "yes");
  Text(m->content, "coin", Coins(reward));
  Credit(mapStats_, fmt::format("level {}", m->level), reward);
  if (variant_.analyticsOnCoinPage) TaskTypeController::EndFeatureTirgger(reward);
  // True when CollectLevel made this call: the window is about to close, so no button is wired and
  // CollectLevel is not entered again.
  if (m->collected) return;
  auto collect = Item<ui::Button>(m->content, "collect");
  if (!collect) {
    CollectLevel(m);
    return;
  }
  collect->onClick.Clear();
  std::weak_ptr<int> life = life_;
  collect->onClick.Add([this, life, m](const ui::TouchEvent&) {
    if (life.lock()) CollectLevel(m);
  });
  FeatureTaps::Offer(collect);
}

void CoinMap::CollectLevel(const Opening& m) {
  if (m->collected) return;
  // Set before PayLevel, which checks it to see that collecting is already under way.
  m->collected = true;
  FeatureTaps::WithdrawPopup("map_coins");
  // A close before the coin page still pays the level.
  PayLevel(m);
  std::shared_ptr<SlotCollect> meter = Meter();
  if (!variant_.analyticsOnCoinPage) TaskTypeController::EndFeatureTirgger(meter ? meter->GetReward() : 0);
  // The level after the move. Filling level 9 gives 10 here, which is kLastPoint and starts the
  // multiplier spins.
  const int now = meter ? meter->CurrentLevel() : 0;
  Page(m->content, "getcoin", "no");
  Index(m->map, "unlock", now);
  if (auto n3 = Item<ui::TextField>(m->map, "n3"); n3 && meter) {
    n3->SetVar("down", std::to_string(meter->_collectCount));
    if (variant_.needAfterCollect) n3->SetVar("need", std::to_string(meter->GetTargetCount()));
    n3->ApplyVars();
  }
  // The flag goes up before the close, so the hide handler does not treat it as the player's.
  // Letting go of the views breaks the ring in which the window's handlers hold m and m holds the
  // window.
  auto closeMap = [m] {
    *m->flowClosed = true;
    if (ui::Alive(m->window) && m->window->showing()) SlotTools::ClosePopupWindow(m->window, true);
    // The window's buttons hold this opening: it lets go of the window.
    m->window.reset();
    m->content.reset();
    m->map.reset();
  };
  if (now == kLastPoint && meter) {
    // The map's last point: the next cycle starts again at level 0.
    meter->OnComplete();
    if (SlotCollectConfig* config = Config()) {
      config->RefreshProgress();
      config->RefreshReward();
    }
    // The map is closed before the announcement opens; the continuation passes to Announce, which
    // calls it once the feature is queued.
    closeMap();
    Announce(m->next);
    return;
  }
  closeMap();
  if (m->next) m->next();
}

void CoinMap::Announce(Action next) {
  FeatureStats::Inst().Trigger(multiplierStats_);
  ui::Ptr<ui::Window> win = Popup("popup_featuregame", false);
  auto flowClosed = std::make_shared<bool>(false);
  // Shared by the timer and the hide handler; whichever comes first queues the feature and the
  // other finds it done.
  auto go = themekit::RunOnce(Guard([this, win, flowClosed, next] {
    *flowClosed = true;
    if (ui::Alive(win) && win->showing()) SlotTools::ClosePopupWindow(win, true);
    if (SlotGame* game = SlotGame::Inst()) {
      // Last pushed runs first: the intro, then the start.
      game->PushSpinEndHandler(Guard([this] { FeatureStart(); }));
      game->PushSpinEndHandler(Guard([this] { FeatureIntro(); }));
    }
    // Called after the pushes, so both handlers are in place when the spin goes on to its end.
    if (next) next();
  }));
  // Any close of the announcement goes on as its end would.
  OnHidden(win, flowClosed, go);
  // The only way on without a window; the delay is then zero instead of 4 seconds.
  Later(kAnnounceSeconds, go);
}

// [SECTION] multiplier spins

void CoinMap::FeatureIntro() {
  std::weak_ptr<int> life = life_;
  // The next handler is called even if the token is gone, since FeatureStart waits behind this
  // one. Only the page change needs the map alive.
  auto done = [this, life] {
    if (life.lock() && variant_.introTransition.size() > 0) Index(gameView_, "", 1);
    HandNext();
  };
  Sound("switch");
  if (!variant_.introTransition.empty()) {
    PlayTransition(gameView_, variant_.introTransition, done);
    return;
  }
  auto gc = Item<ui::SkeletonLoader>(gameView_, "gc");
  Show(gc, true);
  // Held weakly: the loader keeps its own completion.
  std::weak_ptr<ui::SkeletonLoader> weak = gc;
  themekit::PlayOnce(gc, "Gold", [weak, done] {
    Show(weak.lock(), false);
    done();
  });
}

void CoinMap::FeatureStart() {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  if (variant_.tapPages) Page(gameView_, "c1", "feature");
  std::shared_ptr<SpinPipeline> context = SpinPipeline::Create(kFeatureSpins, 0, true);
  std::weak_ptr<int> life = life_;
  std::weak_ptr<ui::Component> view = gameView_;
  // Holds the view weakly, not the map, so the exit can run after the theme is gone.
  context->onExitListener = [view] {
    Index(view.lock(), "c1", 0);
    SlotEvent::Trigger("set-feature-spin", UniValue(0));
  };
  MultiplierSpins::Settings s;
  s.strip = Comp(gameView_, "multiple_reel");
  s.text = "multiple";
  s.prefix = std::string(1, 'X');
  s.values.assign(kMultiples.begin(), kMultiples.end());
  // The weights add up to 100. Drawn in proportion, X2 comes 60 times in 100 and X5 twice, for a
  // mean of 1.2 + 0.9 + 0.32 + 0.1 = 2.52.
  s.weights.assign(kMultipleWeights.begin(), kMultipleWeights.end());
  s.rollSeconds = Headless() ? 0.0f : 3.0f;
  s.sound = "multiple";
  s.feature = multiplierStats_;
  multiplier_ = MultiplierSpins::Attach(context, std::move(s));
  MultiplierSpins::CountMultiples(context, multiplier_, multiplierStats_);
  // Undone by SetRunning(0, 0) when the result is collected.
  free_->SetRunning(1, 0);
  FeatureSpinLoop::Options loop;
  // Repeated before each spin, so the page and the flag hold for the whole feature. FeatureResult
  // turns _collectable back on.
  loop.beforeSpin = [this, life] {
    if (!life.lock()) return;
    Page(gameView_, "c1", "feature");
    if (SlotGame* g = SlotGame::Inst()) g->_collectable = false;
  };
  loop.end = Guard([this] { FeatureResult(); });
  FeatureSpinLoop::Run(std::move(loop));
}

void CoinMap::FeatureResult() {
  SlotGame* game = SlotGame::Inst();
  std::shared_ptr<SpinPipeline> context = SpinPipeline::Current();
  // Read now, because collecting destroys the pipeline that holds the total.
  const uint64_t total = context ? context->totalWin() : 0;
  ui::Ptr<ui::Window> win = Popup("popup_featuregame", false);
  View content = win ? win->content() : nullptr;
  Index(content, "", 1);
  Text(content, "free_win_gold", Coins(total));
  if (game) game->_collectable = true;
  if (variant_.restoreDecoration) RestoreDecoration();
  auto flowClosed = std::make_shared<bool>(false);
  // Ends the feature once, by the button or by the window's hiding. The multiplier is dropped
  // while its pipeline still exists, and the win display then hands over to the next spin end
  // handler.
  auto collect = themekit::RunOnce([this, win, flowClosed, total] {
    FeatureTaps::WithdrawPopup("popup_featuregame");
    *flowClosed = true;
    if (ui::Alive(win) && win->showing()) SlotTools::ClosePopupWindow(win, true);
    if (multiplier_) multiplier_->Drop();
    multiplier_.reset();
    free_->SetRunning(0, 0);
    // Gone before the display: its end may come at once.
    SpinPipeline::DestroyCurrent();
    // The coins went spin by spin: the total is only shown.
    SlotUIMaster::Inst().TriggerWin(
        total, [] { HandNext(); }, true);
  });
  OnHidden(win, flowClosed, collect);
  auto button = Item<ui::Button>(content, "collect");
  if (!button) {
    // Without a window or its button nobody could collect, so the feature ends right away.
    collect();
    return;
  }
  button->onClick.Clear();
  button->onClick.Add([collect](const ui::TouchEvent&) { collect(); });
  FeatureTaps::Offer(button);
}

// Brings back the parts of the game view that a feature may have faded, by alpha only, and
// restarts the "stand" loop. Runs after the multiplier spins and, as onEnd, after the free games.
void CoinMap::RestoreDecoration() {
  for (const char* name : {"effect_map", "progress_map", "n125", "progress_light"})
    Alpha(gameView_, name);
  themekit::PlayLoop(Item<ui::SkeletonLoader>(gameView_, "bless_fu"), "stand");
}

// [SECTION] state

void CoinMap::AddStateDigest(std::string& out, uint64_t bet) const {
  // Writes nothing at all without a meter. Bet 0 selects every bet; another value keeps just its
  // own entry, such as " at 500 level 3 count 12;".
  std::shared_ptr<SlotCollect> meter = Meter();
  if (!meter) return;
  out += "coin map:";
  for (const auto& [b, state] : meter->StateByBet()) {
    if (bet != 0 && b != bet) continue;
    out += fmt::format(" at {} level {} count {};", b, state.level, state.count);
  }
  out += "\n";
}
