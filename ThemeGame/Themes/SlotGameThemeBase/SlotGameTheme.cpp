/*
 * Supplies the behaviour a theme gets when it overrides nothing, mostly by forwarding to the
 * engine's singletons. The reel-done hooks are awaited in turn and answer with ready tasks when
 * they have no work. The one with real control flow is the won respin: it starts the respin game,
 * marks the win and re-enters the chain, and that mark stops it from starting twice.
 */
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameTheme.h"

#include "SlotCore/Helper/ParticleHelper.h"
#include "SlotCore/SlotCore/Activity/LevelActivity.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotGame/NewUserGuide.h"
#include "ThemeGame/SlotGame/SlotCollectManager.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "platform/core/Log.h"

// The destructor is pure virtual to keep the base abstract, yet it needs this body because every
// derived destructor calls it.
SlotGameTheme<void>::~SlotGameTheme() = default;

// Reads the total from the running pipeline, so it is 0 whenever no spin context is current.
uint64_t SlotGameTheme<void>::GetTotalWin() {
  const SpinPipeline* current = SpinPipeline::CurrentRaw();
  return current ? current->totalWin() : 0;
}

void SlotGameTheme<void>::OnGameLoad() {
  ParticleHelper::ClearParticle();
}

void SlotGameTheme<void>::OnGameExit() {
  ParticleHelper::ClearParticle();
}

void SlotGameTheme<void>::OnLoadDone() {
  LevelActivity::GetInstance().ShowPopupStart();
}

void SlotGameTheme<void>::BindFreeGame(View) {
  SlotGameUI::Inst().BindFreeGame();
}

void SlotGameTheme<void>::BindJackpot(View view) {
  SlotGameUI::Inst().BindJackpot(std::move(view), false);
}

void SlotGameTheme<void>::AfterProduceWinResult(Grid& grid) {
  (void)grid;
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  // With no win result yet, the spin counts as a paid one for the guide.
  const bool isFreeSpin = game->_slotWin && game->_slotWin->_isFreeSpin;
  NewUserGuide::Apply(isFreeSpin, game->_controller.get());
}

// The defaults answer at once (no frame) when there is nothing to wait for:
// the reel-done chain then goes on in place.
task::Task<bool> SlotGameTheme<void>::PreReelDoneHandler() {
  return task::Task<bool>::Ready(false);
}

task::Task<bool> SlotGameTheme<void>::AfterReelDoneWinRespinGame() {
  SlotGame* game = SlotGame::Inst();
  const SlotWin_* win = game ? game->_slotWin.get() : nullptr;
  // A win already marked _hasRespin answers false, which is how the re-entered chain gets past
  // this step instead of starting the respin again.
  if (SlotRespinMaster::Inst().Done() || !win || win->_hasRespin) return task::Task<bool>::Ready(false);
  return StartRespinGame(game, game->GetSlotWin());
}

// Kept apart from its caller so that a coroutine frame is made only when a respin really starts.
// The win is taken as a shared_ptr by value, which keeps it alive across the wait below.
task::Task<bool> SlotGameTheme<void>::StartRespinGame(SlotGame* game, std::shared_ptr<SlotWin_> win) {
  if (!isDragonVsTiger) SlotAudio::Inst().PlaySound("ring");
  // The respin game is not opened until the theme's collect animation has finished; the default
  // one ends at once.
  co_await CollectAniPlay();
  game->OnWinRespinGame();
  // Must be set before AfterReelDoneReCheck, or the re-entered chain would find the win unmarked
  // and could come back here.
  win->_hasRespin = true;
  game->AfterReelDoneReCheck();
  co_return true;
}

task::Task<> SlotGameTheme<void>::AfterReelDonePostHandler() {
  return task::Task<>::Ready();
}

task::Task<> SlotGameTheme<void>::CollectAniPlay() {
  co_return;
}

void SlotGameTheme<void>::OnSpinDone(SlotRespinMaster& master) {
  master.OnSpinDoneDefault();
}

void SlotGameTheme<void>::ProduceWinRespinResult(TargetController& controller, Grid& grid) {
  SlotRespinMaster::Inst().ProduceWinRespinResultDefault(controller, grid);
}

void SlotGameTheme<void>::SuperFreeGameEnd() {
  core::Log::Info("SuperFreeGameEnd");
}

void SlotGameTheme<void>::GameToMianClear() {
  // Drops every registration in the collect manager, not just those of one theme.
  SlotCollectManager::Inst().UnregisterAll();
}
