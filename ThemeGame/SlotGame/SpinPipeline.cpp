/*
 * Holds the stack of spin contexts and runs each context's share of the spin flow. Create pushes a
 * context, and the spins that follow book their wins and extra spins into the one on top until
 * DestroyCurrent runs its exit listener and removes it. The running total changes in setTotalWin
 * alone, so each change raises the total event. Where a theme has set no listener, enter and
 * reel-done run the step they were handed, free and bonus games report false so the caller can
 * act, and a won respin goes out through the shared links or a UI event.
 */
#include "ThemeGame/SlotGame/SpinPipeline.h"

#include <algorithm>
#include <any>
#include <utility>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/System/TaskRaise.h"
#include "platform/core/Lazy.h"
#include "platform/task/FrameAllocator.h"

namespace {

struct PipelineState {
  PipelineState() {
    // The game is looked up on each call, so links made before a game exists still reach it later;
    // with no game the call does nothing.
    links.handNextSpinEnd = [] {
      if (ILegacySlotGame* game = LegacySlot::SlotGame::Inst()) game->HandNextSpinEndHandler();
    };
    links.gameId = []() -> const std::string& {
      // The link returns a reference, so the empty id has to outlive the call.
      static const std::string kNone;
      ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
      return game ? game->GetGameId() : kNone;
    };
  }

  std::vector<std::shared_ptr<SpinPipeline>> stack;
  SpinPipeline::RespinGameLinks links;
};

PipelineState& State() {
  return core::Lazy<PipelineState>::Inst();
}

}  // namespace

// DrawOneFreeTime reads spinTime, so the count must be set first. The total event goes out before
// Create pushes the context, so Current() is still the previous one then.
SpinPipeline::SpinPipeline(uint16_t spinTime_, uint64_t win_, bool free_)
    : free(free_), spinTime(spinTime_), totalSpinTime(spinTime_), win(win_) {
  DrawOneFreeTime();
  setTotalWin(win_);
}

// ---- the stack ----

std::vector<std::shared_ptr<SpinPipeline>>& SpinPipeline::spinPipeline() {
  return State().stack;
}

SpinPipeline::RespinGameLinks& SpinPipeline::respinGameLinks() {
  return State().links;
}

std::shared_ptr<SpinPipeline> SpinPipeline::Create(uint16_t spinTime, uint64_t win, bool free) {
  // One a free game: its block comes from the free lists.
  auto ctx = task::MakePooledShared<SpinPipeline>(spinTime, win, free);
  spinPipeline().push_back(ctx);
  return Current();
}

std::shared_ptr<SpinPipeline> SpinPipeline::Create(int spinTime, uint64_t win, bool free) {
  return Create(static_cast<uint16_t>(spinTime), win, free);
}

std::shared_ptr<SpinPipeline> SpinPipeline::Main() {
  auto& stack = spinPipeline();
  return stack.empty() ? nullptr : stack.front();
}

std::shared_ptr<SpinPipeline> SpinPipeline::Current() {
  auto& stack = spinPipeline();
  return stack.empty() ? nullptr : stack.back();
}

SpinPipeline* SpinPipeline::CurrentRaw() {
  auto& stack = spinPipeline();
  return stack.empty() ? nullptr : stack.back().get();
}

void SpinPipeline::DestroyCurrent() {
  // This copy keeps the context alive while its own exit listener runs, even if that listener
  // empties the stack.
  std::shared_ptr<SpinPipeline> ctx = Current();
  if (!ctx) return;
  ctx->OnExit();
  // The exit listener may have pushed or removed contexts itself: remove this one, wherever it is now.
  auto& stack = spinPipeline();
  // A reverse iterator's base() lies one past its element, hence the std::next: with three
  // contexts and a match on top, the erased index is 2.
  auto it = std::find(stack.rbegin(), stack.rend(), ctx);
  if (it != stack.rend()) stack.erase(std::next(it).base());
}

void SpinPipeline::DestroyAll() {
  spinPipeline().clear();
}

// ---- totals and spins ----

void SpinPipeline::setTotalWin(uint64_t value) {
  _totalWin = value;
  thread_local const SlotEvent::Name winUpdateTotal("win-update-total");
  SlotEvent::Trigger(winUpdateTotal, UniValue(value));
}

void SpinPipeline::OnWin(uint64_t w, bool add) {
  // The listener may change the amount first, and win and the total both use its answer. With a
  // total of 500, a deduction of 200 leaves 300 and sets win to 200.
  if (onWinListener) w = onWinListener(w, add);
  win = w;
  setTotalWin(add ? _totalWin + w : _totalWin - w);
}

void SpinPipeline::OnWinSpinTime(uint16_t t) {
  spinTime = static_cast<uint16_t>(spinTime + t);
  totalSpinTime = static_cast<uint16_t>(totalSpinTime + t);
}

void SpinPipeline::OnWinAdditionalSpinTime(uint16_t t) {
  OnWinSpinTime(t);
  additionalWin = true;
}

void SpinPipeline::SetSpinTime(uint16_t t) {
  spinTime = t;
  totalSpinTime = t;
}

void SpinPipeline::DrawOneFreeTime() {
  // Ten spins draw from 0 to 9. With 0 spins the upper bound would be -1, so no draw is made.
  oneFreeTime = spinTime <= 1 ? 0 : static_cast<uint16_t>(SlotRandom::GetSlotRandom(0, spinTime - 1));
}

void SpinPipeline::OneFreePrepare() {
  oneFree = false;
  DrawOneFreeTime();
}

bool SpinPipeline::IsFreeTime() {
  // With a draw of 4 this holds when 4 spins are left and nothing is won yet. oneFree stops a
  // second hit if added spins bring the count past 4 again.
  if (spinTime == oneFreeTime && _totalWin == 0 && !oneFree) {
    oneFree = true;
    return true;
  }
  return false;
}

// ---- listeners ----

void SpinPipeline::OnBeforeSpin(std::vector<uint16_t>& grid) {
  if (beforeSpinListener) beforeSpinListener(grid);
}

void SpinPipeline::OnAfterSpin(std::vector<uint16_t>& grid) {
  if (afterSpinListener) afterSpinListener(grid);
}

void SpinPipeline::OnEnter(Action l) {
  // A set listener takes over the step and has to call l itself, as nothing here does so
  // afterwards.
  if (onEnterListener) {
    onEnterListener(std::move(l));
  } else if (l) {
    l();
  }
}

void SpinPipeline::OnExit() {
  if (onExitListener) onExitListener();
}

void SpinPipeline::OnReelDone(SlotWin_& slotWin, Action l) {
  if (onReelDoneListener) {
    onReelDoneListener(slotWin, std::move(l));
  } else if (l) {
    l();
  }
}

bool SpinPipeline::OnFreeGame(int count, uint64_t w) {
  if (!onFreeGameListener) return false;
  onFreeGameListener(count, w);
  return true;
}

bool SpinPipeline::OnBonusGame() {
  if (!onBonusGameListener) return false;
  onBonusGameListener();
  return true;
}

bool SpinPipeline::OnReSpinGame() {
  RespinGameLinks& links = respinGameLinks();
  static const std::string kNone;
  const std::string& theme = links.gameId ? links.gameId() : kNone;
  RaiseTaskEvent("win", "featuregame", theme, 1);
  SlotEffect::Inst().Stop(true);
  if (onRespinGameListener) {
    onRespinGameListener();
    return true;
  }
  // Read at call time: the spin-end stack belongs to whichever game runs then.
  Action next = [] {
    if (auto& hand = respinGameLinks().handNextSpinEnd) hand();
  };
  // Both the flag and the hook must be there; otherwise the UI event carries the continuation. The
  // false returned below means no listener took over, not that nothing started.
  if (links.isPlayFeatureGame && links.isPlayFeatureGame() && links.playFeatureGame) {
    links.playFeatureGame(std::move(next));
  } else {
    SlotUIMaster::Inst().Trigger(SlotUIMSG::WIN_RESPIN_GAME, std::any(), std::move(next));
  }
  return false;
}
