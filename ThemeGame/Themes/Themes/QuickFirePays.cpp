/*
 * Places quick-fire symbols on the result grid, shows them landing and pays counts of five to
 * nine. DrawAndPlace and Place write the grid and the game's occupied-cell map, which
 * BlocksEveryLine then reads. LandingPop works on the reels' nodes instead and numbers the symbols
 * it finds. PayThroughPopup leads each valid count to Credit, either from the popup's collect or
 * at once when there is nothing to tap. The class keeps no state of its own; the game and the
 * quick-fire controller hold it.
 */
#include "ThemeGame/Themes/Themes/QuickFirePays.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotQuickFireController.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGameType.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "platform/core/Log.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

std::string CoinText(uint64_t coins) {
  return SlotTools::FormatGoldUnit(num::BigInt(coins), 0, 11);
}

using themekit::Bet;

bool ValidCount(int count) {
  return count >= QuickFirePays::kFirstCount && count <= QuickFirePays::kLastCount;
}

}  // namespace

uint64_t QuickFirePays::Prize(int count, uint64_t bet) {
  // The range test also guards the array index: 7 symbols at a bet of 200 read rewards[2], which
  // is 100, and give 20000.
  if (!ValidCount(count)) return 0;
  return rewards[static_cast<size_t>(count - kFirstCount)] * bet;
}

void QuickFirePays::Register(SlotGameTheme<>& theme, int q) {
  // The same symbol number goes to the controller, the exclusion list and the theme; the counting
  // and landing code below reads it back from the controller.
  SlotQuickFireController::Inst().SetSym(q);
  SlotExcludeFeature::Inst().AddSym(
      q, static_cast<int32_t>(SlotGameType::FREE_GAME) | static_cast<int32_t>(SlotGameType::MAIN_GAME));
  theme.quickFireCollectSym = q;
}

int QuickFirePays::DrawAndPlace(int limit) {
  SlotGame* game = SlotGame::Inst();
  if (!game) return 0;
  const int n = SlotQuickFireController::Inst().ProduceQfCountAll(limit);
  // At least one symbol is placed even when the draw is 0, but the plain draw is returned. A
  // caller that needs the placed number has to apply the same minimum.
  Place(std::max(n, 1));
  return n;
}

void QuickFirePays::Place(int count) {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  // Cells placed before are given back first.
  for (const auto& [cell, occupied] : game->_occupiedCells) {
    // The map is the only record of which cells were filled, so they are zeroed before it is
    // cleared.
    if (occupied && cell < game->_resultSymbols.size()) game->_resultSymbols[cell] = 0;
  }
  game->_occupiedCells.clear();
  SlotQuickFireController& qf = SlotQuickFireController::Inst();
  qf.Clear();
  qf.Apply(
      count, game->_occupiedCells,
      [game](uint16_t cell, uint16_t symbol) {
        // A cell beyond the grid is neither written nor marked by this callback.
        if (cell >= game->_resultSymbols.size()) return;
        game->_resultSymbols[cell] = symbol;
        game->_occupiedCells[cell] = true;
      },
      false);
}

bool QuickFirePays::BlocksEveryLine() {
  SlotGame* game = SlotGame::Inst();
  if (!game || game->_col < 3) return false;
  auto placed = [game](int row, int col) {
    // Cells count row by row: with 5 columns, row 2 and column 1 give cell 11. A pay line holds
    // one row number per column.
    auto it = game->_occupiedCells.find(static_cast<uint16_t>(row * game->_col + col));
    return it != game->_occupiedCells.end() && it->second;
  };
  // A line pays from three cells on: one whose first three are free can still win.
  for (const auto& line : game->_payLines) {
    if (line.size() < 3) continue;
    // One line with its first three cells free is enough to answer no.
    if (!placed(line[0], 0) && !placed(line[1], 1) && !placed(line[2], 2)) return false;
  }
  // Without any pay lines the loop proves nothing, so the answer is no rather than yes.
  return !game->_payLines.empty();
}

void QuickFirePays::FillPayLabels(const View& view) {
  if (!view) return;
  const uint64_t bet = Bet();
  for (int n = kFirstCount; n <= kLastCount; ++n)
    gameui::SetText(gameui::Opt<ui::TextField>(view, fmt::format("quickfire_{}", n)),
                    CoinText(Prize(n, bet)));
}

void QuickFirePays::LandingPop(float from, float to) {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  // Starts again at each call and then counts reel by reel, row 0 first; the running value is each
  // symbol's order number.
  game->royalGameQuickFireCount = 0;
  const int32_t quick = SlotQuickFireController::Inst().GetSym();
  const ui::Vec2 p = SlotEffect::Inst().GetSkeletonScale();
  for (const auto& reel : game->GetReels()) {
    if (!reel) continue;
    for (int r = 0; r < game->_row; ++r) {
      std::shared_ptr<SymbolNode> node = reel->GetSymbolNode(r);
      auto cell = node ? std::dynamic_pointer_cast<ui::Component>(node->GetRoot()) : nullptr;
      if (!ui::Alive(cell)) continue;
      ui::Ptr<ui::Controller> badge = cell->numControllers() > 0 ? cell->ControllerAt(0) : nullptr;
      // Done for every cell before the symbol test, so a cell that no longer shows the quick-fire
      // symbol loses its old number.
      if (badge) badge->SetSelectedIndex(0);
      if (static_cast<int32_t>(node->GetSymbol()) != quick) continue;
      ++game->royalGameQuickFireCount;
      if (auto sym = cell->FindChild("sym")) {
        // The tween can outlast the cell, so it holds it weakly and skips a cell that is gone.
        std::weak_ptr<ui::Object> weak = sym;
        // Set at once, so that the symbol isn't seen at its old size before the tween's first
        // step.
        sym->SetScale(p.x * from, p.y * from);
        tween::TweenClock::lib()
            .To<float>(from, to, 1.0,
                       [weak, p](float f) {
                         if (auto s = weak.lock(); ui::Alive(s)) s->SetScale(p.x * f, p.y * f);
                       })
            .SetEase(tween::Ease::OutElastic);
      }
      // The order number is the page index. With 10 pages the ninth symbol gets page 9, and a
      // tenth stays on page 0.
      if (badge && game->royalGameQuickFireCount < badge->pageCount())
        badge->SetSelectedIndex(game->royalGameQuickFireCount);
    }
  }
}

uint64_t QuickFirePays::Credit(const Popup& look, int count) {
  const uint64_t coin = Prize(count, Bet());
  // Without a player the balance is skipped, but the counter, the task and the figures are still
  // told.
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(coin), true);
  SlotUIMaster::Inst().TriggerGold(num::BigInt(coin));
  TaskTypeController::EndFeatureTirgger(coin);
  FeatureStats& stats = FeatureStats::Inst();
  stats.Trigger(look.feature);
  stats.Histogram(look.feature, "prizes by count", count);
  stats.Book(look.feature, fmt::format("count {}", count), num::BigInt(coin));
  return coin;
}

void QuickFirePays::PayThroughPopup(const Popup& look, int count, Action onCollect, Action next) {
  // Each way out below calls this once. A path that left it out would leave the caller's chain
  // waiting for next.
  auto finish = [onCollect = std::move(onCollect), next = std::move(next)] {
    if (onCollect) onCollect();
    if (next) next();
  };
  if (!ValidCount(count)) {
    core::Log::Errorf("QuickFirePays: a quick-fire win of {} symbols; only 5 to 9 pay, this pays nothing",
                      count);
    finish();
    return;
  }
  if (!look.sound.empty()) SlotAudio::Inst().PlaySound(look.sound);
  // Nobody can tap a collect without a screen, so the prize is credited in place and the chain
  // goes on.
  if (!FeatureTaps::OnScreen()) {
    Credit(look, count);
    finish();
    return;
  }
  ui::Ptr<ui::Window> win = SlotTools::CreatePopupWindow(look.package, look.comp, {}, true, false);
  View content = ui::Alive(win) ? win->content() : nullptr;
  ui::Ptr<ui::Button> collect = gameui::Opt<ui::Button>(content, "collect");
  // A popup without its collect button would give the player no way to take the prize or go on.
  if (!content || !collect) {
    core::Log::Errorf("QuickFirePays: no popup {} with a \"collect\" in {}; the prize is paid at once",
                      look.comp, look.package);
    Credit(look, count);
    finish();
    return;
  }
  const uint64_t coin = Prize(count, Bet());
  if (look.countPage && content->numControllers() > 0)
    content->ControllerAt(0)->SetSelectedPage(fmt::format("quickfire_{}", count));
  if (!look.countLoader.empty()) {
    if (auto num = gameui::Opt<ui::Loader>(content, look.countLoader))
      num->SetUrl(fmt::format("ui://{}/quickfire_{}", look.package, count));
  }
  gameui::SetText(gameui::Opt<ui::TextField>(content, look.coinText), CoinText(coin));
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  // The button sits inside the window, so a strong capture in its handler would keep the window
  // alive through its own child.
  std::weak_ptr<ui::Window> weakWin = win;
  // Shared between copies of the handler, so a second tap finds it set and doesn't credit again.
  auto done = std::make_shared<bool>(false);
  collect->clickAction = [look, count, weakWin, done, finish](const ui::TouchEvent&) {
    if (*done) return;
    *done = true;
    FeatureTaps::WithdrawPopup(look.comp);
    if (auto w = weakWin.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
    Credit(look, count);
    // Comes last, because next may start the following step; by now the popup is withdrawn and the
    // prize credited.
    finish();
  };
  FeatureTaps::Offer(collect);
}

int QuickFirePays::GridQuickFireCount() {
  SlotGame* game = SlotGame::Inst();
  const int32_t quick = SlotQuickFireController::Inst().GetSym();
  // A negative symbol has to stop here: the cast below would turn -1 into 65535 and count cells
  // holding that value.
  if (!game || quick < 0) return 0;
  return static_cast<int>(
      std::count(game->_resultSymbols.begin(), game->_resultSymbols.end(), static_cast<uint16_t>(quick)));
}
