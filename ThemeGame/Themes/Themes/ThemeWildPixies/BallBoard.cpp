/*
 * Plays a hold-and-respin ball game on a 5 x 5 board and finds or widens wilds on a reel grid. A
 * game runs Reset, PlaceStartBalls, then Judge and its answer in turn: CollectRed for a red ball,
 * Roll and one respin off the count, or the end. PlayAll runs that loop at once; a caller with a
 * screen takes the same steps one by one. The steps share cells, BluePairs and respinCount, and
 * total grows only in CollectRed.
 */
#include "ThemeGame/Themes/Themes/ThemeWildPixies/BallBoard.h"

#include <algorithm>
#include <utility>

#include "SlotCore/Helper/NumberHelper.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"

BallBoard::BallBoard() : BallBoard(Rules{}) {}

BallBoard::BallBoard(Rules r) : rules(r), showRedBallRate(r.bandedKeep ? 1.0f : r.fixedKeep) {}

void BallBoard::Reset(uint64_t b) {
  bet = b;
  cells = {};
  BluePairs.clear();
  arrivals.clear();
  nowRedPairs = {-1, -1};
  respinCount = kRespins;
  total = 0;
  figures = {};
  showRedBallRate = rules.bandedKeep ? 1.0f : rules.fixedKeep;
  // Fillers without a ball, so BallCount starts at 0 and Judge has nothing to take in yet.
  for (int i = 0; i < kCells; ++i)
    cells[static_cast<size_t>(i)].frame = DrawFrame(true);
}

std::vector<BallBoard::Pair> BallBoard::GetRandomPairs() {
  std::vector<Pair> all;
  all.reserve(kCells);
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r)
      all.emplace_back(c, r);
  // On the engine's stream: the same seed plays the same board.
  for (int i = kCells; i >= 2; --i) {
    // A Fisher-Yates shuffle from the end: at i = 25 one of all 25 pairs goes to slot 24, then one
    // of the other 24 to slot 23. No pair comes twice, so the start balls lie on different cells.
    const int j = SlotRandom::GetSlotRandom(i);
    std::swap(all[static_cast<size_t>(j)], all[static_cast<size_t>(i - 1)]);
  }
  all.resize(kStartBalls);
  return all;
}

void BallBoard::PlaceStartBalls() {
  for (const Pair& p : GetRandomPairs()) {
    Cell& cell = At(p.first, p.second);
    cell = Cell{rules.blueFrame, NumberHelper::GetRandomCoin(bet), true};
    // Listed at once, so IsHaveExtraBlueBall does not take a start ball for a new one.
    BluePairs.push_back(p);
  }
}

int BallBoard::DrawFrame(bool showFirst) {
  const int frames = std::max(rules.frames, 1);
  int f = SlotRandom::GetSlotRandom(frames);
  if (showFirst) {
    for (int tries = 0; (f == kNeverFrame || IsBall(f)) && tries < 1000; ++tries)
      f = SlotRandom::GetSlotRandom(frames);
    return f;
  }
  for (int tries = 0; f == kNeverFrame && tries < 1000; ++tries)
    f = SlotRandom::GetSlotRandom(frames);
  if (IsBall(f)) {
    // The count is read mid-roll, so balls landed earlier in the same roll raise it. With banded
    // chances and 9 balls on board a drawn ball stays for sure; the next cell then sees 10 and
    // keeps at 0.7.
    const int band = BandOf(BallCount());
    ++figures.drawn[static_cast<size_t>(band)];
    if (RedBallRate()) {
      ++figures.kept[static_cast<size_t>(band)];
    } else {
      f = SlotRandom::GetSlotRandomNoSpecial(frames, rules.blueFrame, rules.redFrame, kNeverFrame);
    }
  }
  return f;
}

// These limits and BandOf's must change together, as the figures are counted by band: 13 balls
// give 0.4 here and band 2 there.
float BallBoard::KeepRateFor(int balls) {
  if (balls <= 9) return 1.0f;
  if (balls <= 12) return 0.7f;
  if (balls <= 15) return 0.4f;
  if (balls <= 18) return 0.2f;
  return 0.1f;
}

int BallBoard::BandOf(int balls) {
  if (balls <= 9) return 0;
  if (balls <= 12) return 1;
  if (balls <= 15) return 2;
  if (balls <= 18) return 3;
  return 4;
}

float BallBoard::KeepRate() const {
  return rules.bandedKeep ? KeepRateFor(BallCount()) : rules.fixedKeep;
}

bool BallBoard::RedBallRate() {
  showRedBallRate = KeepRate();
  return NumberHelper::Range01() <= showRedBallRate;
}

int BallBoard::BallCount() const {
  return static_cast<int>(
      std::count_if(cells.begin(), cells.end(), [this](const Cell& c) { return IsBall(c.frame); }));
}

uint64_t BallBoard::BlueValue() const {
  return rules.blueIsHalfBet ? static_cast<uint64_t>(static_cast<float>(bet) * 0.5f)
                             : NumberHelper::GetRandomCoin(bet);
}

uint64_t BallBoard::RedValue() const {
  return rules.blueIsHalfBet ? NumberHelper::GetRandomCoin(bet)
                             : static_cast<uint64_t>(static_cast<float>(bet) * 0.5f);
}

void BallBoard::SetDrawn(int index, int frame) {
  Cell& cell = cells[static_cast<size_t>(index)];
  cell.frame = frame;
  // A landed ball is not held yet. Judge and CollectRed see to that, so they must run before the
  // next Roll or the ball is rolled away.
  if (frame == rules.redFrame) {
    cell.value = RedValue();
  } else if (frame == rules.blueFrame) {
    cell.value = BlueValue();
  } else {
    cell.value = 0;
    cell.held = false;
  }
}

void BallBoard::Roll(bool forceRed) {
  ++figures.respins;
  // True means the forced red is used up or was not asked for; otherwise the first free cell takes
  // it.
  bool forced = !forceRed;
  for (int i = 0; i < kCells; ++i) {
    if (cells[static_cast<size_t>(i)].held) continue;
    if (!forced) {
      forced = true;
      SetDrawn(i, rules.redFrame);
      continue;
    }
    SetDrawn(i, DrawFrame(false));
  }
}

bool BallBoard::IsHaveExtraBlueBall() {
  bool added = false;
  for (int c = 0; c < kColumns; ++c) {
    for (int r = 0; r < kRows; ++r) {
      Cell& cell = At(c, r);
      if (cell.frame != rules.blueFrame) continue;
      if (std::find(BluePairs.begin(), BluePairs.end(), Pair{c, r}) != BluePairs.end()) continue;
      BluePairs.emplace_back(c, r);
      cell.held = true;
      added = true;
    }
  }
  return added;
}

bool BallBoard::IsHaveRedBall() const {
  return std::any_of(cells.begin(), cells.end(), [this](const Cell& c) { return c.frame == rules.redFrame; });
}

BallBoard::Pair BallBoard::GetRedBallPos() const {
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r)
      if (At(c, r).frame == rules.redFrame) return {c, r};
  return {-1, -1};
}

// Takes one red per call. With blues of 100 and 200 and a red of 50 the total grows by 300; the
// red joins BluePairs after the sum, so a later red collects 350. The blues stay and count again.
void BallBoard::CollectRed() {
  nowRedPairs = GetRedBallPos();
  if (nowRedPairs.first < 0) return;
  ++figures.reds;
  std::sort(BluePairs.begin(), BluePairs.end(), [](const Pair& a, const Pair& b) {
    return a.first != b.first ? a.first < b.first : a.second > b.second;
  });
  for (const Pair& p : BluePairs) {
    const uint64_t v = At(p.first, p.second).value;
    arrivals.push_back(v);
    total += v;
  }
  BluePairs.push_back(nowRedPairs);
  Cell& red = At(nowRedPairs.first, nowRedPairs.second);
  red.frame = rules.blueFrame;
  red.held = true;
}

BallBoard::Step BallBoard::Judge() {
  // Blue comes before red, so blues landed in the same roll are part of that red's collection.
  if (IsHaveExtraBlueBall()) respinCount = kRespins;
  if (IsHaveRedBall()) {
    respinCount = kRespins;
    return Step::Red;
  }
  return respinCount == 0 ? Step::Over : Step::Roll;
}

void BallBoard::PlayAll(bool forceFirstRed) {
  PlaceStartBalls();
  bool first = true;
  // A board of 25 balls counts its respins down.
  for (int guard = 0; guard < 10000; ++guard) {
    switch (Judge()) {
      case Step::Red:
        CollectRed();
        break;
      case Step::Roll:
        Roll(std::exchange(first, false) && forceFirstRed);
        // Counted after the roll and refilled by Judge on a ball: three rolls in a row without one
        // go 3, 2, 1, 0 and end the game.
        respinCount -= 1;
        break;
      case Step::Over:
        return;
    }
  }
}

namespace wildreels {

std::vector<std::pair<int, int>> GetWildPos(const std::vector<uint16_t>& grid, int rows, int columns,
                                            uint16_t wild) {
  std::vector<std::pair<int, int>> out;
  if (rows <= 0 || columns <= 0 || grid.size() < static_cast<size_t>(rows * columns)) return out;
  for (int c = 0; c < columns; ++c) {
    for (int h = 0; h < rows; ++h) {
      const int row = rows - 1 - h;
      if (grid[static_cast<size_t>(row * columns + c)] != wild) continue;
      out.emplace_back(c, h);
      break;
    }
  }
  return out;
}

// Loses where the wild stood: GetWildPos must read the grid first, as afterwards it gives h = 0
// for each widened column.
void ExpandColumns(std::vector<uint16_t>& grid, int rows, int columns, uint16_t wild) {
  if (rows <= 0 || columns <= 0 || grid.size() < static_cast<size_t>(rows * columns)) return;
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) {
      if (grid[static_cast<size_t>(r * columns + c)] != wild) continue;
      for (int rr = 0; rr < rows; ++rr)
        grid[static_cast<size_t>(rr * columns + c)] = wild;
      break;
    }
  }
}

}  // namespace wildreels
