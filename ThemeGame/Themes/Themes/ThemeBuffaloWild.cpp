/*
 * Leaves the placing of symbol 13 to the shared climb feature, which is bound once at load and
 * again when the game view arrives. Before a spin, OnBeforeSpin empties the controller's climb
 * list and the occupied cells, then lets the strip write its symbols into the result grid. A win
 * on the strip is passed on as one cell in that list.
 */
#include "ThemeGame/Themes/Themes/ThemeBuffaloWild.h"

#include <memory>

#include "ThemeGame/SlotBingoFeature/SlotClimbFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGameType.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"

void ThemeBuffaloWild::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  // The two game types are joined as bit flags, so one entry covers both.
  SlotExcludeFeature::Inst().AddSym(kBuffalo, static_cast<int32_t>(SlotGameType::MAIN_GAME) |
                                                  static_cast<int32_t>(SlotGameType::FREE_GAME));
  if (SlotGame* game = SlotGame::Inst()) game->_SCATTER = kScatter;
  // Without a screen the strip still runs; a game screen binds it again.
  SlotClimbFeature::Inst().Init(nullptr, kBuffalo);
}

void ThemeBuffaloWild::InitSlotGame(View gameView, View effectRoot) {
  SlotGameTheme<>::InitSlotGame(gameView, effectRoot);
  SlotEffect::Inst().SetSkeletonScale(ui::Vec2{1.05f, 1.05f});
  SlotClimbFeature::Inst().Init(gameView, kBuffalo);
}

void ThemeBuffaloWild::OnBeforeSpin() {
  SlotGame* game = SlotGame::Inst();
  if (!game || !game->_controller) return;
  game->_controller->_climb->clear();
  game->_occupiedCells.clear();
  std::shared_ptr<SpinPipeline> context = SpinPipeline::Current();
  SlotClimbFeature& climb = SlotClimbFeature::Inst();
  climb.Apply(
      [game](int32_t cell, int32_t symbol) {
        // The sign is tested before the cast, because a negative cell would become a huge index.
        if (cell < 0 || static_cast<size_t>(cell) >= game->_resultSymbols.size()) return;
        game->_resultSymbols[static_cast<size_t>(cell)] = static_cast<uint16_t>(symbol);
        game->_occupiedCells.try_emplace(static_cast<uint16_t>(cell), true);
      },
      context && context->free);
  // The list was emptied above, so a spin without a win leaves it empty.
  if (climb.IsWin()) {
    game->_controller->_climb->push_back(SlotCell{static_cast<uint16_t>(climb.GetBuffRow()),
                                                  static_cast<uint16_t>(climb.GetBuffCol()),
                                                  static_cast<uint16_t>(climb.GetBuffSym())});
  }
}
