// Index: [SECTION] lines and attach · [SECTION] values · [SECTION] building a
// card · [SECTION] seeding and marking · [SECTION] bets and files ·
// [SECTION] payout

#include "ThemeGame/SlotBingoFeature/SlotBingoFeature.h"

#include <algorithm>
#include <any>
#include <string>
#include <utility>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"
#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"

namespace {

// Redraws of a line or a held-back cell, and budget passes, before a card
// gives up on its plan: the 5 x 5 layout needs a handful; more means a value
// table too small for the bet, which would otherwise spin for ever.
constexpr int kMaxRedraws = 1000;
constexpr int kMaxPasses = 100000;

SlotGame* Game() {
  return SlotGame::Inst();
}

uint64_t CurrentBet() {
  SlotGame* g = Game();
  return g ? g->GetBet() : 0;
}

int PlayerBetLevel() {
  const SlotPlayer* p = SlotPlayer::Inst();
  return p ? p->GetBetLevel() : 0;
}

// The page name of the centre cell, which Layout stores as that cell's jackpot name.
std::string CentrePage() {
  SlotGame* g = Game();
  return g && g->gameTheme ? g->gameTheme->BingoCenterCellPage() : std::string("wild");
}

template <class List>
bool Has(const List& list, uint16_t v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

template <class List>
void Remove(List& list, uint16_t v) {
  list.erase(std::remove(list.begin(), list.end(), v), list.end());
}

// A static list, so the lookups below can return a reference even when they find nothing.
const std::vector<uint16_t>& Empty() {
  static const std::vector<uint16_t> none;
  return none;
}

}  // namespace

SlotBingoFeature& SlotBingoFeature::Inst() {
  return core::Lazy<SlotBingoFeature>::Inst();
}

// [SECTION] lines and attach

void SlotBingoFeature::BuildLines() {
  lineCells.clear();
  cellLine.clear();
  for (int i = 0; i < rows_; ++i) {
    auto& line = lineCells[static_cast<uint16_t>(i)];
    for (int c = 0; c < cols_; ++c)
      line.push_back(static_cast<uint16_t>(i * cols_ + c));
  }
  for (int j = 0; j < cols_; ++j) {
    auto& line = lineCells[static_cast<uint16_t>(rows_ + j)];
    for (int r = 0; r < rows_; ++r)
      line.push_back(static_cast<uint16_t>(r * cols_ + j));
  }
  // The diagonals are written out for 5 x 5, the only size Start accepts. Both contain the centre,
  // cell 12.
  lineCells[10] = {20, 16, 12, 8, 4};
  lineCells[11] = {0, 6, 12, 18, 24};
  // The reverse map, from a cell to its lines: cell 12 is on 2, 7, 10 and 11, and cell 1 on 0 and
  // 5.
  for (const auto& [id, cells] : lineCells) {
    for (uint16_t cell : cells)
      cellLine[cell].push_back(id);
  }
}

bool SlotBingoFeature::Start(const std::string& id) {
  SlotGame* g = Game();
  const int rows = g ? g->_row : 0;
  const int cols = g ? g->_col : 0;
  // Refused before any field is set, so a rejected board leaves the previous state alone.
  if (rows != 5 || cols != 5) {
    core::Log::Errorf("SlotBingoFeature: {} has a {} x {} board; the card needs 5 x 5, the feature stays off",
                      id, cols, rows);
    return false;
  }
  // Size and game id have to be set before anything is loaded: reading checks a file against the
  // size, and file names begin with the id.
  rows_ = rows;
  cols_ = cols;
  // For 5 x 5 this is 2 * 5 + 2 = 12.
  centre_ = (rows / 2) * cols + cols / 2;
  gameId = id;
  _currentBet = CurrentBet();
  // The theme's card is the card of the bet played when the game was left;
  // the bet in play now has its own file when it was played before.
  const bool read = LoadWithBet(_currentBet) || ReadFile(gameId + "sbgf");
  if (lineCells.empty()) BuildLines();
  // A new card draws its amounts from the value table, so AddSym has to come before Start.
  // firstTime is on for this one Reset and limits the multiplier to 2 instead of 100.
  if (!read) {
    firstTime = true;
    Reset();
    firstTime = false;
  }
  return true;
}

// Holds a single symbol; a second call replaces the first. The table is a flat list of pairs,
// weight first and value second.
void SlotBingoFeature::AddSym(uint16_t symbol, std::shared_ptr<std::vector<float>> table) {
  sym = symbol;
  weights = std::move(table);
}

// The argument is ignored because there is one symbol at most; removing it ends the feature for
// this game.
void SlotBingoFeature::RmSym(uint16_t) {
  ClearSyms();
}

void SlotBingoFeature::ClearSyms() {
  // Saving comes first: the file names need gameId, and the card is emptied below.
  Save();
  if (_currentBet != 0) SaveWithBet(_currentBet);
  sym = 0;
  gameId.clear();
  // The table is shared with whoever passed it to AddSym, so this empties it for them as well.
  if (weights) weights->clear();
  grids.clear();
  activedCells.clear();
  selectedCells.clear();
  selectedLines.clear();
  bingo = false;
  _currentBet = 0;
  betSwap = nullptr;
}

// [SECTION] values

float SlotBingoFeature::RandomValue() const {
  if (!weights || weights->size() < 2) {
    core::Log::Warning("SlotBingoFeature: the value table is empty; the cell gets 0");
    return 0;
  }
  const float u = SlotRandom::GetSlotRandom();
  // Starting the running sum at downWeight widens the first entry's share at the cost of the last
  // ones. With the pairs (0.5, 1), (0.3, 2), (0.2, 5), a draw of 0.7 gives 2; with downWeight 0.3
  // the sums become 0.8, 1.1 and 1.3, and the same draw gives 1.
  float sum = downWeight;
  const auto& w = *weights;
  for (size_t i = 0; i + 1 < w.size(); i += 2) {
    sum += w[i];
    if (u <= sum) return w[i + 1];
  }
  // Weights that add up to less than the draw fall back to the first value.
  return w[1];
}

uint64_t SlotBingoFeature::Amount(uint64_t bet) const {
  const float v = RandomValue() * static_cast<float>(bet);
  // At least 1 coin, so every amount brings the budget loops in Layout closer to their end. A
  // value of 0.004 on a bet of 100 would otherwise round down to 0.
  return std::max<uint64_t>(1, v > 0 ? static_cast<uint64_t>(v) : 0);
}

// [SECTION] building a card

void SlotBingoFeature::Reset() {
  grids.clear();
  activedCells.clear();
  selectedLines.clear();
  selectedCells.clear();
  extraCells.clear();
  winCells.clear();
  // The level this card starts from; OnBetChanged measures later rises against it.
  betLevel = PlayerBetLevel();
  downWeight = 0;
  if (rows_ == 0 || lineCells.empty()) {
    core::Log::Error("SlotBingoFeature: no card without a started theme");
    return;
  }
  // The larger of the two bets sizes the card, so lowering the bet just before a new card does not
  // shrink it below HistoryBet.
  const uint64_t bet = std::max<uint64_t>(SlotTools::HistoryBet(), CurrentBet());
  // Splits the card's worth into two budgets. With bet 1000 and draws of 0.5 and 0.5, the
  // multiplier is 50 and the worth 50000; 0.5 * 0.4 of it, about 10000, becomes rtp for the
  // winning lines, and about 40000 stays in targetBetCoin for the filler cells.
  const float multiplier = SlotRandom::GetSlotRandom() * (firstTime ? 2.0f : 100.0f);
  int64_t targetBetCoin = static_cast<int64_t>(static_cast<double>(multiplier) * static_cast<double>(bet));
  const int64_t rtp = static_cast<int64_t>(static_cast<double>(SlotRandom::GetSlotRandom()) * 0.4 *
                                           static_cast<double>(targetBetCoin));
  targetBetCoin -= rtp;
  const float u = SlotRandom::GetSlotRandom();
  // Number of winning lines: a draw up to 0.8 gives one, up to 0.95 two, above that three.
  int k = 3;
  if (u <= 0.8f) {
    k = 1;
  } else if (u <= 0.95f) {
    k = 2;
  }
  Layout(k, multiplier, rtp, targetBetCoin, bet);
  // Allows OnCreated to seed this card, once.
  reseted = true;
}

// Plans a card in steps: pick the lines that will win, add filler cells that complete nothing, set
// the centre, hold back a cell per line, then spread rtp over the line cells and targetBetCoin
// over the fillers. Only targets are set; apart from the centre, values stay 0 until cells are
// marked.
void SlotBingoFeature::Layout(int k, float multiplier, int64_t rtp, int64_t targetBetCoin, uint64_t bet) {
  const int n = rows_ * cols_;
  const auto centre = static_cast<uint16_t>(centre_);
  // The centre counts as filled from the start, so a line through it needs just four more cells.
  std::set<uint16_t> occupied{centre};
  int centreCount = 0;

  for (int draws = 0; static_cast<int>(selectedLines.size()) < k; ++draws) {
    if (draws >= kMaxRedraws) {
      core::Log::Errorf("SlotBingoFeature: no {} distinct lines after {} draws; the card keeps {}", k, draws,
                        selectedLines.size());
      break;
    }
    core::Log::Debug("while 306");
    const auto line = static_cast<uint16_t>(SlotRandom::GetSlotRandom(kLines));
    if (Has(selectedLines, line)) continue;
    selectedLines.push_back(line);
    for (uint16_t cell : lineCells[line]) {
      occupied.insert(cell);
      if (cell == centre) {
        // Counts the winning lines through the centre; the centre itself stays out of winCells, as
        // it gets no coins.
        ++centreCount;
      } else {
        winCells.insert(cell);
      }
    }
  }

  std::vector<uint16_t> free;
  for (int cell = 0; cell < n; ++cell) {
    if (!occupied.count(static_cast<uint16_t>(cell))) free.push_back(static_cast<uint16_t>(cell));
  }
  SlotTools::Shuffle(free);
  int tries = static_cast<int>(free.size());
  // A multiplier above 20 tries every free cell. A smaller one tries a random number plus 2, which
  // can exceed the cells there are, so the loop also stops when free runs out.
  if (multiplier <= 20) tries = SlotRandom::GetSlotRandom(static_cast<int>(free.size())) + 2;
  for (int t = 0; t < tries && !free.empty(); ++t) {
    const uint16_t cell = free.back();
    free.pop_back();
    occupied.insert(cell);
    bool completes = false;
    for (uint16_t line : cellLine[cell]) {
      const auto& cells = lineCells[line];
      // A filler that would fill a line is taken back, so no line outside the selected ones can be
      // completed by fillers.
      if (std::all_of(cells.begin(), cells.end(), [&](uint16_t c) { return occupied.count(c) != 0; })) {
        completes = true;
        break;
      }
    }
    if (completes) {
      occupied.erase(cell);
    } else {
      extraCells.push_back(cell);
    }
  }

  grids.assign(static_cast<size_t>(n), BingoGrid{});
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < cols_; ++c) {
      BingoGrid& g = grids[static_cast<size_t>(r * cols_ + c)];
      g.r = static_cast<uint16_t>(r);
      g.c = static_cast<uint16_t>(c);
    }
  }
  BingoGrid& mid = grids[centre];
  mid.jackpot = CentrePage();
  if (centreCount > 0) {
    // A multiplier from 2 to 5, set only when a winning line runs through the centre.
    mid.value = static_cast<uint64_t>(2 + SlotRandom::GetSlotRandom(4));
    // Settle will multiply the cells on these lines, so the budget is cut beforehand. With rtp
    // 10000, one such line and a multiplier of 4, 2500 is spread and grows back to about 10000.
    rtp /= static_cast<int64_t>(centreCount) * static_cast<int64_t>(mid.value);
  }

  // A cell where two winning lines cross is listed twice and gets two amounts in each pass.
  std::vector<uint16_t> working;
  for (uint16_t line : selectedLines) {
    const auto& cells = lineCells[line];
    for (int draws = 0;; ++draws) {
      if (draws >= kMaxRedraws) {
        core::Log::Errorf("SlotBingoFeature: line {} has no cell to hold back", line);
        break;
      }
      core::Log::Debug("while 447");
      const uint16_t cell =
          cells[static_cast<size_t>(SlotRandom::GetSlotRandom(static_cast<int>(cells.size())))];
      if (cell == centre) continue;
      // One cell per line is held back and gets its coins last, in Apply. Two lines may draw the
      // same cell, which then serves both.
      if (!Has(selectedCells, cell)) selectedCells.push_back(cell);
      break;
    }
    for (uint16_t cell : cells) {
      if (cell != centre) working.push_back(cell);
    }
  }
  for (uint16_t cell : selectedCells) {
    const uint64_t target = Amount(bet);
    grids[cell].target = target;
    // Held-back cells are paid for first; rtp may already be negative after this.
    rtp -= static_cast<int64_t>(target);
  }

  int passes = 0;
  // The body runs at least once, so each line cell that is not held back gets a target even when
  // the budget is already used up. A pass is always finished, so the sum can end somewhat above
  // the budget.
  do {
    core::Log::Debug("while 408");
    bool spent = false;
    for (uint16_t cell : working) {
      if (Has(selectedCells, cell)) continue;
      const uint64_t amount = Amount(bet);
      rtp -= static_cast<int64_t>(amount);
      grids[cell].target += amount;
      if (!Has(activedCells, cell)) activedCells.push_back(cell);
      spent = true;
    }
    // Nothing was spent because every cell is held back; further passes would change nothing.
    if (!spent) break;
  } while (rtp > 0 && ++passes < kMaxPasses);
  if (rtp > 0) core::Log::Warningf("SlotBingoFeature: {} coins of the line budget left unspent", rtp);

  // Without filler cells this budget is dropped, not moved to the lines.
  if (!extraCells.empty() && targetBetCoin >= 1) {
    passes = 0;
    do {
      core::Log::Debug("while 503");
      for (uint16_t cell : extraCells) {
        const uint64_t amount = Amount(bet);
        targetBetCoin -= static_cast<int64_t>(amount);
        grids[cell].target += amount;
        // Fillers are listed in activedCells as well, so Apply has to bring them to their targets
        // too before it releases the held-back cells.
        if (!Has(activedCells, cell)) activedCells.push_back(cell);
      }
    } while (targetBetCoin > 0 && ++passes < kMaxPasses);
    if (targetBetCoin > 0)
      core::Log::Warningf("SlotBingoFeature: {} coins of the filler budget left unspent", targetBetCoin);
  }
}

// [SECTION] seeding and marking

void SlotBingoFeature::OnCreated(const std::function<void(int symbol, int cell)>& listener) {
  // Works once per card built by Reset; later calls return without calling listener.
  if (!reseted) return;
  reseted = false;
  std::vector<uint16_t> seeded;
  auto seed = [&seeded](uint16_t cell) {
    if (!Has(seeded, cell)) seeded.push_back(cell);
  };
  SlotGame* g = Game();
  if (SlotRandom::GetSlotRandom() > 0.5f && gameId != "theme_zizurevabingo" && !activedCells.empty()) {
    const int attempts = SlotRandom::GetSlotRandom(5);
    for (int a = 0; a < attempts && !activedCells.empty(); ++a) {
      const uint16_t cell =
          activedCells[static_cast<size_t>(SlotRandom::GetSlotRandom(static_cast<int>(activedCells.size())))];
      // Cells on a winning line are ten times as likely to get a jackpot.
      const float weight = winCells.count(cell) ? 10.0f : 1.0f;
      std::string name;
      if (SlotRandom::GetSlotRandom() < 0.5f && g) {
        const float draw = SlotRandom::GetSlotRandom();
        float sum = 0;
        for (const auto& jackpot : g->_jackpotList) {
          if (!jackpot) continue;
          // With rates 0.01 and 0.02 on a winning cell the sums are 0.1 and 0.3: a draw of 0.25
          // picks the second jackpot, and a draw of 0.5 picks none, which uses up the attempt.
          sum += jackpot->_rate * weight;
          if (sum >= draw) {
            name = jackpot->_name;
            break;
          }
        }
      }
      if (name.empty()) continue;
      BingoGrid& grid = grids[cell];
      grid.jackpot = name;
      // The name now decides what the cell pays. Value 1 marks it, and leaving both lists keeps
      // Apply from adding coins to it.
      grid.target = 0;
      grid.value = 1;
      seed(cell);
      Remove(activedCells, cell);
      Remove(extraCells, cell);
    }
  }
  // With two jackpots or fewer, 2 to 4 draws place coins as well. The same cell may come up again:
  // its value is then replaced, and it is still reported once.
  if (seeded.size() <= 2 && !activedCells.empty()) {
    const int times = 2 + SlotRandom::GetSlotRandom(3);
    const uint64_t bet = CurrentBet();
    for (int i = 0; i < times; ++i) {
      const uint16_t cell =
          activedCells[static_cast<size_t>(SlotRandom::GetSlotRandom(static_cast<int>(activedCells.size())))];
      const float v = RandomValue() * static_cast<float>(bet);
      grids[cell].value = v > 0 ? static_cast<uint64_t>(v) : 0;
      seed(cell);
    }
  }
  if (!listener) return;
  if (seeded.empty()) {
    // Tells the listener that the card starts without any marked cell.
    listener(-1, -1);
    return;
  }
  for (uint16_t cell : seeded)
    listener(sym, cell);
}

// Marks cells for one spin, up to 5. While activedCells has entries, random ones receive coins and
// leave the list on reaching their target. Once it is empty, the next call that draws more than 0
// gives the held-back cells their whole target, which completes the selected lines.
void SlotBingoFeature::Apply(const std::function<void(uint16_t, uint16_t, uint64_t)>& listener) {
  if (grids.empty()) return;
  const int n = SlotRandom::GetSlotRandom(6);
  if (n == 0) return;
  const uint64_t bet = CurrentBet();
  // Adds one amount and returns whether the target is reached; the value may end up above it.
  auto fill = [&](uint16_t cell) {
    BingoGrid& g = grids[cell];
    const uint64_t amount = Amount(bet);
    g.value += amount;
    if (listener) listener(cell, sym, amount);
    return g.value >= g.target;
  };
  auto spare = [&](int count) {
    if (extraCells.empty()) return;
    for (int i = 0; i < count; ++i)
      fill(extraCells[static_cast<size_t>(SlotRandom::GetSlotRandom(static_cast<int>(extraCells.size())))]);
  };
  if (!activedCells.empty()) {
    std::set<uint16_t> taken;
    for (int i = 0; i < n && !activedCells.empty(); ++i) {
      const uint16_t cell =
          activedCells[static_cast<size_t>(SlotRandom::GetSlotRandom(static_cast<int>(activedCells.size())))];
      // A cell gets coins at most once per call. Repeated draws are not lost: with n = 4 and 3
      // different cells, one spare mark goes to a filler.
      if (!taken.insert(cell).second) continue;
      if (fill(cell)) Remove(activedCells, cell);
    }
    spare(n - static_cast<int>(taken.size()));
    return;
  }
  // The held-back cells count towards n: with n = 3 and one held back, fillers get 2 marks. A
  // negative count gives none.
  spare(n - static_cast<int>(selectedCells.size()));
  for (uint16_t cell : selectedCells) {
    BingoGrid& g = grids[cell];
    g.value = g.target;
    if (listener) listener(cell, sym, g.target);
  }
  // Emptied so that later calls do not report these cells again.
  selectedCells.clear();
}

void SlotBingoFeature::AddCellValue(int32_t cell, uint64_t amount) {
  if (BingoGrid* g = GetGrid(cell)) g->value += amount;
}

const BingoGrid* SlotBingoFeature::GetGrid(int idx) const {
  return idx >= 0 && static_cast<size_t>(idx) < grids.size() ? &grids[static_cast<size_t>(idx)] : nullptr;
}

BingoGrid* SlotBingoFeature::GetGrid(int idx) {
  return idx >= 0 && static_cast<size_t>(idx) < grids.size() ? &grids[static_cast<size_t>(idx)] : nullptr;
}

const std::vector<uint16_t>& SlotBingoFeature::GetLineCells(int line) const {
  auto it = lineCells.find(static_cast<uint16_t>(line));
  return it == lineCells.end() ? Empty() : it->second;
}

const std::vector<uint16_t>& SlotBingoFeature::GetCellLines(int cell) const {
  auto it = cellLine.find(static_cast<uint16_t>(cell));
  return it == cellLine.end() ? Empty() : it->second;
}

// [SECTION] bets and files

void SlotBingoFeature::OnBetChanged() {
  const int d = PlayerBetLevel() - betLevel;
  // Lowers the amounts after a clear rise in bet level since the card was built: 3 levels give
  // 0.3, 4 give 0.4, 5 or more stay at 0.5. A smaller rise leaves an earlier setting in place
  // until Reset clears it.
  if (d >= 3) downWeight = std::min(0.5f, 0.1f * static_cast<float>(d));
}

void SlotBingoFeature::OnBetChanged(uint64_t newBet) {
  if (newBet == _currentBet) return;
  // The old card is stored under the old bet before _currentBet changes, so going back to that bet
  // brings it back. 0 means no bet was set yet.
  if (_currentBet != 0) SaveWithBet(_currentBet);
  _currentBet = newBet;
  if (!LoadWithBet(newBet)) Reset();
}

// For game "theme_x" and bet 500 the name is "theme_x_500sbgf"; the card saved without a bet is
// "theme_xsbgf".
std::string SlotBingoFeature::MakeSaveKey(uint64_t bet) const {
  return gameId + "_" + std::to_string(bet) + "sbgf";
}

void SlotBingoFeature::Save() const {
  if (!gameId.empty()) WriteFile(gameId + "sbgf");
}

void SlotBingoFeature::SaveWithBet(uint64_t bet) const {
  if (!gameId.empty()) WriteFile(MakeSaveKey(bet));
}

bool SlotBingoFeature::LoadWithBet(uint64_t bet) {
  return !gameId.empty() && ReadFile(MakeSaveKey(bet));
}

SlotBingoFeature::Card SlotBingoFeature::card() const {
  return {grids, activedCells, selectedCells, selectedLines, extraCells, betLevel};
}

void SlotBingoFeature::SetCard(Card c) {
  grids = std::move(c.grids);
  activedCells = std::move(c.activedCells);
  selectedCells = std::move(c.selectedCells);
  selectedLines = std::move(c.selectedLines);
  extraCells = std::move(c.extraCells);
  betLevel = c.betLevel;
}

void SlotBingoFeature::WriteFile(const std::string& name) const {
  // A file that was read before can refuse to be overwritten; a name without an entry here is
  // simply written.
  if (auto it = sources_.find(name); it != sources_.end() && !it->second.MaySave(name)) return;
  const Card c = card();
  SlotDB::SaveDB(name, kFileVersion,
                 [&c](core::ByteWriter& w, int32_t, int32_t salt) { WriteBody(w, salt, c); });
}

bool SlotBingoFeature::ReadCard(const std::string& name, Card& out) const {
  // A missing file is the normal case for a bet not played yet, so it is not logged.
  if (!SlotDB::IsFileExist(name)) return false;
  // Stays false when the reader below is never called, so that counts as a failed load too.
  bool good = false;
  const int rows = rows_, cols = cols_;
  sources_[name].Read(name, [&](core::ByteReader& r, int32_t, int32_t salt) {
    good = ReadBody(r, salt, rows, cols, out);
    if (!good) SlotDB::MarkDamaged(r, "a bingo card that does not fit the board");
  });
  if (!good)
    core::Log::Errorf("SlotBingoFeature: card file {} is unreadable; a new card takes its place", name);
  return good;
}

bool SlotBingoFeature::ReadFile(const std::string& name) {
  Card c;
  // Read into a local card first, so a damaged file leaves the card in play untouched.
  if (!ReadCard(name, c)) return false;
  SetCard(std::move(c));
  return true;
}

bool SlotBingoFeature::PeekWithBet(uint64_t bet, Card& out) const {
  return !gameId.empty() && ReadCard(MakeSaveKey(bet), out);
}

// The order of fields is the file format and has to match ReadBody step by step. List counts and
// the bet level are salted; cell and line numbers are written plain.
void SlotBingoFeature::WriteBody(core::ByteWriter& w, int32_t salt, const Card& card) {
  auto count = [&](size_t n) { SlotDB::WriteInt(w, SlotDB::AddSalt(static_cast<int32_t>(n), salt)); };
  auto chars = [&](const std::vector<uint16_t>& list) {
    count(list.size());
    for (uint16_t v : list)
      SlotDB::WriteChar(w, static_cast<char16_t>(v));
  };
  count(card.grids.size());
  for (const BingoGrid& g : card.grids) {
    SlotDB::WriteUlong(w, g.target);
    SlotDB::WriteUlong(w, g.value);
    SlotDB::WriteUTF8(w, g.jackpot);
    SlotDB::WriteChar(w, static_cast<char16_t>(g.r));
    SlotDB::WriteChar(w, static_cast<char16_t>(g.c));
  }
  chars(card.activedCells);
  chars(card.selectedCells);
  chars(card.selectedLines);
  chars(card.extraCells);
  SlotDB::WriteInt(w, SlotDB::AddSalt(card.betLevel, salt));
}

bool SlotBingoFeature::ReadBody(core::ByteReader& r, int32_t salt, int rows, int columns, Card& out) {
  out = Card{};
  const int64_t n = rows * columns;
  // A count no larger than the bytes left could hold, each entry taking at least `least` bytes.
  auto count = [&](size_t least) -> int64_t {
    const int32_t v = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
    if (!r.ok()) return -1;
    if (v <= 0) return 0;
    // Stops a damaged count before anything is read for it: with 100 bytes left and 22 per entry,
    // a count above 4 is rejected.
    if (static_cast<uint64_t>(v) > r.remaining() / least) return -1;
    return v;
  };
  auto chars = [&](std::vector<uint16_t>& list, int64_t below) {
    const int64_t k = count(1);
    if (k < 0) return false;
    for (int64_t i = 0; i < k; ++i) {
      const char16_t v = SlotDB::ReadChar(r);
      // Numbers are checked while reading because cells are later used as indexes into grids
      // without a further check.
      if (!r.ok() || static_cast<int64_t>(v) >= below) return false;
      list.push_back(static_cast<uint16_t>(v));
    }
    return true;
  };
  // target, value, a text of at least its 4-byte count, and two characters.
  const int64_t cells = count(8 + 8 + 4 + 1 + 1);
  // A card must have exactly as many cells as the board, 25 for 5 x 5.
  if (cells != n || n <= 0) return false;
  for (int64_t i = 0; i < cells; ++i) {
    BingoGrid g;
    g.target = SlotDB::ReadUlong(r);
    g.value = SlotDB::ReadUlong(r);
    g.jackpot = SlotDB::ReadUTF8(r);
    g.r = static_cast<uint16_t>(SlotDB::ReadChar(r));
    g.c = static_cast<uint16_t>(SlotDB::ReadChar(r));
    if (!r.ok() || g.r >= rows || g.c >= columns) return false;
    out.grids.push_back(std::move(g));
  }
  if (!chars(out.activedCells, n) || !chars(out.selectedCells, n) || !chars(out.selectedLines, kLines) ||
      !chars(out.extraCells, n))
    return false;
  out.betLevel = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
  return r.ok();
}

// [SECTION] payout

SlotBingoFeature::Payout SlotBingoFeature::Settle() {
  Payout p;
  const auto centre = static_cast<uint16_t>(centre_);
  // A set, so a cell shared by two winning lines is paid once, and the cells come out in ascending
  // order.
  std::set<uint16_t> distinct;
  for (uint16_t line : selectedLines) {
    const auto& cells = GetLineCells(line);
    distinct.insert(cells.begin(), cells.end());
    if (Has(cells, centre)) p.centreLines.push_back(line);
  }
  if (!p.centreLines.empty() && centre < grids.size()) {
    p.centreMultiplier = grids[centre].value;
    std::set<uint16_t> multiplied;
    for (uint16_t line : p.centreLines) {
      for (uint16_t cell : GetLineCells(line)) {
        // The centre is skipped because its value is the multiplier itself; the set keeps a cell
        // from being multiplied twice.
        if (cell == centre || cell >= grids.size() || !multiplied.insert(cell).second) continue;
        // Changes the card itself, so the board can redraw the multiplied values. A second Settle
        // on the same card would multiply them again.
        grids[cell].value *= p.centreMultiplier;
      }
    }
  }
  p.cells.assign(distinct.begin(), distinct.end());
  SlotGame* g = Game();
  FeatureStats& stats = FeatureStats::Inst();
  for (uint16_t cell : p.cells) {
    if (cell >= grids.size()) continue;
    const BingoGrid& grid = grids[cell];
    uint64_t amount = 0;
    // Coin cells pay their value; a named cell pays the jackpot of that name. A name that matches
    // no jackpot pays 0.
    if (grid.jackpot.empty()) {
      amount = grid.value;
    } else if (g) {
      for (const auto& jackpot : g->_jackpotList) {
        if (!jackpot || jackpot->_name != grid.jackpot) continue;
        // The coins must be read before Reset starts the jackpot over.
        amount = jackpot->Coins();
        jackpot->Reset();
        SlotUIMaster::Inst().Trigger(SlotUIMSG::CHANGE_JACKPOT_STATE);
        stats.Count("bingo", "jackpot cells");
        stats.AddCoins("bingo", "jackpot coins", num::BigInt(amount));
        break;
      }
    }
    p.amounts[cell] = amount;
    p.total += amount;
  }
  stats.Count("bingo", "cards");
  stats.Histogram("bingo", "lines", static_cast<int64_t>(selectedLines.size()));
  stats.Histogram("bingo", "centre", static_cast<int64_t>(p.centreMultiplier));
  return p;
}

void SlotBingoFeature::Book(const Payout& payout) {
  if (SlotGame* g = Game()) {
    g->UpdateReward(payout.total, true);
    g->TriggerWinEvent(payout.total);
  }
  FeatureStats::Inst().AddCoins("bingo", "paid", num::BigInt(payout.total));
  // Last, because it replaces the paid card: selected lines and values are gone after this, and
  // callers work from their own Payout.
  Reset();
}
