/*
 * Runs a four-level unlock meter and arms a wheel bonus when its last level fills. InitSlotCollect
 * binds each meter's callbacks, and from then on collectLevel decides which symbol FilterBoard
 * lets through, which panel is open and which level is stored. A collected cell goes through Fly
 * to Arrival, which redraws the panel, while MeterFull raises the level or, after the fourth
 * meter, sets it back to 0 and calls PrepareWheelFeature. OnBetChanged swaps collectLevel per bet.
 * Callbacks that may run late hold a weak reference to life_, which OnGameExit drops, so they do
 * nothing once the theme is unloaded.
 */
#include "ThemeGame/Themes/Themes/ThemeSamba.h"

#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <utility>

#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/Wheel.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/Themes/Themes/ExtraReelSetSpins.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/WildColumnFreeGames.h"
#include "platform/core/Log.h"
#include "platform/fx/Particle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Loader.h"
#include "platform/ui/Window.h"

namespace {

constexpr const char* kMeterStats = "samba unlock meter";
constexpr const char* kTrail = "FX_Trail_lizi";
// Indexed by meter type minus one, so meter 3 shows "unlock_drumstick"; the order has to match
// kUnlockSymbols.
constexpr const char* kIcons[] = {"unlock_girl1", "unlock_girl2", "unlock_drumstick", "unlock_gem"};

using View = std::shared_ptr<ui::Component>;

// Null when the parent is null, the child is missing or the child is not a component, so callers
// can chain lookups and test only the result.
View Comp(const View& in, std::string_view name) {
  return in ? std::dynamic_pointer_cast<ui::Component>(in->FindChild(name)) : nullptr;
}

// Null for a dead component or when it has too few controllers, which lets callers skip a panel
// built without that controller.
ui::Ptr<ui::Controller> Ctl(const View& c, int index) {
  return ui::Alive(c) && c->numControllers() > index ? c->ControllerAt(index) : nullptr;
}

void SetPage(const View& c, std::string_view controller, std::string_view page) {
  if (!ui::Alive(c)) return;
  if (auto ctl = c->FindController(controller)) ctl->SetSelectedPage(page);
}

void SetIndex(const View& c, std::string_view controller, int index) {
  if (!ui::Alive(c)) return;
  if (auto ctl = c->FindController(controller)) ctl->SetSelectedIndex(index);
}

SlotDB& Store() {
  return SlotDB::Inst("default");
}

}  // namespace

// ---- rules ----

int ThemeSamba::ReadLevel(bool quiet) {
  // A missing key reads as 0, the same as a fresh start. The range check matters because the level
  // later selects a panel and a meter.
  const int32_t level = Store().GetInt(kLevelKey, 0);
  if (level >= 0 && level < kLevels) return level;
  if (!quiet)
    core::Log::Errorf("theme_sambamania: stored {} {} is not a level 0..3; it reads as 0", kLevelKey, level);
  return 0;
}

void ThemeSamba::FilterBoard(std::vector<uint16_t>& grid, int level) {
  // The clamp keeps the array index in range for any level passed in.
  const uint16_t symbol = kUnlockSymbols[static_cast<size_t>(std::clamp(level, 0, kLevels - 1))];
  for (size_t k = 0; k < grid.size(); ++k) {
    // Edits the caller's grid in place. At level 0 the symbol is 5, so cell 5 survives only if it
    // holds 5, and the other cells become 100; at level 2 the same cell has to hold 2.
    if (k != kCollectCell || grid[k] != symbol) grid[k] = kNoSymbol;
  }
}

// ---- hooks ----

ThemeSamba::ThemeSamba() : life_(std::make_shared<int>(0)) {}

ThemeSamba::~ThemeSamba() {
  if (freeReels_) freeReels_->Dispose();
}

void ThemeSamba::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  // A new token on each load: callbacks wrapped during an earlier load point at the old one and
  // stay dead.
  life_ = std::make_shared<int>(0);
  _collectByLevel.clear();
  _betCollectLevelSnapshots.clear();
  _currentBet = 0;
  hintHandled_ = false;
  // This read logs a bad stored value; InitSlotCollect reads again quietly so that the message is
  // not repeated for each meter.
  collectLevel = ReadLevel();
  FeatureStats::Inst().Histogram(kMeterStats, "stored level at load", collectLevel);
}

void ThemeSamba::OnGameExit() {
  // Dropped before the teardown below, so a callback that fires from here on finds no life and
  // leaves the half-cleared members alone.
  life_.reset();
  if (freeReels_) freeReels_->Dispose();
  freeReels_.reset();
  reelWheel_.reset();
  wildWheel_.reset();
  for (const char* popup : {"popup_featuregame", "wild_wheel", "FreeGame"})
    FeatureTaps::WithdrawPopup(popup);
  // The listener captures this theme, so it must not stay installed after the exit.
  SlotEffect::Inst().filterationListener = nullptr;
  gameView_.reset();
  _unlockComp.reset();
  SlotGameTheme<>::OnGameExit();
}

ThemeSamba::View ThemeSamba::GetTargetAgency(View gameView) {
  View panel = Comp(gameView, "UnlockTheme_wheel");
  return panel ? panel : gameView;
}

std::function<void()> ThemeSamba::Guard(std::function<void()> a) const {
  // Captures a weak reference, since a shared one would keep the token alive and defeat the check.
  // The wrapped call is silently dropped after exit, so a callback that must pass control on needs
  // its own check instead, as in InitSlotCollect.
  std::weak_ptr<int> life = life_;
  return [life, a = std::move(a)] {
    if (life.lock()) a();
  };
}

void ThemeSamba::Later(float seconds, std::function<void()> fn) const {
  // Off screen the delay becomes 0, but the call still goes through LaterCall and Guard.
  SlotTools::LaterCall(FeatureTaps::OnScreen() ? seconds : 0.0f, Guard(std::move(fn)));
}

void ThemeSamba::InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) {
  // A1: every level needs its data's count, collected from the whole board.
  config._time = 0.6f;
  config._win = false;
  collect._step = 0;
  // A2
  gameView_ = gameView;
  _unlockComp = Comp(gameView, "UnlockTheme_wheel");
  if (auto first = Ctl(_unlockComp, 0)) first->SetSelectedPage("unlock");
  // A3: after a restart the stored level belongs to the highest unlocked bet too.
  collectLevel = ReadLevel(true);
  // Runs once per meter, but after the first has written an entry the map is no longer empty, so
  // later meters leave it alone. Level 0 needs no entry because an unknown bet starts there
  // anyway.
  if (_betCollectLevelSnapshots.empty() && collectLevel > 0)
    _betCollectLevelSnapshots[SlotCollect::GetCurrentMaxBet()] = collectLevel;
  // A4
  int type = 0;
  // stoi throws on text without a leading number and on overflow, and it accepts trailing
  // characters: "3x" gives 3 with used at 1 of 2, so the length check turns it into 0.
  try {
    size_t used = 0;
    type = std::stoi(collect._type, &used);
    if (used != collect._type.size()) type = 0;
  } catch (const std::exception&) {
    type = 0;
  }
  // Returning here leaves the callbacks below unset for this meter, and it is not entered in
  // _collectByLevel.
  if (type < 1 || type > kLevels) {
    core::Log::Errorf("{}: meter type \"{}\" is not 1..4; it unlocks nothing", gameId, collect._type);
    return;
  }
  // Finds the shared pointer that owns this meter so that the map can hold it weakly. If the game
  // does not list the meter, MeterOf gives null for its type and the panel shows progress 0.
  for (const auto& m :
       SlotGame::Inst() ? SlotGame::Inst()->_collects : std::vector<std::shared_ptr<SlotCollect>>{})
    if (m.get() == &collect) _collectByLevel[type] = m;
  if (collect._symbol != kUnlockSymbols[static_cast<size_t>(type - 1)])
    core::Log::Warningf("{}: meter {} collects symbol {}, not its level's {}; the level cannot fill", gameId,
                        type, collect._symbol, kUnlockSymbols[static_cast<size_t>(type - 1)]);
  if (auto icon = std::dynamic_pointer_cast<ui::Loader>(Comp(Panel(type), "n0") ? Comp(Panel(type), "n0")
                                                                                : nullptr)) {
    icon->SetUrl(fmt::format("ui://{}/{}", gameId, kIcons[type - 1]));
  } else if (auto target = std::dynamic_pointer_cast<ui::Component>(config._target)) {
    if (auto loader = std::dynamic_pointer_cast<ui::Loader>(target->FindChild("n0")))
      loader->SetUrl(fmt::format("ui://{}/{}", gameId, kIcons[type - 1]));
  }
  // A5
  RefreshCollectUI();
  // A6, A7
  ShowHint();
  // A8
  SlotCollect* meter = &collect;
  SlotCollectConfig* binding = &config;
  // Each meter's setup assigns this listener again with the same behaviour. It reads collectLevel
  // when called, so a level or bet change alters the filter without a new install.
  SlotEffect::Inst().filterationListener = [this,
                                            life = std::weak_ptr<int>(life_)](std::vector<uint16_t>& grid) {
    if (life.lock()) FilterBoard(grid, collectLevel);
  };
  config._onBetChangedUI = Guard([this] { OnBetChanged(); });
  config._playeffect = Guard([this, meter] { Arrival(*meter); });
  // Not wrapped in Guard, because a dropped call would lose next and the collect sequence would
  // wait for it; with the theme gone, next still runs. The meter pointer is raw, so the meter must
  // outlive this callback.
  config._onCollectedListener = [this, meter,
                                 life = std::weak_ptr<int>(life_)](SlotCollectConfig::Action next) {
    if (!life.lock()) {
      if (next) next();
      return;
    }
    MeterFull(*meter, std::move(next));
  };
  // The same hand-made check: without the theme the cell counts as arrived at once with a flight
  // time of 0.
  config._onCollect = [this, binding, life = std::weak_ptr<int>(life_)](
                          int, int row, int column, SlotCollectConfig::Action arrived, ui::Vec2 target,
                          float maxDistance, int) {
    if (!life.lock()) {
      if (arrived) arrived();
      return 0.0f;
    }
    return Fly(*binding, row, column, std::move(arrived), target, maxDistance);
  };
  WildColumnFreeGames::Settings free;
  free.wild = static_cast<uint16_t>(SlotGame::Inst() ? SlotGame::Inst()->_WILD : 0);
  free.anims = {"sangba_wild_all", "sangba_wild_all2"};
  free.popup = "FreeGame";
  free.adSpins = kFreeAdSpins;
  // No meter moves in free games.
  free.onAward = Guard([this] {
    // A current spin with additionalWin set is counted as a repeat win during free games,
    // otherwise as a new trigger.
    std::shared_ptr<SpinPipeline> current = SpinPipeline::Current();
    FeatureStats::Inst().Count("samba free games",
                               current && current->additionalWin ? "won again" : FeatureStats::kTriggers);
    FeatureStats::Inst().FreeGamesOf("samba free games");
    if (auto n38 = gameView_ ? gameView_->FindChild("n38") : nullptr) n38->SetVisible(false);
    if (SlotGame* g = SlotGame::Inst()) g->_collectable = false;
  });
  free.onCollected = Guard([this] {
    // Undoes onAward: collecting and the "n38" view are switched off together there and come back
    // together here.
    if (SlotGame* g = SlotGame::Inst()) g->_collectable = true;
    if (auto n38 = gameView_ ? gameView_->FindChild("n38") : nullptr) n38->SetVisible(true);
  });
  WildColumnFreeGames::Install(std::move(free));
}

void ThemeSamba::ShowHint() {
  // InitSlotCollect calls this for each meter, so the flag limits the button binding and the
  // first-time hint to one pass per load.
  if (hintHandled_) return;
  hintHandled_ = true;
  View panel = _unlockComp;
  if (auto tip = std::dynamic_pointer_cast<ui::Button>(Comp(panel, "bt_tip"))) {
    tip->onClick.Clear();
    tip->onClick.Add([this, life = std::weak_ptr<int>(life_)](const ui::TouchEvent&) {
      if (life.lock()) ToggleHint();
    });
  }
  if (!Store().GetBool(kHowToKey, true)) return;
  // Stored before the hint is shown, so leaving the game within the next three seconds does not
  // bring it back next time.
  Store().SetBool(kHowToKey, false);
  if (auto hint = Ctl(panel, 1)) hint->SetSelectedPage("press");
  Later(3.0f, [this] {
    // The view may have been replaced during the three seconds; the hint is folded only if this
    // theme's view is still the one the game shows.
    if (!gameView_ || SlotGame::Inst() == nullptr || SlotGame::Inst()->_gameView() != gameView_) return;
    if (auto hint = Ctl(_unlockComp, 1)) hint->SetSelectedPage("normal");
  });
}

void ThemeSamba::ToggleHint() {
  if (auto hint = Ctl(_unlockComp, 1)) hint->SetSelectedIndex(hint->selectedIndex() == 0 ? 1 : 0);
}

void ThemeSamba::OnLoadDone() {
  SlotGameTheme<>::OnLoadDone();
  RefreshCollectUI();
  Later(0.1f, [this] { RefreshCollectUI(); });
}

ui::Ptr<ui::Component> ThemeSamba::Panel(int type) const {
  return Comp(_unlockComp, fmt::format("effect_{}", type));
}

SlotCollect* ThemeSamba::MeterOf(int type) const {
  auto it = _collectByLevel.find(type);
  if (it == _collectByLevel.end()) return nullptr;
  // The result does not keep the meter alive, so use it at once and do not store it.
  return it->second.lock().get();
}

// ---- meter ----

int ThemeSamba::ProgressIndex(int32_t count, int32_t target) {
  constexpr int kSteps = 4;
  // Without a usable target there is no proportion, so the count itself is the step, limited to
  // 0..3.
  if (target <= 0) return std::clamp(count, 0, kSteps - 1);
  if (count >= target) return kSteps - 1;
  // With a target of 10, a count of 5 gives 15 / 10 = 1 and 9 gives 27 / 10 = 2; step 3 is left to
  // a full meter by the check above. The 64-bit product keeps large counts from overflowing.
  return static_cast<int>(int64_t{std::max(count, 0)} * (kSteps - 1) / target);
}

void ThemeSamba::RefreshCollectUI() {
  if (!_unlockComp) return;
  for (int i = 1; i <= kLevels; ++i) {
    View panel = Panel(i);
    if (!panel || !panel->FindController("unlock") || !panel->FindController("unlock_progress")) continue;
    // Panel i belongs to level i - 1. At collectLevel 2, panels 1 and 2 show full, panel 3 is open
    // with its meter's count and panel 4 is locked.
    if (i - 1 < collectLevel) {
      SetIndex(panel, "unlock_progress", 3);
      SetPage(panel, "unlock", "unlock");
    } else if (i == collectLevel + 1) {
      SetPage(panel, "unlock", "unlock");
      int shown = 0;
      if (SlotCollect* m = MeterOf(i)) shown = ProgressIndex(m->_collectCount, m->GetTargetCount());
      SetIndex(panel, "unlock_progress", shown);
    } else {
      SetPage(panel, "unlock", "lock");
      SetIndex(panel, "unlock_progress", 0);
    }
  }
}

void ThemeSamba::OnBetChanged() {
  SlotGame* game = SlotGame::Inst();
  const uint64_t bet = game ? game->GetBet() : 0;
  if (bet != _currentBet) {
    // The level being left is saved before collectLevel is overwritten. A bet at level 2 left for
    // an unseen one drops to 0, and returning finds the 2 again. _currentBet is 0 only until the
    // first bet is known, and then the loaded level is kept unless a snapshot exists.
    if (_currentBet != 0) _betCollectLevelSnapshots[_currentBet] = collectLevel;
    if (auto it = _betCollectLevelSnapshots.find(bet); it != _betCollectLevelSnapshots.end()) {
      collectLevel = it->second;
    } else if (_currentBet != 0) {
      // A bet not used since the game started begins at level 0.
      collectLevel = 0;
    }
    if (_currentBet == 0)
      FeatureStats::Inst().Histogram(kMeterStats, "level of the first bet after load", collectLevel);
    _currentBet = bet;
    // Stored on each change of bet, so a restart resumes from the level of the bet last played.
    Store().SetInt(kLevelKey, collectLevel);
  }
  // The later meters switch after the first call: each call redraws with what has switched.
  RefreshCollectUI();
}

void ThemeSamba::Arrival(SlotCollect& meter) {
  int type = 0;
  // The callback knows only the meter, so its type is found by identity; an unregistered meter
  // leaves type 0.
  for (const auto& [t, m] : _collectByLevel)
    if (m.lock().get() == &meter) type = t;
  View panel = Panel(type);
  SetIndex(panel, "unlock_progress", ProgressIndex(meter._collectCount, meter.GetTargetCount()));
  if (meter._collectCount != meter.GetTargetCount()) return;
  // Fixed now and captured by value, so a change of collectLevel during the 0.3 seconds cannot
  // shift the panel. At level 1 next is 2 and panel 3 opens; at level 3 it wraps to 0 and panel 1.
  const int next = collectLevel == kLevels - 1 ? 0 : collectLevel + 1;
  Later(0.3f, [this, next] { SetPage(Panel(next + 1), "unlock", "unlock"); });
  if (next == 0) SlotAudio::Inst().PlaySoundLong("collect_finish");
}

void ThemeSamba::MeterFull(SlotCollect& meter, std::function<void()> next) {
  int type = 0;
  for (const auto& [t, m] : _collectByLevel)
    if (m.lock().get() == &meter) type = t;
  FeatureStats::Inst().Histogram(kMeterStats, fmt::format("levels reached at bet {}", _currentBet), type);
  if (type < kLevels) {
    collectLevel += 1;
  } else {
    SlotEvent::Trigger("win", std::any(TaskEvent("win", "featuregame", gameId, 1)));
    collectLevel = 0;
    // Has to come before next, so the wheel's handlers are already queued when the collect
    // sequence goes on towards the end of the spin.
    PrepareWheelFeature();
  }
  Store().SetInt(kLevelKey, collectLevel);
  if (next) next();
}

float ThemeSamba::Fly(SlotCollectConfig& config, int row, int column, std::function<void()> arrived,
                      ui::Vec2 target, float maxDistance) {
  const bool winCount = config._winCount;
  const auto& nodes = SlotEffect::Inst().GetEffectNodes();
  ui::Ptr<ui::Component> n = column >= 0 && static_cast<size_t>(column) < nodes.size() && row >= 0 &&
                                     static_cast<size_t>(row) < nodes[static_cast<size_t>(column)].size()
                                 ? nodes[static_cast<size_t>(column)][static_cast<size_t>(row)]
                                 : nullptr;
  // Covers a position outside the effect grid as well as a node that is no longer alive.
  if (!ui::Alive(n)) {
    // Nothing to fly: it lands at once, and still counts as a flight.
    if (!winCount && arrived) arrived();
    return config._time > 0 ? config._time : 0.01f;
  }
  n->SetVisible(true);
  ui::Ptr<ui::Object> trail = n->FindChild("p1");
  if (trail) {
    trail->SetVisible(true);
  } else {
    // The trail is built on a cell's first flight and kept as child "p1"; later flights find it by
    // name and only show it again. If the asset is not ready, the graph stays empty and the cell
    // flies without particles.
    auto graph = std::make_shared<ui::Graph>();
    graph->name = "p1";
    std::shared_ptr<fx::ParticleObject> particle;
    if (AssetManager::AssetReady(gameId, false))
      particle = AssetManager::GetInstantiateSceneObject(gameId, kTrail, ".fx.json");
    if (particle) {
      particle->localPosition = {0, 0, 1000};
      const ui::Vec2 scale = SlotEffect::Inst().GetSkeletonScale();
      particle->localScale = {100 * scale.x, 100 * scale.y, 1};
      graph->SetNativeObject(std::move(particle));
    }
    n->AddChildAt(graph, 0);
    trail = graph;
  }
  if (auto p0 = n->FindChild("p0")) p0->SetVisible(false);
  SlotAudio::Inst().PlaySoundLong("collect_start");
  const ui::Vec2 at = SlotTools::GetLogicPos(n->LocalToGlobal({0, 0}));
  const float dx = at.x - target.x;
  const float dy = at.y - target.y;
  // The time scales with distance so that cells move at the same speed: 300 of a maximum 600 at
  // 0.6 seconds takes 0.3. A cell already on its target gets 0.01 rather than 0.
  const float d = maxDistance > 0 ? std::sqrt(dx * dx + dy * dy) / maxDistance * config._time : config._time;
  const float duration = d > 0 ? d : 0.01f;
  std::weak_ptr<ui::Object> weakTrail = trail;
  SlotEffect::FlyCell(n, target, duration, [weakTrail, winCount, arrived = std::move(arrived)] {
    if (auto t = weakTrail.lock(); ui::Alive(t)) t->SetVisible(false);
    if (!winCount && arrived) arrived();
  });
  return duration;
}

// ---- state ----

std::map<uint64_t, int32_t> ThemeSamba::BetLevels() const {
  std::map<uint64_t, int32_t> levels = _betCollectLevelSnapshots;
  // The snapshot of the current bet is written only when leaving it and may be out of date, so the
  // live level overrides it.
  if (_currentBet != 0) levels[_currentBet] = collectLevel;
  return levels;
}

bool ThemeSamba::ForceFeature(std::string_view kind, std::string_view type) {
  if (kind != "meter") return false;
  // The current level's meter, whatever type was asked: no other can fill.
  (void)type;
  // Levels count from 0 and meter types from 1. False means that the current level has no living
  // meter.
  if (SlotCollect* m = MeterOf(collectLevel + 1)) {
    m->_forceFill = true;
    return true;
  }
  return false;
}

void ThemeSamba::AddStateDigest(std::string& out, uint64_t bet) const {
  // Only the current level is stored; the others live while the game runs.
  if (bet == 0) {
    out += fmt::format("samba stored level {}\n", ReadLevel(true));
    return;
  }
  // A bet at level 0 holds what a bet not seen since the start holds.
  const auto levels = BetLevels();
  auto it = levels.find(bet);
  // A bet at level 0 adds no line, so a visited bet and an unseen one give the same digest.
  if (it != levels.end() && it->second != 0) out += fmt::format("samba level at {}: {}\n", bet, it->second);
}
