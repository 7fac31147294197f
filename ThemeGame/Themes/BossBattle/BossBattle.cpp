/*
 * Keeps three boss fights, each with its health as a fraction from 0 to 1 and a count of spins
 * left, and turns wins into damage. A boss's live values belong to its current bet; a map parks
 * the values of the other bets and is swapped in and out when the bet changes. The master forwards
 * bet changes to its bosses and moves on to the next one when the current one dies. Changes stay
 * in memory until Save writes them to the slot store.
 */
#include "ThemeGame/Themes/BossBattle/BossBattle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "ThemeGame/SlotGame/SlotBet.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"

namespace {

// Indexed by id * 2 + (free spin ? 1 : 0).
constexpr std::array<int32_t, 6> kToughness = {4, 3, 7, 5, 10, 7};
// Percent of full damage dealt at the lowest bet level. The rest comes in fourteenths, one per
// level above it: 60 gives 0.6 at the minimum, 0.8 seven levels up and 1.0 at fourteen.
constexpr std::array<int32_t, 6> kBaseShare = {60, 70, 60, 80, 40, 75};

SlotDB& Store() {
  return SlotDB::Inst("default");
}

std::string Key(std::string_view prefix, int32_t id) {
  return std::string(prefix) + std::to_string(id);
}

// The underscore keeps boss 1 with snapshot 12 apart from boss 11 with snapshot 2.
std::string SnapKey(std::string_view prefix, int32_t id, int32_t k) {
  return Key(prefix, id) + "_" + std::to_string(k);
}

// A saved blood outside 0..1 (or not a number) would hurt or heal the boss
// beyond its bar.
float ReadBlood(const std::string& key) {
  const float v = Store().GetFloat(key, 1.0f);
  // Tested before the range, since both comparisons below are false for NaN and would let it
  // through.
  if (std::isnan(v)) {
    core::Log::Warningf("BossBattle: {} is not a number; read as 1", key);
    return 1.0f;
  }
  if (v < 0.0f || v > 1.0f) {
    core::Log::Warningf("BossBattle: {} = {} is outside 0..1; clamped", key, v);
    return v < 0.0f ? 0.0f : 1.0f;
  }
  return v;
}

}  // namespace

// Reads only the live values; the parked bets come in with Load, which relies on blood being set
// here.
BossBattle::BossBattle(int32_t id_, int32_t spinCount_, std::string skeletonName_)
    : id(id_), spinCount(spinCount_), skeletonName(std::move(skeletonName_)) {
  SlotDB& db = Store();
  leftSpinCount = db.GetInt(Key("boss-battle-sp", id), spinCount);
  blood = ReadBlood(Key("boss-battle-bl", id));
  liveCount = db.GetInt(Key("boss-battle-lc", id), 1);
  lastBlood = 1.0f;
}

// Puts the live values under this bet. A snapshot the bet already has is neither overwritten nor
// read back.
void BossBattle::InitBet(uint64_t bet) {
  _currentBet = bet;
  if (!_betSnapshots.contains(bet)) _betSnapshots[bet] = MakeSnapshot();
}

void BossBattle::OnBetChanged(uint64_t newBet) {
  if (newBet == _currentBet) return;
  // Hits change only the live values, so the old bet's snapshot may be stale until this line
  // refreshes it.
  _betSnapshots[_currentBet] = MakeSnapshot();
  BetSnapshot next{1.0f, spinCount};
  if (auto it = _betSnapshots.find(newBet); it != _betSnapshots.end()) next = it->second;
  // Both are set together so that the jump between two bets' fights does not look like a hit.
  blood = lastBlood = next.blood;
  leftSpinCount = next.leftSpinCount;
  _currentBet = newBet;
}

void BossBattle::Revive() {
  lastBlood = blood;
  blood = 1.0f;
  leftSpinCount = spinCount;
}

// Unlike Revive, this also drops the parked fights of all bets; liveCount is kept by both.
void BossBattle::Init() {
  blood = lastBlood = 1.0f;
  leftSpinCount = spinCount;
  _betSnapshots.clear();
  _currentBet = 0;
}

// Returns the fraction of the bar one spin takes. Boss 0 on a paid spin, a 10x win and seven
// levels up: 10 / 240 * 0.8, about 0.033. An id outside the tables, negative ones included, gives
// 0.
double BossBattle::Damage(int32_t id, bool freeSpin, uint64_t win, uint64_t bet, int32_t levelsAboveMin) {
  const size_t i = static_cast<size_t>(id) * 2 + (freeSpin ? 1 : 0);
  if (i >= kToughness.size()) return 0.0;
  const double a = kToughness[i];
  const double c = kBaseShare[i] / 100.0;
  // Every hurting spin counts as at least a 5x win; a bet of 0 has no multiple.
  double m = bet == 0 ? 5.0 : static_cast<double>(win) / static_cast<double>(bet);
  if (m < 5.0) m = 5.0;
  return m / (60.0 * a) * (c + (1.0 - c) / 14.0 * levelsAboveMin);
}

// Index 1, liveCount 2 and a bet of 1000 pay 15 * 1000 + 2 * 1500000 = 3015000. A negative
// liveCount is raised to 0, as the unsigned cast would make it huge.
uint64_t BossBattle::VictoryReward(int32_t index, int32_t liveCount, uint64_t historyBet) {
  constexpr std::array<uint64_t, 3> kBets = {10, 15, 20};
  constexpr std::array<uint64_t, 3> kBonus = {1000000, 1500000, 2000000};
  const auto i = static_cast<size_t>(std::clamp(index, 0, 2));
  return kBets[i] * historyBet + kBonus[i] * static_cast<uint64_t>(std::max(liveCount, 0));
}

// The weaker the boss, the fewer spins: blood 0.4 with one ad gives 30 + 10 = 40. The cap makes 40
// + 20 into 50.
int32_t BossBattle::ExtraSpins(float blood, int32_t watchAdCount) {
  const int32_t base = blood <= 0.3f ? 20 : blood <= 0.5f ? 30 : 40;
  return std::min(base + 10 * watchAdCount, 50);
}

void BossBattle::OnHurt(uint64_t win, uint64_t bet) {
  const SlotPlayer* player = SlotPlayer::Inst();
  const bool freeSpin = player && player->HasFreeSpin();
  const int32_t level = player ? player->GetBetLevel() : 0;
  const int32_t levels = level - SlotBet::Inst().GetMinBetLevel();
  const auto damage = static_cast<float>(Damage(id, freeSpin, win, bet, levels));
  float now = blood - damage;
  // A sliver at or below kDeadBlood counts as dead and is stored as exactly 0.
  if (now <= kDeadBlood) now = 0.0f;
  lastBlood = blood;
  blood = now;
}

void BossBattle::Save() const {
  SlotDB& db = Store();
  db.SetInt(Key("boss-battle-sp", id), leftSpinCount);
  db.SetFloat(Key("boss-battle-bl", id), blood);
  db.SetInt(Key("boss-battle-lc", id), liveCount);
  // Load reads only this many entries, so keys left from an earlier, longer save are ignored.
  db.SetInt(Key("boss-battle-sn", id), static_cast<int32_t>(_betSnapshots.size()));
  int32_t k = 0;
  for (const auto& [bet, snap] : _betSnapshots) {
    db.SetLong(SnapKey("boss-battle-sk-bet", id, k), bet);
    db.SetFloat(SnapKey("boss-battle-sk-bl", id, k), snap.blood);
    db.SetInt(SnapKey("boss-battle-sk-sp", id, k), snap.leftSpinCount);
    ++k;
  }
  db.SetLong(Key("boss-battle-cb", id), _currentBet);
}

void BossBattle::Load() {
  SlotDB& db = Store();
  int32_t n = db.GetInt(Key("boss-battle-sn", id), 0);
  if (n < 0 || n > kMaxSnapshots) {
    core::Log::Warningf("BossBattle: boss {} has {} bet snapshots saved; none read", id, n);
    n = 0;
  }
  for (int32_t k = 0; k < n; ++k) {
    const uint64_t bet = db.GetLong(SnapKey("boss-battle-sk-bet", id, k), 0);
    BetSnapshot snap;
    snap.blood = ReadBlood(SnapKey("boss-battle-sk-bl", id, k));
    snap.leftSpinCount = db.GetInt(SnapKey("boss-battle-sk-sp", id, k), spinCount);
    _betSnapshots[bet] = snap;
  }
  _currentBet = db.GetLong(Key("boss-battle-cb", id), 0);
  // Saved before bets had snapshots of their own: the fight belongs to the highest bet.
  if (_betSnapshots.empty() && blood < 1.0f) {
    const uint64_t bet = SlotBet::Inst().GetCurrentMaxBet();
    _betSnapshots[bet] = MakeSnapshot();
    _currentBet = bet;
  }
}

BossBattleMaster::BossBattleMaster() {
  currentBossIdx = Store().GetInt("boss-battle-ma-cbi", 0);
  if (currentBossIdx < 0 || currentBossIdx >= kBosses) {
    core::Log::Warningf("BossBattleMaster: saved boss index {} is not 0..2; boss 0 fights", currentBossIdx);
    currentBossIdx = 0;
  }
  bossBattles.reserve(kBosses);
  for (int32_t id = 0; id < kBosses; ++id) {
    // The id equals the position in the vector, which is what currentBossIdx selects by.
    bossBattles.emplace_back(id, kSpinCount, "magic_witch");
    bossBattles.back().Load();
  }
}

BossBattleMaster& BossBattleMaster::Inst() {
  return core::Lazy<BossBattleMaster>::Inst();
}

void BossBattleMaster::OnBetChanged(uint64_t newBet) {
  for (BossBattle& boss : bossBattles)
    boss.OnBetChanged(newBet);
}

void BossBattleMaster::InitBet(uint64_t bet) {
  for (BossBattle& boss : bossBattles)
    boss.InitBet(bet);
}

void BossBattleMaster::Save() const {
  Store().SetInt("boss-battle-ma-cbi", currentBossIdx);
  for (const BossBattle& boss : bossBattles)
    boss.Save();
}

void BossBattleMaster::OnBossDead() {
  // Must run before the index moves, while CurrentBoss is still the dead one. After boss 2 the
  // ring returns to boss 0.
  CurrentBoss().OnDead();
  currentBossIdx = (currentBossIdx + 1) % kBosses;
  BossBattle& next = CurrentBoss();
  next.Init();
  // Fresh at bet 0, a bet change would park the new fight under 0 and the
  // bet played would start over: it belongs to the bet played from the start.
  if (SlotGame* game = SlotGame::Inst(); game && game->GetBet() != 0) next.InitBet(game->GetBet());
}
