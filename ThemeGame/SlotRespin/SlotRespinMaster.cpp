/*
 * Plans a whole respin game up front and then steps through it. Reset with a bet and a total
 * splits the total into coin values, deals them with shuffled cells into _frames and stamps the
 * respins left. StartRespin moves to frame 1, ProduceWinReel puts the current frame on the spin's
 * grid, and OnSpinDone counts finished cells until the frame advances. Where a theme is found its
 * hooks take the call, otherwise the defaults here do. Playback relies on _frameId and _spinCount,
 * so a script has to be made before it starts.
 */
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"

#include <algorithm>
#include <climits>
#include <numeric>

#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameTheme.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"

namespace {

// Cells of the hold-and-spin grid when the theme sets no area.
constexpr int32_t kDefaultCells = 15;
// Respins a frame with coins gives back; empty frames ending a script.
constexpr int32_t kRespins = 3;

// Uniform in [0, n) for counts that may pass the generator's int range.
int32_t Below(int64_t n) {
  // A count above INT_MAX is cut to it rather than wrapping in the cast, so the draw then covers
  // just the lower part of the range.
  return SlotRandom::GetSlotRandom(static_cast<int>(std::min<int64_t>(n, INT_MAX)));
}

}  // namespace

SlotRespinMaster& SlotRespinMaster::Inst() {
  return core::Lazy<SlotRespinMaster>::Inst();
}

GameState& GameState::Inst() {
  return core::Lazy<GameState>::Inst();
}

SlotGameTheme<void>* SlotRespinMaster::CurrentTheme() const {
  // An explicitly set theme goes before the running game's.
  if (theme) return theme;
  const SlotGame* game = SlotGame::Inst();
  return game ? game->gameTheme.get() : nullptr;
}

int32_t SlotRespinMaster::triggerRespinCount() const {
  const SlotGameTheme<void>* t = CurrentTheme();
  if (t && t->IsChangeRespinCount) return t->RespinChangeCount;
  return 6;
}

void SlotRespinMaster::Reset(uint64_t bet, uint64_t totalCoins) {
  // The theme's choice first: it may change how many coins the trigger lays out.
  if (SlotGameTheme<void>* t = CurrentTheme()) t->RandomFeature();
  const int32_t T = triggerRespinCount();
  ParkFrames(0);
  _frameId = 0;
  _bet = bet;

  // Scratch kept from game to game: a respin game is drawn every few spins.
  thread_local std::vector<int32_t> cells;
  cells.clear();
  if (_customRespinArea.empty()) {
    cells.resize(kDefaultCells);
    std::iota(cells.begin(), cells.end(), 0);
  } else {
    cells = _customRespinArea;
  }
  SlotTools::Shuffle(cells);
  const int32_t cellCount = static_cast<int32_t>(cells.size());

  // Areas of 5 cells or fewer leave no range: no extra coins then.
  const int32_t spread = _customRespinArea.empty() ? 10 : cellCount - 5;
  // With the default 15 cells and T = 6 this gives 6 to 15 coins. A custom area of 20 cells has a
  // spread of 15 and gives 6 to 20.
  int64_t a = T + (spread > 0 ? SlotRandom::GetSlotRandom(spread) : 0);

  // d is the total in whole bets, raised to T so that each trigger coin can be worth at least one
  // bet.
  int64_t d = bet == 0 ? 0 : static_cast<int64_t>(std::min<uint64_t>(totalCoins / bet, INT64_MAX / 2));
  if (d < T) d = T;
  // There cannot be more coins than bets to share out. With d = 8, T = 6 and a drawn as 12, a is
  // drawn again as 6 or 7.
  if (d < a) a = T + Below(d - T);
  // Every coin needs its own cell.
  if (a > cellCount) {
    core::Log::Warningf("SlotRespinMaster: {} coins for {} cells, clamped", a, cellCount);
    a = cellCount;
  }
  if (a < 0) a = 0;
  const int32_t coins = static_cast<int32_t>(a);

  // L is what remains to share once each coin has its one bet.
  int64_t L = d - a;
  core::Log::Infof("left is {}", L);
  core::Log::Infof("left bet is {}", bet);

  // Values in bets: each coin at least one, summing to d.
  thread_local std::vector<uint64_t> values;
  values.clear();
  values.reserve(static_cast<size_t>(coins));
  int64_t placed = 0;
  // Each coin but the last takes its one bet plus a random part of L. For d = 13 and 3 coins, L is
  // 10: r = 3 gives 5 and leaves 6, r = 5 gives 7 and leaves 0, and the last coin takes 13 - 12 =
  // 1. As r + 1 never passes L, the last coin keeps at least one bet.
  for (int32_t k = 0; k + 1 < coins; ++k) {
    int64_t v = 1;
    if (L >= 1) {
      const int64_t r = Below(L);
      v = r + 2;
      L -= r + 1;
    }
    values.push_back(static_cast<uint64_t>(v));
    placed += v;
  }
  if (coins > 0) values.push_back(static_cast<uint64_t>(d - placed));
  for (auto& v : values)
    v *= bet;
  // Earlier coins draw from a larger L, so without the shuffle the big values would tend to land
  // first.
  SlotTools::Shuffle(values);

  // Cells and values are popped as they are used, so no cell gets two coins. The empty jackpot
  // name keeps _jpns the same length as _ids.
  const auto land = [&](GoldFrame& f, int64_t n) {
    for (int64_t k = 0; k < n && !values.empty() && !cells.empty(); ++k) {
      f._ids.push_back(cells.back());
      cells.pop_back();
      f._golds.push_back(values.back());
      values.pop_back();
      f._jpns.emplace_back();
    }
  };

  // The reference points into _frames and is used before the next push, which may move the
  // storage.
  GoldFrame& first = _frames.emplace_back(TakeFrame());
  land(first, T);

  int32_t empties = 0;
  // The bound a can move. With a = 8 the planned last frame is i = 7; if two or more values still
  // wait there, a grows to 11 and the loop goes on, so it ends only when all values are placed.
  for (int64_t i = T; i < a; ++i) {
    GoldFrame f = TakeFrame();
    const float u = SlotRandom::GetSlotRandom();
    // After two empty frames a coin is due, since a third would end the game with values still
    // waiting.
    const bool may = u < 0.5f || empties == 2;
    bool lands = false;
    if (i == a - 1) {
      if (values.size() >= 2) {
        a += 3;
        lands = true;
      } else {
        lands = values.size() == 1;
      }
    } else {
      lands = may && !values.empty();
    }
    if (lands) {
      const int64_t n =
          std::min<int64_t>(static_cast<int64_t>(values.size()), 1 + SlotRandom::GetSlotRandom(3));
      land(f, n);
      empties = 0;
    } else {
      ++empties;
    }
    _frames.push_back(std::move(f));
  }

  int32_t trailing = 0;
  for (auto it = _frames.rbegin(); it != _frames.rend() && it->_ids.empty(); ++it)
    ++trailing;
  if (coins == kDefaultCells) {
    // The grid is full: the game ends on the frame that fills it.
    ParkFrames(_frames.size() - static_cast<size_t>(trailing));
  } else {
    // Exactly three empty frames close a game that leaves cells free: five are cut by two, one is
    // filled up by two.
    for (; trailing > kRespins; --trailing)
      ParkFrames(_frames.size() - 1);
    for (; trailing < kRespins; ++trailing)
      _frames.emplace_back(TakeFrame());
  }

  // The listener may change the frames, so it runs before the respins left are counted from them.
  if (_resetListener) _resetListener(_frames, coins);

  // Each frame shows the count before its own result. Coin, empty, empty, coin reads 3, 3, 2, 1,
  // and the frame after that starts at 3 again.
  int32_t left = kRespins;
  for (auto& f : _frames) {
    f._leftCount = left;
    left = f._ids.empty() ? left - 1 : kRespins;
  }
}

void SlotRespinMaster::ProduceWinReel(TargetController& thiz, std::vector<uint16_t>& results) {
  if (SlotGameTheme<void>* t = CurrentTheme()) {
    t->ProduceWinRespinResult(thiz, results);
  } else {
    ProduceWinRespinResultDefault(thiz, results);
  }
}

void SlotRespinMaster::ProduceWinRespinResultDefault(TargetController& controller,
                                                     std::vector<uint16_t>& grid) {
  const int32_t rows = controller.HostRow();
  const int32_t cols = controller.HostCol();
  if (rows <= 0 || cols <= 0) return;
  for (int32_t id : GetFrame()._ids) {
    // Ids run down the columns from the top, while the grid runs along the rows with row 0 at the
    // bottom. With 3 rows and 5 columns, id 4 is column 1, one below the top, so cell 1 + 1 * 5 =
    // 6.
    const int32_t cell = id / rows + (rows - 1 - id % rows) * cols;
    if (id < 0 || cell < 0 || cell >= static_cast<int32_t>(grid.size())) {
      core::Log::Errorf("SlotRespinMaster: respin cell {} is outside the {}x{} grid", id, rows, cols);
      continue;
    }
    grid[static_cast<size_t>(cell)] = controller._RESPIN;
  }
}

void SlotRespinMaster::StartRespin() {
  _frameId = 1;
  if (_startRespinListener) _startRespinListener();
}

void SlotRespinMaster::OnSpinDone() {
  if (SlotGameTheme<void>* t = CurrentTheme()) {
    t->OnSpinDone(*this);
  } else {
    OnSpinDoneDefault();
  }
}

void SlotRespinMaster::OnSpinDoneDefault() {
  // One call means one finished cell; the call that completes the frame resets the count for the
  // next.
  ++_spinCount;
  const int32_t perFrame = _isPirateTheme ? _spinCountMax : kDefaultCells;
  if (_spinCount < perFrame) return;
  _spinCount = 0;
  ++_frameId;
  // Done is asked after _frameId has moved, so finishing the last frame reports completion instead
  // of another frame.
  SlotUIMaster::Inst().Trigger(Done() ? SlotUIMSG::ON_RESPIN_COMPLETE : SlotUIMSG::ON_RESPIN_FRAME_DONE);
}

GoldFrame& SlotRespinMaster::GetFrame0() {
  if (_frames.empty()) {
    core::Log::Error("SlotRespinMaster: no script to take frame 0 from");
    // _none is shared by both getters and emptied on each miss, so what a caller wrote into it
    // earlier does not come back.
    _none = GoldFrame{};
    return _none;
  }
  return _frames.front();
}

GoldFrame& SlotRespinMaster::GetFrame() {
  if (_frameId < 0 || _frameId >= static_cast<int32_t>(_frames.size())) {
    core::Log::Errorf("SlotRespinMaster: frame {} of a {}-frame script", _frameId, _frames.size());
    _none = GoldFrame{};
    return _none;
  }
  return _frames[static_cast<size_t>(_frameId)];
}

// Clearing the vectors before the move keeps their capacity for TakeFrame. At most 64 frames are
// kept; the rest are freed.
void SlotRespinMaster::ParkFrames(size_t keep) {
  constexpr size_t kMaxSpare = 64;
  while (_frames.size() > keep) {
    GoldFrame& f = _frames.back();
    if (_spareFrames.size() < kMaxSpare) {
      f._ids.clear();
      f._golds.clear();
      f._boosts.clear();
      f._jpns.clear();
      _spareFrames.push_back(std::move(f));
    }
    _frames.pop_back();
  }
}

GoldFrame SlotRespinMaster::TakeFrame() {
  if (_spareFrames.empty()) return GoldFrame{};
  GoldFrame f = std::move(_spareFrames.back());
  _spareFrames.pop_back();
  f._leftCount = 0;
  return f;
}

void SlotRespinMaster::ResetFrame() {
  ParkFrames(0);
  _frameId = 0;
}

// Settings and script go, but _frameId, _bet, _symbol and animPre keep their values. The frames
// are freed here instead of parked.
void SlotRespinMaster::Reset() {
  _isPirateTheme = false;
  _upBoost = 0;
  _xBoost = 0;
  _boost = -1;
  _startRespinListener = nullptr;
  _endRespinListener = nullptr;
  _resetListener = nullptr;
  _spinCount = 0;
  _spinCountMax = 0;
  _customRespinArea.clear();
  _frames.clear();
}

void SlotRespinMaster::Destroy() {
  Reset();
  // The theme goes with the game.
  theme = nullptr;
}

void SlotRespinMaster::Clear() {
  _upBoost = 0;
  _xBoost = 0;
}
