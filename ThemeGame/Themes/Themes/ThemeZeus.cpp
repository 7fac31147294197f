/*
 * Runs a map of 15 steps on top of a collect meter and plays one feature for each completed step.
 * InitSlotCollect hooks up the meter; a full level reaches showMap, StepDone animates the step,
 * and triggerFeature queues classicalTiger or freeMultiple for the end of the spin. The work is a
 * chain of callbacks, so the play helpers hand control on even when a view or transition is
 * missing. nowlevel is the shared position: StepDone moves it before triggerFeature reads it, and
 * a bet change rereads it from the meter.
 */
#include "ThemeGame/Themes/Themes/ThemeZeus.h"

// Index: [SECTION] rules · [SECTION] view helpers · [SECTION] hooks ·
// [SECTION] map · [SECTION] classic game · [SECTION] multiplier spins ·
// [SECTION] state

#include <fmt/format.h>

#include <map>
#include <set>
#include <utility>

#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotReel/ClassicalTigerController.h"
#include "ThemeGame/SlotReel/TigerReelController.h"
#include "ThemeGame/Themes/Themes/FeatureSpinLoop.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/MultiplierSpins.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

namespace {

constexpr const char* kMap = "zeus map";
constexpr const char* kClassic = "zeus classic game";
constexpr const char* kMultiplier = "zeus multiplier spins";
constexpr const char* kClassicPopup = "popup_featuregame_1";
constexpr const char* kMultiplierPopup = "popup_featuregame";

using Action = SlotGameTheme<>::Action;
using View = SlotGameTheme<>::View;

std::string Named(std::string_view text, int n) {
  return fmt::format("{}{}", text, n);
}

// The paths that missed in the loaded game: each is logged once.
std::set<std::string>& Missed() {
  // One set per thread. The constructor empties it, so a newly made theme reports its own misses
  // again.
  thread_local std::set<std::string> missed;
  return missed;
}

bool FirstMiss(const ui::Component& in, std::string_view name) {
  // insert reports true just for a path not yet in the set. The parent's path is part of the key,
  // so one child name under two parents counts as two misses.
  return Missed().insert(fmt::format("{}/{}", in.Path(), name)).second;
}

template <class T>
ui::Ptr<T> Item(const View& in, std::string_view name) {
  if (!ui::Alive(in)) return nullptr;
  ui::Ptr<T> item = std::dynamic_pointer_cast<T>(in->FindChild(name));
  // The second lookup is made for its side effect and its result is dropped; FirstMiss keeps it
  // from being repeated on later calls.
  if (!item && FirstMiss(*in, name)) (void)in->Child<T>(name);
  return item;
}

View Comp(const View& in, std::string_view name) {
  return Item<ui::Component>(in, name);
}

// Plays transition `index` of `in`; done runs when it ends, at once without it.
void PlayAt(const View& in, int index, bool reverse, Action done) {
  if (!ui::Alive(in)) {
    if (done) done();
    return;
  }
  // An index past the end counts as a transition already over, so a chain built on done goes on
  // instead of stalling. index is expected to be 0 or more.
  if (index >= in->numTransitions()) {
    if (FirstMiss(*in, Named("transition#", index))) (void)in->GetTransition(index);
    if (done) done();
    return;
  }
  const ui::Ptr<ui::Transition>& t = in->TransitionAt(index);
  if (reverse) {
    t->PlayReverse(std::move(done));
  } else {
    t->Play(std::move(done));
  }
}

// PlayAt's counterpart for named transitions, with the same rule: StepDone cannot get stuck on a
// map that lacks the animation.
void PlayNamed(const View& in, std::string_view name, Action done) {
  ui::Ptr<ui::Transition> t = ui::Alive(in) ? in->FindTransition(name) : nullptr;
  if (!t) {
    if (ui::Alive(in) && FirstMiss(*in, name)) (void)in->GetTransition(name);
    if (done) done();
    return;
  }
  t->Play(std::move(done));
}

ui::Ptr<ui::Controller> ControllerOf(const View& in, std::string_view name) {
  if (!ui::Alive(in)) return nullptr;
  ui::Ptr<ui::Controller> c = in->FindController(name);
  if (!c && FirstMiss(*in, name)) (void)in->GetController(name);
  return c;
}

// Selects by index when index is 0 or more and by page name otherwise. With index 0 the page is
// not read, which is why the features pass an empty page when they return the view to its first
// page.
void SetFirstController(const View& in, std::string_view page, int index = -1) {
  if (!ui::Alive(in)) return;
  if (in->numControllers() == 0) {
    if (FirstMiss(*in, "controller#0")) (void)in->GetController(0);
    return;
  }
  if (index >= 0) {
    in->ControllerAt(0)->SetSelectedIndex(index);
  } else {
    in->ControllerAt(0)->SetSelectedPage(page);
  }
}

// After `seconds` on the screen; at once without one (nobody watches).
void Later(float seconds, Action fn) {
  if (FeatureTaps::OnScreen()) {
    SlotTools::LaterCall(seconds, std::move(fn));
  } else if (fn) {
    fn();
  }
}

}  // namespace

// [SECTION] rules

const std::vector<int>& ThemeZeus::stagePoints() {
  // These numbers are the places of the ones in routePoints. showMap marks the map from this list
  // while FeatureOf picks the feature from the other, so change both together.
  static const std::vector<int> v = {2, 5, 10, 15};
  return v;
}

const std::vector<int>& ThemeZeus::routePoints() {
  static const std::vector<int> v = {0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  return v;
}

// One entry for each of the eleven zeros in routePoints. Making another step ordinary needs
// another entry here, or FeatureOf would index past the end.
const std::vector<int>& ThemeZeus::routeTiger() {
  static const std::vector<int> v = {1, 2, 2, 4, 4, 4, 4, 5, 5, 5, 5};
  return v;
}

const std::vector<std::vector<int32_t>>& ThemeZeus::routeMul() {
  static const std::vector<std::vector<int32_t>> v = {{2, 3, 5}, {3, 4, 5}, {3, 4, 5, 10}, {5, 10, 20, 50}};
  return v;
}

// Each entry must be a multiple of one half, because ClassicWin rounds to halves: 2.25 would be
// paid as 2.5.
const std::vector<float>& ThemeZeus::winBets() {
  static const std::vector<float> v = {10, 7.5f, 5, 4, 3, 2.5f, 2, 1, 0};
  return v;
}

// Counts the steps up to this one that are of the same kind; the count less one is the index into
// that kind's table. Step 6 is the fourth ordinary step after 1, 3 and 4, so id is 3 and spins is
// routeTiger()[3] = 4. Step 5 is the second key point, so id is 1 and its multiples are 3, 4 and
// 5.
ThemeZeus::StepFeature ThemeZeus::FeatureOf(int step) {
  StepFeature f;
  const std::vector<int>& route = routePoints();
  // A step outside 1..15 is treated as step 15, which keeps the lookups below in range.
  const int n = step >= 1 && step <= kSteps ? step : kSteps;
  f.keyPoint = route[static_cast<size_t>(n - 1)] == 1;
  int same = 0;
  for (int i = 0; i < n; ++i)
    same += (route[static_cast<size_t>(i)] == 1) == f.keyPoint ? 1 : 0;
  f.id = same - 1;
  f.spins = f.keyPoint ? kMultiplierSpins : routeTiger()[static_cast<size_t>(f.id)];
  return f;
}

// Both sets add up to 100. A count other than 3 gets four weights, so a row of routeMul must hold
// three or four multiples.
std::vector<int32_t> ThemeZeus::MultiplierWeights(size_t multiples) {
  if (multiples == 3) return {60, 30, 10};
  return {60, 30, 8, 2};
}

// Adding kSteps before the second modulo lifts a negative remainder back into range: level 0 gives
// step 1, 14 gives 15, 15 gives 1 again and -1 gives 15.
int ThemeZeus::StepCompleted(int level) {
  return ((level % kSteps) + kSteps) % kSteps + 1;
}

uint64_t ThemeZeus::ClassicWin(uint64_t bet, float multiple) {
  // Every multiple is a whole number of halves: exact for any bet.
  const auto halves = static_cast<uint64_t>(multiple * 2.0f + 0.5f);
  // Multiplying before halving keeps the odd half: bet 3 at 7.5 is 3 * 15 / 2 = 22, while halving
  // the bet first would give 15.
  return multiple > 0 ? bet * halves / 2 : 0;
}

// [SECTION] hooks

ThemeZeus::ThemeZeus() : life_(std::make_shared<int>(0)) {
  Missed().clear();
}

ThemeZeus::~ThemeZeus() = default;

// Wraps a callback so that it does nothing once the theme is destroyed and life_ with it. Leaving
// the game does not reset life_, so guarded steps still have to check tiger_, multiplier_ and the
// views themselves.
Action ThemeZeus::Guard(Action a) const {
  std::weak_ptr<int> life = life_;
  return [life, a = std::move(a)] {
    if (life.lock() && a) a();
  };
}

void ThemeZeus::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  SlotGame* game = SlotGame::Inst();
  if (game && game->_collects.empty())
    core::Log::Errorf("ThemeZeus: {} has no \"play\" entry; the map never fills", gameId);
}

// Each feature is shut down before its pointer is dropped. A step still queued then finds null
// members: ClassicSpin and ClassicWon return on a null tiger_.
void ThemeZeus::OnGameExit() {
  if (tiger_) tiger_->Dispose();
  tiger_.reset();
  if (multiplier_) multiplier_->Drop();
  multiplier_.reset();
  gameView_.reset();
  mapBtnEffect_.reset();
  SlotGameTheme<>::OnGameExit();
}

std::shared_ptr<SlotCollect> ThemeZeus::Meter() const {
  return meter_.lock();
}

void ThemeZeus::InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) {
  gameView_ = gameView;
  meter_ = config._collect;
  collect._step = 20;
  config._win = false;
  config._time = 0.1f;
  collect.SetLoop(static_cast<uint16_t>(kSteps));
  // Level 17 gives StepCompleted 3 and so nowlevel 2: two steps finished, the third in progress.
  nowlevel = StepCompleted(collect.CurrentLevel()) - 1;
  View crown = Comp(gameView_, "effect_crown");
  mapBtnEffect_ = Item<ui::SkeletonLoader>(crown, "collect");
  effectCount = 0;
  config._playeffect = Guard([this] { OnArrival(); });
  config._onBetChangedUI = Guard([this] { OnBetChanged(); });
  std::weak_ptr<int> life = life_;
  // Not wrapped in Guard, because a theme that is gone must still call next; swallowing it would
  // leave the collect step waiting.
  config._onCollectedListener = [this, life](SlotCollectConfig::Action next) {
    if (life.lock()) {
      showMap(std::move(next));
    } else if (next) {
      next();
    }
  };
  if (auto button = std::dynamic_pointer_cast<ui::Button>(crown)) {
    // Clearing first keeps a single handler on the button when this runs again for the same view.
    button->onClick.Clear();
    button->onClick.Add([this, life](const ui::TouchEvent&) {
      if (life.lock()) showMap(nullptr);
    });
  }
  SlotEffect::Inst().SetSkeletonScale(ui::Vec2{1.4f, 1.24f});
}

void ThemeZeus::OnArrival() {
  // Of several crowns landing close together the first plays the sound and the animation, and the
  // others just raise the counter. It goes back to 0 when the animation ends, or at once without
  // an effect view, so the next batch is heard again.
  if (effectCount++ != 0) return;
  SlotAudio::Inst().PlaySound("collect");
  if (!ui::Alive(mapBtnEffect_)) {
    effectCount = 0;
    return;
  }
  SkeletonLoaderExtend::SafelyPlayOnce(mapBtnEffect_, "zeus_progress_bar2",
                                       Guard([this] { effectCount = 0; }));
}

void ThemeZeus::OnBetChanged() {
  std::shared_ptr<SlotCollect> meter = Meter();
  if (!meter) return;
  // The map follows the meter of the bet now played.
  nowlevel = StepCompleted(meter->CurrentLevel()) - 1;
  FeatureStats::Inst().Histogram(kMap, "step after a bet change", nowlevel + 1);
}

// [SECTION] map

void ThemeZeus::showMap(Action next) {
  if (next) next = themekit::RunOnce(std::move(next));
  std::shared_ptr<SlotCollect> meter = Meter();
  if (!meter) {
    if (next) next();
    return;
  }
  // The level is read before the engine moves the meter on after this listener.
  const bool done = next && meter->IsDone();
  const int level = meter->CurrentLevel();
  // A window that cannot be made leaves map null. The lookups below then yield null and PlayAt
  // runs its callback at once, so a completed step still counts and its feature still comes.
  ui::Ptr<ui::Window> window = SlotTools::CreatePopupWindow(gameId, "Scene_Map", {}, true, false, false);
  View map = ui::Alive(window) ? window->content() : nullptr;
  for (int i = 1; i <= kSteps; ++i) {
    View step = Comp(map, Named("step_", i));
    // With nowlevel 4, steps 1 to 4 show as finished, step 5 as in progress and the rest as not
    // started.
    if (auto state = ControllerOf(step, "state"))
      state->SetSelectedPage(i - 1 < nowlevel ? "finish" : i - 1 == nowlevel ? "ing" : "start_no");
  }
  for (int s : stagePoints()) {
    if (auto type = ControllerOf(Comp(map, Named("step_", s)), "type")) type->SetSelectedPage("key_point");
  }
  if (ui::Alive(map)) SlotTools::ShowPopupWindow(window, "popup_open", true);
  ui::Ptr<ui::Button> close = Item<ui::Button>(map, "bt_close");
  if (close) {
    // A waiting spin closes the map itself, once its step has played.
    close->SetTouchable(!done);
    std::weak_ptr<ui::Window> weak = window;
    close->onClick.Clear();
    close->onClick.Add([weak, done](const ui::TouchEvent&) {
      if (done) return;
      if (auto w = weak.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
    });
  }
  PlayAt(map, 0, false, Guard([this, window, map, done, level, next] {
           if (!done) {
             // A tap shows where the player stands; a spin that found the meter
             // short goes on at once.
             if (next) next();
             return;
           }
           StepDone(window, map, StepCompleted(level), next);
         }));
}

void ThemeZeus::StepDone(const ui::Ptr<ui::Window>& window, const View& map, int step, Action next) {
  // Set before the animations start, so that it is right by the time finish calls triggerFeature.
  // Step 15 stores 0.
  nowlevel = step % kSteps;
  FeatureStats& stats = FeatureStats::Inst();
  stats.Trigger(kMap);
  const StepFeature f = FeatureOf(step);
  stats.Count(kMap, fmt::format("step {:02} {}", step, f.keyPoint ? "multiplier spins" : "classic game"));
  if (nowlevel == 0) {
    // The map starts again: so does the classic slot's produce count.
    SlotDB::Inst("default").SetInt(kProduceCountKey, 0);
    stats.Count(kMap, "wraps");
    stats.Count(kMap, "tiger_produceCount_23 resets");
  }
  auto finish = Guard([this, window, next] {
    if (ui::Alive(window)) SlotTools::ClosePopupWindow(window, true);
    // The step played is the one just completed; nowlevel already counts it.
    triggerFeature(next);
  });
  // Takes the step's kind from the view, which showMap has just marked, and falls back on
  // routePoints when the view has no type controller.
  auto showOf = [](const View& s, int n) {
    ui::Ptr<ui::Controller> type = ui::Alive(s) ? s->FindController("type") : nullptr;
    const bool key =
        type ? type->selectedPage() == "key_point" : routePoints()[static_cast<size_t>(n - 1)] == 1;
    return key ? "keypoint_show" : "normal_show";
  };
  SlotAudio::Inst().PlaySoundLong("move_dispear");
  View current = Comp(map, Named("step_", step));
  PlayNamed(current, showOf(current, step), Guard([map, current, step, showOf, finish] {
              if (auto state = ui::Alive(current) ? current->FindController("state") : nullptr)
                state->SetSelectedPage("finish");
              // Step 15 has no following step to open, so the chain ends after its own animation.
              if (step >= kSteps) {
                finish();
                return;
              }
              View following = Comp(map, Named("step_", step + 1));
              SetFirstController(following, "", 0);
              PlayNamed(following, showOf(following, step + 1), finish);
            }));
}

void ThemeZeus::triggerFeature(Action next) {
  // 0 means that step 15 was just completed; any other value is the completed step's own number.
  const int n = nowlevel == 0 ? kSteps : nowlevel;
  const StepFeature f = FeatureOf(n);
  if (SlotGame* game = SlotGame::Inst()) {
    const int id = f.id;
    if (f.keyPoint) {
      // Queued before next runs, because next lets the spin go on towards the end at which this
      // handler is due.
      game->PushSpinEndHandler(Guard([this, id] { freeMultiple(id); }));
    } else {
      game->PushSpinEndHandler(Guard([this, id] { classicalTiger(id); }));
    }
  }
  if (next) next();
}

// [SECTION] classic game

void ThemeZeus::classicalTiger(int id) {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  SlotEffect::Inst().Stop(true);
  const int spins = routeTiger()[static_cast<size_t>(id)];
  FeatureStats::Inst().Trigger(kClassic);
  View classic = Comp(gameView_, "classic_game");
  if (ui::Alive(classic)) classic->SetScale(1, 1);
  auto controller = std::make_shared<ClassicalTigerController>();
  controller->winBets = winBets();
  // The controller must exist before the start window is answered, as ClassicSpin returns without
  // spinning when tiger_ is null.
  tiger_ = std::make_unique<TigerReelController>(classic, 3, 3, std::move(controller));
  SpinPipeline::Create(spins, 0, true);
  // The start window shows the spins this step plays.
  game->PopupWinFreeGame(
      spins, 0, Guard([this, classic] {
        FeatureTaps::WithdrawPopup(kClassicPopup);
        // Collecting stays off for the length of the feature; ClassicEnd turns it on again.
        if (SlotGame* g = SlotGame::Inst()) g->_collectable = false;
        if (ui::Alive(classic)) classic->SetVisible(true);
        SetFirstController(gameView_, "feature_1");
        Later(0.01f, Guard([this] { PlayAt(gameView_, 1, false, Guard([this] { ClassicSpin(); })); }));
      }),
      nullptr, kClassicPopup, false);
  FeatureTaps::OfferStart(kClassicPopup, false);
}

void ThemeZeus::ClassicSpin() {
  SlotGame* game = SlotGame::Inst();
  std::shared_ptr<SpinPipeline> context = SpinPipeline::Current();
  if (!game || !context || !tiger_) return;
  // ClassicSpin and ClassicWon call each other until the pipeline is used up: with 2 spins, the
  // third call lands here and opens the collect window.
  if (context->spinTime == 0) {
    if (tiger_->effect && tiger_->effect->rootNode) tiger_->effect->Stop(true);
    const int total = context->totalSpinTime;
    PlayAt(gameView_, 1, true, Guard([this, total] {
             SlotGame* g = SlotGame::Inst();
             if (!g) return;
             g->PopupCollectFreeGame(total, Guard([this] { ClassicEnd(); }), kClassicPopup, false);
             FeatureTaps::OfferCollect(kClassicPopup);
           }));
    return;
  }
  // Taken off before the event is sent, so the display gets the spins left after this one: the
  // first of 5 reports 4.
  --context->spinTime;
  SlotAudio::Inst().PlaySoundLong("classic_stop");
  SlotEvent::Trigger("set-feature-spin", UniValue(static_cast<int32_t>(context->spinTime)));
  tiger_->Run(Guard([this] { ClassicWon(); }));
}

void ThemeZeus::ClassicWon() {
  SlotGame* game = SlotGame::Inst();
  std::shared_ptr<SpinPipeline> context = SpinPipeline::Current();
  if (!game || !context || !tiger_) return;
  const float multiple = tiger_->winBet;
  FeatureStats& stats = FeatureStats::Inst();
  // Stored times ten so that halves stay whole: 7.5 is recorded as 75.
  stats.Histogram(kClassic, "multiple x10", static_cast<int64_t>(multiple * 10.0f + 0.5f));
  const uint64_t win = ClassicWin(game->GetBet(), multiple);
  // A losing spin goes straight on to the next; a win waits for TriggerWin's callback and then 2.5
  // seconds more on screen.
  if (win == 0) {
    ClassicSpin();
    return;
  }
  context->OnWin(win, true);
  tiger_->ShowFireWorks();
  SlotAudio::Inst().PlaySoundLong("classic_win");
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(win), true);
  stats.Book(kClassic, "classic spins", num::BigInt(win));
  SlotUIMaster::Inst().TriggerWin(win, Guard([this] { Later(2.5f, Guard([this] { ClassicSpin(); })); }),
                                  true);
}

void ThemeZeus::ClassicEnd() {
  FeatureTaps::WithdrawPopup(kClassicPopup);
  if (tiger_) tiger_->Dispose();
  tiger_.reset();
  SetFirstController(gameView_, "", 0);
  if (SlotGame* game = SlotGame::Inst()) game->_collectable = true;
}

// [SECTION] multiplier spins

void ThemeZeus::freeMultiple(int id) {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  FeatureStats::Inst().Trigger(kMultiplier);
  std::shared_ptr<SpinPipeline> context = SpinPipeline::Create(kMultiplierSpins, 0, true);
  MultiplierSpins::Settings s;
  s.strip = Comp(gameView_, "multiple_reel");
  s.text = "multiple";
  s.prefix.assign(1, 'X');
  s.values = routeMul()[static_cast<size_t>(id)];
  // Sized from values, which must be filled first, so that each multiple has a weight at the same
  // index.
  s.weights = MultiplierWeights(s.values.size());
  s.rollSeconds = 3.0f;
  s.sound = "multiple";
  s.feature = kMultiplier;
  // Kept in a member so that the end of the loop can read the last multiple, and OnGameExit can
  // drop the feature if the player leaves midway.
  multiplier_ = MultiplierSpins::Attach(context, std::move(s));
  SlotAudio::Inst().PlaySoundLong("ring");
  game->PopupWinFreeGame(kMultiplierSpins, kMultiplierAdSpins, Guard([this] {
                           FeatureTaps::WithdrawPopup(kMultiplierPopup);
                           if (SlotGame* g = SlotGame::Inst()) g->_collectable = false;
                           SetFirstController(gameView_, "feature");
                           PlayAt(gameView_, 0, false, Guard([this] {
                                    FeatureSpinLoop::Options loop;
                                    loop.popup = kMultiplierPopup;
                                    loop.collected = Guard([this] {
                                      if (multiplier_) {
                                        FeatureStats::Inst().Histogram(kMultiplier, "last multiple",
                                                                       multiplier_->coef());
                                        multiplier_->Drop();
                                      }
                                      multiplier_.reset();
                                      SetFirstController(gameView_, "", 0);
                                      if (SlotGame* g = SlotGame::Inst()) g->_collectable = true;
                                    });
                                    FeatureSpinLoop::Run(std::move(loop));
                                  }));
                         }),
                         nullptr, kMultiplierPopup, false);
  FeatureTaps::OfferStart(kMultiplierPopup, true);
}

// [SECTION] state

void ThemeZeus::AddStateDigest(std::string& out, uint64_t bet) const {
  std::shared_ptr<SlotCollect> meter = Meter();
  if (!meter) return;
  out += "zeus map:";
  // Bet 0 lists each bet the meter holds. The step printed is the one being filled, so level 0
  // prints step 1.
  for (const auto& [b, state] : meter->StateByBet()) {
    const int32_t level = state.level;
    if (bet == 0 || b == bet) out += fmt::format(" at {} step {};", b, StepCompleted(level));
  }
  out += "\n";
}
