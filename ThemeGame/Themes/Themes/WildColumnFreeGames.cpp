/*
 * Plays won free games in which a column that holds a wild becomes wild from top to bottom. The
 * listener on the main pipeline leads to OnFreeGame, which either announces spins added to a
 * running feature or sets up the merge config and the grid listener and then opens the start
 * popup. That popup's callback starts the spin loop, and collecting at the loop's end clears the
 * merge config again.
 */
#include "ThemeGame/Themes/Themes/WildColumnFreeGames.h"

#include <memory>
#include <utility>

#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotMergeConfig.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/Themes/Themes/FeatureSpinLoop.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"

namespace {

// The game and the effect layer get the same config object, and null takes it away from both. The
// effect layer is set even when there is no game.
void SetMerge(std::shared_ptr<SlotMergeConfig> config) {
  if (SlotGame* game = SlotGame::Inst()) game->_mergeConfig = config;
  SlotEffect::Inst().SetMergeConfig(std::move(config));
}

}  // namespace

void WildColumnFreeGames::Install(Settings settings) {
  std::shared_ptr<SpinPipeline> main = SpinPipeline::Main();
  if (!main) return;
  main->onFreeGameListener = [settings = std::move(settings)](int count, uint64_t) {
    OnFreeGame(settings, count);
  };
}

void WildColumnFreeGames::OnFreeGame(const Settings& settings, int count) {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  if (settings.onAward) settings.onAward();
  std::shared_ptr<SpinPipeline> current = SpinPipeline::Current();
  const std::string popup = settings.popup;
  if (current && current->additionalWin) {
    // The running loop plays the added spins; the columns are set up already.
    game->PopupWinFreeGame(
        count, 0,
        [popup] {
          FeatureTaps::WithdrawPopup(popup);
          if (SlotGame* g = SlotGame::Inst()) g->HandNextSpinEndHandler();
        },
        nullptr, popup, false);
    FeatureTaps::OfferStart(popup, false);
    return;
  }
  SetMerge(std::make_shared<SlotMergeConfig>(settings.wild, true, settings.anims));
  if (current) {
    const int cols = game->_col;
    const uint16_t wild = settings.wild;
    // The column count and wild code are copied, because the listener runs after this call has
    // returned and the settings reference may be gone.
    current->afterSpinListener = [cols, wild](std::vector<uint16_t>& grid) {
      ExpandWildColumns(grid, cols, wild);
    };
  }
  game->PopupWinFreeGame(
      count, settings.adSpins,
      [popup, collected = settings.onCollected] {
        FeatureTaps::WithdrawPopup(popup);
        FeatureSpinLoop::Options loop;
        loop.popup = popup;
        loop.collected = [collected] {
          SetMerge(nullptr);
          if (collected) collected();
        };
        FeatureSpinLoop::Run(std::move(loop));
      },
      nullptr, popup, true);
  FeatureTaps::OfferStart(popup, settings.adSpins > 0);
}

void WildColumnFreeGames::ExpandWildColumns(std::vector<uint16_t>& grid, int cols, uint16_t wild) {
  if (cols <= 0) return;
  const size_t width = static_cast<size_t>(cols);
  for (size_t c = 0; c < width; ++c) {
    bool has = false;
    // The grid is row-major, so a step of width stays in one column: with 5 columns, column 1 is
    // cells 1, 6, 11. The search ends at the first wild.
    for (size_t k = c; k < grid.size() && !has; k += width)
      has = grid[k] == wild;
    if (!has) continue;
    for (size_t k = c; k < grid.size(); k += width)
      grid[k] = wild;
  }
}
