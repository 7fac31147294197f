#include "ThemeGame/Themes/Fixtures/FixtureFeatureThemes.h"

#include "ThemeGame/SlotBingoFeature/SlotClimbFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGameType.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/Themes/BossBattle/BossBattle.h"

void ThemeFixtureBoss::InitSlotGame(View, View) {
  if (SlotGame* game = SlotGame::Inst()) BossBattleMaster::Inst().InitBet(game->GetBet());
}

void ThemeFixtureClimb::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  // Only the feature places the climbing symbol, in free games too.
  SlotExcludeFeature::Inst().AddSym(kClimbSymbol, static_cast<int32_t>(SlotGameType::MAIN_GAME) |
                                                      static_cast<int32_t>(SlotGameType::FREE_GAME));
  SlotClimbFeature::Inst().Init(nullptr, kClimbSymbol);
}

void ThemeFixtureClimb::InitSlotGame(View gameView, View) {
  SlotClimbFeature::Inst().Init(gameView, kClimbSymbol);
}

void ThemeFixtureClimb::OnBeforeSpin() {
  SlotGame* game = SlotGame::Inst();
  if (!game || !game->_controller) return;
  game->_controller->_climb->clear();
  game->_occupiedCells.clear();
  std::shared_ptr<SpinPipeline> p = SpinPipeline::Current();
  SlotClimbFeature& climb = SlotClimbFeature::Inst();
  climb.Apply(
      [game](int32_t cell, int32_t symbol) {
        if (cell < 0 || static_cast<size_t>(cell) >= game->_resultSymbols.size()) return;
        game->_resultSymbols[static_cast<size_t>(cell)] = static_cast<uint16_t>(symbol);
        game->_occupiedCells[static_cast<uint16_t>(cell)] = true;
      },
      p && p->free);
  if (climb.IsWin()) {
    game->_controller->_climb->push_back(
        SlotCell{static_cast<uint16_t>(climb.GetBuffRow()), static_cast<uint16_t>(climb.GetBuffCol()),
                 static_cast<uint16_t>(climb.GetBuffSym())});
  }
}
