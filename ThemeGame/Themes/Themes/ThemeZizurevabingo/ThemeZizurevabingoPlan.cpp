// The quack-pot bonus planner: five lines dealt to two grids, the spin each
// completes on, the masks of balls per grid and spin, the decoy fillers and
// the feature jackpot. Its draws come in a fixed order.

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/Themes/Themes/ThemeZizurevabingo/ThemeZizurevabingo.h"
#include "platform/core/Log.h"

// Rows, then columns, then the two diagonals of a 5 by 5 grid whose cells are numbered row by row,
// so cell 12 is the centre. A line's position here is its id in the plan lists and in what
// CompleteLines returns, so reordering the entries changes what those ids mean.
const std::array<ThemeZizurevabingo::Line, 12> ThemeZizurevabingo::ALL_LINES = {{
    {0, 1, 2, 3, 4},
    {5, 6, 7, 8, 9},
    {10, 11, 12, 13, 14},
    {15, 16, 17, 18, 19},
    {20, 21, 22, 23, 24},
    {0, 5, 10, 15, 20},
    {1, 6, 11, 16, 21},
    {2, 7, 12, 17, 22},
    {3, 8, 13, 18, 23},
    {4, 9, 14, 19, 24},
    {0, 6, 12, 18, 24},
    {4, 8, 12, 16, 20},
}};

// The plan is held per thread, so it can only be read on the thread that ran
// GenerateFinalPatterns.
thread_local ThemeZizurevabingo::Masks ThemeZizurevabingo::_allMasksReel1{};
thread_local ThemeZizurevabingo::Masks ThemeZizurevabingo::_allMasksReel2{};
thread_local int32_t ThemeZizurevabingo::_currentSpinIndex = 0;
// -1 here and in the controller index means that no jackpot is planned.
thread_local int32_t ThemeZizurevabingo::_featureJackpotCellIdx = -1;
thread_local bool ThemeZizurevabingo::_featureJackpotIsReel2 = false;
thread_local int32_t ThemeZizurevabingo::_featureJackpotControllerIndex = -1;
thread_local bool ThemeZizurevabingo::_featureJackpotApplied = false;
thread_local std::vector<int> ThemeZizurevabingo::_planLines1;
thread_local std::vector<int> ThemeZizurevabingo::_planLines2;
thread_local std::vector<int> ThemeZizurevabingo::_planSpins1;
thread_local std::vector<int> ThemeZizurevabingo::_planSpins2;

namespace {

// Makes every spin's mask include the cells of the spins before it. Going upwards matters: spin s
// - 1 is already complete when s copies from it. A second run on the same masks changes nothing.
void Cumulate(ThemeZizurevabingo::Masks& masks) {
  for (size_t s = 1; s < masks.size(); ++s) {
    for (size_t cell = 0; cell < masks[s].size(); ++cell)
      masks[s][cell] = masks[s][cell] || masks[s - 1][cell];
  }
}

}  // namespace

void ThemeZizurevabingo::GenerateFinalPatterns(int minLines) {
  // Built again each time, in the same order.
  const std::array<Line, 12> lines = ALL_LINES;
  std::vector<int> order(lines.size());
  std::iota(order.begin(), order.end(), 0);
  SlotTools::Shuffle(order);
  // The clamp keeps the range copied below inside order; zero or less gives an empty plan.
  const int count = std::clamp(minLines, 0, static_cast<int>(lines.size()));
  std::vector<int> planned(order.begin(), order.begin() + count);
  // Holds the cells of both grids' lines together, because the fillers go to the same cells on
  // both grids.
  std::set<int> lineCells;
  for (int line : planned)
    lineCells.insert(lines[static_cast<size_t>(line)].begin(), lines[static_cast<size_t>(line)].end());

  std::vector<int> positions(planned.size());
  std::iota(positions.begin(), positions.end(), 0);
  SlotTools::Shuffle(positions);
  _planLines1.clear();
  _planLines2.clear();
  // Dealing alternates, starting with grid 1, so five lines split three and two.
  for (size_t step = 0; step < positions.size(); ++step)
    (step % 2 == 0 ? _planLines1 : _planLines2).push_back(planned[static_cast<size_t>(positions[step])]);

  // Must follow the deal, since the jackpot cell is picked from the lines each grid received.
  SelectFeatureJackpotCell(_planLines1, _planLines2);

  std::vector<int> spins(kBonusSpins);
  std::iota(spins.begin(), spins.end(), 0);
  SlotTools::Shuffle(spins);
  _planSpins1.clear();
  _planSpins2.clear();
  for (size_t k = 0; k < _planLines1.size(); ++k)
    _planSpins1.push_back(spins[k % kBonusSpins]);
  // Grid 2 carries on in the shuffled spins where grid 1 stopped, so no two lines share a planned
  // spin until there are more lines than spins; then the list wraps round.
  for (size_t k = 0; k < _planLines2.size(); ++k)
    _planSpins2.push_back(spins[(_planLines1.size() + k) % kBonusSpins]);

  _allMasksReel1 = BuildProgressiveMasks(_planLines1, _planSpins1);
  _allMasksReel2 = BuildProgressiveMasks(_planLines2, _planSpins2);
  // Fillers come after both builds, which assign whole new masks.
  AddFillerCells(_allMasksReel1, _allMasksReel2, lineCells);
  for (int s = 0; s < kBonusSpins; ++s) {
    LogCompleteLines(&_allMasksReel1[static_cast<size_t>(s)], "reel1");
    LogCompleteLines(&_allMasksReel2[static_cast<size_t>(s)], "reel2");
  }
}

// Pairs lines[k] with completeSpins[k] and spreads each line's five cells over the spins up to its
// own. Where lines cross, the shared cell appears at the earlier of its two spins.
ThemeZizurevabingo::Masks ThemeZizurevabingo::BuildProgressiveMasks(const std::vector<int>& lines,
                                                                    const std::vector<int>& completeSpins) {
  Masks masks{};
  for (size_t k = 0; k < lines.size() && k < completeSpins.size(); ++k) {
    if (lines[k] < 0 || lines[k] >= static_cast<int>(ALL_LINES.size())) continue;
    const int s = std::clamp(completeSpins[k], 0, kBonusSpins - 1);
    std::vector<int> cells(ALL_LINES[static_cast<size_t>(lines[k])].begin(),
                           ALL_LINES[static_cast<size_t>(lines[k])].end());
    SlotTools::Shuffle(cells);
    size_t dealt = 0;
    for (int i = 0; i <= s; ++i) {
      const size_t left = cells.size() - dealt;
      const size_t spinsLeft = static_cast<size_t>(s + 1 - i);
      // Rounds the even share up and leaves the rest for the last spin. With s = 2 the five cells
      // fall as 2, 2 and 1.
      const size_t n = i < s ? (left + spinsLeft - 1) / spinsLeft : left;
      for (size_t j = 0; j < n; ++j)
        masks[static_cast<size_t>(i)][static_cast<size_t>(cells[dealt + j])] = true;
      dealt += n;
    }
  }
  Cumulate(masks);
  return masks;
}

void ThemeZizurevabingo::AddFillerCells(Masks& masks1, Masks& masks2, const std::set<int>& lineCells) {
  std::vector<int> free;
  for (int cell = 0; cell < kCells; ++cell) {
    // A filler never lies on a planned line of either grid, so it can't bring one forward.
    if (!lineCells.count(cell)) free.push_back(cell);
  }
  SlotTools::Shuffle(free);
  // Two fillers per spin at most, fewer if cells run out: when the five rows are planned, cells 0
  // to 24 are all taken.
  const size_t used = std::min<size_t>(free.size(), 2 * kBonusSpins);
  for (size_t i = 0; i < used; ++i) {
    const size_t spin = i / 2;
    masks1[spin][static_cast<size_t>(free[i])] = true;
    masks2[spin][static_cast<size_t>(free[i])] = true;
  }
  // The masks were cumulative already, but the new fillers still have to be carried into later
  // spins.
  Cumulate(masks1);
  Cumulate(masks2);
}

void ThemeZizurevabingo::SelectFeatureJackpotCell(const std::vector<int>& grid1Lines,
                                                  const std::vector<int>& grid2Lines) {
  // Clearing first means that both early returns leave no jackpot from an earlier plan.
  _featureJackpotCellIdx = -1;
  _featureJackpotIsReel2 = false;
  _featureJackpotControllerIndex = -1;
  _featureJackpotApplied = false;
  const float r = SlotRandom::GetSlotRandom();
  if (r < 0.6f) {
    // Most bonuses have none: worth a note, not an error.
    core::Log::Debug("[ZizurevaBingo] Feature jackpot: none");
    return;
  }
  // Only draws of 0.6 and above get here: 0.7 gives 3, 0.97 gives 4 and 0.995 gives 5.
  _featureJackpotControllerIndex = r < 0.95f ? 3 : r < 0.99f ? 4 : 5;
  std::vector<std::pair<bool, int>> candidates;
  std::set<std::string> keys;
  auto add = [&](const std::vector<int>& lines, bool grid2) {
    for (int line : lines) {
      if (line < 0 || line >= static_cast<int>(ALL_LINES.size())) continue;
      for (int cell : ALL_LINES[static_cast<size_t>(line)]) {
        // The key holds grid and cell, so a cell where two lines of one grid cross is a single
        // candidate and gets no extra chance, while the same cell on the other grid counts
        // separately.
        if (keys.insert(fmt::format("{}_{}", grid2 ? 2 : 1, cell)).second)
          candidates.emplace_back(grid2, cell);
      }
    }
  };
  add(grid1Lines, false);
  add(grid2Lines, true);
  // With no lines dealt there is no cell to pick, so the controller index goes back to -1 to match
  // the cell index.
  if (candidates.empty()) {
    _featureJackpotControllerIndex = -1;
    return;
  }
  SlotTools::Shuffle(candidates);
  _featureJackpotIsReel2 = candidates.front().first;
  _featureJackpotCellIdx = candidates.front().second;
}

// Tests all twelve lines, not just the planned ones, and returns their ids in table order.
std::vector<int> ThemeZizurevabingo::CompleteLines(const Mask& mask) {
  std::vector<int> out;
  for (size_t i = 0; i < ALL_LINES.size(); ++i) {
    const Line& line = ALL_LINES[i];
    if (std::all_of(line.begin(), line.end(), [&mask](int c) { return mask[static_cast<size_t>(c)]; }))
      out.push_back(static_cast<int>(i));
  }
  return out;
}

void ThemeZizurevabingo::LogCompleteLines(const Mask* mask, const std::string& reelName) {
  if (!mask) {
    core::Log::Error("[ZizurevaBingo] " + reelName + " mask is null!");
    return;
  }
  core::Log::Debug(
      fmt::format("[ZizurevaBingo] {} complete lines {}", reelName, CompleteLines(*mask).size()));
}
