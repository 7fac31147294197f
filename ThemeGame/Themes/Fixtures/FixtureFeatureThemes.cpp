/*
 * Drives three themes through the hooks of their base, with nearly all state held in shared
 * singletons rather than in the theme objects. The load hooks hand a theme's symbol to its
 * feature. Before a spin, OnBeforeSpin has the feature choose cells, writes the symbols into
 * SlotGame's _resultSymbols and marks the same cells in _occupiedCells. The climb theme also
 * passes its win on through the controller's _climb list, while the quick-fire theme pays later,
 * once the reels are done, from the count its controller holds.
 */
#include "ThemeGame/Themes/Fixtures/FixtureFeatureThemes.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "ThemeGame/SlotBingoFeature/SlotClimbFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotQuickFireController.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGameType.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/Themes/BossBattle/BossBattle.h"

void ThemeFixtureBoss::InitSlotGame(View, View) {
  // Without a SlotGame there is no bet to read, so the battle is left as it was.
  if (SlotGame* game = SlotGame::Inst()) BossBattleMaster::Inst().InitBet(game->GetBet());
}

void ThemeFixtureClimb::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  // Only the feature places the climbing symbol, in free games too.
  SlotExcludeFeature::Inst().AddSym(kClimbSymbol, static_cast<int32_t>(SlotGameType::MAIN_GAME) |
                                                      static_cast<int32_t>(SlotGameType::FREE_GAME));
  // Init runs here with a null view, so the feature has its symbol before any screen exists;
  // InitSlotGame calls it again with the real view.
  SlotClimbFeature::Inst().Init(nullptr, kClimbSymbol);
}

void ThemeFixtureClimb::InitSlotGame(View gameView, View) {
  SlotClimbFeature::Inst().Init(gameView, kClimbSymbol);
}

// Clears the last spin's marks first, then lets the feature place its symbols, and only then asks
// for a win, since IsWin is read after Apply. The controller is checked up front because _climb is
// reached through it.
void ThemeFixtureClimb::OnBeforeSpin() {
  SlotGame* game = SlotGame::Inst();
  if (!game || !game->_controller) return;
  game->_controller->_climb->clear();
  game->_occupiedCells.clear();
  std::shared_ptr<SpinPipeline> p = SpinPipeline::Current();
  SlotClimbFeature& climb = SlotClimbFeature::Inst();
  climb.Apply(
      [game](int32_t cell, int32_t symbol) {
        // A cell outside the grid is dropped: with 15 result symbols, -1 and 15 are both ignored.
        // The sign is tested before the cast to an unsigned type.
        if (cell < 0 || static_cast<size_t>(cell) >= game->_resultSymbols.size()) return;
        game->_resultSymbols[static_cast<size_t>(cell)] = static_cast<uint16_t>(symbol);
        game->_occupiedCells[static_cast<uint16_t>(cell)] = true;
      },
      p && p->free);
  // At most one entry reaches _climb per spin; on a spin without a climb win the list stays empty
  // from the clear above.
  if (climb.IsWin()) {
    game->_controller->_climb->push_back(SlotCell{static_cast<uint16_t>(climb.GetBuffRow()),
                                                  static_cast<uint16_t>(climb.GetBuffCol()),
                                                  static_cast<uint16_t>(climb.GetBuffSym())});
  }
}

void ThemeFixtureQuickFire::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  SlotExcludeFeature::Inst().AddSym(kQuickSymbol, static_cast<int32_t>(SlotGameType::MAIN_GAME) |
                                                      static_cast<int32_t>(SlotGameType::FREE_GAME));
  SlotQuickFireController::Inst().SetSym(kQuickSymbol);
}

// The count is drawn first and kept in a local, so the Clear that follows cannot lose it before
// Apply uses it. With no current pipeline the spin is treated as a paid one and draws with 15.
void ThemeFixtureQuickFire::OnBeforeSpin() {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  game->_occupiedCells.clear();
  std::shared_ptr<SpinPipeline> p = SpinPipeline::Current();
  SlotQuickFireController& qf = SlotQuickFireController::Inst();
  const int32_t count = qf.ProduceQfCountAll(p && p->free ? 20 : 15);
  qf.Clear();
  // A drawn count below 1 is raised to 1, so Apply is never asked for zero symbols.
  qf.Apply(
      std::max(count, 1), game->_occupiedCells,
      [game](uint16_t cell, uint16_t symbol) {
        // The cell is unsigned here, so the upper bound is the only one to test.
        if (cell >= game->_resultSymbols.size()) return;
        game->_resultSymbols[cell] = symbol;
        game->_occupiedCells[cell] = true;
      },
      false);
}

// Pays nothing unless the controller reports a trigger and a count of at least 5. It reads the
// count back from the controller, not from OnBeforeSpin, which keeps none of its own.
task::Task<> ThemeFixtureQuickFire::AfterReelDonePostHandler() {
  SlotQuickFireController& qf = SlotQuickFireController::Inst();
  const int32_t count = qf.GetQfCount();
  // The lower limit also keeps count - 5 from going negative before it is cast to size_t below.
  if (!qf.TriggerFeature() || count < 5) co_return;
  SlotGame* game = SlotGame::Inst();
  if (!game) co_return;
  // Counts past the end of the table take its last entry: 7 gives index 2 and pays 100 times the
  // bet, while 12 gives 7, is cut to 4 and pays 2000 times.
  const size_t i = std::min<size_t>(static_cast<size_t>(count - 5), std::size(kPays) - 1);
  const uint64_t pay = kPays[i] * game->GetBet();
  game->UpdateReward(pay, true);
  FeatureStats& stats = FeatureStats::Inst();
  stats.Histogram("quick fire", "features by count", count);
  // The same amount is booked twice, once under the feature's own "pays" line and once under the
  // kPaid key.
  stats.AddCoins("quick fire", "pays", num::BigInt(pay));
  stats.AddCoins("quick fire", FeatureStats::kPaid, num::BigInt(pay));
}
