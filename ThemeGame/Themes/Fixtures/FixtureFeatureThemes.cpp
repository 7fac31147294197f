#include "ThemeGame/Themes/Fixtures/FixtureFeatureThemes.h"

#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/Themes/BossBattle/BossBattle.h"

void ThemeFixtureBoss::InitSlotGame(View, View) {
  if (SlotGame* game = SlotGame::Inst()) BossBattleMaster::Inst().InitBet(game->GetBet());
}
