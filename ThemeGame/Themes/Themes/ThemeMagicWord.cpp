/*
 * Starts the boss battle from the current bet and binds the free-game window when the view has the
 * child it needs.
 */
#include "ThemeGame/Themes/Themes/ThemeMagicWord.h"

#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/Themes/BossBattle/BossBattle.h"
#include "platform/core/Log.h"
#include "platform/ui/Component.h"

void ThemeMagicWord::InitSlotGame(View gameView, View effectRoot) {
  SlotGameTheme<>::InitSlotGame(gameView, effectRoot);
  // The bet is read from the running game, so without one the bosses are not initialised here.
  if (SlotGame* game = SlotGame::Inst()) BossBattleMaster::Inst().InitBet(game->GetBet());
  SlotEffect::Inst().SetSkeletonScale(1.6f);
}

void ThemeMagicWord::BindFreeGame(View gameView) {
  if (gameView && gameView->FindChild("MainWheel")) {
    SlotGameUI::Inst().BindFreeGameNew(gameView);
    return;
  }
  // Its free games would have no window to start or end them.
  core::Log::Errorf("ThemeMagicWord: {} has no \"MainWheel\"; no free-game window is bound", gameId);
}
