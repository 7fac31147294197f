// Index: [SECTION] binding · [SECTION] cells and lines · [SECTION] completion

#include "ThemeGame/SlotBingoFeature/SlotBingoBoard.h"

#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <array>
#include <map>
#include <string>
#include <utility>

#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotBingoFeature/SlotBingoFeature.h"
#include "ThemeGame/SlotGame/SlotEffectDef.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Root.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"

// What one payout sequence carries from step to step.
struct BingoPayoutRun {
  // A copy of the result, so the delayed steps can still read lines, cells and total after Book
  // has replaced the card.
  SlotBingoFeature::Payout payout;
};

namespace {

// Pause before the first cell is paid, and again after the centre has multiplied its lines.
constexpr float kPayStepSeconds = 1.0f;
constexpr float kBirthWait = 1.0f;
constexpr float kListenerWait = 0.1f;

// Null for a missing parent, a missing child or a child of another type, so lookups can be chained
// without checks between them.
SlotBingoBoard::View Comp(const SlotBingoBoard::View& parent, const std::string& name) {
  return parent ? std::dynamic_pointer_cast<ui::Component>(parent->FindChild(name)) : nullptr;
}

ui::Ptr<ui::SkeletonLoader> Skel(const SlotBingoBoard::View& parent, const std::string& name) {
  return parent ? std::dynamic_pointer_cast<ui::SkeletonLoader>(parent->FindChild(name)) : nullptr;
}

void Page(const SlotBingoBoard::View& cell, const char* controller, const std::string& page) {
  if (!cell) return;
  if (auto c = cell->GetController(controller)) c->SetSelectedPage(page);
}

// Hidden, and hidden again whenever its animation ends.
void HideWhenDone(const ui::Ptr<ui::SkeletonLoader>& loader) {
  if (!loader) return;
  loader->SetVisible(false);
}

// Shows the loader and plays its own animation once, then hides it.
void ShowOnce(const ui::Ptr<ui::SkeletonLoader>& loader, std::function<void()> done = {}) {
  // A missing loader counts as an animation that has already ended: done runs at once, and a
  // sequence waiting on it goes on.
  if (!loader) {
    if (done) done();
    return;
  }
  std::weak_ptr<ui::SkeletonLoader> weak = loader;
  loader->SetVisible(true);
  const std::string anim = loader->animation();
  SkeletonLoaderExtend::SafelyPlayOnce(loader, anim, [weak, done = std::move(done)] {
    if (auto l = weak.lock(); ui::Alive(l)) l->SetVisible(false);
    // Runs even when the loader died meanwhile, so done has to check for itself that its views
    // still exist.
    if (done) done();
  });
}

}  // namespace

SlotBingoBoard& SlotBingoBoard::Inst() {
  return core::Lazy<SlotBingoBoard>::Inst();
}

// [SECTION] binding

void SlotBingoBoard::Init(const View& view) {
  view_ = view;
  win = Comp(view, "bingo");
  root = Comp(view, "grid_top");
  clearAnim = Skel(view, "clear");
  bingoAnim = Skel(view, "bingo_hit");
  HideWhenDone(clearAnim);
  HideWhenDone(bingoAnim);
  mask = root ? root->FindChild("mask") : nullptr;
  if (mask) mask->SetVisible(false);
  // Init may be called again for another view; without clearing, the new loaders and cells would
  // be appended behind the old ones and every index would be off.
  reels.clear();
  cells.clear();
  lines.clear();
  _hasLineEffects = true;
  // Returning with a null root leaves bound() false, so a completed card takes the headless path.
  if (!root) {
    core::Log::Errorf("SlotBingoBoard: {} has no \"grid_top\"; the card shows nowhere",
                      SlotGame::RunningGameId());
    return;
  }
  SlotGame* game = SlotGame::Inst();
  const int rows = game ? game->_row : 0;
  const int cols = game ? game->_col : 0;
  for (int j = 1; j <= cols; ++j)
    reels.push_back(Comp(root, fmt::format("n{}", j)));
  // The position in lines is the line id the card uses, so the calls below must keep their order:
  // rows 0 to 4, columns 5 to 9, then 10 and 11 for the diagonals. A missing loader is pushed as
  // null to hold its place, and a single one missing turns line effects off for the whole board.
  auto line = [this](const std::string& name) {
    auto loader = Skel(root, name);
    if (!loader) _hasLineEffects = false;
    HideWhenDone(loader);
    lines.push_back(loader);
  };
  for (int i = 1; i <= rows; ++i)
    line(fmt::format("row_effect{}", i));
  for (int j = 1; j <= cols; ++j)
    line(fmt::format("col_effect{}", j));
  line("slash_effect1");
  line("slash_effect2");
  if (!_hasLineEffects)
    core::Log::Infof("SlotBingoBoard: {} lacks line effects; full lines burst cell by cell",
                     SlotGame::RunningGameId());
  for (int k = 1; k <= rows; ++k) {
    std::vector<View> row;
    for (int j = 0; j < cols; ++j) {
      // The view nests cells under columns, while cells is indexed by row first. Row 1, column 3
      // is therefore child "n2" (or "2") of reel "n4".
      const View& column = static_cast<size_t>(j) < reels.size() ? reels[static_cast<size_t>(j)] : nullptr;
      View cell = Comp(column, fmt::format("n{}", k));
      if (!cell) cell = Comp(column, std::to_string(k));
      // Some cells are wrappers with two children; the component "n0" inside is then the one that
      // gets moved and switched between pages.
      if (cell && cell->numChildren() == 2) {
        if (View inner = Comp(cell, "n0")) cell = inner;
      }
      if (cell) {
        cell->ClearRelations();
      } else {
        core::Log::Warningf("SlotBingoBoard: no cell for row {} column {}", k - 1, j);
      }
      // A null cell is stored too, so that cells[r][c] keeps its meaning for the columns to the
      // right.
      row.push_back(cell);
    }
    cells.push_back(std::move(row));
  }
  // Going through OnCollect rather than Refresh also lights the lines that a loaded card already
  // has full or one cell short.
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c)
      OnCollect(r, c);
  }
}

void SlotBingoBoard::Unbind() {
  cells.clear();
  lines.clear();
  reels.clear();
  win.reset();
  clearAnim.reset();
  bingoAnim.reset();
  mask.reset();
  root.reset();
  view_.reset();
}

// Asks whether the root is alive, not just whether it was set, so a disposed view counts as
// unbound even before Unbind.
bool SlotBingoBoard::bound() const {
  return ui::Alive(root);
}

SlotBingoBoard::View SlotBingoBoard::GetCell(int r, int c) const {
  // Out-of-range positions give null, which also covers the unbound board, whose cells are empty.
  if (r < 0 || c < 0 || static_cast<size_t>(r) >= cells.size() || static_cast<size_t>(c) >= cells[r].size())
    return nullptr;
  return cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
}

// [SECTION] cells and lines

void SlotBingoBoard::Refresh(int row, int column) {
  SlotGame* game = SlotGame::Inst();
  const int cols = game ? game->_col : 0;
  // The card is a flat list in row order: with 5 columns, row 2 column 3 is index 2 * 5 + 3 = 13.
  const BingoGrid* grid = SlotBingoFeature::Inst().GetGrid(row * cols + column);
  View cell = GetCell(row, column);
  if (!grid || !cell) return;
  // A cell without a jackpot name is a coin cell. Value 0 means not marked yet, and target plays
  // no part in what is drawn.
  if (grid->jackpot.empty()) {
    if (grid->value != 0) {
      Page(cell, "c1", "coin");
      if (auto text = std::dynamic_pointer_cast<ui::TextField>(cell->FindChild("coin")))
        text->SetText(SlotTools::FormatGoldUnit(num::BigInt(grid->value)));
    } else {
      Page(cell, "c1", "none");
    }
  } else {
    SlotGameTheme<>* theme = SlotGame::RunningTheme();
    // Jackpot names double as page names of "c1"; just "wild" is translated, to the page the
    // running theme uses for its centre.
    Page(cell, "c1", grid->jackpot == "wild" && theme ? theme->BingoCenterCellPage() : grid->jackpot);
  }
  SlotUIMaster::Inst().Trigger(
      SlotUIMSG::STICK_BOARD_CELL,
      std::any(std::array<float, 3>{static_cast<float>(row), static_cast<float>(column), 0}));
}

void SlotBingoBoard::RefreshAll() {
  for (size_t r = 0; r < cells.size(); ++r) {
    for (size_t c = 0; c < cells[r].size(); ++c)
      Refresh(static_cast<int>(r), static_cast<int>(c));
  }
}

void SlotBingoBoard::OnCollect(int r, int c) {
  if (!bound()) return;
  Refresh(r, c);
  // A one-shot flag: the first cell collected plays the sound and switches it off, so several
  // cells marked together sound once until the flag is set again.
  if (isPlayCollectAudio) {
    SlotAudio::Inst().PlaySound("coin_refresh");
    isPlayCollectAudio = false;
  }
  SlotGame* game = SlotGame::Inst();
  const int rows = game ? game->_row : 0;
  const int cols = game ? game->_col : 0;
  std::vector<std::pair<int, int>> at;
  for (int j = 0; j < cols; ++j)
    at.emplace_back(r, j);
  CheckLine(at, r);
  at.clear();
  for (int j = 0; j < rows; ++j)
    at.emplace_back(j, c);
  CheckLine(at, rows + c);
  at.clear();
  if (r == c) {
    for (int j = 0; j < rows; ++j)
      at.emplace_back(j, j);
    CheckLine(at, rows + cols + 1);
  } else if (r == cols - 1 - c) {
    for (int j = 0; j < rows; ++j)
      at.emplace_back(j, cols - 1 - j);
    CheckLine(at, rows + cols);
  }
}

void SlotBingoBoard::CheckLine(const std::vector<std::pair<int, int>>& at, int lineId) {
  SlotGame* game = SlotGame::Inst();
  const int cols = game ? game->_col : 0;
  const SlotBingoFeature& card = SlotBingoFeature::Inst();
  int empty = 0;
  std::pair<int, int> last{-1, -1};
  for (const auto& [r, c] : at) {
    const BingoGrid* g = card.GetGrid(r * cols + c);
    // A jackpot name alone makes a cell count as filled, so the centre never shows up as the gap
    // in a line.
    if (g && g->jackpot.empty() && g->value == 0) {
      ++empty;
      last = {r, c};
    }
  }
  // Two or more gaps: the line is not close enough to show anything.
  if (empty >= 2) return;
  if (empty == 1) {
    // The cell still lacking gets the page "effect". The next Refresh of that cell overwrites it,
    // which is why lines are checked after the refresh in OnCollect.
    Page(GetCell(last.first, last.second), "c1", "effect");
    SlotUIMaster::Inst().Trigger(
        SlotUIMSG::STICK_BOARD_CELL,
        std::any(std::array<float, 3>{static_cast<float>(last.first), static_cast<float>(last.second), 1}));
  }
  const auto& loader = lineId >= 0 && static_cast<size_t>(lineId) < lines.size() ? lines[lineId] : nullptr;
  // A line loader plays for a full line and also for one that lacks a single cell. The
  // cell-by-cell burst stands in for it on full lines only.
  if (_hasLineEffects && loader) {
    ShowOnce(loader);
  } else if (empty == 0) {
    PlayCellLineAnim(lineId);
  }
}

ui::Ptr<ui::SkeletonLoader> SlotBingoBoard::CoinLoader(float size) const {
  auto loader = std::make_shared<ui::SkeletonLoader>();
  loader->SetSize(size, size);
  SlotGame* game = SlotGame::Inst();
  const SlotBingoFeature& card = SlotBingoFeature::Inst();
  if (game && game->_effectDef) {
    if (const auto* entry = game->_effectDef->Find(card.GetSym())) {
      std::string path = entry->first;
      const size_t slash = path.find_last_of('/');
      if (slash != std::string::npos) path = path.substr(slash + 1);
      const size_t dot = path.find_last_of('.');
      if (dot != std::string::npos) path = path.substr(0, dot);
      loader->SetUrl(fmt::format("ui://{}/{}", game->_gameId(), path));
    }
  }
  return loader;
}

void SlotBingoBoard::PlayCellLineAnim(int lineId) {
  SlotGameTheme<>* theme = SlotGame::RunningTheme();
  // Such a theme gets no coin bursts on its lines.
  if (theme && theme->ScaleBingoCellOnCollect()) return;
  SlotGame* game = SlotGame::Inst();
  // At least 1, because cols is the divisor that turns a cell index into row and column.
  const int cols = game && game->_col > 0 ? game->_col : 1;
  const std::string anim = theme ? theme->BingoCoinAnimName() : std::string("SnowWhite_coins1");
  for (uint16_t cell : SlotBingoFeature::Inst().GetLineCells(lineId)) {
    View at = GetCell(cell / cols, cell % cols);
    if (!at) continue;
    auto loader = CoinLoader(80);
    ui::Root::Inst().AddChild(loader);
    // Must follow AddChild: AlignNode converts through the parent and does nothing for a node
    // without one.
    AlignNode(loader, at);
    std::weak_ptr<ui::SkeletonLoader> weak = loader;
    SkeletonLoaderExtend::SafelyPlayOnce(loader, anim, [weak] {
      if (auto l = weak.lock(); ui::Alive(l)) {
        // The burst belongs to the UI root, not to the board, so it has to remove and dispose of
        // itself; otherwise one node per cell would stay on the root after each line.
        l->SetVisible(false);
        l->RemoveFromParent();
        l->Dispose();
      }
    });
  }
}

void SlotBingoBoard::CellBorn(int cell) {
  if (!bound()) return;
  SlotGame* game = SlotGame::Inst();
  const int cols = game && game->_col > 0 ? game->_col : 1;
  // Silences the collect sound inside OnCollect, so a new cell is heard as "coin_hit" alone.
  isPlayCollectAudio = false;
  OnCollect(cell / cols, cell % cols);
  SlotAudio::Inst().PlaySound("coin_hit");
  View at = GetCell(cell / cols, cell % cols);
  if (!at) return;
  auto loader = CoinLoader(100);
  ui::Root::Inst().AddChild(loader);
  AlignNode(loader, at);
  SlotGameTheme<>* theme = SlotGame::RunningTheme();
  std::weak_ptr<ui::SkeletonLoader> weak = loader;
  SkeletonLoaderExtend::SafelyPlayOnce(loader, theme ? theme->BingoCoinAnimName() : std::string(), [weak] {
    if (auto l = weak.lock(); ui::Alive(l)) {
      l->SetVisible(false);
      l->RemoveFromParent();
      l->Dispose();
    }
  });
}

void SlotBingoBoard::TriggerWinEvent(uint64_t gold) {
  if (SlotGame* game = SlotGame::Inst()) game->TriggerWinEvent(gold);
}

std::vector<uint16_t> SlotBingoBoard::CrossList(const std::vector<uint16_t>& a,
                                                const std::vector<uint16_t>& b) {
  std::vector<uint16_t> out;
  for (uint16_t v : a) {
    if (std::find(b.begin(), b.end(), v) != b.end()) out.push_back(v);
  }
  return out;
}

void SlotBingoBoard::TransferNode(const ui::Ptr<ui::Object>& n, ui::Component& parent) {
  if (!n) return;
  // The global position has to be read while n still hangs under its old parent, and turned into
  // local coordinates only once it sits under the new one.
  const ui::Vec2 at = n->LocalToGlobal({0, 0});
  n->RemoveFromParent();
  parent.AddChild(n);
  n->SetPosition(parent.GlobalToLocal(at));
}

void SlotBingoBoard::AlignNode(const ui::Ptr<ui::Object>& n, const ui::Ptr<ui::Object>& target) {
  if (!n || !target || !n->parent()) return;
  const ui::Vec2 at = n->parent()->GlobalToLocal(target->LocalToGlobal({0, 0}));
  // Takes off half the size on each axis, so a loader of 80 by 80 is shifted by 40 and 40.
  n->SetPosition(at.x - n->width() / 2, at.y - n->height() / 2);
}

// [SECTION] completion

void SlotBingoBoard::OnCollected(Action listener) {
  SlotBingoFeature& card = SlotBingoFeature::Inst();
  if (!card.IsComplete()) {
    if (listener) listener();
    return;
  }
  SlotEvent::Trigger("win", std::any(TaskEvent("win", "bingotime", SlotGame::RunningGameId(), 1)));
  SlotGameTheme<>* theme = SlotGame::RunningTheme();
  // The theme takes over the whole completion here, including the duty to call listener; nothing
  // below runs.
  if (theme && theme->IsOnBingoComplete) {
    theme->OnBingoComplete(std::move(listener));
    return;
  }
  if (!bound() || !win || !mask) {
    // An unbound board is the normal headless case and stays silent; the warning is for a bound
    // view that lacks a part.
    if (bound())
      core::Log::Warningf("SlotBingoBoard: {} lacks \"bingo\" or \"mask\"; the card pays unseen",
                          SlotGame::RunningGameId());
    SettleHeadless(std::move(listener));
    return;
  }
  SlotAudio::Inst().PlaySound("bingo");
  if (!bingoAnim) {
    Payout(std::move(listener));
    return;
  }
  ShowOnce(bingoAnim, [this, listener = std::move(listener)]() mutable { Payout(std::move(listener)); });
}

void SlotBingoBoard::SettleHeadless(Action listener) {
  SlotBingoFeature& card = SlotBingoFeature::Inst();
  // Order matters: Settle reads the finished card, Book pays it and builds the next one,
  // RefreshAll draws that still unmarked card, and OnCreated then places its first cells. The
  // payout is held as a copy because Book wipes the card it came from.
  const SlotBingoFeature::Payout payout = card.Settle();
  card.Book(payout);
  RefreshAll();
  card.OnCreated([this](int symbol, int cell) {
    // A symbol of -1 reports that no cell was seeded.
    if (symbol >= 0 && bound()) CellBorn(cell);
  });
  TaskTypeController::EndFeatureTirgger(payout.total);
  if (listener) listener();
}

void SlotBingoBoard::Payout(Action listener) {
  if (!ui::Alive(win)) return;  // the game was left
  SlotBingoFeature& card = SlotBingoFeature::Inst();
  auto run = std::make_shared<BingoPayoutRun>();
  // Settle multiplies cell values in place and resets the jackpots it pays, so it runs once for a
  // completed card and its result is handed from step to step.
  run->payout = card.Settle();
  win->SetVisible(true);
  mask->SetVisible(true);
  if (auto text = WinText()) text->SetText(" ");
  SlotGame* game = SlotGame::Inst();
  const int cols = game && game->_col > 0 ? game->_col : 1;
  // Lifts the winning cells out of their reels into the mask's parent without moving them on
  // screen. Pay puts each one back into its column when its turn comes.
  if (ui::Component* over = mask->parent()) {
    for (uint16_t cell : run->payout.cells)
      TransferNode(GetCell(cell / cols, cell % cols), *over);
  }
  // Page "yes" of "c2" marks a cell as waiting to be paid; Pay sets it to "no" again.
  auto mark = [this, run, cols] {
    for (uint16_t cell : run->payout.cells)
      Page(GetCell(cell / cols, cell % cols), "c2", "yes");
  };
  const int centre = card.centre();
  View centreCell = GetCell(centre / cols, centre % cols);
  // With no winning line through the centre there is no multiplier to show, so the cells are
  // marked and paid after one pause.
  if (run->payout.centreLines.empty() || !centreCell) {
    mark();
    SlotTools::LaterCall(kPayStepSeconds, [this, listener, run] { Pay(listener, run); });
    return;
  }
  Page(centreCell, "c2", "yes");
  // The multiplier is part of the animation names: 3 plays "A_wild_3" once and then loops
  // "A_wild_3_3".
  const std::string m = std::to_string(run->payout.centreMultiplier);
  auto centreLoader = Skel(centreCell, "bingo");
  std::weak_ptr<ui::SkeletonLoader> weakCentre = centreLoader;
  SkeletonLoaderExtend::SafelyPlayOnce(
      centreLoader, fmt::format("A_wild_{}", m), [this, run, mark, listener, weakCentre, m, cols] {
        bool first = true;
        for (uint16_t line : run->payout.centreLines) {
          const auto& loader = line < lines.size() ? lines[line] : nullptr;
          if (_hasLineEffects && loader) {
            ShowOnce(loader);
          } else {
            PlayCellLineAnim(line);
          }
          // Two or three lines may start together; one sound is enough for them.
          if (first) SlotAudio::Inst().PlaySoundIsolate("coin_refresh");
          first = false;
          // Settle has already multiplied these values, so the redraw is what reveals them: a 100
          // under a multiplier of 3 now reads 300. This works because the old card stays in place
          // until Pay books it.
          for (uint16_t cell : SlotBingoFeature::Inst().GetLineCells(line))
            Refresh(cell / cols, cell % cols);
        }
        SlotTools::LaterCall(kPayStepSeconds, [this, run, mark, listener] {
          mark();
          Pay(listener, run);
        });
        if (auto l = weakCentre.lock(); ui::Alive(l))
          SkeletonLoaderExtend::SafelyPlayLoop(l, fmt::format("A_wild_{}_{}", m, m));
      });
}

ui::Ptr<ui::TextField> SlotBingoBoard::WinText() const {
  return win ? std::dynamic_pointer_cast<ui::TextField>(win->FindChild("win_bingo")) : nullptr;
}

void SlotBingoBoard::Pay(Action listener, const std::shared_ptr<BingoPayoutRun>& run) {
  auto text = WinText();
  // The text and the window may have gone during the pause before this step.
  if (!ui::Alive(text) || !ui::Alive(win)) return;  // the game was left
  SlotGame* game = SlotGame::Inst();
  const int cols = game && game->_col > 0 ? game->_col : 1;
  const uint64_t total = run->payout.total;
  const auto& sorted = run->payout.cells;
  std::weak_ptr<ui::TextField> weakText = text;
  const size_t n = sorted.size();
  // One timer per cell, a second apart: the first cell starts at 0 s, the ninth at 8 s. The cells
  // come in ascending index order, as Settle collected them.
  for (size_t i = 0; i < n; ++i) {
    const uint16_t cell = sorted[i];
    const bool firstCell = i == 0;
    const bool lastCell = i + 1 == n;
    SlotTools::LaterCall(
        static_cast<float>(i), [this, weakText, cell, cols, total, firstCell, lastCell, n, listener] {
          auto t = weakText.lock();
          if (!ui::Alive(t)) return;
          View at = GetCell(cell / cols, cell % cols);
          Page(at, "c2", "no");
          const size_t c = static_cast<size_t>(cell % cols);
          // Back under its own reel, undoing the move made in Payout.
          if (at && c < reels.size() && reels[c]) TransferNode(at, *reels[c]);
          // Shared by the repeated calls of the callback below, so the running total is started
          // once and not on every call.
          auto counted = std::make_shared<bool>(false);
          SlotTools::CollectCoinUI(
              at, t, total, {0, 0},
              [this, weakText, total, firstCell, lastCell, n, counted, listener](bool end) {
                auto tx = weakText.lock();
                if (!ui::Alive(tx)) return;
                if (!end && firstCell && !*counted) {
                  *counted = true;
                  // The total takes n seconds to count up, as long as the cells take their turns:
                  // 9 cells give 540 frames, or 9 s.
                  const double frames = static_cast<double>(n * 60);
                  std::weak_ptr<ui::TextField> w = tx;
                  tween::TweenClock::lib()
                      .To<double>(0.0, static_cast<double>(total), frames / 60.0,
                                  [w](double v) {
                                    if (auto o = w.lock(); ui::Alive(o))
                                      o->SetText(SlotTools::FormatGoldUnit(
                                          num::BigInt(static_cast<uint64_t>(v)), 0, 11));
                                  })
                      .SetEase(tween::Ease::Linear)
                      .SetTarget(tx);
                }
                // The end of the last cell's coins closes the window, shows the win and then
                // clears the board. Earlier cells end without any follow-up.
                if (end && lastCell) {
                  if (win) win->SetVisible(false);
                  SlotUIMaster::Inst().TriggerWin(
                      total, [this, listener, total] { ClearBoard(listener, total); }, false);
                }
              },
              {}, "", 1, "", 1.0f, 0);
        });
  }
  // Booked now, and the new card built with it: a sequence cut short by
  // leaving the game has paid once and leaves no paid card behind.
  SlotBingoFeature::Inst().Book(run->payout);
  // With no cells there is no last one to lead to ClearBoard, so it is called directly.
  if (n == 0) ClearBoard(listener, total);
}

void SlotBingoBoard::ClearBoard(Action listener, uint64_t total) {
  SlotAudio::Inst().PlaySound("clear");
  // Runs once the clear animation is over. Pay has booked by then, so RefreshAll draws the new
  // card, and the cells seeded next appear on an empty board.
  auto after = [this, listener, total] {
    RefreshAll();
    bool born = false;
    // OnCreated calls back before it returns, which is what makes capturing the local born by
    // reference possible.
    SlotBingoFeature::Inst().OnCreated([this, &born](int symbol, int cell) {
      if (symbol < 0) return;
      born = true;
      CellBorn(cell);
    });
    if (mask) mask->SetVisible(false);
    auto finish = [listener, total] {
      if (listener) listener();
      TaskTypeController::EndFeatureTirgger(total);
    };
    // Waits 1.1 s when cells were born, so their animation can be seen before listener continues
    // the game, and 0.1 s otherwise.
    SlotTools::LaterCall(born ? kBirthWait + kListenerWait : kListenerWait, finish);
  };
  if (!clearAnim) {
    after();
    return;
  }
  ShowOnce(clearAnim, after);
}
