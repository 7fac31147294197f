// The quack-pot five-spin bonus: the model decides everything from the plan
// when the bonus is planned (balls, coins, the payout); the screen then only
// reveals it, rolling the two feature grids as the engine's mini reels spin
// by spin, and pays in its order.
//
// Index: [SECTION] model · [SECTION] start · [SECTION] the grids on the engine's reels ·
// [SECTION] spins · [SECTION] payout

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/Data/SlotGameData.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/RespinController.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGameExtend.h"
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"
#include "ThemeGame/SlotReel/ResetableSymbol.h"
#include "ThemeGame/SlotReel/SingleReel.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "ThemeGame/Themes/Themes/ThemeZizurevabingo/ThemeZizurevabingo.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

namespace {

using View = ThemeZizurevabingo::View;

// A null parent or a child of another type gives null, so calls can be nested down a path of names
// and only the last result needs a check.
View Comp(const View& parent, const std::string& name) {
  return parent ? std::dynamic_pointer_cast<ui::Component>(parent->FindChild(name)) : nullptr;
}

void Sound(const std::string& name) {
  SlotAudio::Inst().PlaySound(name);
}

// One draw per ball, so with a unit of 200 a ball is worth 200, 400 or 600.
uint64_t BallCoins(uint64_t unit) {
  return unit * static_cast<uint64_t>(SlotRandom::GetSlotRandom(1, 3));
}

// Reading a price also clears the pool, so this has a side effect and must run once per jackpot
// won. PlanBonus calls it while planning, long before the popup shows the amount.
uint64_t JackpotCoins(const std::string& name) {
  SlotGame* game = SlotGame::Inst();
  std::shared_ptr<SlotJackpot> jp = game ? game->GetJackpot(name) : nullptr;
  if (!jp) {
    core::Log::Warningf("ThemeZizurevabingo: no jackpot \"{}\"; it pays 0", name);
    return 0;
  }
  const uint64_t coins = jp->ClickCoins(name, false, false, true);
  // The price holds the pool the screen's counter ran up; a won pool starts
  // again, or every later win would pay it once more.
  SlotGameData::ClearLastBetGetCoin(name);
  // The price was read before the pool was cleared; with the two steps swapped, the read would no
  // longer see what had built up.
  return coins;
}

// While the bonus holds the reels, _reels is grid 1 and _reels2 is grid 2. At other times _reels
// holds the main reels, so callers must check gridsOnReels_ first.
SlotReel* GridColumn(bool grid2, int column) {
  SlotGame* game = SlotGame::Inst();
  if (!game) return nullptr;
  const auto& list = grid2 ? game->_reels2 : game->_reels;
  return column >= 0 && static_cast<size_t>(column) < list.size() ? list[static_cast<size_t>(column)].get()
                                                                  : nullptr;
}

// Cell 7 is column 2, row 1 from the top, which is node 4 - 1 = 3 from the bottom. The pointer is
// borrowed from the node and is good only while the game keeps these reels.
SingleReel* CellReel(bool grid2, int cell) {
  SlotReel* column = GridColumn(grid2, cell % 5);
  // The engine counts a column's nodes from the bottom.
  std::shared_ptr<SymbolNode> node = column ? column->GetSymbolNode(4 - cell / 5) : nullptr;
  // A cell without a mini reel or without symbols counts as missing, so callers may use
  // _symbols[0] of a non-null result unchecked.
  return node && node->_reel && !node->_reel->_symbols.empty() ? node->_reel.get() : nullptr;
}

}  // namespace

// [SECTION] model

bool ThemeZizurevabingo::TryGetFeatureJackpotName(int page, std::string& name) {
  // The pages are also the controller pages a jackpot ball shows, so ShowFeatureCell can select
  // the same number. For any other page name is left as it was.
  switch (page) {
    case 3:
      name = "minor";
      return true;
    case 4:
      name = "major";
      return true;
    case 5:
      name = "grand";
      return true;
    default:
      return false;
  }
}

// An empty cell is never on a complete line, because the line that holds it fails the all_of test.
// A cell on two lines needs only one of them full.
bool ThemeZizurevabingo::IsOnCompleteLine(int cell, const BonusGrid& grid) {
  for (const Line& line : ALL_LINES) {
    if (std::find(line.begin(), line.end(), cell) == line.end()) continue;
    if (std::all_of(line.begin(), line.end(), [&grid](int c) { return grid.ball[static_cast<size_t>(c)]; }))
      return true;
  }
  return false;
}

// Walking cells instead of lines is what keeps a cell shared by two complete lines from being
// listed, and so paid, twice. The order here is also the order of payment within a grid.
std::vector<int> ThemeZizurevabingo::GetCompleteLineSymbols(const BonusGrid& grid) {
  std::vector<int> out;
  // By column, then by row from the top.
  for (int column = 0; column < 5; ++column) {
    for (int row = 0; row < 5; ++row) {
      const int cell = 5 * row + column;
      if (grid.ball[static_cast<size_t>(cell)] && IsOnCompleteLine(cell, grid)) out.push_back(cell);
    }
  }
  return out;
}

// Everything random is drawn here, in a fixed order: the patterns, the initial balls with their
// coins, then the remaining balls spin by spin. Moving a draw changes the outcome for a given
// random sequence. The screen code only reads the returned Bonus.
ThemeZizurevabingo::Bonus ThemeZizurevabingo::PlanBonus(uint64_t bet, uint64_t ballUnit) {
  Bonus b;
  b.bet = bet;
  b.ballUnit = ballUnit;
  GenerateFinalPatterns(FEATURE_LINE_COUNT);
  _currentSpinIndex = 0;
  // These point at the thread's own plan, so the cells set below change the plan itself, not a
  // copy.
  std::array<Masks*, 2> masks{&_allMasksReel1, &_allMasksReel2};

  // Initial balls: only cells the plan sets by the last spin, so they change when a ball shows, never where.
  std::vector<std::pair<int, int>> candidates;
  // The last spin's mask holds each planned cell of a grid, so it serves as the pool for both
  // grids together.
  for (int g = 0; g < 2; ++g) {
    for (int cell = 0; cell < kCells; ++cell)
      if ((*masks[static_cast<size_t>(g)])[kBonusSpins - 1][static_cast<size_t>(cell)])
        candidates.emplace_back(g, cell);
  }
  SlotTools::Shuffle(candidates);
  // Three to seven balls are shared between the two grids, with no fixed split. The loop also
  // stops at the end of the pool, so a small plan simply gives fewer.
  const int n = SlotRandom::GetSlotRandom(3, 7);
  for (int i = 0; i < n && static_cast<size_t>(i) < candidates.size(); ++i) {
    const auto [g, cell] = candidates[static_cast<size_t>(i)];
    BonusGrid& grid = b.start[static_cast<size_t>(g)];
    grid.ball[static_cast<size_t>(cell)] = true;
    grid.coins[static_cast<size_t>(cell)] = BallCoins(ballUnit);
    // The cell is set for all five spins. If it were planned from the fourth spin only, the grids
    // of the first three would show a ball their masks lack, and each would count as a violation
    // below.
    for (Mask& m : *masks[static_cast<size_t>(g)])
      m[static_cast<size_t>(cell)] = true;
    ++b.initialBalls;
  }
  // This running state starts with the initial balls and gains more each spin. Balls are never
  // removed, so each snapshot contains the one before it.
  std::array<BonusGrid, 2> now = b.start;
  for (int s = 0; s < kBonusSpins; ++s) {
    for (int g = 0; g < 2; ++g) {
      BonusGrid& grid = now[static_cast<size_t>(g)];
      const Mask& m = (*masks[static_cast<size_t>(g)])[static_cast<size_t>(s)];
      for (int cell = 0; cell < kCells; ++cell) {
        // A cell that already has a ball is skipped, so its coins are drawn once and stay the same
        // through all later spins.
        if (!m[static_cast<size_t>(cell)] || grid.ball[static_cast<size_t>(cell)]) continue;
        grid.ball[static_cast<size_t>(cell)] = true;
        grid.coins[static_cast<size_t>(cell)] = BallCoins(ballUnit);
      }
    }
    b.after[static_cast<size_t>(s)] = now;
  }
  std::string jackpot;
  // Both a chosen cell and a page from 3 to 5 are needed; otherwise every paid ball pays its own
  // coins.
  const bool hasJackpot =
      _featureJackpotCellIdx >= 0 && TryGetFeatureJackpotName(_featureJackpotControllerIndex, jackpot);
  // Grid 2 pays in full before grid 1, and the payout on screen follows this order.
  for (int g : {1, 0}) {
    const BonusGrid& grid = now[static_cast<size_t>(g)];
    for (int cell : GetCompleteLineSymbols(grid)) {
      BonusPay pay;
      pay.grid2 = g == 1;
      pay.cell = cell;
      // The jackpot replaces the ball's own coins and is not added to them. Only cells on complete
      // lines reach this test, so a jackpot cell outside them pays nothing and its pool is not
      // cleared.
      if (hasJackpot && cell == _featureJackpotCellIdx && pay.grid2 == _featureJackpotIsReel2) {
        pay.jackpot = jackpot;
        pay.coins = JackpotCoins(jackpot);
        b.jackpotCoins += pay.coins;
      } else {
        pay.coins = grid.coins[static_cast<size_t>(cell)];
      }
      // The total is the sum of all payments, jackpot included. Balls of 200 and 600 with a
      // jackpot of 5000 give a total of 5800, of which jackpotCoins is 5000.
      b.total += pay.coins;
      b.pays.push_back(std::move(pay));
    }
  }

  // What the plan promised against what the grids show.
  FeatureStats& stats = FeatureStats::Inst();
  stats.Trigger(kBonusFeature);
  stats.Histogram(kBonusFeature, "initial balls", b.initialBalls);
  static constexpr const char* kJackpotNames[] = {"jackpot none (plan 60%)", "jackpot minor (plan 35%)",
                                                  "jackpot major (plan 4%)", "jackpot grand (plan 1%)"};
  // Page 2 stands for no jackpot here, which makes page - 2 the index of the name: page 2 gives
  // index 0 and page 4 gives index 2, the major.
  const int page = hasJackpot ? _featureJackpotControllerIndex : 2;
  stats.Count(kBonusFeature, kJackpotNames[std::clamp(page, 2, 5) - 2]);
  uint64_t violations = 0;
  for (int g = 0; g < 2; ++g) {
    const std::vector<int>& lines = g == 0 ? _planLines1 : _planLines2;
    const std::vector<int>& spins = g == 0 ? _planSpins1 : _planSpins2;
    std::vector<bool> done(lines.size(), false);
    for (int s = 0; s < kBonusSpins; ++s) {
      const BonusGrid& grid = b.after[static_cast<size_t>(s)][static_cast<size_t>(g)];
      const Mask& m = (*masks[static_cast<size_t>(g)])[static_cast<size_t>(s)];
      // A mismatch counts both ways: a ball the mask lacks, and a planned cell left without a
      // ball.
      for (int cell = 0; cell < kCells; ++cell)
        if (grid.ball[static_cast<size_t>(cell)] != m[static_cast<size_t>(cell)]) ++violations;
      int completed = 0;
      for (size_t k = 0; k < lines.size(); ++k) {
        const Line& line = ALL_LINES[static_cast<size_t>(lines[k])];
        const bool full = std::all_of(line.begin(), line.end(),
                                      [&grid](int c) { return grid.ball[static_cast<size_t>(c)]; });
        // A line is counted on the first spin it is full. That can be before its planned spin,
        // since initial balls and crossing lines fill cells early.
        if (full && !done[k]) {
          done[k] = true;
          ++completed;
        }
        // A planned line is never complete later than its spin.
        if (!full && s >= spins[k]) ++violations;
      }
      stats.Histogram(kBonusFeature, fmt::format("grid {} planned lines done on spin {}", g + 1, s + 1),
                      completed);
    }
  }
  stats.Count(kBonusFeature, "plan violations", violations);
  stats.Histogram(kBonusFeature, "paid balls", static_cast<int64_t>(b.pays.size()));
  stats.AddCoins(kBonusFeature, "planned", num::BigInt(b.total));
  return b;
}

// [SECTION] start

View ThemeZizurevabingo::FeatureCell(bool grid2, int cell) const {
  // The names count from 1, column first: cell 7 is \"n3\" and then its child \"n2\". A missing
  // part anywhere on the path gives null, which callers must expect.
  View grid = Comp(FeatureWheel, grid2 ? "gide2" : "gide1");
  View column = Comp(grid, fmt::format("n{}", cell % 5 + 1));
  View root = Comp(column, fmt::format("n{}", cell / 5 + 1));
  // A mini-reel cell shows its first symbol; a plain cell is its own.
  View first = Comp(root, "n0");
  return first ? first : root;
}

// The clip's frame and the pages of \"c1\" share the same numbering, so callers pass one face
// number whichever of the two the symbol has.
void ThemeZizurevabingo::ShowFace(View root, const std::shared_ptr<ui::MovieClip>& clip, int face) {
  if (clip) {
    clip->SetFrame(face);
  } else if (auto c1 = root ? root->GetController("c1") : nullptr) {
    c1->SetSelectedIndex(face);
  }
}

// Both ways of showing a spin, rolling and not rolling, end up here, so a ball's icon, coins and
// jackpot page are set in one place.
void ThemeZizurevabingo::ShowFeatureCell(bool grid2, int cell, bool ball, uint64_t coins, int face) {
  View root = FeatureCell(grid2, cell);
  if (!root) return;
  ShowFace(root, std::dynamic_pointer_cast<ui::MovieClip>(root->FindChild("sym")), face);
  themekit::Show(root->FindChild("mask"), false);
  themekit::Show(root->FindChild("icon"), ball);
  if (auto text = std::dynamic_pointer_cast<ui::TextField>(root->FindChild("coin"))) {
    text->SetVisible(ball);
    if (ball) text->SetText(SlotTools::FormatGoldUnit(num::BigInt(coins), 0));
  }
  // The engine's symbol must carry the same coins as the text. Without mini reels FirstSymbol
  // gives null and only the view changes.
  if (ResetableSymbol* s = FirstSymbol(grid2, cell)) s->_gold = ball ? coins : 0;
  // The jackpot page waits for its ball, so the grid does not give the cell away beforehand. The
  // flag tells KnowSymOnReelDown that the page is already set.
  if (ball && grid2 == _featureJackpotIsReel2 && cell == _featureJackpotCellIdx &&
      _featureJackpotControllerIndex >= 3) {
    if (auto first = root->GetController(0)) first->SetSelectedIndex(_featureJackpotControllerIndex);
    _featureJackpotApplied = true;
  }
}

// This reads the screen and not the plan, which is what lets TryEndGridSpin compare the two. A
// missing cell counts as showing no ball.
bool ThemeZizurevabingo::ShowsBall(bool grid2, int cell) const {
  View root = FeatureCell(grid2, cell);
  auto icon = root ? root->FindChild("icon") : nullptr;
  return icon && icon->visible();
}

void ThemeZizurevabingo::SetRespinTime(int n) {
  RespinCount = n;
  if (respin_time) respin_time->SetText(std::to_string(std::max(0, n)));
}

// bonus_ must already be planned, as SetRespinReel reads its starting grids as soon as the popup
// closes.
void ThemeZizurevabingo::OpenBonusPopup() {
  popup_ = SlotTools::CreatePopupWindow(gameId, "popup_featuregame", {}, true, false);
  SlotTools::ShowPopupWindow(popup_, "popup_open");
  Sound("respin_trigger");
  auto content = popup_ ? popup_->content() : nullptr;
  // The same popup serves both ends of the bonus: page 0 offers the start, page 1 shows the total.
  if (auto c = content ? content->GetController(0) : nullptr) c->SetSelectedIndex(0);
  auto start = content ? std::dynamic_pointer_cast<ui::Button>(content->FindChild("start")) : nullptr;
  auto go = [this, life = std::weak_ptr<int>(life_)] {
    // The closure holds a plain this pointer, so the weak token must be tested before any member
    // is touched; a click can come after the theme is gone.
    if (life.expired()) return;
    if (ui::Alive(popup_)) SlotTools::ClosePopupWindow(popup_, true);
    popup_.reset();
    SetRespinReel();
  };
  if (!start) {
    core::Log::Errorf("{}: \"popup_featuregame\" has no \"start\"; the bonus starts at once", gameId);
    go();
    return;
  }
  themekit::OfferOnce(start, go);
}

// The state is set before the grids are built, because the symbol hooks return at once unless
// isRespining is true and read _currentSpinIndex to pick the planned spin.
void ThemeZizurevabingo::SetRespinReel() {
  reel1.clear();
  reel2.clear();
  isRespining = true;
  _currentSpinIndex = 0;
  _featureJackpotApplied = false;
  gridsOnReels_ = false;
  if (!BuildFeatureGrids())
    core::Log::Errorf("{}: the feature grids have no mini reels; the bonus shows its plan without rolling",
                      gameId);
  for (int g = 0; g < 2; ++g) {
    for (int cell = 0; cell < kCells; ++cell) {
      View cellRoot =
          Comp(Comp(Comp(FeatureWheel, g == 0 ? "gide1" : "gide2"), fmt::format("n{}", cell % 5 + 1)),
               fmt::format("n{}", cell / 5 + 1));
      // Every symbol of the cell starts plain.
      for (const char* name : {"n0", "n3"}) {
        View s = Comp(cellRoot, name);
        if (!s) continue;
        themekit::Show(s->FindChild("mask"), false);
        if (auto first = s->GetController(0)) first->SetSelectedIndex(1);
        if (auto second = s->GetController(1)) second->SetSelectedIndex(0);
        themekit::Show(s->FindChild("icon"), false);
        themekit::Show(s->FindChild("coin"), false);
      }
      // A reel left stuck would neither roll nor be counted by StartGridSpin, so each is released
      // before the starting balls are placed.
      if (SingleReel* reel = gridsOnReels_ ? CellReel(g == 1, cell) : nullptr) reel->_stick = false;
      View root = FeatureCell(g == 1, cell);
      // Plain cells have no \"n0\" or \"n3\" for the loop above to reset. This has to come before
      // ShowFeatureCell, which may put the jackpot page on the same controller.
      if (!gridsOnReels_ && root) {
        if (auto first = root->GetController(0)) first->SetSelectedIndex(1);
        if (auto second = root->GetController(1)) second->SetSelectedIndex(0);
      }
      const BonusGrid& start = bonus_.start[static_cast<size_t>(g)];
      const bool ball = start.ball[static_cast<size_t>(cell)];
      // Face 4 is the ball. FillerFace(4) gives 0 to 3, so an empty cell never shows a ball's
      // face.
      ShowFeatureCell(g == 1, cell, ball, start.coins[static_cast<size_t>(cell)], ball ? 4 : FillerFace(4));
      if (!ball) continue;
      (g == 0 ? reel1 : reel2).emplace_back(cell, kBall);
      // A starting ball holds its cell, which therefore does not roll in any of the five spins.
      if (SingleReel* reel = gridsOnReels_ ? CellReel(g == 1, cell) : nullptr) reel->_stick = true;
    }
  }
  SetRespinTime(5);
  if (respinController) respinController->RespinCount = kBonusSpins;
  auto trans = gameview ? gameview->GetTransition(0) : nullptr;
  auto shown = [this, life = std::weak_ptr<int>(life_)] {
    if (!life.expired()) FiveSpins();
  };
  // Without a transition the page, the music and the first spin follow at once, so the bonus
  // cannot stall on a missing animation.
  if (!trans) {
    if (auto c = gameview ? gameview->GetController(0) : nullptr) c->SetSelectedIndex(1);
    SlotAudio::Inst().PlayMusic("feature", true, true);
    shown();
    return;
  }
  std::weak_ptr<ui::Component> weakView = gameview;
  // The page changes at the transition's \"trans\" label and the spins begin only when it has
  // finished playing. The hook keeps the view weakly, so it does nothing once the view is gone.
  trans->SetHook("trans", [weakView] {
    if (auto v = weakView.lock(); ui::Alive(v))
      if (auto c = v->GetController(0)) c->SetSelectedIndex(1);
    SlotAudio::Inst().PlayMusic("feature", true, true);
  });
  trans->Play(shown);
}

// [SECTION] the grids on the engine's reels

ResetableSymbol* ThemeZizurevabingo::FirstSymbol(bool grid2, int cell) const {
  if (!gridsOnReels_) return nullptr;
  SingleReel* reel = CellReel(grid2, cell);
  return reel ? reel->_symbols[0].get() : nullptr;
}

// The symbol is searched by address through both grids. When it is not found the outputs keep the
// caller's values, so cell should be preset to -1.
bool ThemeZizurevabingo::CellOfSymbol(const ResetableSymbol& s, bool& grid2, int& cell, bool& first) const {
  if (!gridsOnReels_) return false;
  for (int g = 0; g < 2; ++g) {
    for (int c = 0; c < kCells; ++c) {
      SingleReel* reel = CellReel(g == 1, c);
      if (!reel) continue;
      for (size_t i = 0; i < reel->_symbols.size(); ++i) {
        if (reel->_symbols[i].get() != &s) continue;
        grid2 = g == 1;
        cell = c;
        first = i == 0;
        return true;
      }
    }
  }
  return false;
}

int ThemeZizurevabingo::FillerFace(int faces) {
  // Plain faces pass by while a cell rolls; they draw nothing of the game's.
  filler_ = filler_ * 1103515245u + 12345u;
  // The sequence is separate from SlotRandom, so the number of faces shown cannot shift a game
  // result. From a filler_ of 0 the first state is 12345, whose upper bits are 0, giving face 0. A
  // count below 1 is treated as 1 to avoid dividing by zero.
  return static_cast<int>((filler_ >> 16) % static_cast<uint32_t>(std::max(faces, 1)));
}

// Both grids are built and checked in full before the game's reels are touched. Each early return
// therefore leaves the main reels in play and gridsOnReels_ false, and the bonus goes on without
// rolling.
bool ThemeZizurevabingo::BuildFeatureGrids() {
  SlotGame* game = SlotGame::Inst();
  if (!game) return false;
  // What the main reels show comes back with them.
  mainSymbols_.clear();
  // This must happen before ResetReels, as SetNormalReel rebuilds the main reels from these
  // symbols alone.
  for (const auto& reel : game->_reels) {
    std::vector<uint16_t> column;
    for (int r = 0; reel && r < game->_row; ++r)
      if (auto node = reel->GetSymbolNode(r)) column.push_back(node->_symbol);
    mainSymbols_.push_back(std::move(column));
  }
  std::array<std::vector<std::shared_ptr<SlotReel>>, 2> grids;
  for (int g = 0; g < 2; ++g) {
    View grid = Comp(FeatureWheel, g == 0 ? "gide1" : "gide2");
    for (int c = 0; c < 5; ++c) {
      View column = Comp(grid, fmt::format("n{}", c + 1));
      if (!column) return false;
      grids[static_cast<size_t>(g)].push_back(
          std::make_shared<SlotReel>(column, c, static_cast<uint16_t>(5), static_cast<uint16_t>(5), true));
    }
    for (const auto& reel : grids[static_cast<size_t>(g)]) {
      for (int p = 0; p < 5; ++p) {
        // One cell without a mini reel rejects both grids; a partly rolling grid could not be
        // tracked by rolling_.
        std::shared_ptr<SymbolNode> node = reel->GetSymbolNode(p);
        if (!node || !node->_reel || node->_reel->_symbols.empty()) return false;
      }
    }
  }
  // The game takes ownership of the new columns here. From this point CellReel finds feature cells
  // through the game's lists, which is why the flag is set only afterwards.
  game->ResetReels();
  game->SetReels(std::move(grids[0]));
  game->SetReels2(std::move(grids[1]));
  gridsOnReels_ = true;
  return true;
}

void ThemeZizurevabingo::SetSymbol(SymbolNode& node, uint16_t symbol, int index, bool end) {
  // A feature cell takes its faces from the bonus's face rule.
  if (node._reel) return;
  SlotGameTheme<>::SetSymbol(node, symbol, index, end);
}

void ThemeZizurevabingo::SpectialResetableSymbolReset(std::shared_ptr<ui::MovieClip> symbol,
                                                      std::shared_ptr<ui::Object> mask,
                                                      std::shared_ptr<ui::TextField> coinText, uint64_t,
                                                      ResetableSymbol& resetable, bool end, bool isReel2) {
  if (!isRespining) return;
  // The last frame is left out so that no filler shows it: a clip of five frames gives faces 0 to
  // 3 and keeps frame 4 for the ball.
  const int faces = symbol ? std::max(symbol->frameCount() - 1, 1) : 4;
  bool grid2 = !isReel2;
  int cell = -1;
  bool first = false;
  // The position comes from this search. If it fails, cell stays -1, no plan is looked up and the
  // symbol just gets a plain face.
  CellOfSymbol(resetable, grid2, cell, first);
  const int spin = std::clamp(_currentSpinIndex, 0, kBonusSpins - 1);
  const BonusGrid* planned = cell >= 0 ? &bonus_.after[static_cast<size_t>(spin)][grid2 ? 1 : 0] : nullptr;
  // Only the landing of a cell's shown symbol reveals the plan.
  const bool ball = end && first && planned && planned->ball[static_cast<size_t>(cell)];
  // While the cell is still rolling ball is false, so icon, coins and gold are cleared and nothing
  // of the result shows early.
  if (first && cell >= 0) {
    ShowFeatureCell(grid2, cell, ball, ball ? planned->coins[static_cast<size_t>(cell)] : 0,
                    ball ? 4 : FillerFace(faces));
    return;
  }
  ShowFace(resetable._root, symbol, FillerFace(faces));
  themekit::Show(mask, false);
  themekit::Show(resetable._root ? resetable._root->FindChild("icon") : nullptr, false);
  themekit::Show(coinText, false);
  resetable._gold = 0;
}

// Only a cell's shown symbol counts as its landing. Counting its other symbols too would bring
// rolling_ to zero before all cells had stopped.
void ThemeZizurevabingo::KnowSymOnReelDown(ResetableSymbol& symbol, bool isReel2) {
  if (!isRespining || !gridsOnReels_) return;
  bool grid2 = !isReel2;
  int cell = -1;
  bool first = false;
  if (!CellOfSymbol(symbol, grid2, cell, first) || !first) return;
  --rolling_;
  // The ball is read from the view, so the landing must already have gone through
  // SpectialResetableSymbolReset.
  if (ShowsBall(grid2, cell)) {
    auto& list = grid2 ? reel2 : reel1;
    auto it = std::find_if(list.begin(), list.end(), [cell](const auto& e) { return e.first == cell; });
    if (it == list.end()) list.emplace_back(cell, kBall);
    if (grid2 == _featureJackpotIsReel2 && cell == _featureJackpotCellIdx && !_featureJackpotApplied &&
        _featureJackpotControllerIndex >= 3) {
      View root = FeatureCell(grid2, cell);
      if (auto page = root ? root->GetController(0) : nullptr)
        page->SetSelectedIndex(_featureJackpotControllerIndex);
      _featureJackpotApplied = true;
    }
    // From now on the ball stays: later spins neither roll this cell nor count it.
    if (SingleReel* reel = CellReel(grid2, cell)) reel->_stick = true;
  }
  TryEndGridSpin();
}

// The engine's end report and the last landing may come in either order, so both try to end the
// spin and the later one succeeds.
void ThemeZizurevabingo::OnRespinSingleEnd() {
  if (!isRespining || !gridsOnReels_) return;
  gridSpinEnded_ = true;
  TryEndGridSpin();
}

void ThemeZizurevabingo::StartGridSpin() {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  Sound("respin_spin");
  rolling_ = 0;
  // The count must be complete before the engine starts, since each landing lowers it. With 6
  // balls held out of 50 cells it is 44; with every cell held it is 0 and only the engine's report
  // is awaited.
  for (int g = 0; g < 2; ++g)
    for (int cell = 0; cell < kCells; ++cell)
      if (SingleReel* reel = CellReel(g == 1, cell); reel && !reel->_stick) ++rolling_;
  gridSpinEnded_ = false;
  gridSpinOver_ = false;
  game->NewStartRespin(
      5, 5,
      [this, life = std::weak_ptr<int>(life_)] {
        if (!life.expired() && respinController) respinController->RemoveRespinCount(1);
      },
      5.0f);
}

void ThemeZizurevabingo::TryEndGridSpin() {
  // gridSpinOver_ lets the end through once per spin. Without it, a further report could schedule
  // AfterSpin twice and skip a spin.
  if (gridSpinOver_ || !gridSpinEnded_ || rolling_ > 0) return;
  gridSpinOver_ = true;
  const int spin = std::clamp(_currentSpinIndex, 0, kBonusSpins - 1);
  // What the reels landed against what the plan promised for this spin.
  uint64_t wrong = 0;
  // A difference is only counted in the statistics. The payout comes from bonus_.pays whatever the
  // screen shows.
  for (int g = 0; g < 2; ++g)
    for (int cell = 0; cell < kCells; ++cell)
      if (ShowsBall(g == 1, cell) !=
          bonus_.after[static_cast<size_t>(spin)][static_cast<size_t>(g)].ball[static_cast<size_t>(cell)])
        ++wrong;
  FeatureStats& stats = FeatureStats::Inst();
  stats.Count(kBonusFeature, "spins through the respin");
  if (wrong > 0) stats.Count(kBonusFeature, "plan violations", wrong);
  Later(0.5f, [this, spin] { AfterSpin(spin); });
}

// [SECTION] spins

void ThemeZizurevabingo::FiveSpins() {
  SetRespinTime(5);
  SlotGame* game = SlotGame::Inst();
  SlotRespinMaster& master = SlotRespinMaster::Inst();
  master.Reset(game ? game->GetBet() : bonus_.bet, 0);
  // The balls come from the plan: no scripted coin frame may land on a cell.
  master._frames.clear();
  _currentSpinIndex = 0;
  Respin();
}

// The counter drops before the spin runs, so the five spins show 4, 3, 2, 1 and 0. The longer wait
// after the first spin leaves time for the line animations of AfterSpin.
void ThemeZizurevabingo::Respin() {
  SetRespinTime(RespinCount - 1);
  Later(_currentSpinIndex == 0 ? 1.0f : 2.0f, [this] {
    if (gridsOnReels_) {
      StartGridSpin();
    } else {
      ShowSpin(_currentSpinIndex);
    }
  });
}

// This keeps the same books as the rolling path, the respin count, the ball lists and the
// half-second wait, so AfterSpin need not know which path ran.
void ThemeZizurevabingo::ShowSpin(int spin) {
  // Without mini reels in the package the grids show each spin's plan at once.
  Sound("respin_spin");
  if (respinController) respinController->RemoveRespinCount(1);
  const auto& after = bonus_.after[static_cast<size_t>(std::clamp(spin, 0, kBonusSpins - 1))];
  for (int g = 0; g < 2; ++g) {
    for (int cell = 0; cell < kCells; ++cell) {
      const bool ball = after[static_cast<size_t>(g)].ball[static_cast<size_t>(cell)];
      ShowFeatureCell(g == 1, cell, ball, after[static_cast<size_t>(g)].coins[static_cast<size_t>(cell)],
                      ball ? 4 : FillerFace(4));
      if (!ball) continue;
      auto& list = g == 0 ? reel1 : reel2;
      auto it = std::find_if(list.begin(), list.end(), [cell](const auto& e) { return e.first == cell; });
      if (it == list.end()) list.emplace_back(cell, kBall);
    }
  }
  Later(0.5f, [this, spin] { AfterSpin(spin); });
}

// The lit cells come from the planned grids after this spin, so lines completed on earlier spins
// are lit again along with the new ones.
void ThemeZizurevabingo::AfterSpin(int spin) {
  const auto& grids = bonus_.after[static_cast<size_t>(std::clamp(spin, 0, kBonusSpins - 1))];
  for (int g = 0; g < 2; ++g) {
    for (int cell : GetCompleteLineSymbols(grids[static_cast<size_t>(g)])) {
      View root = FeatureCell(g == 1, cell);
      if (auto second = root ? root->GetController(1) : nullptr) second->SetSelectedIndex(1);
      themekit::PlayLoop(root ? root->FindChild("bingo") : nullptr, "sym_ball3");
    }
  }
  // Spins count from 0, so spin 4 is the last: 4 + 1 reaches kBonusSpins and the bonus ends.
  if (spin + 1 >= kBonusSpins) {
    Later(1.0f, [this] { GameOver(); });
    return;
  }
  // The index must move on before Respin, which picks its delay by it; the symbol hooks then use
  // it to choose the planned grid.
  ++_currentSpinIndex;
  Respin();
}

void ThemeZizurevabingo::GameOver() {
  Sound("bingo_success");
  const auto& last = bonus_.after[kBonusSpins - 1];
  for (int g = 0; g < 2; ++g) {
    for (int cell = 0; cell < kCells; ++cell) {
      if (!last[static_cast<size_t>(g)].ball[static_cast<size_t>(cell)]) continue;
      View root = FeatureCell(g == 1, cell);
      if (!root) continue;
      // Balls off the complete lines are masked, which leaves exactly the cells of the payout
      // bright. The jackpot cell is among them only if it lies on a full line.
      const bool pays = IsOnCompleteLine(cell, last[static_cast<size_t>(g)]);
      themekit::Show(root->FindChild("mask"), !pays);
      if (!pays) continue;
      if (auto second = root->GetController(1)) second->SetSelectedIndex(1);
      std::weak_ptr<ui::Component> weak = root;
      themekit::PlayOnce(root->FindChild("bingo"), "sym_ball2", [weak] {
        auto r = weak.lock();
        themekit::PlayOnce(r ? r->FindChild("bingo") : nullptr, "sym_ball2", [weak] {
          if (auto rr = weak.lock())
            if (auto second = rr->GetController(1)) second->SetSelectedIndex(0);
        });
      });
    }
  }
  // The wait is a fixed time and does not depend on the animations above, so a missing \"bingo\"
  // part cannot hold up the payout.
  Later(3.0f, [this] { PlayLineCellCollect(); });
}

// [SECTION] payout

void ThemeZizurevabingo::PlayLineCellCollect() {
  auto at = std::make_shared<size_t>(0);
  auto step = std::make_shared<std::function<void()>>();
  std::weak_ptr<std::function<void()>> weakStep = step;
  *step = [this, at, weakStep] {
    auto next = weakStep.lock();
    if (!next) return;
    // With no payments at all this is true on the first run, and the bonus goes straight to the
    // finish and its total.
    if (*at >= bonus_.pays.size()) {
      auto light = gameview ? gameview->FindChild("finish_light") : nullptr;
      themekit::Show(light, true);
      Sound("finish_popup");
      std::weak_ptr<ui::Object> weakLight = light;
      themekit::PlayOnce(light, "duck_bg3", [weakLight] { themekit::Show(weakLight.lock(), false); });
      Later(4.0f, [this, next] {
        (void)next;
        ShowBonusTotal();
      });
      return;
    }
    // The payment is copied and the index moved on before anything is shown, so the next run takes
    // the next payment however this one ends.
    const BonusPay pay = bonus_.pays[(*at)++];
    View root = FeatureCell(pay.grid2, pay.cell);
    // Ball payments are 0.4 seconds apart and do not wait for the coin to arrive, so flights may
    // overlap.
    auto go = [this, next] { Later(0.4f, [next] { (*next)(); }); };
    const uint64_t coins = pay.coins;
    // A jackpot does wait: its step win and the next payment come only after its popup has closed.
    if (!pay.jackpot.empty()) {
      ShowJackpotTriggerPopup(pay.jackpot, coins, [coins, go] {
        SlotUIMaster::Inst().Trigger(SlotUIMSG::STEP_WIN, std::any(coins));
        go();
      });
      return;
    }
    if (auto second = root ? root->GetController(1) : nullptr) second->SetSelectedIndex(1);
    std::weak_ptr<ui::Component> weak = root;
    themekit::PlayOnce(root ? root->FindChild("bingo") : nullptr, "sym_ball2", [weak] {
      if (auto r = weak.lock())
        if (auto second = r->GetController(1)) second->SetSelectedIndex(0);
    });
    Sound("bingo_collect");
    FlyCoin(root, [coins] { SlotUIMaster::Inst().Trigger(SlotUIMSG::STEP_WIN, std::any(coins)); });
    go();
  };
  // This copy keeps the step alive until the first callback runs; the step's own reference is weak
  // and the local one ends with this method.
  auto hold = step;
  Later(0.0f, [hold] { (*hold)(); });
}

void ThemeZizurevabingo::ShowJackpotTriggerPopup(const std::string& name, uint64_t coins,
                                                 std::function<void()> done) {
  auto win = SlotTools::CreatePopupWindow(gameId, "jackpot_trigger", {}, true, false);
  SlotTools::ShowPopupWindow(win, "popup_open");
  Sound(name);
  auto content = win ? win->content() : nullptr;
  if (auto c1 = content ? content->GetController("c1") : nullptr) c1->SetSelectedPage(name);
  if (auto text = content ? std::dynamic_pointer_cast<ui::TextField>(content->FindChild("Coin")) : nullptr)
    text->SetText(SlotTools::FormatGoldUnit(num::BigInt(coins), 0, 11));
  Sound(name);
  Sound("jackpot_bg");
  auto close = std::dynamic_pointer_cast<ui::Button>(content ? content->FindChild("n6") : nullptr);
  auto finish = [win, done = std::move(done)] {
    if (ui::Alive(win)) SlotTools::ClosePopupWindow(win, true);
    if (done) done();
  };
  // The payout chain continues only through done, so without a button it must run here or the
  // bonus would stop at this payment.
  if (!close) {
    core::Log::Errorf("{}: \"jackpot_trigger\" has no \"n6\"; it closes at once", gameId);
    finish();
    return;
  }
  themekit::OfferOnce(close, finish);
}

void ThemeZizurevabingo::ShowBonusTotal() {
  const uint64_t total = bonus_.total;
  popup_ = SlotTools::CreatePopupWindow(gameId, "popup_featuregame", {}, true, false);
  SlotTools::ShowPopupWindow(popup_, "popup_open");
  Sound("popup_collect");
  auto content = popup_ ? popup_->content() : nullptr;
  if (auto c = content ? content->GetController(0) : nullptr) c->SetSelectedIndex(1);
  if (auto text = content ? std::dynamic_pointer_cast<ui::TextField>(content->FindChild("Coin")) : nullptr)
    text->SetText(SlotTools::FormatGoldUnit(num::BigInt(total), 0, 11));
  auto collect = std::dynamic_pointer_cast<ui::Button>(content ? content->FindChild("collect") : nullptr);
  // The return runs in a fixed order: close the popup, play the transition, restore the main
  // reels, show the big win, then end the feature and renew the card. The life token is tested
  // again at each delayed step.
  auto back = [this, total, life = std::weak_ptr<int>(life_)] {
    if (life.expired()) return;
    if (ui::Alive(popup_)) SlotTools::ClosePopupWindow(popup_, true);
    popup_.reset();
    auto shown = [this, total, life] {
      if (life.expired()) return;
      SetNormalReel();
      SlotGame* game = SlotGame::Inst();
      if (!game) return;
      // The feature ends and the card is renewed only once the big win has finished, so the next
      // round's card does not appear under it.
      SlotGameExtend::TriggerBigWin(*game, total, [this, total, life] {
        if (life.expired()) return;
        TaskTypeController::EndFeatureTirgger(total);
        FeatureStats::Inst().Count(kBonusFeature, "played to the end");
        RenewCard(true);
      });
      // The whole total is sent once. The STEP_WIN messages during the payout carried the same
      // coins one payment at a time.
      SlotUIMaster::Inst().TriggerGold(num::BigInt(total));
    };
    auto trans = gameview ? gameview->GetTransition(0) : nullptr;
    // Cleared before the transition, so symbol callbacks that still arrive from the feature grids
    // are ignored.
    isRespining = false;
    if (!trans) {
      if (auto c = gameview ? gameview->GetController(0) : nullptr) c->SetSelectedIndex(0);
      SlotAudio::Inst().PlayMusic("bg", true, true);
      shown();
      return;
    }
    std::weak_ptr<ui::Component> weakView = gameview;
    trans->SetHook("trans", [weakView] {
      if (auto v = weakView.lock(); ui::Alive(v))
        if (auto c = v->GetController(0)) c->SetSelectedIndex(0);
      SlotAudio::Inst().PlayMusic("bg", true, true);
    });
    trans->Play(shown);
  };
  if (!collect) {
    core::Log::Errorf("{}: \"popup_featuregame\" has no \"collect\"; the bonus ends at once", gameId);
    back();
    return;
  }
  themekit::OfferOnce(collect, back);
}

void ThemeZizurevabingo::SetNormalReel() {
  // The feature cells go back to their plain pages while the bonus is closing, so the next one
  // does not open with old marks or masks.
  for (int g = 0; g < 2; ++g) {
    for (int cell = 0; cell < kCells; ++cell) {
      View root = FeatureCell(g == 1, cell);
      if (!root) continue;
      if (auto first = root->GetController(0)) first->SetSelectedIndex(1);
      if (auto second = root->GetController(1)) second->SetSelectedIndex(0);
      themekit::Show(root->FindChild("mask"), false);
    }
  }
  reel1.clear();
  reel2.clear();
  SlotGame* game = SlotGame::Inst();
  // If the grids never took the engine's reels, the main reels are still in place and must not be
  // rebuilt.
  if (!gridsOnReels_ || !game) return;
  // Cleared before the lists are replaced, or a lookup through CellReel would take the main reels
  // for feature columns.
  gridsOnReels_ = false;
  game->ResetReels();
  View parent = Comp(MainWheel, "Wheel_Bg");
  if (!parent) parent = MainWheel;
  std::vector<std::shared_ptr<SlotReel>> reels;
  std::vector<std::vector<std::shared_ptr<SymbolNode>>> nodes;
  for (int c = 0; c < game->_col; ++c) {
    View view = Comp(parent, fmt::format("r{}", c + 1));
    if (!view) {
      core::Log::Errorf("{}: the main reels have no \"r{}\"", gameId, c + 1);
      continue;
    }
    view->SetAlpha(1);
    auto reel = std::make_shared<SlotReel>(view, c, static_cast<uint16_t>(game->_row),
                                           static_cast<uint16_t>(game->_col), false);
    std::vector<std::shared_ptr<SymbolNode>> column;
    for (int r = 0; r < game->_row; ++r) {
      std::shared_ptr<SymbolNode> node = reel->GetSymbolNode(r);
      // A column with nothing saved gives an empty list, and its nodes then keep the symbols they
      // were built with.
      const auto& kept = static_cast<size_t>(c) < mainSymbols_.size() ? mainSymbols_[static_cast<size_t>(c)]
                                                                      : std::vector<uint16_t>{};
      // Rows use the same node index as when they were saved, so each symbol returns to its own
      // place.
      if (node && static_cast<size_t>(r) < kept.size()) node->SetFrame(kept[static_cast<size_t>(r)], true);
      column.push_back(std::move(node));
    }
    nodes.push_back(std::move(column));
    reels.push_back(std::move(reel));
  }
  // The effects must be given the new nodes, because the ones they knew belonged to the reels that
  // the feature grids replaced.
  SlotEffect::Inst().ResetSymbolNodes();
  SlotEffect::Inst().SetSymbolNodes(std::move(nodes));
  game->SetReels(std::move(reels));
}
