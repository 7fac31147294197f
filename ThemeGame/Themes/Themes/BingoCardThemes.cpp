/*
 * Keeps the one shared bingo card in step with the chosen bet, and turns its state into board
 * redraws, forced balls, digest text and statistics. The functions work on the SlotGame, SlotBet,
 * SlotBingoFeature and SlotBingoBoard singletons, while the caller owns the current bet and the
 * set of fresh bets. SwapCard saves, loads or seeds the card and updates both caller values;
 * AddCardDigest uses such values to choose which cards to print. PlaceCentreWild and ForceComplete
 * write into the spin's result cells and mark them occupied.
 */
#include "ThemeGame/Themes/Themes/BingoCardThemes.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "ThemeGame/SlotBingoFeature/SlotBingoBoard.h"
#include "ThemeGame/SlotBingoFeature/SlotBingoFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotStickyFeature.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotBet.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/ui/Component.h"

namespace bingocard {

namespace {

// Falls back to 5 when there is no game or its width is not set, so the division in SeedCard never
// has a zero divisor.
int Columns() {
  SlotGame* g = SlotGame::Inst();
  return g && g->_col > 0 ? g->_col : 5;
}

void CardText(std::string& out, const SlotBingoFeature::Card& c) {
  // A grid with target 50, value 20 and no jackpot prints as "50/20,"; a jackpot name follows the
  // value after a colon.
  for (const BingoGrid& g : c.grids)
    out += fmt::format("{}/{}{}{},", g.target, g.value, g.jackpot.empty() ? "" : ":", g.jackpot);
  auto list = [&out](const char* name, const std::vector<uint16_t>& l) {
    out += name;
    for (uint16_t v : l)
      out += fmt::format(" {}", v);
  };
  list(" active", c.activedCells);
  list(" held", c.selectedCells);
  list(" lines", c.selectedLines);
  list(" extra", c.extraCells);
  out += fmt::format(" level {}", c.betLevel);
}

}  // namespace

void SeedCard(bool lineChecks) {
  const int cols = Columns();
  SlotBingoFeature::Inst().OnCreated([lineChecks, cols](int symbol, int cell) {
    if (symbol < 0 || !lineChecks) return;
    // Cells are numbered row by row: with 5 columns, cell 7 is row 1, column 2.
    SlotBingoBoard::Inst().OnCollect(cell / cols, cell % cols);
  });
}

uint64_t HighestUnlockedBet() {
  const SlotBet& bets = SlotBet::Inst();
  const auto& levels = bets._betLevels;
  if (levels.empty()) return 0;
  const int i = bets._maxBetLevel;
  // The sign is tested before the cast, since a negative index would become a huge size_t. With 4
  // levels, index 3 is used as it is, while -1 and 4 both give the last level.
  return i >= 0 && static_cast<size_t>(i) < levels.size() ? levels[static_cast<size_t>(i)].second
                                                          : levels.back().second;
}

bool SwapCard(uint64_t& currentBet, uint64_t newBet, const SwapRules& rules, std::set<uint64_t>& fresh) {
  SlotBingoFeature& card = SlotBingoFeature::Inst();
  bool made = false;
  // Replaces the live card, so whatever it held must be saved, or known to be a copy, before this
  // runs.
  auto make = [&](bool lineChecks) {
    card.Reset();
    SeedCard(lineChecks);
    card.SaveWithBet(newBet);
    fresh.insert(newBet);
  };
  if (currentBet != 0) {
    // The old card is saved first because loading or making the next one takes its place in the
    // same singleton.
    card.SaveWithBet(currentBet);
    if (!card.LoadWithBet(newBet)) {
      make(rules.newCardLineChecks);
      made = true;
    }
  } else if (!card.LoadWithBet(newBet)) {
    // The card opened at load belongs to the highest unlocked bet, unless a
    // bet has a card of its own already: the opened card is then a copy of
    // that bet's (the game-wide file of the bet last played), and a second
    // copy would pay its cells twice.
    const uint64_t top = HighestUnlockedBet();
    // One saved card at any bet level is enough; after the first hit the || skips the remaining
    // peeks.
    bool owned = false;
    SlotBingoFeature::Card saved;
    for (const auto& level : SlotBet::Inst()._betLevels)
      owned = owned || card.PeekWithBet(level.second, saved);
    if (!owned) card.SaveWithBet(top);
    // With top bet 1000 and no saved cards, switching to 1000 keeps the opened card, while
    // switching to 200 leaves it stored under 1000 and makes a new one for 200. The new bet joins
    // fresh here too, but the result stays false.
    if (owned || newBet != top) make(true);
  }
  currentBet = newBet;
  card._currentBet = newBet;
  return made;
}

void RefreshBingoUI() {
  SlotBingoBoard& board = SlotBingoBoard::Inst();
  if (!board.bound()) return;
  SlotGame* g = SlotGame::Inst();
  const int rows = g ? g->_row : 0;
  const int cols = g ? g->_col : 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c)
      board.OnCollect(r, c);
  }
}

void RegisterCentreWild() {
  SlotGame* g = SlotGame::Inst();
  if (!g || g->_WILD < 0) return;
  SlotStickyFeature::Inst().AddSymbol(static_cast<uint16_t>(g->_WILD), 2, 2, 1);
}

void PlaceCentreWild() {
  SlotGame* g = SlotGame::Inst();
  if (!g || g->_WILD < 0 || g->_row <= 0 || g->_col <= 0) return;
  // In a 5 by 5 grid this is 5 * 2 + 2 = 12, the middle cell.
  const auto centre = static_cast<uint16_t>(g->_col * (g->_row / 2) + g->_col / 2);
  if (centre >= g->_resultSymbols.size()) return;
  g->_resultSymbols[centre] = static_cast<uint16_t>(g->_WILD);
  g->_occupiedCells[centre] = true;
}

void ForceComplete() {
  SlotGame* g = SlotGame::Inst();
  SlotBingoFeature& card = SlotBingoFeature::Inst();
  if (!g || !card.attached() || card.IsComplete()) return;
  // The ball is worth exactly what the cell lacks: target 50 and value 20 give 30 coins. A full
  // cell is skipped, so a cell in both lists is paid once.
  auto fill = [&](uint16_t cell) {
    BingoGrid* grid = card.GetGrid(cell);
    if (!grid || cell >= g->_resultSymbols.size() || grid->value >= grid->target) return;
    const uint64_t amount = grid->target - grid->value;
    grid->value = grid->target;
    g->_resultSymbols[cell] = card.GetSym();
    g->_coins[cell] += amount;
    g->_occupiedCells[cell] = true;
  };
  for (uint16_t cell : card.activedCells)
    fill(cell);
  for (uint16_t cell : card.selectedCells)
    fill(cell);
  // The lists are emptied only after both loops have read them, and OnSpin then runs on grids that
  // are already full.
  card.activedCells.clear();
  card.selectedCells.clear();
  card.OnSpin();
}

void AddCardDigest(std::string& out, uint64_t bet, uint64_t liveBet, const std::set<uint64_t>& fresh) {
  SlotBingoFeature& card = SlotBingoFeature::Inst();
  if (!card.attached()) return;
  // Ordered by bet, so the text does not depend on when the live card is added.
  std::map<uint64_t, SlotBingoFeature::Card> cards;
  for (const auto& [level, b] : SlotBet::Inst()._betLevels) {
    (void)level;
    // The live bet is left to the line after the loop, which takes the card from memory instead of
    // its saved form. A bet of 0 asks for every bet.
    if (b == liveBet || fresh.count(b) || (bet != 0 && b != bet)) continue;
    SlotBingoFeature::Card c;
    if (card.PeekWithBet(b, c)) cards[b] = std::move(c);
  }
  if (liveBet != 0 && !fresh.count(liveBet) && (bet == 0 || bet == liveBet)) cards[liveBet] = card.card();
  for (const auto& [b, c] : cards) {
    out += fmt::format("card at {}: ", b);
    CardText(out, c);
    out += "\n";
  }
}

void CountBalls(const std::string& feature, const std::vector<float>& table) {
  SlotGame* g = SlotGame::Inst();
  SlotBingoFeature& card = SlotBingoFeature::Inst();
  if (!g || !card.attached()) return;
  FeatureStats& stats = FeatureStats::Inst();
  const uint64_t bet = g->GetBet();
  if (card.IsComplete()) {
    // The completing spin fills the held cells to their targets, no draws.
    stats.Count(feature, fmt::format("cards at bet {}", bet));
    return;
  }
  if (bet == 0) return;
  // The multiples the table can give, each with its share of the draws.
  thread_local std::vector<std::pair<float, std::string>> names;
  // The names are rebuilt only when a different table comes in, and each thread has its own cache.
  thread_local std::vector<float> namedFor;
  if (namedFor != table) {
    namedFor = table;
    names.clear();
    // Pairs with the same multiple are summed under one name.
    std::map<float, float> share;
    float before = 0;
    for (size_t i = 0; i + 1 < table.size(); i += 2) {
      // A share is cut to what is left of 1: chances 0.5, 0.3 and 0.4 count as 0.5, 0.3 and 0.2.
      const float p = std::max(0.0f, std::min(table[i], 1.0f - before));
      before += table[i];
      share[table[i + 1]] += p;
    }
    for (const auto& [m, p] : share)
      names.emplace_back(m, fmt::format("ball {}x (table {:.0f}%)", m, p * 100));
  }
  for (const auto& [cell, value] : g->_coins) {
    (void)cell;
    const double m = static_cast<double>(value) / static_cast<double>(bet);
    const std::string* name = nullptr;
    for (const auto& [multiple, n] : names) {
      // Amounts are the float product floored to whole coins: within a coin,
      // or the float's own rounding at large bets, of the multiple.
      const double off = std::fabs(m - multiple) * static_cast<double>(bet);
      // At bet 150 a 0.25 ball is 37.5, floored to 37, which is half a coin off and matches. The
      // names run from the smallest multiple up, and the first match wins.
      if (off <= 1.0 || off <= 1e-6 * static_cast<double>(value) || (multiple * bet < 1 && value == 1)) {
        name = &n;
        break;
      }
    }
    stats.Count(feature, name ? *name : std::string("ball off the table"));
  }
}

std::vector<ui::Ptr<ui::Object>> FindLights(const ui::Ptr<ui::Component>& parent, const std::string& prefix,
                                            bool tryselect) {
  std::vector<ui::Ptr<ui::Object>> out;
  for (int k = 1; k <= 25; ++k) {
    ui::Ptr<ui::Object> light;
    if (parent) {
      if (tryselect) light = parent->FindChild(fmt::format("select_light{}", k));
      if (!light) light = parent->FindChild(fmt::format("{}{}", prefix, k));
    }
    if (light) light->SetVisible(false);
    // Missing lights are pushed as empty entries, so light k stays at index k - 1.
    out.push_back(std::move(light));
  }
  return out;
}

bool LightOf(const std::any& payload, int& index, bool& visible) {
  // The pointer form of any_cast gives null on another payload type instead of throwing; index and
  // visible are then left untouched.
  const auto* v = std::any_cast<std::array<float, 3>>(&payload);
  if (!v) return false;
  // A payload of 2, 3, 1 gives 2 + 5 * 3 = 17, visible.
  index = static_cast<int>((*v)[0]) + 5 * static_cast<int>((*v)[1]);
  visible = (*v)[2] == 1.0f;
  return true;
}

}  // namespace bingocard
