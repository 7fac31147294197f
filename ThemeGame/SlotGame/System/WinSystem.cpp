// Win evaluation and win tiers: the grid-to-record evaluator and the slot
// game controller's win members.
//
// Index: [links] · [pays and jackpots] · [evaluator] · [controller]

#include "ThemeGame/SlotGame/System/WinSystem.h"

#include <algorithm>
#include <bit>
#include <climits>

#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "ThemeGame/SlotBingoFeature/SlotClimbFeature.h"
#include "ThemeGame/SlotGame/SlotBet.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameTheme.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"

// ---- [links] ----

SlotWinLinks::SlotWinLinks() {
  // The shop is looked up on each call instead of being kept from construction, so the link does
  // not hold a reference that a reset of the singletons could leave dangling.
  shopOnLost = [](uint64_t amount) { SlotShop::Inst().OnLost(amount); };
}

SlotWinLinks& SlotWinLinks::Inst() {
  return core::Lazy<SlotWinLinks>::Inst();
}

// ---- [pays and jackpots] ----

int32_t SlotCalcReward(const SlotOrderedMap<int32_t, std::vector<int32_t>>& payTable, int32_t symbol,
                       int32_t nLink) {
  const auto* pays = payTable.Find(symbol);
  if (!pays) return 0;
  // The list starts at runs of two: nLink 2 reads element 0 and nLink 5 element 3, while nLink 1
  // gives -1 and is turned away below.
  const int32_t idx = nLink - 2;
  // A run the list does not reach pays nothing rather than reading past it.
  if (idx < 0 || idx >= static_cast<int32_t>(pays->size())) return 0;
  return (*pays)[static_cast<size_t>(idx)];
}

std::shared_ptr<SlotJackpot> SlotTriggerJackpot(
    const SlotOrderedMap<std::string, std::shared_ptr<SlotJackpot>>& jackpots, int32_t count) {
  std::shared_ptr<SlotJackpot> best;
  uint64_t bestCoins = 0;
  for (const auto& [name, jp] : jackpots) {
    if (!jp || count < jp->_triggerCount || jp->Locked()) continue;
    const uint64_t coins = jp->Coins();
    // The test on best lets a jackpot holding 0 coins be taken first. With 500, 800 and 800 coins,
    // the strict comparison keeps the second entry.
    if (!best || coins > bestCoins) {
      best = jp;
      bestCoins = coins;
    }
  }
  return best;
}

WinType SlotGetWinType(uint64_t win, uint64_t bet, const std::vector<uint64_t>& winDefines) {
  static const std::vector<uint64_t> kDefaults = {2, 4, 10, 20, 30};
  // A configured list with fewer than five thresholds is replaced as a whole, not topped up, so
  // d[4] is always in range.
  const auto& d = winDefines.size() >= 5 ? winDefines : kDefaults;
  // The division drops the fraction before any threshold is compared. At a bet of 100 and the
  // default thresholds, a win of 299 has multiple 2 and stays NORMAL_WIN, while 300 has multiple 3
  // and is a NICE_WIN. A zero bet gives multiple 0 and so the lowest tier.
  const uint64_t m = bet == 0 ? 0 : win / bet;
  // The tiers are tested from the top down and need ascending thresholds: a multiple of 11 is
  // stopped at MEGA_WIN before the lower tests could claim it.
  if (m > d[4]) return WinType::EPIC_WIN;
  if (m > d[3]) return WinType::SUPER_WIN;
  if (m > d[2]) return WinType::MEGA_WIN;
  if (m > d[1]) return WinType::BIG_WIN;
  if (m > d[0]) return WinType::NICE_WIN;
  return WinType::NORMAL_WIN;
}

// ---- [evaluator] ----

SlotWinEvaluator& SlotWinEvaluator::Shared() {
  return core::Lazy<SlotWinEvaluator>::Inst();
}

std::shared_ptr<SlotCells> SlotWinEvaluator::TakeCells() {
  // Lists whose only owner is this pool are free again.
  const size_t n = cells_.size();
  // The search resumes just past the list handed out last, because the lists given out longest ago
  // are the likeliest to be free again. Clearing a found list keeps its capacity, which is what
  // saves the allocation.
  size_t at = cellsCursor_ < n ? cellsCursor_ : 0;
  for (size_t k = 0; k < n; ++k) {
    auto& c = cells_[at];
    if (++at == n) at = 0;
    if (c.use_count() == 1) {
      cellsCursor_ = at;
      c->clear();
      return c;
    }
  }
  cells_.push_back(std::make_shared<SlotCells>());
  cells_.back()->reserve(8);
  // The new list sits at the end and is taken, so the next search wraps round to the first slot.
  cellsCursor_ = 0;
  return cells_.back();
}

// The record gets its own copy, so later changes to the placed cells in the Spin do not reach a
// stored result.
std::shared_ptr<SlotCells> SlotWinEvaluator::CopyCells(const SlotCells& from) {
  auto c = TakeCells();
  c->assign(from.begin(), from.end());
  return c;
}

// Raising generation_ makes all pay pointers from earlier evaluations stale at once, without a
// walk over memo_. The blocked flags have a stamp of their own, so they can outlive a change of
// pay table.
void SlotWinEvaluator::NextStamps(const Spin& spin) {
  // When the counter wraps, old stamps could match again, so the memo is wiped and counting
  // restarts at 1. Stamp 0 stays reserved for entries that were never filled.
  if (++generation_ == 0) {
    for (auto& m : memo_)
      m = SymbolMemo{};
    generation_ = 1;
    blockStamp_ = 0;
  }
  const std::array<int32_t, 5> specials = {spin.scatter, spin.jackpot, spin.respin, spin.climbBuff,
                                           spin.bonus};
  // A theme may exclude symbols differently from one evaluation to the next.
  const bool keep = blockStamp_ != 0 && !spin.theme && !themeAsked_ && specials == specials_;
  // This is remembered for the next call: the first evaluation without a theme must still drop
  // flags that may contain the previous theme's exclusions.
  themeAsked_ = spin.theme != nullptr;
  if (keep) return;
  specials_ = specials;
  if (++blockStamp_ == 0) {
    for (auto& m : memo_)
      m.stamp = 0;
    blockStamp_ = 1;
  }
}

// The slow path of Lookup. Growing memo_ may move its elements, so a reference from one Lookup
// must not be kept across another.
void SlotWinEvaluator::Refresh(const Spin& spin, uint16_t s) {
  if (memo_.size() <= s) memo_.resize(static_cast<size_t>(s) + 1);
  SymbolMemo& m = memo_[s];
  m.stamp = blockStamp_;
  // The comparison is made in 32 bits so that an absent special id of -1 matches no symbol; in 16
  // bits it would equal 65535.
  const int32_t v = s;
  const bool special =
      v == spin.scatter || v == spin.jackpot || v == spin.respin || v == spin.climbBuff || v == spin.bonus;
  m.blocked = special || (spin.theme && spin.theme->IsExcludeSymbol(s));
}

namespace {

// A negative multiplier would turn into a huge unsigned number in the cast, so it is priced as 0.
uint64_t Times(uint64_t bet, int32_t m) {
  return m <= 0 ? 0 : bet * static_cast<uint64_t>(m);
}

}  // namespace

// Feature results come first and paylines last. The return value and the loss sent to the shop
// depend on the paylines alone, so a spin that wins just a jackpot still answers true.
bool SlotWinEvaluator::Evaluate(const Spin& spin, SlotWin_& win) {
  NextStamps(spin);
  static const SlotCells kNone;
  const SlotCells& scatters = spin.scatters ? *spin.scatters : kNone;
  const SlotCells& bonuses = spin.bonuses ? *spin.bonuses : kNone;
  const SlotCells& climb = spin.climb ? *spin.climb : kNone;
  const SlotCells& jackpots = spin.jackpots ? *spin.jackpots : kNone;
  const uint64_t bet = spin.bet;
  const auto scatterId = static_cast<int32_t>(spin.scatter);

  win._hasFullLink = false;
  // The pay lists by symbol for this evaluation, in one pass over the table.
  if (spin.payTable) {
    // The memo keeps pointers into the caller's table, and the generation stamp stops a later
    // evaluation from following them. Keys outside 16 bits cannot occur on the grid and are
    // skipped.
    for (const auto& [key, list] : *spin.payTable) {
      if (key < 0 || key > UINT16_MAX) continue;
      if (memo_.size() <= static_cast<size_t>(key)) memo_.resize(static_cast<size_t>(key) + 1);
      SymbolMemo& m = memo_[static_cast<size_t>(key)];
      m.pays = &list;
      m.paysStamp = generation_;
    }
  }

  // Two scatters give no result even if the table has a pay for two. Three read element 1 of the
  // scatter's list.
  if (scatters.size() >= 3) {
    const auto n = static_cast<int32_t>(scatters.size());
    const int32_t m = spin.payTable ? SlotCalcReward(*spin.payTable, scatterId, n) : 0;
    SlotWinResult& r = win._wins.Reuse(WIN_RESULT_TYPE::FREEGAME);
    r._winType = WIN_RESULT_TYPE::FREEGAME;
    r._count = static_cast<uint16_t>(n);
    // Scatters pay on the whole bet.
    r._totalWin = Times(bet, m);
    // Paylines are numbered from 0, so -1 marks cells that belong to none.
    r._winLines.emplace_back(-1, scatterId, m, CopyCells(scatters));
    if (n >= 5) win._hasFullLink = true;
  }

  if (bonuses.size() >= 6) {
    SlotWinResult& r = win._wins.Reuse(WIN_RESULT_TYPE::BONUS);
    r._winType = WIN_RESULT_TYPE::BONUS;
    r._count = static_cast<uint16_t>(bonuses.size());
    r._winLines.emplace_back(-1, spin.bonus, 0, CopyCells(bonuses));
  }

  if (climb.size() == 1) {
    SlotClimbFeature& climbFeature = SlotClimbFeature::Inst();
    SlotWinResult& r = win._wins.Reuse(WIN_RESULT_TYPE::CLIMBCOIN);
    r._winType = WIN_RESULT_TYPE::CLIMBCOIN;
    r._count = 1;
    // The pair is read before StartShock, so the win is priced from the state ahead of that call.
    // A first value above 1 records the result with no coins.
    const auto [a, b] = climbFeature.GetNowData();
    climbFeature.StartShock();
    r._totalWin = a <= 1 ? Times(bet, b) : 0;
    r._winLines.emplace_back(-1, spin.climbBuff, 0, CopyCells(climb));
  }

  if (spin.jackpot != -1 && !jackpots.empty() && spin.jackpotMap) {
    if (auto jp = SlotTriggerJackpot(*spin.jackpotMap, static_cast<int32_t>(jackpots.size()))) {
      SlotWinResult& r = win._wins.Reuse(WIN_RESULT_TYPE::JACKPOT);
      r._winType = WIN_RESULT_TYPE::JACKPOT;
      // The coins must be read before Reset below, or the win would be priced from the jackpot's
      // state after it.
      r._totalWin = jp->Coins();
      r._winLines.emplace_back(-1, spin.jackpot, 0, CopyCells(jackpots));
      jp->Reset();
    }
  }

  // Paylines.
  lines_.clear();
  const std::vector<uint16_t>* grid = spin.grid;
  const size_t lineCount = spin.payLines ? spin.payLines->size() : 0;
  // The bet is split evenly and the remainder dropped: 100 over 30 lines is 3 a line, so a line
  // with multiplier 5 adds 15.
  const uint64_t per = lineCount == 0 ? 0 : bet / lineCount;
  const int32_t col = spin.col;
  uint64_t total = 0;
  if (grid && col > 0 && !grid->empty()) {
    const uint16_t* g = grid->data();
    const auto gridSize = static_cast<int32_t>(std::min<size_t>(grid->size(), INT32_MAX));
    // Cells of an incomplete last row are left out by the division.
    const int32_t rows = gridSize / col;
    const int32_t wild = spin.wild;
    // A line pays only when its first two cells run on. Which cells of the
    // first column run on into which of the second, once per grid: most
    // lines end there, and in a losing grid usually none runs on at all.
    uint64_t runOn = 0;
    // One 64-bit mask holds 8 by 8 row pairs. Taller grids do not fit and take the plain loop, as
    // do grids with a single column.
    const bool pairs = col >= 2 && rows <= 8;
    for (int32_t r0 = 0; pairs && r0 < rows; ++r0) {
      const uint16_t a = g[r0 * col];
      if (Lookup(spin, a).blocked) continue;
      for (int32_t r1 = 0; r1 < rows; ++r1) {
        const uint16_t b = g[r1 * col + 1];
        // Bit r0 * 8 + r1 stands for a pair, so rows 2 and 1 set bit 17. This test must accept the
        // same second cells as price does; if it were stricter, paying lines would be filtered
        // out.
        if (b == a || b == wild || (a == wild && !Lookup(spin, b).blocked))
          runOn |= uint64_t{1} << (r0 * 8 + r1);
      }
    }
    // The rest of a line whose first cell is on the grid.
    const auto price = [&](size_t i, const int32_t* lr, int32_t len) {
      uint16_t run = g[lr[0] * col];
      if (Lookup(spin, run).blocked) return;
      int32_t k = 1;
      // With W as wild, the cells W W 7 W 9 go as follows: run turns from W to 7 at k = 2, the
      // next W matches, and 9 stops the loop at k = 4. That reads element 2 of the pays of 7.
      for (; k < len; ++k) {
        if (lr[k] < 0 || lr[k] >= rows) break;
        const uint16_t t = g[lr[k] * col + k];
        if (t == run) continue;
        if (run == wild) {
          // Leading wilds cannot stand in for a blocked symbol, so the run ends here and is priced
          // as wilds.
          if (Lookup(spin, t).blocked) break;
          // The leading wilds pay as t.
          run = t;
          continue;
        }
        if (t == wild) continue;
        break;
      }
      if (k < 2) return;
      // Pays indexes memo_ without a range check. It relies on Lookup having seen run, which holds
      // for the first cell and for a symbol that replaced the wild.
      const std::vector<int32_t>* runPays = Pays(run);
      if (!runPays || k - 2 >= static_cast<int32_t>(runPays->size())) return;
      const int32_t m = (*runPays)[static_cast<size_t>(k - 2)];
      if (m <= 0) return;
      // A list is taken from the pool after the multiplier is known to be positive, so unpaid
      // lines cost nothing and leave no entry.
      auto cells = TakeCells();
      for (int32_t c = 0; c < k; ++c) {
        cells->push_back({static_cast<uint16_t>(lr[c]), static_cast<uint16_t>(c), g[lr[c] * col + c]});
      }
      lines_.emplace_back(static_cast<int32_t>(i), static_cast<int32_t>(run), m, std::move(cells));
      total += per * static_cast<uint64_t>(m);
      if (k >= 5) win._hasFullLink = true;
    };
    // Comparing as unsigned covers both ends at once: a row of -1 becomes 4294967295 and fails the
    // test.
    const auto rowsU = static_cast<uint32_t>(rows);
    if (!pairs) {
      for (size_t i = 0; i < lineCount; ++i) {
        const std::vector<int32_t>& line = (*spin.payLines)[i];
        const int32_t len = std::min(static_cast<int32_t>(line.size()), col);
        // A row outside the grid ends the line there.
        if (len == 0 || static_cast<uint32_t>(line[0]) >= rowsU) continue;
        price(i, line.data(), len);
      }
    }
    // With pairs, the lines that get past their first two cells are picked
    // first, 64 at a time, without a branch on each: which do is random.
    for (size_t base = 0; pairs && runOn != 0 && base < lineCount; base += 64) {
      const size_t end = std::min(lineCount, base + 64);
      uint64_t pass = 0;
      for (size_t i = base; i < end; ++i) {
        const std::vector<int32_t>& line = (*spin.payLines)[i];
        const int32_t len = std::min(static_cast<int32_t>(line.size()), col);
        if (len == 0) continue;
        const int32_t* lr = line.data();
        const bool first = static_cast<uint32_t>(lr[0]) < rowsU;
        const bool second = len >= 2 && static_cast<uint32_t>(lr[1]) < rowsU;
        // Both rows are below 8 when used, so the shift stays under 64; otherwise bit 0 is a
        // harmless placeholder.
        const uint32_t at = first && second ? static_cast<uint32_t>(lr[0] * 8 + lr[1]) : 0u;
        // A line without a usable second cell is let through, and price ends it at a run of one.
        const bool runsOn = !second || ((runOn >> at) & 1u) != 0;
        pass |= static_cast<uint64_t>(first && runsOn) << (i - base);
      }
      for (; pass != 0; pass &= pass - 1) {
        const size_t i = base + static_cast<size_t>(std::countr_zero(pass));
        const std::vector<int32_t>& line = (*spin.payLines)[i];
        price(i, line.data(), std::min(static_cast<int32_t>(line.size()), col));
      }
    }
  }

  SlotWinLinks& links = SlotWinLinks::Inst();
  if (lines_.empty()) {
    links.shopOnLost(bet);
    return true;
  }
  SlotWinResult& r = win._wins.Reuse(WIN_RESULT_TYPE::NORMAL);
  r._winType = WIN_RESULT_TYPE::NORMAL;
  r._totalWin = total;
  // The record takes the lines; its old (emptied) storage serves the next spin.
  r._winLines.swap(lines_);
  lines_.clear();
  // The shop hears of the part of the bet the lines did not return: a bet of 100 with line wins of
  // 40 reports 60.
  if (total < bet) links.shopOnLost(bet - total);
  return false;
}

// ---- [controller] ----

void SlotGame::CheckWinResult(bool freeGame) {
  (void)freeGame;
  if (!_slotWin) {
    core::Log::Error("SlotGame: CheckWinResult before the win record exists");
    return;
  }
  SlotWinEvaluator::Spin spin;
  spin.grid = &_resultSymbols;
  spin.col = _col;
  spin.payLines = &_payLines;
  spin.payTable = &_payTable;
  spin.scatter = _SCATTER;
  spin.wild = _WILD;
  spin.jackpot = _JACKPOT;
  spin.respin = _RESPIN;
  spin.bonus = _BONUS;
  spin.climbBuff = SlotClimbFeature::Inst().GetBuffSym();
  spin.bet = GetBet();
  // Without a generator the placed lists stay null and count as empty, so paylines alone can win.
  if (_controller) {
    spin.scatters = _controller->_scatters.get();
    spin.bonuses = _controller->_bonuses.get();
    spin.climb = _controller->_climb.get();
    spin.jackpots = _controller->_jackpots.get();
  }
  spin.jackpotMap = &_jackpots;
  // While a theme is set, the evaluator works out its blocked flags anew on every spin.
  spin.theme = gameTheme.get();
  _pureLost = SlotWinEvaluator::Shared().Evaluate(spin, *_slotWin);
}

int32_t SlotGame::CalcReward(int32_t symbol, int32_t nLink) const {
  return SlotCalcReward(_payTable, symbol, nLink);
}

std::shared_ptr<SlotJackpot> SlotGame::TriggerJackpot(int32_t count) const {
  return SlotTriggerJackpot(_jackpots, count);
}

// Set by five or more scatters or by a line run of at least five cells; false while there is no
// record.
bool SlotGame::HasFullLink() const {
  return _slotWin && _slotWin->_hasFullLink;
}

WinType SlotGame::GetWinType(uint64_t win) const {
  return SlotGetWinType(win, GetBet(), SlotBet::Inst().winDefines);
}

// Types 0 to 2 map to the upper three thresholds. With 2, 4, 10, 20, 30 and a bet of 100, type 0
// gives 1000 and type 2 gives 3000. A short configured list yields 0 here, whereas GetWinType
// falls back to its defaults.
uint64_t SlotGame::GetTypeCoin(int32_t t) const {
  const auto& d = SlotBet::Inst().winDefines;
  if (t < 0 || t > 2 || static_cast<size_t>(t) + 2 >= d.size()) return 0;
  return d[static_cast<size_t>(t) + 2] * GetBet();
}

// Comparing the numbers relies on WinType rising with the tier; reordering the enum would change
// the answer.
bool SlotGame::MorethanBigWin(uint64_t gold) const {
  return static_cast<int32_t>(GetWinType(gold)) >= static_cast<int32_t>(WinType::BIG_WIN);
}

// False during a free spin and while the player still has one to play; a missing player counts as
// having none.
bool SlotGame::TriggerGold() const {
  if (_slotWin && _slotWin->_isFreeSpin) return false;
  const SlotPlayer* p = Player();
  return !(p && p->HasFreeSpin());
}

// Reading consumes the flag: a second call answers false until SetNormalWin sets it again.
bool SlotGame::IsNormalWin() {
  const bool w = _normalWin;
  _normalWin = false;
  return w;
}

void SlotGame::SetNormalWin(bool b) {
  _normalWin = b;
}
