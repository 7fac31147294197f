// The column-wide hold-and-spin operations the respin windows and themes
// call on the controller.

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>

#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/System/SpinLinks.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "platform/core/Log.h"

namespace {

// Drives the hold-and-spin round across whole columns, from its start through the coin collection
// to its end. Starting hides the win particles and tells the theme before the columns move;
// stopping resets the main columns, then takes the generator out of the respin phase. Collection
// shares _collectIdx between two methods: CollectRespinGold leaves the count in it, and
// RespinCollected completes the round when that number is reported back. Columns may be null, so
// the loops test them.
SlotSpinLinks& SpinLinks() {
  return SlotSpinLinks::Inst();
}

// "[0, 1, 2, 3, 4]": the column indexes of the main reels.
std::string ColumnList(const std::vector<std::shared_ptr<SlotReel>>& reels) {
  std::ostringstream out;
  out << '[';
  for (size_t i = 0; i < reels.size(); ++i)
    out << (i ? ", " : "") << i;
  out << ']';
  return out.str();
}

}  // namespace

void SlotGame::StartRespin() {
  if (_controller) _controller->OnRespinGameStart();
  SpinLinks().effectSetAllParticleVisible(false);
  if (gameTheme) gameTheme->OnRespinStart();
  int k = 0;
  for (int c = 0; c < _col; ++c) {
    const auto index = static_cast<size_t>(c);
    if (index < _reels.size() && _reels[index]) _reels[index]->Respin(k);
    if (!_reels2.empty() && index < _reels2.size() && _reels2[index]) _reels2[index]->Respin(k);
  }
}

void SlotGame::NewStartRespin(int ii, int jj, std::function<void()> callback, float hight) {
  SlotSpinLinks& links = SpinLinks();
  links.effectSetAllParticleVisible(false);
  if (gameTheme) gameTheme->OnRespinStart();
  int lastOpen = 0;
  bool found = false;
  // Searches from the right for the last column that still has a free cell in its first jj rows;
  // columns to its right are held or null. With five columns where 4 is fully held and 3 has a
  // gap, lastOpen is 3. It stays 0 when nothing is free.
  for (int c = std::min<int>(ii, static_cast<int>(_reels.size())) - 1; c >= 0 && !found; --c) {
    if (!_reels[static_cast<size_t>(c)]) continue;
    for (int r = 0; r < jj && !found; ++r) {
      found = !_reels[static_cast<size_t>(c)]->CellStuck(r);
      if (found) lastOpen = c;
    }
  }
  int k1 = 0;
  int k2 = 0;
  for (int c = 0; c < _col; ++c) {
    const auto index = static_cast<size_t>(c);
    if (index < _reels.size() && _reels[index]) {
      _reels[index]->NewRespin(k1, c, callback, lastOpen, hight, true);
    }
    if (!_reels2.empty() && index < _reels2.size() && _reels2[index]) {
      _reels2[index]->NewRespin(k2, c, callback, lastOpen, hight, false);
    }
  }
}

void SlotGame::StopRespin() {
  for (auto& reel : _reels) {
    if (reel) SpinLinks().resetReel(*reel);
  }
  // StartRespin put the generator in the respin phase; left there, the base
  // game would draw with the respin phase's exclusions.
  if (_controller) _controller->OnRespinGameEnd();
  if (gameTheme) gameTheme->OnRespinEnd();
}

void SlotGame::ClearReels() {
  for (auto& reel : _reels) {
    if (reel) SpinLinks().clearSymbols(*reel);
  }
  for (auto& reel : _reels2) {
    if (reel) SpinLinks().clearSymbols(*reel);
  }
}

void SlotGame::CollectRespinGold() {
  if (core::Log::MinLevel() <= core::LogLevel::Info)
    core::Log::Info("collect respin gold, reels: " + ColumnList(_reels));
  // Zeroed before the columns run, since they count on from this value and RespinCollected
  // compares against what is left here.
  _collectIdx = 0;
  for (auto& reel : _reels) {
    if (reel) reel->CollectRespinGold(_collectIdx);
  }
  // No held cell to count the collection down: the game would wait for ever.
  if (_collectIdx == 0 && !_reels.empty()) {
    core::Log::Error("collect respin gold: no cell holds a coin; the respin game ends");
    SlotUIMaster::Inst().Trigger(SlotUIMSG::ON_RESPIN_COMPLETE, std::any(true));
  }
}

float SlotGame::ShowRespinEnterAnimation() {
  core::Log::Info("show respin enter animation, reels: " + ColumnList(_reels));
  float longest = 0.0f;
  // The maximum, not the sum: results of 0.5, 1.2 and 0 give 1.2, and no columns give 0.
  for (auto& reel : _reels) {
    if (reel) longest = std::max(longest, reel->TryShowCoinAnimation());
  }
  return longest;
}

void SlotGame::RespinCollected(int idx) {
  core::Log::Info("respin collected!");
  // With _collectIdx left at 3, a report of 1 or 2 is just logged and a report of 3 completes the
  // respin.
  if (idx == _collectIdx) SlotUIMaster::Inst().Trigger(SlotUIMSG::ON_RESPIN_COMPLETE, std::any(true));
}
