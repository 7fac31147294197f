/*
 * Keeps a collect meter's count, level and marks for the bet in play, parks a copy of them for
 * other bets, and writes and reads it all as a save block. OnCollect raises the count up to the
 * target, IsDone reports a full meter, and OnComplete moves the level on and recomputes the cached
 * reward. The live fields belong to _currentBet, so the parked copy under that same bet may be out
 * of date. Save and Read have to agree on field order and salt.
 */
#include "ThemeGame/SlotGame/SlotCollect.h"

#include <algorithm>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/SlotBet.h"
#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"

namespace {

void WriteGrids(core::ByteWriter& w, const std::vector<bool>& grids, int32_t salt) {
  SlotDB::WriteInt(w, SlotDB::AddSalt(static_cast<int32_t>(grids.size()), salt));
  for (bool g : grids)
    SlotDB::WriteBool(w, g);
}

// A count read from the file; a damaged one never makes the loop run past
// the bytes that are there (each entry is at least one byte).
int64_t ReadCount(core::ByteReader& r, int32_t salt) {
  const int32_t n = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
  if (!r.ok() || n <= 0) return 0;
  return std::min<int64_t>(n, static_cast<int64_t>(r.remaining()));
}

// Counts come from save files too; they wrap like the file's 32-bit fields instead of overflowing.
int32_t Wrap(int64_t v) {
  // Keeps the low 32 bits: 2147483648 becomes -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

void ReadGrids(core::ByteReader& r, int32_t salt, std::vector<bool>& out) {
  const int64_t n = ReadCount(r, salt);
  for (int64_t i = 0; i < n && r.ok(); ++i)
    out.push_back(SlotDB::ReadBool(r));
}

}  // namespace

SlotCollect::SlotCollect(int32_t symbol, int32_t targetCount, uint64_t reward, const std::string& type,
                         uint16_t step)
    : _symbol(symbol),
      _type(type),
      _rewardType(type),
      _step(step),
      _baseTargetCount(targetCount),
      _reward(reward) {
  // Has to follow the initializers, because GetReward_ reads _rewardType, _reward and the level,
  // which is still 0 here.
  _realReward = GetReward_();
}

void SlotCollect::SetLoop(uint16_t levels) {
  _loop = true;
  _totalLevel = levels;
}

void SlotCollect::SetLoop(int levels) {
  SetLoop(static_cast<uint16_t>(levels));
}

int32_t SlotCollect::GetTargetCount() const {
  // Base 20 and step 10 give 50 after three completed cycles. The sum is made in 64 bits, so a
  // huge level from a save file cannot overflow on the way.
  return Wrap(static_cast<int64_t>(_baseTargetCount) + static_cast<int64_t>(_completeCount) * _step);
}

uint64_t SlotCollect::GetReward_() const {
  if (_rewardType == "coin" || _rewardType == "diamond1") {
    // The level enters as level + 1, so the first cycle already pays: _reward 5, history bet 2000
    // and level 2 give 5 * 2000 * 3 = 30000. The history bet moves over time, which is why callers
    // read the cached _realReward and not this.
    return _reward * SlotTools::HistoryBet() *
           static_cast<uint64_t>(static_cast<int64_t>(_completeCount) + 1);
  }
  return _reward;
}

float SlotCollect::Progress() const {
  return static_cast<float>(_collectCount) / static_cast<float>(GetTargetCount());
}

void SlotCollect::OnCollect() {
  _collectCount = Wrap(static_cast<int64_t>(_collectCount) + 1);
  const int32_t target = GetTargetCount();
  // With a target of 0 or less there is no cap and the count keeps growing.
  if (target > 0 && _collectCount > target) _collectCount = target;
}

bool SlotCollect::IsDone() const {
  const int32_t target = GetTargetCount();
  // A target of 0 counts as done with nothing collected; a negative target is never done.
  return target >= 0 && _collectCount >= target;
}

void SlotCollect::OnComplete() {
  if (_loop) {
    const int32_t next = Wrap(static_cast<int64_t>(_completeCount) + 1);
    // Three levels run 0, 1, 2, 0; a _totalLevel of 0 means levels without end, and testing it
    // first avoids a division by zero.
    _completeCount = _totalLevel == 0 ? next : next % _totalLevel;
  } else if (GetTargetCount() < _topCount) {
    // The test above looks at the target before the step. With _topCount 30, base 10 and step 10
    // give targets 10, 20, 30 and then stay; base 25 goes to 35 and stays there.
    _completeCount = Wrap(static_cast<int64_t>(_completeCount) + 1);
  }
  // Computed after the level change, since the reward depends on the new level.
  _realReward = GetReward_();
  std::fill(_grids.begin(), _grids.end(), false);
}

// ---- per-bet state ----

SlotCollect::BetSnapshot SlotCollect::Snapshot() const {
  return {_collectCount, _completeCount, _grids};
}

void SlotCollect::InitBet(uint64_t bet) {
  _currentBet = bet;
  _betSnapshots[bet] = Snapshot();
}

void SlotCollect::OnBetChanged(uint64_t newBet) {
  if (newBet == _currentBet) return;
  // Parks the old bet before the live fields are overwritten below. While _currentBet is still 0,
  // the state goes under key 0.
  _betSnapshots[_currentBet] = Snapshot();
  auto it = _betSnapshots.find(newBet);
  if (it != _betSnapshots.end()) {
    _collectCount = it->second.collectCount;
    _completeCount = it->second.completeCount;
    _grids = it->second.grids;
  } else {
    _collectCount = 0;
    _completeCount = 0;
    // An unplayed bet starts unmarked but keeps the number of cells.
    _grids.assign(_grids.size(), false);
  }
  _currentBet = newBet;
  _realReward = GetReward_();
}

void SlotCollect::ClearAllSnapshots() {
  _betSnapshots.clear();
  _currentBet = 0;
  _collectCount = 0;
  _completeCount = 0;
  _grids.clear();
  _realReward = GetReward_();
}

uint64_t SlotCollect::GetCurrentMaxBet() {
  return SlotBet::Inst().GetCurrentMaxBet();
}

// ---- save block ----

void SlotCollect::Save(core::ByteWriter& w, int32_t /*version*/, int32_t salt) const {
  SlotDB::WriteInt(w, SlotDB::AddSalt(_baseTargetCount < 0 ? 0 : _collectCount, salt));
  SlotDB::WriteInt(w, SlotDB::AddSalt(_completeCount, salt));
  SlotDB::WriteUlong(w, _realReward);
  WriteGrids(w, _grids, salt);
  SlotDB::WriteInt(w, SlotDB::AddSalt(static_cast<int32_t>(_betSnapshots.size()), salt));
  for (const auto& [bet, s] : _betSnapshots) {
    SlotDB::WriteUlong(w, bet);
    SlotDB::WriteInt(w, SlotDB::AddSalt(s.collectCount, salt));
    SlotDB::WriteInt(w, SlotDB::AddSalt(s.completeCount, salt));
    WriteGrids(w, s.grids, salt);
  }
  SlotDB::WriteUlong(w, _currentBet);
}

void SlotCollect::Read(core::ByteReader& r, int32_t version, int32_t salt) {
  _collectCount = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
  _completeCount = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
  // The reward is taken as saved, not recomputed, so it holds even if the history bet has moved
  // since.
  _realReward = SlotDB::ReadUlong(r);
  if (version > 4) ReadGrids(r, salt, _grids);
  if (version > 6) {
    // Each snapshot takes at least 20 bytes, so ReadCount's bound is generous.
    const int64_t n = ReadCount(r, salt);
    for (int64_t i = 0; i < n && r.ok(); ++i) {
      const uint64_t bet = SlotDB::ReadUlong(r);
      BetSnapshot s;
      s.collectCount = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
      s.completeCount = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
      ReadGrids(r, salt, s.grids);
      // Checked after the whole entry is read, so one cut off by the end of the data is dropped
      // and not stored half filled.
      if (r.ok()) _betSnapshots[bet] = std::move(s);
    }
    _currentBet = SlotDB::ReadUlong(r);
    return;
  }
  // Records before version 7 name no bet, so their progress is credited to the highest allowed
  // bet; SlotBet's table and limits must be set by then. An empty meter leaves _currentBet as it
  // was.
  if (_collectCount > 0 || _completeCount > 0) {
    const uint64_t bet = GetCurrentMaxBet();
    _betSnapshots[bet] = Snapshot();
    _currentBet = bet;
  }
}

std::map<uint64_t, SlotCollect::BetState> SlotCollect::StateByBet() const {
  std::map<uint64_t, BetState> state;
  for (const auto& [bet, snap] : _betSnapshots)
    state[bet] = {snap.completeCount, snap.collectCount};
  // Written after the loop so that the live state replaces the parked copy of the same bet.
  state[_currentBet] = {_completeCount, _collectCount};
  // A bet at level 0 with nothing collected holds what any unplayed bet
  // holds: listed, a reload onto a fresh bet floor would look like a loss.
  std::erase_if(state, [](const auto& entry) { return entry.second.level == 0 && entry.second.count == 0; });
  return state;
}
