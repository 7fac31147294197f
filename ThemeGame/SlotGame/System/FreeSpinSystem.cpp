// Free games, bonus games and the start of respin games: what the controller
// queues on the spin-end stack after a feature was won, and the free game
// played as a series of presses of the spin button.
//
// Index: [SECTION] free games · [SECTION] bonus and respin games

#include <string>
#include <utility>

#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "platform/core/Log.h"
#include "platform/task/FrameAllocator.h"
#include "platform/ui/Button.h"

namespace {

void RaiseFeatureSpin(int32_t count, int32_t status) {
  // Calls during a free game pass the spins left for both values; the end of the free game passes
  // 0 and -1.
  SlotEvent::Trigger("set-feature-spin", UniValue(count));
  SlotEvent::Trigger("set-feature-spin-statu", UniValue(status));
}

}  // namespace

// [SECTION] free games

void SlotGame::OnWinFreeGame(int count, uint64_t win) {
  PushSpinEndHandler(task::Pooled([this, count, win] {
    // Looked up when the handler runs, not when the win was found, because earlier handlers may
    // have changed the stack.
    std::shared_ptr<SpinPipeline> current = SpinPipeline::Current();
    const bool running = current && current->free;
    if (!running && !GetFreeGame()) {
      // Nothing to play it with: the spin goes on as if none was won.
      core::Log::Errorf("SlotGame: {} won {} free games but has no free game \"{}\"; none start",
                        props_._gameId, count, _currentFreeGameName);
      HandNextSpinEndHandler();
      return;
    }
    const auto spins = static_cast<uint16_t>(count);
    if (running) {
      // A win inside a free game extends the same context, so its running total carries on. With 3
      // of 10 spins left, 5 more give 8 left and 15 in total.
      current->spinTime = static_cast<uint16_t>(current->spinTime + spins);
      current->totalSpinTime = static_cast<uint16_t>(current->totalSpinTime + spins);
      current->additionalWin = true;
    } else {
      SpinPipeline::Create(spins, 0, true);
    }
    std::shared_ptr<SpinPipeline> main = SpinPipeline::Main();
    // The listener is looked for on the base context, since the free context just created has none
    // of its own. Whoever takes the event must continue the flow, as no next handler is called
    // here.
    if (main && main->onFreeGameListener) {
      main->OnFreeGame(count, win);
      SlotEffect::Inst().Stop(true);
    } else {
      SlotUIMaster::Inst().Trigger(SlotUIMSG::WIN_FREE_GAME, std::any(static_cast<int32_t>(count)));
    }
  }));
}

void SlotGame::OnFreeGameStart(bool isSpectial) {
  std::shared_ptr<SpinPipeline> current = SpinPipeline::Current();
  // More spins were added to a free game that is already running, so there is nothing to start.
  if (current && current->additionalWin) {
    HandNextSpinEndHandler();
    return;
  }
  if (!GetFreeGame()) {
    core::Log::Errorf("SlotGame: {} has no free game \"{}\" to start", props_._gameId, _currentFreeGameName);
    HandNextSpinEndHandler();
    return;
  }
  if (_controller) _controller->OnFreeGameStart();
  SlotAudio::Inst().PlayMusic("free", true, true);
  // Installed before the first press, because that press may run a spin at once.
  _spinListener = [this, isSpectial] { FreeSpinStep(isSpectial); };
  const int32_t left = current ? current->spinTime : 0;
  RaiseFeatureSpin(left, left);
  if (_spinBtn) _spinBtn->FireClick(false);
}

void SlotGame::FreeSpinStep(bool isSpectial) {
  std::shared_ptr<SpinPipeline> current = SpinPipeline::Current();
  // Presses the button again while spins remain; at 0 it falls through to the ending.
  if (current && current->spinTime > 0) {
    RaiseFeatureSpin(current->spinTime, current->spinTime);
    if (_spinBtn) _spinBtn->FireClick(false);
    return;
  }
  if (isSpectial) {
    if (gameTheme) gameTheme->SuperFreeGameEnd();
  } else {
    const int32_t total = current ? current->totalSpinTime : 0;
    SlotUIMaster::Inst().Trigger(SlotUIMSG::FREE_GAME_COMPLETED, std::any(total));
    if (gameTheme) gameTheme->OnFreeGameEnd();
  }
  // Pushed after the theme's end hook, which therefore still finds the free context. The context
  // goes before the next handler runs, so that handler works on the one below.
  PushSpinEndHandler([this] {
    if (_controller) _controller->_gameType = SlotGameType::MAIN_GAME;
    RaiseFeatureSpin(0, -1);
    SpinPipeline::DestroyCurrent();
    _spinListener = nullptr;
    HandNextSpinEndHandler();
  });
}

void SlotGame::UpdateFreeSpin(int32_t count) {
  UpdateFreeSpin(static_cast<int16_t>(count));
}

void SlotGame::UpdateFreeSpin(int16_t count) {
  if (std::shared_ptr<SpinPipeline> current = SpinPipeline::Current()) {
    // Does not mark additionalWin, which would make OnFreeGameStart skip the start when a popup
    // adds spins beforehand. A negative count wraps in 16 bits and so subtracts: -2 turns 10 into
    // 8.
    current->OnWinSpinTime(static_cast<uint16_t>(count));
  }
}

void SlotGame::OnEnterFreeGame() {
  if (gameTheme) gameTheme->OnEnterFreeGame();
}

void SlotGame::OnLeaveFreeGame() {
  if (gameTheme) gameTheme->OnLeaveFreeGame();
}

// [SECTION] bonus and respin games

void SlotGame::OnWinBonusGame() {
  PushSpinEndHandler([this] {
    std::shared_ptr<SpinPipeline> main = SpinPipeline::Main();
    if (main && main->onBonusGameListener) {
      // The listener now owns the flow and has to lead on to the next spin-end handler itself.
      main->OnBonusGame();
      SlotEffect::Inst().Stop(true);
      return;
    }
    // No theme plays it: the spin ends as if none was won rather than stall.
    core::Log::Errorf("SlotGame: {} won a bonus game that no theme listener plays", props_._gameId);
    HandNextSpinEndHandler();
  });
}

void SlotGame::OnWinRespinGame() {
  PushSpinEndHandler([] {
    std::shared_ptr<SpinPipeline> main = SpinPipeline::Main();
    if (main) {
      // The result is ignored because a false still means the respin was passed on, with the next
      // handler as its continuation.
      main->OnReSpinGame();
    } else if (SlotGame* game = SlotGame::Inst()) {
      game->HandNextSpinEndHandler();
    }
  });
}

bool SlotGame::HasRespinGame() {
  // A negative _RESPIN returns before the draw, so it uses up no random number. Otherwise a draw
  // equal to _respinRate gives no respin.
  if (_RESPIN < 0) return false;
  return SlotRandom::GetSlotRandom() < _respinRate;
}
