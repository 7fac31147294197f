/*
 * Plays a separate grid from outcome to presentation. Run fixes every symbol and judges the
 * paylines before the columns roll, so the win is already recorded while they turn, and OnWin only
 * presents it. Spin and Spin2 share Run; Spin may place quick-fire symbols, while Spin2 counts
 * down the feature and raises its events. resultSymbols, row by row, and slotWin carry the outcome
 * between the steps, and orders carries the quick-fire pages to QkOrderSymbol. Dispose drops
 * slotWin, which Run, CheckWin and OnWin use unchecked, so none of them may follow it.
 */
#include "ThemeGame/SlotReel/Reel.h"

#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <map>
#include <string>
#include <utility>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/GameUI/SpinBehavior.h"
#include "ThemeGame/SlotBingoFeature/SlotQuickFireController.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "platform/core/Log.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/MovieClip.h"

namespace {

void SetSpinTouchable(bool yes) {
  if (std::shared_ptr<SpinBehavior> sb = SlotGameUI::Inst().sb()) sb->SetSpinBtnTouchable(yes);
}

void RaiseFeatureSpin(const char* event, int32_t n) {
  // The any holds an int32_t, and a handler must cast to exactly that type.
  SlotEvent::Trigger(event, std::any(n));
}

}  // namespace

Reel::Reel(ui::Ptr<ui::Component> root_, uint16_t row_, uint16_t col_, int spinCount)
    : root(std::move(root_)), row(row_), col(col_), slotWin(std::make_shared<SlotWin_>()) {
  if (spinCount != 0) remainSpinCount = spinCount;
  if (!root) {
    // Without a game screen a set plays unseen by design.
    SlotGame* game = SlotGame::Inst();
    if (game && game->_gameView()) core::Log::Error("Reel: no component; the set has no columns");
    return;
  }
  for (uint16_t c = 0; c < col; ++c) {
    auto column = std::dynamic_pointer_cast<ui::Component>(root->FindChild(fmt::format("r{}", c + 1)));
    if (!column) {
      // Left off: the set spins the columns it has.
      core::Log::Errorf("Reel: {} has no column r{}", root->name, c + 1);
      continue;
    }
    reels.push_back(std::make_shared<SlotReel>(column, c, row, col, false));
  }
  auto view = std::dynamic_pointer_cast<ui::Component>(root->FindChild("effect"));
  if (!view) view = std::dynamic_pointer_cast<ui::Component>(root->FindChild("EffectContainer"));
  // The presenter is made even when no view was found, and Init is then not called. That is why
  // Run and OnWin test rootNode as well as the pointer.
  effect = std::make_shared<SlotEffect>();
  SlotGame* game = SlotGame::Inst();
  if (view) {
    effect->Init(view, reels, game ? game->_effectDef : nullptr, row, col);
    effect->SetMergeConfig(nullptr);
    if (game) effect->SetWayPoints(game->_payLines, game->_row, game->_col);
  } else {
    core::Log::Errorf("Reel: {} has no \"effect\" or \"EffectContainer\"; its wins show nothing", root->name);
  }
  // The handler captures nothing of this Reel, so it may stay on root after the set is gone.
  root->onTouchEnd.Set([](const ui::TouchEvent&) { SlotUIMaster::Inst().Trigger(SlotUIMSG::SPIN); });
}

Reel::~Reel() = default;

void Reel::Run(Action listener, bool placeQuickFire) {
  for (auto& reel : reels) {
    reel->Reset();
    // Handed over at each spin, so a listener assigned after construction still reaches the
    // columns.
    if (setSymbolListener) reel->setSymbolListener = setSymbolListener;
  }
  if (effect && effect->rootNode) {
    effect->Stop(true);
    effect->OnSpin(true);
  }
  SlotGame* game = SlotGame::Inst();
  TargetController* controller = game ? game->_controller.get() : nullptr;
  // CheckWin records nothing on a losing spin and does not clear the record, so an earlier win
  // would otherwise remain for OnWin.
  slotWin->_wins.clear();
  resultSymbols.clear();
  if (controller) {
    controller->_quicks->clear();
    controller->_climb->clear();
  }
  // Resized and filled with 1 first, so beforeSpinListener can write to any cell by index.
  resultSymbols.assign(static_cast<size_t>(row) * col, 1);
  if (beforeSpinListener) beforeSpinListener(resultSymbols);
  // A set given a share of the spin's quick-fire count places it beside what the listener fixed.
  const bool quickFire = placeQuickFire && qf_Count > 0 && game;
  if (quickFire) {
    orders = SlotQuickFireController::Inst().Apply(
        qf_Count, game->_occupiedCells,
        [this, game](uint16_t cell, uint16_t symbol) {
          // A cell number beyond this grid is dropped before either container is indexed with it.
          if (cell >= resultSymbols.size()) return;
          resultSymbols[cell] = symbol;
          game->_occupiedCells[cell] = true;
        },
        true);
  }
  if (controller) controller->ProduceWinResult(resultSymbols);
  if (afterSpinListener) afterSpinListener(resultSymbols);
  // Runs after afterSpinListener, so the listener's changes to the grid count towards the win and
  // are what the columns show.
  CheckWin();
  for (size_t c = 0; c < reels.size(); ++c) {
    // Picks one column out of the row-by-row grid: with 3 rows and 5 columns, column 1 takes cells
    // 1, 6 and 11.
    std::vector<uint16_t> list;
    for (uint16_t i = 0; i < row; ++i)
      list.push_back(resultSymbols[c + static_cast<size_t>(i) * col]);
    // Only the last column carries the listener, so it is told once and not once per column.
    reels[c]->Roll(list, c + 1 == reels.size() ? listener : Action{}, false);
  }
  // Without a column to stop, nothing else would say the spin is over.
  if (reels.empty() && listener) listener();
  // Counted on the finished grid, so quick-fire symbols from the listeners or the generator are
  // included. A Spin2 leaves the earlier count as it was.
  if (placeQuickFire) realQuickCount = quickFire ? CountQuickFire() : 0;
}

uint16_t Reel::CountQuickFire() const {
  const int32_t quick = SlotQuickFireController::Inst().GetSym();
  // Cast to uint16_t, a negative id would become a real symbol number, -1 turning into 65535; it
  // counts as no symbol instead.
  if (quick < 0) return 0;
  return static_cast<uint16_t>(
      std::count(resultSymbols.begin(), resultSymbols.end(), static_cast<uint16_t>(quick)));
}

void Reel::Spin(Action listener) {
  Run(std::move(listener), true);
}

// With 2 spins left, two calls spin and the third ends the feature, calling featureFinishCallback
// and not listener. The spin button is touchable again only in that ending branch; after a started
// spin it is still off on return.
void Reel::Spin2(Action listener, Action featureFinishCallback) {
  SetSpinTouchable(false);
  if (remainSpinCount <= 0) {
    if (SlotGame* game = SlotGame::Inst(); game && game->_controller) game->_controller->OnFreeGameEnd();
    RaiseFeatureSpin("set-feature-spin", 0);
    RaiseFeatureSpin("set-feature-spin-statu", -1);
    SetSpinTouchable(true);
    // A negative count ends the feature as 0 does.
    if (featureFinishCallback) featureFinishCallback();
    return;
  }
  // With 2 left, "set-feature-spin" goes out as 2 and then as 1, while "set-feature-spin-statu"
  // gets only the 2 from before the countdown.
  RaiseFeatureSpin("set-feature-spin", remainSpinCount);
  RaiseFeatureSpin("set-feature-spin-statu", remainSpinCount);
  // Lowered before Run, which calls the listener at once when there are no columns; the listener
  // then already sees the new count.
  --remainSpinCount;
  RaiseFeatureSpin("set-feature-spin", remainSpinCount);
  Run(std::move(listener), false);
}

void Reel::CheckWin() {
  // Reset before the early returns, so a grid that cannot be judged does not keep the last spin's
  // flag.
  slotWin->_hasFullLink = false;
  SlotGame* game = SlotGame::Inst();
  // The listeners get the grid by reference and can shrink it; the size test keeps the cell
  // lookups below in range.
  if (!game || resultSymbols.size() < static_cast<size_t>(row) * col) return;
  const int32_t wild = game->_WILD;
  auto special = [game](int32_t s) {
    return s == game->_SCATTER || s == game->_JACKPOT || s == game->_BONUS;
  };
  std::map<int, SlotLineResult> lines;
  const auto& payLines = game->_payLines;
  for (size_t k = 0; k < payLines.size(); ++k) {
    const auto& line = payLines[k];
    if (line.empty() || line.size() < col) continue;
    // Turns the line's row at column c into a cell index, or -1 when this grid has no such row. A
    // -1 at the first column skips the line, and a later one ends the run there.
    auto cellAt = [this, &line](uint16_t c) -> int {
      const int r = line[c];
      if (r < 0 || r >= row) return -1;
      return r * col + c;
    };
    const int first = cellAt(0);
    if (first < 0) continue;
    int32_t lineSym = resultSymbols[static_cast<size_t>(first)];
    if (special(lineSym)) continue;
    auto cells = std::make_shared<SlotCells>();
    cells->push_back({static_cast<uint16_t>(line[0]), 0, static_cast<uint16_t>(lineSym)});
    // Extends the run from the left. Leading wilds take on the first ordinary symbol met, and
    // later wilds join it: wild, wild, 7, 7, 3 is a run of four 7s. A line of wilds alone is rated
    // as wild.
    for (uint16_t c = 1; c < col; ++c) {
      const int cell = cellAt(c);
      if (cell < 0) break;
      const int32_t s = resultSymbols[static_cast<size_t>(cell)];
      if (s == lineSym) {
      } else if (lineSym == wild) {
        // Wilds do not stand in for the special symbols, so the run ends here and is still rated
        // as wild.
        if (special(s)) break;
        lineSym = s;
      } else if (s != wild) {
        break;
      }
      cells->push_back({static_cast<uint16_t>(line[c]), c, static_cast<uint16_t>(s)});
    }
    const auto n = static_cast<int32_t>(cells->size());
    if (n < 3) continue;
    const int32_t reward = game->CalcReward(lineSym, n);
    if (reward <= 0) continue;
    auto it = lines.find(static_cast<int>(k));
    if (it == lines.end() || it->second._reward < reward)
      lines[static_cast<int>(k)] = SlotLineResult(static_cast<int32_t>(k), lineSym, reward, cells);
    // Set only once the reward is known to be positive, so a long run that pays nothing does not
    // count as a full link.
    if (n >= 5) slotWin->_hasFullLink = true;
  }
  if (lines.empty()) return;
  SlotWinResult r;
  r._winType = WIN_RESULT_TYPE::NORMAL;
  // Whole division by the number of paylines: a bet of 1010 over 25 lines gives 40 per line, the
  // remainder being dropped, and a reward of 15 then adds 600.
  const uint64_t lineBet = payLines.empty() ? 0 : game->GetBet() / payLines.size();
  for (auto& [k, line] : lines) {
    // The reward is read before the line is moved into the result. The map hands the lines over in
    // payline order.
    r._totalWin += lineBet * static_cast<uint64_t>(line._reward);
    r._winLines.push_back(std::move(line));
  }
  slotWin->_wins.insert_or_assign(WIN_RESULT_TYPE::NORMAL, std::move(r));
}

uint64_t Reel::OnWin(WIN_RESULT_TYPE t, Action listener) {
  auto it = slotWin->_wins.find(t);
  // The listener is not called here, so a caller that gets 0 must carry on by itself.
  if (it == slotWin->_wins.end()) return 0;
  // The total is returned at once, while the listener waits for the presenter's callback when
  // there is a view.
  const uint64_t total = it->second._totalWin;
  if (effect && effect->rootNode) {
    effect->Play(it->second, [listener] {
      if (listener) listener();
      return true;
    });
  } else if (listener) {
    listener();
  }
  return total;
}

float Reel::QkOrderSymbol() {
  orderIdx = 0;
  if (qf_Count == 0) return 0;
  const int32_t quick = SlotQuickFireController::Inst().GetSym();
  const ui::Vec2 scale = effect ? effect->GetSkeletonScale() : ui::Vec2{1, 1};
  bool matched = false;
  for (auto& reel : reels) {
    // Goes down each column before the next one, so orders[0] belongs to the topmost quick-fire
    // symbol of the first column that has one.
    for (uint16_t r = 0; r < row; ++r) {
      std::shared_ptr<SymbolNode> node = reel->GetSymbolNode(static_cast<int>(r));
      if (!node || static_cast<int32_t>(node->GetSymbol()) != quick) continue;
      matched = true;
      auto comp = std::dynamic_pointer_cast<ui::Component>(node->GetRoot());
      if (!comp) continue;
      if (auto pic = comp->FindChild("sym")) {
        // Held weakly, so the tween neither keeps the picture alive nor touches one that has gone.
        std::weak_ptr<ui::Object> weak = pic;
        // Starts at half size, which matches the tween's first value of 0.5, so the picture does
        // not jump when the growth begins.
        pic->SetScale(scale.x / 2, scale.y / 2);
        tween::TweenClock::lib()
            .To<float>(0.5f, 1.0f, 1.0,
                       [weak, scale](float f) {
                         if (auto p = weak.lock(); ui::Alive(p)) p->SetScale(scale.x * f, scale.y * f);
                       })
            .SetEase(tween::Ease::OutElastic);
      }
      // The k-th symbol found shows order k; the page is fixed now, so the
      // set may go before the reveal.
      if (orderIdx >= orders.size()) continue;
      const int32_t page = orders[orderIdx++];
      std::weak_ptr<ui::Component> weakComp = comp;
      tween::TweenClock::ui().Delay(0.8, [weakComp, page] {
        auto c = weakComp.lock();
        if (ui::Alive(c) && c->numControllers() > 0) c->ControllerAt(0)->SetSelectedIndex(page);
      });
    }
  }
  // The 1.8 outlasts both the growth of 1.0 and the page change at 0.8. A quick-fire count without
  // a matching symbol on the columns gives 0, so nobody waits for nothing.
  return matched ? 1.8f : 0.0f;
}

void Reel::Dispose() {
  if (effect) effect->Dispose();
  // Each column is disposed before the list lets go of it, since other holders of the shared
  // pointer could keep the object itself alive.
  for (auto& reel : reels)
    reel->Dispose();
  reels.clear();
  slotWin.reset();
}
