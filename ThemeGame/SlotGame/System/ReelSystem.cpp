// Game screen entry and reel set-up: the theme's main view becomes the reel
// columns, the win presentation and the collect meters' binding, the game
// screen is built around it and put on stage.
//
// Index: [SECTION] entry · [SECTION] reels · [SECTION] reel lists

#include <fmt/format.h>

#include <string>
#include <utility>

#include "SlotCore/Loading/SlotLoading.h"
#include "SlotCore/Loading/SlotNotification.h"
#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SDK/MakeArrangementsDataTheme.h"
#include "SlotCore/SlotCore/SafeAreaHelper.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/GameUILinks.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotEffect/ElementData.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotCollectManager.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "platform/core/Log.h"
#include "platform/engine/World.h"
#include "platform/json/Write.h"
#include "platform/ui/Component.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Root.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"

namespace {

using View = std::shared_ptr<ui::Component>;

// Gives null for a null parent, a missing child or a child that is not a component, so lookups can
// be chained without a check between them.
View ChildComp(const View& parent, const std::string& name) {
  return parent ? std::dynamic_pointer_cast<ui::Component>(parent->FindChild(name)) : nullptr;
}

}  // namespace

// [SECTION] entry

void SlotGame::StartLoadGame(ContentListener startListener, ContentListener listener,
                             const std::string& gameId, std::shared_ptr<ui::Component> mainContent,
                             const std::string& enter) {
  // Without a view there is no screen to build: back to the lobby rather
  // than a loading page left up for good.
  if (!mainContent) {
    core::Log::Errorf("SlotGame: {} has no game view; back to the lobby", gameId);
    if (auto loading = SlotLoading::Live()) loading->GameToMain(gameId, nullptr);
    return;
  }
  json::OrderedMap start;
  start.Set("theme_id", gameId);
  start.Set("current_coins", static_cast<int64_t>(SlotTools::GetDigitCount()));
  start.Set("enter_source", enter);
  MakeArrangements::TrackEvent("level_start", start);
  MakeArrangementsDataTheme* data = GetMAData();
  // Reset comes first, so that the start time set next belongs to this entry.
  data->ResetData();
  if (engine::World* world = engine::World::Current())
    data->SetStartTime(static_cast<float>(world->time().time()));
  ElementData::Instance().SetMainContent(mainContent);

  // Reels, effects and meters are bound before the view is added to the root, so it does not go on
  // stage half set up.
  StartGameScreen(gameId, mainContent);

  mainContent->MakeFullScreen();
  ui::Root::Inst().AddView(mainContent);
  if (auto loading = SlotLoading::Live()) loading->DisposeLoadContent();
  _spinDisabled = false;
  if (startListener) startListener(mainContent);
  // Tested after startListener, which is handed the view and may have changed whether it is on
  // stage. Off stage, neither the events nor the completion below run.
  if (mainContent->onStage()) {
    SlotEvent::Trigger("game-loaded", UniValue(gameId));
    SlotEvent::Trigger("game_in", UniValue(gameId));
    // "show" is preferred; "game_in" is tried when the view has no such transition.
    ui::Ptr<ui::Transition> entry = mainContent->FindTransition("show");
    if (!entry) entry = mainContent->FindTransition("game_in");
    // Weak, so that a pending entry transition does not keep the view alive; the listener can
    // therefore be handed null.
    std::weak_ptr<ui::Component> weak = mainContent;
    auto complete = [weak, listener] {
      SlotEvent::Trigger("game-start", UniValue(0));
      // A listener takes the place of the notification checks; they run only when none was given.
      if (listener) {
        listener(weak.lock());
      } else {
        SlotNotification::Inst().CheckEnter();
        SlotNotification::Inst().CheckPrize(false);
      }
      // The game is looked up again instead of captured, since the transition may end after it has
      // gone.
      if (SlotGame* game = SlotGame::Inst()) game->LoadComplete();
    };
    if (entry) {
      // Touch is off while the entry plays and comes back before complete runs, so "game-start"
      // listeners find a view that can be touched. Without a transition it is not switched off at
      // all.
      mainContent->SetTouchable(false);
      entry->Play([weak, complete] {
        if (auto v = weak.lock(); ui::Alive(v)) v->SetTouchable(true);
        complete();
      });
    } else {
      complete();
    }
  }
  // Reached on stage or off. With an entry transition this may come before LoadComplete; without
  // one, complete has already run by now.
  OnUIStageLoadComplete();
}

// Collects the reel views from one of two layouts and passes them on in column order. With a
// "MainWheel" the reels are the fixed names r1 to r5 and a gap is logged and skipped; otherwise
// they are counted up from r1 and the first gap ends the search.
void SlotGame::StartGameScreen(const std::string& gameId, std::shared_ptr<ui::Component> mainContent) {
  View holder;
  View effectRoot;
  std::vector<View> reels;
  if (View wheel = ChildComp(mainContent, "MainWheel")) {
    holder = ChildComp(wheel, "Wheel_Bg");
    // Without a "Wheel_Bg" the wheel itself holds the reels and the effect container.
    if (!holder) holder = wheel;
    effectRoot = ChildComp(holder, "EffectContainer");
    for (int i = 1; i <= 5; ++i) {
      View reel = ChildComp(holder, fmt::format("r{}", i));
      if (!reel) {
        core::Log::Errorf("SlotGame: {}'s wheel has no reel \"r{}\"", gameId, i);
        continue;
      }
      reels.push_back(std::move(reel));
    }
  } else {
    holder = ChildComp(mainContent, "main_reel");
    if (!holder) holder = mainContent;
    // One reel a column: a theme may keep reels of its own beyond them ("r6"..).
    for (int i = 1; _col <= 0 || i <= _col; ++i) {
      View reel = ChildComp(holder, fmt::format("r{}", i));
      // This is what ends the loop when _col is 0 or less. With _col at 5, the search stops after
      // r5 even if r6 exists.
      if (!reel) break;
      reels.push_back(std::move(reel));
    }
    // Here the effect root is a child of the main view, whereas in the wheel layout it sits beside
    // the reels in the holder.
    effectRoot = ChildComp(mainContent, "effect");
  }
  SetReels(mainContent, effectRoot, reels, {});
  SlotGameUI::Inst().Init(gameId, mainContent);
}

// [SECTION] reels

void SlotGame::SetReels(std::shared_ptr<ui::Component> gameView, std::shared_ptr<ui::Component> effectRoot,
                        const std::vector<std::shared_ptr<ui::Component>>& reels,
                        const std::vector<std::shared_ptr<ui::Component>>& reels2) {
  props_._gameView = gameView;
  const auto rows = static_cast<uint16_t>(_row);
  const auto cols = static_cast<uint16_t>(_col);
  // The index given to a reel is its place in the list, counted from 0, so a list starting with
  // "r1" makes that view reel 0.
  for (size_t i = 0; i < reels.size(); ++i)
    _reels.push_back(std::make_shared<SlotReel>(reels[i], static_cast<int>(i), rows, cols, false));
  for (size_t i = 0; i < reels2.size(); ++i)
    _reels2.push_back(std::make_shared<SlotReel>(reels2[i], static_cast<int>(i), rows, cols, false));

  SlotEffect& effect = SlotEffect::Inst();
  // Needs _reels filled by the loops above. A missing root is logged and the rest of the set-up
  // still goes on.
  if (effectRoot) {
    effect.Init(effectRoot, _reels, _effectDef, _row, _col);
  } else {
    core::Log::Errorf("SlotGame: {} has no effect root; wins show no effect cells", props_._gameId);
  }
  std::vector<ui::Ptr<ui::Object>> loaders;
  // A name that is not found is left out, so the list holds from none to two loaders.
  for (const char* name : {"big", "small"}) {
    if (auto o = gameView ? gameView->FindChild(name) : nullptr) loaders.push_back(std::move(o));
  }
  effect.SetEffects(gameView ? gameView->FindTransition("win") : nullptr, std::move(loaders));

  BindCollects(gameView);
  if (gameView) SafeAreaHelper::ApplySafeArea(gameView);
  effect.SetMergeConfig(_mergeConfig);
  effect.SetWayPoints(_payLines, _row, _col);
  if (effectRoot) {
    // Cleared first, so that binding the same root again does not make one touch ask for several
    // spins.
    effectRoot->onTouchEnd.Clear();
    effectRoot->onTouchEnd.Add([](const ui::TouchEvent&) { SlotUIMaster::Inst().Trigger(SlotUIMSG::SPIN); });
  }
  // The theme comes last and so finds the reels, effects and meters already bound.
  if (gameTheme) gameTheme->InitSlotGame(gameView, effectRoot);
}

// Builds one config per collect meter by looking up view elements named after its type, then gives
// the list to the effect. Configs of an earlier call are unregistered first, so the manager does
// not keep both sets. Each element may be missing, which leaves that field null.
void SlotGame::BindCollects(std::shared_ptr<ui::Component> gameView) {
  SlotCollectManager& manager = SlotCollectManager::Inst();
  for (const auto& old : _collectConfigs)
    manager.Unregister(old);
  _collectConfigs.clear();
  View agency = gameTheme ? gameTheme->GetTargetAgency(gameView) : gameView;
  View wheel = ChildComp(gameView, "MainWheel");
  View wheelBg = ChildComp(wheel, "Wheel_Bg");
  for (const auto& m : _collects) {
    if (!m) continue;
    // The type is the suffix of each name: a type "gem" would look for "effect_gem",
    // "progress_gem", "reward_gem" and "progress_text_gem".
    const std::string t = m->_type;
    auto config = std::make_shared<SlotCollectConfig>();
    // With a wheel, the transition and texts are sought on the wheel but the target and bar on its
    // "Wheel_Bg". Without one, the theme's agency view serves for all of them.
    View items = wheel ? wheel : agency;
    View bars = wheel ? wheelBg : agency;
    if (wheel) {
      config->_target = wheelBg ? wheelBg->FindChild("effect_" + t) : nullptr;
    } else if (agency) {
      config->_target = agency->FindChild("effect_" + t);
      // Only this layout falls back to the progress element as target; with a wheel, a missing
      // "effect_" child leaves the target null.
      if (!config->_target) config->_target = agency->FindChild("progress_" + t);
    }
    if (items) config->_effect = items->FindTransition("effect_" + t);
    if (bars)
      config->_progress = std::dynamic_pointer_cast<ui::ProgressBar>(bars->FindChild("progress_" + t));
    if (items) {
      config->_reward = std::dynamic_pointer_cast<ui::TextField>(items->FindChild("reward_" + t));
      config->_progressText =
          std::dynamic_pointer_cast<ui::TextField>(items->FindChild("progress_text_" + t));
    }
    config->_collect = m;
    config->_winCount = false;
    core::Log::Infof("collect.target = {}, collect.progress = {}",
                     config->_target ? config->_target->Path() : "null",
                     config->_progress ? config->_progress->Path() : "null");
    SlotCollectManager::Inst().Register(config);
    // Called once the config's elements are set, so the theme's hook can work with them.
    if (gameTheme) gameTheme->InitSlotCollect(gameView, *config, *m);
    _collectConfigs.push_back(config);
  }
  // Handed over after the loop, so the effect gets the complete list, or an empty one when there
  // are no meters.
  SlotEffect::Inst().SetCollectConfigs(_collectConfigs);
}

void SlotGame::OnUIStageLoadComplete() {
  if (gameTheme) gameTheme->OnUIStageLoadComplete();
}

// Runs at the end of the entry's completion, after the listener or the notification checks.
void SlotGame::LoadComplete() {
  if (gameTheme) gameTheme->OnLoadDone();
}

// [SECTION] reel lists

void SlotGame::SetReels(std::vector<std::shared_ptr<SlotReel>> list) {
  // Replaces the whole list, whereas the overload that takes views appends to it. The effect is
  // not initialised again here.
  _reels = std::move(list);
}

// Replaces the second list in the same way and leaves _reels alone.
void SlotGame::SetReels2(std::vector<std::shared_ptr<SlotReel>> list) {
  _reels2 = std::move(list);
}
