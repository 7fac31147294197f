/*
 * Looks up two skeleton loaders and a transition in the game view, halts them when a spin starts
 * and sets them going on a win; the lookup can be repeated because a failed find keeps the earlier
 * pointer.
 */
#include "ThemeGame/Themes/Themes/ThemeMachine.h"

#include "platform/anim/SkeletonState.h"
#include "platform/ui/Component.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/Transition.h"

namespace {

// A time scale of 0 holds the current pose and 1 lets it run on; a dead loader or one without a
// state is skipped.
void SetPlaying(const ui::Ptr<ui::SkeletonLoader>& loader, bool playing) {
  if (!ui::Alive(loader)) return;
  if (anim::SkeletonState* state = loader->statePtr()) state->timeScale = playing ? 1.0f : 0.0f;
}

}  // namespace

void ThemeMachine::LookUp() {
  if (!ui::Alive(gameView)) return;
  // Once a win has shown, the presenter has renamed them: keep what was found.
  if (auto b = std::dynamic_pointer_cast<ui::SkeletonLoader>(gameView->FindChild("big"))) big = b;
  if (auto s = std::dynamic_pointer_cast<ui::SkeletonLoader>(gameView->FindChild("small"))) small = s;
  if (!big) (void)gameView->Child<ui::SkeletonLoader>("big");
  if (!small) (void)gameView->Child<ui::SkeletonLoader>("small");
}

void ThemeMachine::InitSlotGame(View view, View effectRoot) {
  SlotGameTheme<>::InitSlotGame(view, effectRoot);
  gameView = view;
  big = nullptr;
  small = nullptr;
  LookUp();
  // Without any transition trans stays null, and the later calls check for that.
  trans = ui::Alive(gameView) && gameView->numTransitions() > 0 ? gameView->TransitionAt(0) : nullptr;
  if (ui::Alive(gameView) && !trans) (void)gameView->GetTransition(0);
}

void ThemeMachine::OnLoadDone() {
  SlotGameTheme<>::OnLoadDone();
  LookUp();
}

void ThemeMachine::OnSpinStart() {
  SlotGameTheme<>::OnSpinStart();
  SetPlaying(big, false);
  SetPlaying(small, false);
  if (trans) trans->Stop();
}

void ThemeMachine::OnWin(SlotWinResult& result) {
  SlotGameTheme<>::OnWin(result);
  for (const auto& loader : {big, small}) {
    if (!ui::Alive(loader)) continue;
    // A spin start left the time scale at 0, so it must return to 1 or "show" would stand still.
    SetPlaying(loader, true);
    loader->SetAnimation("show", true);
  }
  if (trans) trans->Play();
}

void ThemeMachine::OnGameExit() {
  big = nullptr;
  small = nullptr;
  trans = nullptr;
  gameView = nullptr;
  SlotGameTheme<>::OnGameExit();
}
