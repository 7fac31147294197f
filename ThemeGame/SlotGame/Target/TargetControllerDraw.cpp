// The outcome generator's grid drawing: the pay-table set-up, random symbols
// under the special-symbol limits, losing grids, tuned line wins, and the
// placement of jackpot and scatter symbols.
//
// Index: [set-up] · [cells] · [random symbols] · [losing grids] · [line pay]
// · [line wins] · [placements]

#include <algorithm>
#include <bit>
#include <cmath>

#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "platform/core/EngineRandom.h"
#include "platform/core/Log.h"

namespace {

// Attempts of a jackpot or scatter placement before it gives up.
constexpr int kMaxPlacementTries = 10000;

// The first entry whose running sum of rates reaches a uniform draw; the last when none does.
template <class List>
const typename List::value_type* SelectByRate(const List& list) {
  if (list.empty()) return nullptr;
  const float r = SlotRandom::GetSlotRandom();
  float sum = 0.0f;
  for (const auto& e : list) {
    sum += e._rate;
    if (r <= sum) return &e;
  }
  return &list.back();
}

// Element by element: std::array's == calls memcmp, once per line win.
bool SameShape(const std::array<size_t, 3>& a, const std::array<size_t, 3>& b) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

bool IsSpecial(const TargetController& tc, uint16_t s) {
  return s == tc._SCATTER || s == tc._JACKPOT || s == tc._WILD;
}

}  // namespace

// ---- [set-up] ----

void TargetController::SetSymbols(uint16_t scatter, uint16_t wild, uint16_t jp, uint16_t respin,
                                  const SlotOrderedMap<int32_t, std::vector<int32_t>>& paytable) {
  _symbols.clear();
  _normalSymbols.clear();
  _paytables.clear();
  _paytable = paytable;
  _SCATTER = scatter;
  _WILD = wild;
  _JACKPOT = jp;
  _RESPIN = respin;
  _miniTarget = 32767;
  for (const auto& [key, pays] : _paytable) {
    const auto sym = static_cast<uint16_t>(key);
    _symbols.push_back(sym);
    const bool ordinary = !IsSpecial(*this, sym);
    if (ordinary) _normalSymbols.push_back(sym);
    for (size_t j = 0; j < pays.size(); ++j) {
      const int32_t p = pays[j];
      if (p == 0) continue;
      const auto pay = static_cast<int16_t>(std::clamp<int32_t>(p, INT16_MIN, INT16_MAX));
      _paytables.push_back(PayTable{sym, static_cast<uint16_t>(j + 2), pay});
      if (ordinary) {
        _miniTarget = std::min(_miniTarget, pay);
        _maxTarget = std::max(_maxTarget, pay);
      }
    }
  }
}

// ---- [cells] ----

void TargetController::Set2d(std::vector<uint16_t>& results, uint16_t r, uint16_t c, uint16_t v,
                             int32_t col) {
  const size_t cell = static_cast<size_t>(r) * static_cast<size_t>(col) + c;
  if (cell >= results.size()) {
    core::Log::Errorf("TargetController: cell ({}, {}) is outside a grid of {} cells", r, c, results.size());
    return;
  }
  results[cell] = v;
}

uint16_t TargetController::Get2d(const std::vector<uint16_t>& results, uint16_t r, uint16_t c, int32_t col) {
  const size_t cell = static_cast<size_t>(r) * static_cast<size_t>(col) + c;
  return cell < results.size() ? results[cell] : 0;
}

void TargetController::Set2d(std::vector<uint16_t>& results, uint16_t r, uint16_t c, uint16_t v) const {
  Set2d(results, r, c, v, HostCol());
}

uint16_t TargetController::Get2d(const std::vector<uint16_t>& results, uint16_t r, uint16_t c) const {
  return Get2d(results, r, c, HostCol());
}

bool TargetController::Occupied(int32_t cell) const {
  const auto* occ = _host.occupiedCells;
  if (!occ || occ->empty() || cell < 0 || cell > UINT16_MAX) return false;
  return occ->count(static_cast<uint16_t>(cell)) != 0;
}

bool TargetController::InArea(const std::vector<int32_t>* area, int32_t cell) {
  if (!area || area->empty()) return true;
  return std::find(area->begin(), area->end(), cell) != area->end();
}

void TargetController::ResetDrawState() {
  _scatterCount = 0;
  _jackpotCount = 0;
  _respinCount = 0;
  _scs.assign(_col, false);
  _jps.assign(_col, false);
  _scatters->clear();
  _jackpots->clear();
  _hasWild = -1;
}

void TargetController::ResetRespinCount() {
  _respinCount = 0;
  std::fill(_scs.begin(), _scs.end(), false);
  std::fill(_jps.begin(), _jps.end(), false);
}

// ---- [random symbols] ----

TargetController::DrawContext TargetController::MakeDrawContext() const {
  const SlotExcludeFeature* feature = &SlotExcludeFeature::Inst();
  const int32_t boost = SlotExcludeFeature::BoostSymbol();
  const auto gameType = static_cast<int32_t>(_gameType);
  const int32_t disabled = _host.disableSymbol ? *_host.disableSymbol : -1;
  RefusedCache& r = _refusedCache;
  if (r.feature != feature || r.stamp != feature->stamp() || r.gameType != gameType || r.boost != boost ||
      r.disabled != disabled) {
    const uint64_t excluded = feature->ExcludedBelow64(gameType, boost);
    const uint64_t off = disabled >= 0 && disabled < 64 ? uint64_t{1} << disabled : 0;
    r = RefusedCache{feature, feature->stamp(), gameType, boost, disabled, excluded, excluded | off};
  }
  // The wild is held back in columns 0-2 only.
  uint64_t limitedFar = rsCus ? ~uint64_t{0} : 0;
  for (uint16_t s : {_SCATTER, _JACKPOT, _RESPIN}) {
    if (s < 64) limitedFar |= uint64_t{1} << s;
  }
  const uint64_t limited = _WILD < 64 ? limitedFar | uint64_t{1} << _WILD : limitedFar;
  DrawContext ctx{feature, boost, gameType, HostCol(), &core::EngineRandom::Global(), 0, 0, 0, 0};
  ctx.refused = r.refused;
  ctx.limited = limited;
  ctx.limitedFar = limitedFar;
  ctx.excluded = r.excluded;
  return ctx;
}

inline bool TargetController::AcceptSymbol(const DrawContext& ctx, uint16_t s, int32_t col, int32_t cell,
                                           const SlotSymbolSet& excludes) {
  if (_host.disableSymbol && s == *_host.disableSymbol) return false;
  if (excludes.contains(s) || ctx.feature->IsExclude(s, ctx.gameType, ctx.boost)) {
    // Nothing else could be drawn.
    return excludes.size() == _symbols.size();
  }
  // Most draws are an ordinary symbol under no limit.
  if (s != _SCATTER && s != _JACKPOT && s != _RESPIN && s != _WILD && !rsCus) return true;
  return AcceptLimited(s, col, cell);
}

bool TargetController::AcceptLimited(uint16_t s, int32_t col, int32_t cell) {
  if (s == _SCATTER) {
    if (!InArea(_host.customScatterArea, cell) || _scs[col] || _scatterCount > 1 || Occupied(cell))
      return false;
    ++_scatterCount;
    _scs[col] = true;
    return true;
  }
  if (s == _JACKPOT) {
    if (_jps[col] || _jackpotCount >= _miniJackpotCount || Occupied(cell)) return false;
    ++_jackpotCount;
    _jps[col] = true;
    return true;
  }
  if (s == _RESPIN) {
    if (!InArea(_host.customRespinArea, cell) || _respinCount >= 3) return false;
    ++_respinCount;
    return true;
  }
  if (rsCus) return rsCus->Allow(s);
  if (s == _WILD && col <= 2) {
    if (_hasWild != -1) return false;
    _hasWild = static_cast<int16_t>(col);
  }
  return true;
}

inline uint16_t TargetController::DrawSymbol(const DrawContext& ctx, int32_t row, int32_t col,
                                             const SlotSymbolSet& excludes) {
  // Most cells take the first symbol drawn: an ordinary one, refused by nothing.
  if (_symbols.empty() || col < 0 || static_cast<size_t>(col) >= _scs.size() ||
      static_cast<size_t>(col) >= _jps.size())
    return DrawFrom(ctx, row, col, excludes, -1);
  const uint16_t s = _symbols[static_cast<size_t>(ctx.rng->NextInt(0, static_cast<int>(_symbols.size())))];
  const uint64_t limited = col <= 2 ? ctx.limited : ctx.limitedFar;
  if (s < 64 && (((ctx.refused | limited | excludes.small()) >> s) & 1u) == 0) return s;
  return DrawFrom(ctx, row, col, excludes, s);
}

uint16_t TargetController::RandomSymbol(int32_t row, int32_t col, const SlotSymbolSet& excludes) {
  return DrawSymbol(MakeDrawContext(), row, col, excludes);
}

uint16_t TargetController::DrawFrom(const DrawContext& ctx, int32_t row, int32_t col,
                                    const SlotSymbolSet& excludes, int32_t first) {
  if (_symbols.empty()) {
    core::Log::Error("TargetController: no symbols to draw from (SetSymbols not called)");
    return 0;
  }
  if (col < 0) col = 0;
  if (static_cast<size_t>(col) >= _scs.size()) _scs.resize(static_cast<size_t>(col) + 1, false);
  if (static_cast<size_t>(col) >= _jps.size()) _jps.resize(static_cast<size_t>(col) + 1, false);
  const int32_t cell = row * ctx.hostCol + col;

  const int n = static_cast<int>(_symbols.size());
  int tries = 0;
  if (first >= 0) {
    ++tries;
    if (AcceptSymbol(ctx, static_cast<uint16_t>(first), col, cell, excludes))
      return static_cast<uint16_t>(first);
  }
  // An id below 64 outside these bits is accepted as it is.
  const uint64_t slow = ctx.refused | (col <= 2 ? ctx.limited : ctx.limitedFar) | excludes.small();
  for (; tries < kMaxSymbolDraws; ++tries) {
    // SlotRandom::GetSlotRandom(n), drawn on the stream the context holds.
    const uint16_t s = _symbols[static_cast<size_t>(ctx.rng->NextInt(0, n))];
    if (s < 64 && ((slow >> s) & 1u) == 0) return s;
    if (AcceptSymbol(ctx, s, col, cell, excludes)) return s;
  }
  // The limits reject (nearly) every symbol: take the first one they accept.
  for (uint16_t s : _symbols) {
    if (AcceptSymbol(ctx, s, col, cell, excludes)) {
      core::Log::Warningf("TargetController: no symbol drawn for cell ({}, {}) in {} draws; took {}", row,
                          col, kMaxSymbolDraws, s);
      return s;
    }
  }
  for (uint16_t s : _normalSymbols) {
    if (!_host.disableSymbol || s != *_host.disableSymbol) {
      core::Log::Errorf("TargetController: every symbol is refused for cell ({}, {}); took {}", row, col, s);
      return s;
    }
  }
  core::Log::Errorf("TargetController: every symbol is refused for cell ({}, {})", row, col);
  return _symbols.front();
}

void TargetController::ProduceColSymbols(std::vector<uint16_t>& results, uint16_t column,
                                         SlotSymbolSet& outputSymbols, const SlotSymbolSet& excludes) {
  ProduceColSymbols(MakeDrawContext(), results, column, outputSymbols, excludes);
}

void TargetController::ProduceColSymbols(const DrawContext& ctx, std::vector<uint16_t>& results,
                                         uint16_t column, SlotSymbolSet& outputSymbols,
                                         const SlotSymbolSet& excludes) {
  const bool anyOccupied = _host.occupiedCells != nullptr && !_host.occupiedCells->empty();
  for (uint16_t row = 0; row < _row; ++row) {
    if (anyOccupied && Occupied(row * _col + column)) continue;
    const uint16_t s = DrawSymbol(ctx, row, column, excludes);
    const size_t at = static_cast<size_t>(row) * static_cast<size_t>(ctx.hostCol) + column;
    if (at < results.size()) {
      results[at] = s;
    } else {
      Set2d(results, row, column, s, ctx.hostCol);  // logs the stray cell
    }
    outputSymbols.insert(s);
    if (s == _SCATTER) {
      _scatters->push_back({row, column, s});
    } else if (s == _JACKPOT) {
      _jackpots->push_back({row, column, s});
    }
  }
}

// ---- [losing grids] ----

void TargetController::Lost(std::vector<uint16_t>& results, const SlotSymbolSet& excludes) {
  SlotSymbolSet& A = _setA;
  SlotSymbolSet& B = _setB;
  A.clear();
  B.clear();
  // Nothing a column's draws do changes what the next column's read.
  const DrawContext ctx = MakeDrawContext();
  if (_col >= 1) ProduceColSymbols(ctx, results, 0, A, excludes);
  // Column 1 never repeats column 0, so a run of two needs a wild.
  if (_col >= 2) ProduceColSymbols(ctx, results, 1, B, A);
  if (_hasWild == -1) _hasWild = static_cast<int16_t>(ctx.rng->NextInt(0, 2));
  if (_col >= 3) {
    if (_hasWild == 1) {
      ProduceColSymbols(ctx, results, 2, B, A);
    } else if (_hasWild == 0) {
      ProduceColSymbols(ctx, results, 2, A, B);
    }
  }
  for (uint16_t c = 3; c < _col; ++c)
    ProduceColSymbols(ctx, results, c, B, excludes);
}

void TargetController::Lost2(std::vector<uint16_t>& results, const SlotSymbolSet& excludes) {
  SlotSymbolSet& A = _setA;
  SlotSymbolSet& B = _setB;
  A.clear();
  B.clear();
  // Nothing a column's draws do changes what the next column's read.
  const DrawContext ctx = MakeDrawContext();
  if (_col >= 1) ProduceColSymbols(ctx, results, 0, A, excludes);
  A.insert(excludes);
  if (_col >= 2) ProduceColSymbols(ctx, results, 1, B, A);
  B.insert(excludes);
  // A wild in column 1 carries column 0's symbols on: column 2 avoids them
  // too, or the losing grid pays a run of three through the wild.
  if (_hasWild == 1) B.insert(A);
  if (_col >= 3) ProduceColSymbols(ctx, results, 2, A, B);
  for (uint16_t c = 3; c < _col; ++c)
    ProduceColSymbols(ctx, results, c, B, excludes);
}

void TargetController::RandomSymbols(uint16_t row, std::vector<uint16_t>& results) {
  const uint16_t saved = _row;
  _row = row;
  SlotSymbolSet none;
  Lost(results, none);
  _row = saved;
}

void TargetController::FallbackLost(std::vector<uint16_t>& results, const char* what) {
  core::Log::Errorf("TargetController: {} cannot be placed on this grid; drawing a losing grid", what);
  ResetDrawState();
  SlotSymbolSet none;
  Lost(results, none);
}

// ---- [line pay] ----

int32_t TargetController::LinePay(const std::vector<uint16_t>& results, const std::vector<int32_t>& line,
                                  int32_t hostCol) const {
  const size_t len = std::min<size_t>(line.size(), _col);
  if (len < 3) return 0;
  uint16_t s = Get2d(results, static_cast<uint16_t>(line[0]), 0, hostCol);
  size_t n = 1;
  for (; n < len; ++n) {
    const uint16_t t = Get2d(results, static_cast<uint16_t>(line[n]), static_cast<uint16_t>(n), hostCol);
    if (t != s && t != _WILD && s != _WILD) break;
    if (s == _WILD) s = t;
  }
  // Scatters pay through their own win, never along a line.
  if (n < 3 || s == _SCATTER) return 0;
  const auto* pays = _paytable.Find(static_cast<int32_t>(s));
  // A list shorter than the run pays nothing for it.
  return pays && n - 2 < pays->size() ? (*pays)[n - 2] : 0;
}

int32_t TargetController::Rewards(const std::vector<uint16_t>& results) const {
  int32_t total = 0;
  const int32_t hostCol = HostCol();
  for (const auto& line : _payLines)
    total += LinePay(results, line, hostCol);
  return total;
}

void TargetController::PrepareSymPay(uint16_t sym) {
  // The tuned symbol's pays by run length, for the runs of 3 or more.
  _tuneSym = sym;
  _symPay.assign(static_cast<size_t>(_col) + 1, 0);
  if (sym != _SCATTER) {
    if (const std::vector<int32_t>* pays = _paytable.Find(static_cast<int32_t>(sym))) {
      for (size_t n = 3; n < _symPay.size() && n - 2 < pays->size(); ++n)
        _symPay[n] = (*pays)[n - 2];
    }
  }
}

void TargetController::PrepareLayout(size_t cells, int32_t hostCol) {
  // The cell layout depends only on the lines and the grid's shape.
  if (SameShape(_tuneShape, {cells, static_cast<size_t>(hostCol), _col}) && _tuneLinesGen == _linesGen &&
      _tuneLinesOf == _payLines.data() && _tuneLineStart.size() == _payLines.size() + 1)
    return;
  _tuneShape = {cells, static_cast<size_t>(hostCol), _col};
  _tuneLinesGen = _linesGen;
  _tuneLinesOf = _payLines.data();
  // Each line's cells as grid indices (-1: outside the grid, read as symbol 0 like Get2d).
  _tuneLineStart.assign(_payLines.size() + 1, 0);
  _tuneCells.clear();
  _lineQuick.assign(_payLines.size(), 1);
  // Whole-length lines on a grid of at most 32 cells, every cell of it drawn.
  _fastLayout = hostCol == static_cast<int32_t>(_col) && _col <= 16 &&
                cells == static_cast<size_t>(_row) * _col && cells <= 32;
  for (size_t l = 0; l < _payLines.size(); ++l) {
    const auto& line = _payLines[l];
    const size_t len = std::min<size_t>(line.size(), _col);
    if (len != _col) _fastLayout = false;
    for (size_t n = 0; n < len; ++n) {
      const size_t idx =
          static_cast<size_t>(static_cast<uint16_t>(line[n])) * static_cast<size_t>(hostCol) + n;
      _tuneCells.push_back(idx < cells ? static_cast<int32_t>(idx) : -1);
      if (idx >= cells) _lineQuick[l] = 0;
    }
    _tuneLineStart[l + 1] = static_cast<int32_t>(_tuneCells.size());
    if (_lineQuick[l] == 0) _fastLayout = false;
  }
  // The lines through each cell, and each cell's column as a line's bit.
  _cellLineStart.assign(cells + 1, 0);
  for (int32_t idx : _tuneCells) {
    if (idx >= 0) ++_cellLineStart[static_cast<size_t>(idx) + 1];
  }
  for (size_t c = 0; c < cells; ++c)
    _cellLineStart[c + 1] += _cellLineStart[c];
  _cellLines.assign(static_cast<size_t>(_cellLineStart[cells]), 0);
  _cellFill.assign(_cellLineStart.begin(), _cellLineStart.end() - 1);
  for (size_t l = 0; l < _payLines.size(); ++l) {
    for (int32_t k = _tuneLineStart[l]; k < _tuneLineStart[l + 1]; ++k) {
      const int32_t idx = _tuneCells[static_cast<size_t>(k)];
      if (idx >= 0)
        _cellLines[static_cast<size_t>(_cellFill[static_cast<size_t>(idx)]++)] = static_cast<int32_t>(l);
    }
  }
  _cellBit.assign(cells, 0);
  for (size_t c = 0; c < cells && hostCol > 0; ++c) {
    const size_t column = c % static_cast<size_t>(hostCol);
    _cellBit[c] = column < 32 ? 1u << column : 0u;
  }
  // Per run length n >= 3, each line's first n cells as grid bits. Rows of
  // lines are padded with a bit no grid cell has; 16-bit masks when they fit.
  _fastPrefix.clear();
  _fastPrefix16.clear();
  if (!_fastLayout) return;
  const size_t lines = _payLines.size();
  const size_t runs = _col > 2 ? _col - 2u : 0u;
  // A row's count is kept in a mask-wide lane.
  _fastNarrow = cells < 16 && lines < 0x8000;
  const size_t lanes = _fastNarrow ? 8 : cells < 32 ? 4 : 1;
  _fastStride = (lines + lanes - 1) / lanes * lanes;
  const uint32_t pad = _fastNarrow ? 0x8000u : cells < 32 ? 0x80000000u : 0u;
  _fastPrefix.assign(_fastStride * runs, pad);
  for (size_t l = 0; l < lines; ++l) {
    uint32_t bits = 0;
    for (size_t n = 0; n < _col; ++n) {
      bits |= 1u << _tuneCells[static_cast<size_t>(_tuneLineStart[l]) + n];
      if (n >= 2) _fastPrefix[(n - 2) * _fastStride + l] = bits;
    }
  }
  if (_fastNarrow) _fastPrefix16.assign(_fastPrefix.begin(), _fastPrefix.end());
}

namespace {

// The lines of each row whose cells all hold the tuned symbol, weighted by the step of its pay.
template <class Mask>
int32_t CountPay(const Mask* p, size_t stride, Mask miss, size_t col, const int32_t* symPay) {
  int32_t pay = 0;
  for (size_t n = 3; n <= col; ++n, p += stride) {
    Mask count = 0;
    for (size_t l = 0; l < stride; ++l)
      count += (p[l] & miss) == 0 ? 1 : 0;
    // Longer runs are runs of n first.
    if (count == 0) break;
    pay += static_cast<int32_t>(count) * (symPay[n] - symPay[n - 1]);
  }
  return pay;
}

}  // namespace

int32_t TargetController::FastPay(uint32_t held) const {
  // A line pays the tuned symbol's run from column 0: summed as the number
  // of lines whose first n cells all hold it, times the step of the pay at n.
  if (_fastNarrow)
    return CountPay<uint16_t>(_fastPrefix16.data(), _fastStride, static_cast<uint16_t>(~held), _col,
                              _symPay.data());
  return CountPay<uint32_t>(_fastPrefix.data(), _fastStride, ~held, _col, _symPay.data());
}

void TargetController::PrepareTuning(const std::vector<uint16_t>& results, uint16_t sym) {
  const int32_t hostCol = HostCol();
  const size_t cells = results.size();
  // Pay lists by symbol id are laid out only when a line needs the general rules.
  _tunePaysReady = false;
  PrepareSymPay(sym);
  // Distinct cells per line and an ordinary tuned symbol are what the quick pricing needs.
  _tuneQuick = hostCol == static_cast<int32_t>(_col) && sym != _WILD && _col >= 1 && _col <= 16;
  PrepareLayout(cells, hostCol);
  // The columns of each line whose cell does not hold the tuned symbol, and those holding a wild.
  _tune.resize(_payLines.size());
  for (size_t l = 0; l < _payLines.size(); ++l) {
    TuneLine& t = _tune[l];
    t.mask = 0;
    t.wild = 0;
    t.pay = 0;
    const int32_t len = _tuneLineStart[l + 1] - _tuneLineStart[l];
    t.lenBit = len < 32 ? 1u << len : 0u;
    t.quick = _tuneQuick && _lineQuick[l] != 0;
    // The first two cells, or any cell of the grid for a line too short to need them.
    t.cell0 = len >= 1 ? _tuneCells[static_cast<size_t>(_tuneLineStart[l])] : 0;
    t.cell1 = len >= 2 ? _tuneCells[static_cast<size_t>(_tuneLineStart[l]) + 1] : 0;
    if (t.cell0 < 0 || t.cell1 < 0 || cells == 0) t.quick = false;
  }
  if (!_tuneQuick) return;
  const uint16_t* g = results.data();
  for (size_t c = 0; c < cells; ++c) {
    if (g[c] == sym) continue;
    const uint32_t bit = _cellBit[c];
    const uint32_t wild = g[c] == _WILD ? bit : 0u;
    for (int32_t k = _cellLineStart[c]; k < _cellLineStart[c + 1]; ++k) {
      TuneLine& t = _tune[static_cast<size_t>(_cellLines[static_cast<size_t>(k)])];
      t.mask |= bit;
      t.wild |= wild;
    }
  }
}

void TargetController::PrepareTunePays() {
  std::fill(_tunePays.begin(), _tunePays.end(), nullptr);
  for (const auto& [key, pays] : _paytable) {
    if (key < 0 || key > UINT16_MAX) continue;
    if (_tunePays.size() <= static_cast<size_t>(key)) _tunePays.resize(static_cast<size_t>(key) + 1, nullptr);
    _tunePays[static_cast<size_t>(key)] = &pays;
  }
  if (_SCATTER < _tunePays.size()) _tunePays[_SCATTER] = nullptr;
  _tunePaysReady = true;
}

int32_t TargetController::TunedLinePay(const std::vector<uint16_t>& results, size_t l) {
  const int32_t* cells = _tuneCells.data() + _tuneLineStart[l];
  const int32_t len = _tuneLineStart[l + 1] - _tuneLineStart[l];
  if (len < 3) return 0;
  const uint16_t* g = results.data();
  const auto at = [&](int32_t k) -> uint16_t { return cells[k] < 0 ? 0 : g[cells[k]]; };
  uint16_t s = at(0);
  int32_t n = 1;
  for (; n < len; ++n) {
    const uint16_t t = at(n);
    if (t != s && t != _WILD && s != _WILD) break;
    if (s == _WILD) s = t;
  }
  if (n < 3) return 0;
  if (!_tunePaysReady) PrepareTunePays();
  const std::vector<int32_t>* pays = s < _tunePays.size() ? _tunePays[s] : nullptr;
  return pays && static_cast<size_t>(n - 2) < pays->size() ? (*pays)[static_cast<size_t>(n - 2)] : 0;
}

// The quick pricing of one line from its masks; false when the general rules must price it.
inline bool TargetController::QuickPay(const TuneLine& t, const uint16_t* g, const int32_t* symPay,
                                       int32_t& pay) {
  if (!t.quick) return false;
  const uint32_t m = t.mask;
  const uint32_t w = t.wild;
  // The tuned symbol's run ends at the first other (non-wild) symbol, or at the line's end.
  const int32_t run = symPay[std::countr_zero(m | t.lenBit)];
  // Another symbol leads: beside the tuned one, or beside a third symbol, the run is one long.
  const bool led = (m & ~w & 1u) != 0;
  const bool short1 = led & (((m & 2u) == 0) | (((w & 2u) == 0) & (g[t.cell0] != g[t.cell1])));
  const bool general = ((m & (0u - m) & w) != 0) | (led & !short1);
  pay = short1 ? 0 : run;
  return !general;
}

int32_t TargetController::QuickLinePay(const std::vector<uint16_t>& results, size_t l) {
  int32_t pay = 0;
  if (QuickPay(_tune[l], results.data(), _symPay.data(), pay)) return pay;
  return TunedLinePay(results, l);
}

int32_t TargetController::RepriceLines(const std::vector<uint16_t>& results, size_t cell, int32_t pay) {
  _savedCount = 0;
  if (cell + 1 >= _cellLineStart.size()) return pay;
  // With distinct cells per line the cell's column is its place on each line.
  const uint32_t bit = _cellBit[cell];
  const uint32_t keep = ~bit;
  const uint32_t other = results[cell] != _tuneSym ? bit : 0u;
  const uint32_t wild = results[cell] == _WILD ? bit : 0u;
  const int32_t* k = _cellLines.data() + _cellLineStart[cell];
  const int32_t* end = _cellLines.data() + _cellLineStart[cell + 1];
  if (_savedPays.size() < static_cast<size_t>(end - k)) _savedPays.resize(static_cast<size_t>(end - k));
  TuneLine* lines = _tune.data();
  const int32_t* symPay = _symPay.data();
  const uint16_t* g = results.data();
  std::pair<int32_t, int32_t>* saved = _savedPays.data();
  size_t n = 0;
  for (; k != end; ++k) {
    const auto l = static_cast<size_t>(*k);
    TuneLine& t = lines[l];
    const uint32_t m = (t.mask & keep) | other;
    const uint32_t w = (t.wild & keep) | wild;
    t.mask = m;
    t.wild = w;
    int32_t now = 0;
    if (!QuickPay(t, g, symPay, now)) [[unlikely]]
      now = TunedLinePay(results, l);
    saved[n++] = {static_cast<int32_t>(l), t.pay};
    pay += now - t.pay;
    t.pay = now;
  }
  _savedCount = n;
  return pay;
}

void TargetController::RestoreLines(size_t cell) {
  for (size_t i = 0; i < _savedCount; ++i)
    _tune[static_cast<size_t>(_savedPays[i].first)].pay = _savedPays[i].second;
  _savedCount = 0;
  if (!_tuneQuick || cell + 1 >= _cellLineStart.size()) return;
  // The cell holds the tuned symbol again.
  const uint32_t keep = ~_cellBit[cell];
  for (int32_t k = _cellLineStart[cell]; k < _cellLineStart[cell + 1]; ++k) {
    TuneLine& t = _tune[static_cast<size_t>(_cellLines[static_cast<size_t>(k)])];
    t.mask &= keep;
    t.wild &= keep;
  }
}

// ---- [line wins] ----

void TargetController::NormalWin(std::vector<uint16_t>& results, float tar) {
  const int32_t lines = static_cast<int32_t>(_payLines.size());
  const int32_t T = std::max<int32_t>(
      _miniTarget, static_cast<int32_t>(std::min(tar, static_cast<float>(_maxTarget)) * lines));
  const DrawContext refusals = MakeDrawContext();

  _candidates.clear();
  // Rows come grouped by symbol: each symbol is asked about once.
  int32_t asked = -1;
  bool excluded = false;
  for (const PayTable& row : _paytables) {
    if (row._symbol == _SCATTER || row._symbol == _JACKPOT || row._symbol == _RESPIN) continue;
    if (row._symbol != asked) {
      asked = row._symbol;
      excluded = row._symbol < 64
                     ? ((refusals.excluded >> row._symbol) & 1u) != 0
                     : refusals.feature->IsExclude(row._symbol, refusals.gameType, refusals.boost);
    }
    if (excluded || row._reward == 0) continue;
    // times = T / reward in 1..lines, without the division for the usual positive pay.
    const bool fits = row._reward > 0 ? T >= row._reward && static_cast<int64_t>(T) <
                                                                static_cast<int64_t>(lines + 1) * row._reward
                                      : T / row._reward >= 1 && T / row._reward <= lines;
    if (fits) _candidates.push_back(&row);
  }
  if (_candidates.empty()) {
    core::Log::Warningf("TargetController: no pay-table entry fits a line win of {}; drawing a losing grid",
                        T);
    SlotSymbolSet none;
    Lost(results, none);
    return;
  }
  core::Prng& rng = core::EngineRandom::Global();
  const PayTable* chosen =
      _candidates[static_cast<size_t>(rng.NextInt(0, static_cast<int>(_candidates.size())))];
  if (_host.reduceSymWinProbability && _host.reduceSymWinProbability(chosen->_symbol)) {
    const uint16_t dropped = chosen->_symbol;
    std::erase_if(_candidates, [dropped](const PayTable* p) { return p->_symbol == dropped; });
    if (_candidates.empty()) {
      core::Log::Warningf(
          "TargetController: the theme refuses every symbol of a line win of {}; drawing a losing grid", T);
      SlotSymbolSet none;
      Lost(results, none);
      return;
    }
    chosen =
        _candidates[static_cast<size_t>(SlotRandom::GetSlotRandom(static_cast<int>(_candidates.size())))];
  }
  const uint16_t sym = chosen->_symbol;

  const int32_t cellCount = _row * _col;
  const bool anyOccupied = _host.occupiedCells != nullptr && !_host.occupiedCells->empty();
  const size_t hostCol = static_cast<size_t>(HostCol());
  // Cells of the grid in the generator's numbering, row by row.
  if (_cellRowOf.size() != static_cast<size_t>(cellCount) ||
      _cellGridOf.size() != static_cast<size_t>(cellCount) ||
      !SameShape(_orderShape, {_row, _col, hostCol})) {
    _orderShape = {_row, _col, hostCol};
    _cellRowOf.resize(static_cast<size_t>(cellCount));
    _cellColOf.resize(static_cast<size_t>(cellCount));
    _cellGridOf.resize(static_cast<size_t>(cellCount));
    for (int32_t cell = 0; cell < cellCount; ++cell) {
      _cellRowOf[static_cast<size_t>(cell)] = static_cast<uint16_t>(cell / _col);
      _cellColOf[static_cast<size_t>(cell)] = static_cast<uint16_t>(cell % _col);
      _cellGridOf[static_cast<size_t>(cell)] =
          static_cast<size_t>(cell / _col) * hostCol + static_cast<size_t>(cell % _col);
    }
  }
  for (int32_t cell = 0; cell < cellCount; ++cell) {
    if (anyOccupied && Occupied(cell)) continue;
    const size_t at = _cellGridOf[static_cast<size_t>(cell)];
    if (at < results.size()) {
      results[at] = sym;
    } else {
      Set2d(results, _cellRowOf[static_cast<size_t>(cell)], _cellColOf[static_cast<size_t>(cell)], sym);
    }
  }
  const float tolerance = 0.05f * static_cast<float>(T);
  // The full grid pays every line its longest run, which is lines x r only
  // when the chosen row is that run: compare what the grid really pays.
  // While columns 0 and 1 hold no wild and share no drawn symbol, every line
  // pays the tuned symbol's run and the grid is priced from the set of cells
  // holding it or a wild; after that tuning re-prices only the lines through
  // the cell it changed.
  PrepareLayout(results.size(), static_cast<int32_t>(hostCol));
  bool fast = _fastLayout && !anyOccupied && sym != _WILD;
  uint32_t held = 0;
  int32_t pay = 0;
  const auto slowPrices = [&] {
    PrepareTuning(results, sym);
    pay = 0;
    for (size_t l = 0; l < _payLines.size(); ++l) {
      _tune[l].pay = QuickLinePay(results, l);
      pay += _tune[l].pay;
    }
  };
  if (fast) {
    PrepareSymPay(sym);
    held = cellCount >= 32 ? ~0u : (1u << cellCount) - 1u;
    pay = FastPay(held);
  } else {
    slowPrices();
  }
  if (std::abs(static_cast<float>(T - pay)) <= tolerance) return;

  _cellOrder.clear();
  for (int32_t cell = 0; cell < cellCount; ++cell) {
    if (!anyOccupied || !Occupied(cell)) _cellOrder.push_back(cell);
  }
  // SlotTools::Shuffle, on its stream.
  core::Prng& shuffle = core::EngineRandom::Shuffle();
  for (size_t n = _cellOrder.size(); n >= 2; --n)
    std::swap(_cellOrder[static_cast<size_t>(shuffle.NextInt(0, static_cast<int>(n)))], _cellOrder[n - 1]);
  SlotSymbolSet& C = _setC;
  SlotSymbolSet& X = _setX;
  SlotSymbolSet& Y = _setY;
  C.clear();
  X.clear();
  Y.clear();
  for (SlotSymbolSet* set : {&C, &X, &Y}) {
    set->insert(sym);
    if (T < lines) set->insert(_WILD);
  }
  // Columns 0 and 1 never share a newly drawn symbol: no new run can start there.
  // Only the theme's hook can have changed what the refusals were read from.
  const DrawContext ctx = _host.reduceSymWinProbability ? MakeDrawContext() : refusals;
  for (auto it = _cellOrder.rbegin(); it != _cellOrder.rend(); ++it) {
    const auto row = _cellRowOf[static_cast<size_t>(*it)];
    const auto c = _cellColOf[static_cast<size_t>(*it)];
    const size_t at = _cellGridOf[static_cast<size_t>(*it)];
    uint16_t s;
    if (c == 1) {
      s = DrawSymbol(ctx, row, c, X);
      Y.insert(s);
    } else if (c == 0) {
      s = DrawSymbol(ctx, row, c, Y);
      X.insert(s);
    } else {
      s = DrawSymbol(ctx, row, c, C);
    }
    if (fast && c <= 1 && (s == _WILD || (s != sym && (c == 0 ? Y : X).contains(s)))) {
      fast = false;
      slowPrices();
    }
    if (fast) {
      // A wild past column 1 carries the tuned symbol's runs on as the symbol would.
      const uint32_t now = s == sym || s == _WILD ? held : held & ~(1u << at);
      results[at] = s;
      const int32_t g = now == held ? pay : FastPay(now);
      if (g == 0) {
        results[at] = sym;
      } else if (static_cast<float>(g - T) <= tolerance) {
        return;
      } else {
        pay = g;
        held = now;
      }
      continue;
    }
    const bool onGrid = at < results.size();
    if (onGrid) {
      results[at] = s;
    } else {
      Set2d(results, row, c, s);  // logs the stray cell
    }
    const int32_t g = RepriceLines(results, at, pay);
    if (g == 0) {
      if (onGrid) {
        results[at] = sym;
      } else {
        Set2d(results, row, c, sym);
      }
      RestoreLines(at);
    } else if (static_cast<float>(g - T) <= tolerance) {
      return;
    } else {
      pay = g;
    }
  }
}

void TargetController::NormalWin(std::vector<uint16_t>& results, const Target& t) {
  const SubTarget* s = SelectByRate(t._subTargets);
  float tar = 0.0f;
  if (s) {
    // Sub-targets run from the largest multiple down: entry i's band is
    // [its _time, entry i-1's _time].
    for (size_t i = 1; i < t._subTargets.size(); ++i) {
      // The chosen entry itself, or another of the same name.
      if (&t._subTargets[i] == s || t._subTargets[i]._name == s->_name) {
        tar = SlotRandom::GetSlotRandom(t._subTargets[i]._time, t._subTargets[i - 1]._time);
      }
    }
  }
  NormalWin(results, tar);
}

// ---- [placements] ----

void TargetController::Jackpot(std::vector<uint16_t>& results, const SlotJackpot& jp) {
  if (_jps.size() < _col) _jps.resize(_col, false);
  // Columns that can still take a jackpot symbol.
  int32_t open = 0;
  for (uint16_t c = 0; c < _col; ++c) {
    if (_jps[c]) continue;
    for (uint16_t row = 0; row < _row; ++row) {
      if (!Occupied(row * _col + c)) {
        ++open;
        break;
      }
    }
  }
  const int32_t needed = jp._triggerCount;
  if (_jackpotCount < needed && _jackpotCount + open < needed) {
    FallbackLost(results, "a jackpot");
    return;
  }
  int tries = 0;
  while (_jackpotCount < needed) {
    if (++tries > kMaxPlacementTries) {
      FallbackLost(results, "a jackpot");
      return;
    }
    const auto c = static_cast<uint16_t>(SlotRandom::GetSlotRandom(static_cast<int>(_col)));
    if (_jps[c]) continue;
    const auto row = static_cast<uint16_t>(SlotRandom::GetSlotRandom(static_cast<int>(_row)));
    if (Occupied(row * _col + c)) continue;
    _jps[c] = true;
    ++_jackpotCount;
    Set2d(results, row, c, _JACKPOT);
    _jackpots->push_back({row, c, _JACKPOT});
  }
}

void TargetController::Jackpot(std::vector<uint16_t>& results, const Target& t) {
  if (t._subTargets.empty()) return;
  const SubTarget* s = SelectByRate(t._subTargets);
  if (!_host.jackpots) return;
  if (const auto* jp = _host.jackpots->Find(s->_name); jp && *jp) Jackpot(results, **jp);
}

std::shared_ptr<SlotFreeGame> TargetController::FreeGame(std::vector<uint16_t>& results,
                                                         const std::shared_ptr<SlotFreeGame>& f) {
  if (!f) return nullptr;
  if (_host.currentFreeGameName) *_host.currentFreeGameName = f->_name;
  if (_scs.size() < _col) _scs.resize(_col, false);
  const auto needed = static_cast<int32_t>(f->_symbolCount);
  int32_t open = 0;
  for (uint16_t c = 0; c < _col; ++c) {
    if (_scs[c]) continue;
    for (uint16_t row = 0; row < _row; ++row) {
      const int32_t cell = row * _col + c;
      if (InArea(_host.customScatterArea, cell) && !Occupied(cell)) {
        ++open;
        break;
      }
    }
  }
  if (_scatterCount < needed && _scatterCount + open < needed) {
    FallbackLost(results, "a free game");
    return nullptr;
  }
  int tries = 0;
  while (_scatterCount < needed) {
    if (++tries > kMaxPlacementTries) {
      FallbackLost(results, "a free game");
      return nullptr;
    }
    const auto c = static_cast<uint16_t>(SlotRandom::GetSlotRandom(static_cast<int>(_col)));
    if (_scs[c]) continue;
    const auto row = static_cast<uint16_t>(SlotRandom::GetSlotRandom(static_cast<int>(_row)));
    const int32_t cell = row * _col + c;
    if (!InArea(_host.customScatterArea, cell) || Occupied(cell)) continue;
    _scs[c] = true;
    ++_scatterCount;
    Set2d(results, row, c, _SCATTER);
    _scatters->push_back({row, c, _SCATTER});
  }
  return f;
}

std::shared_ptr<SlotFreeGame> TargetController::FreeGame(std::vector<uint16_t>& results, const Target& t) {
  (void)results;
  const SubTarget* s = SelectByRate(t._subTargets);
  if (!s || !_host.freeGames) return nullptr;
  const auto* f = _host.freeGames->Find(s->_name);
  return f ? *f : nullptr;
}
